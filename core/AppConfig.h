#pragma once

#include <QList>
#include <QString>
#include <optional>

enum class LogFormat
{
    markdown,
    text
};

// One configured log: where its entries go and how they look.
struct LogConfig
{
    QString id;
    QString name;
    std::optional<QString> folderPath;
    bool isRequired = true;
    QString templateText; // "template" in config.json
    LogFormat format = LogFormat::markdown;

    // An empty path names no folder, just as an absent one.
    bool hasFolder() const;
    // The folder both programs use. A relative path (only a hand-edited file holds
    // one) is taken from the home folder, never from a program's working directory.
    std::optional<QString> resolvedFolder() const;

    bool operator==(const LogConfig &) const = default;
};

// The whole user configuration, kept in config.json and shared by both programs.
struct AppConfig
{
    int schemaVersion = 1;
    int promptHour = 21;
    int promptMinute = 0;
    bool interruptLogout = true;
    QList<LogConfig> logs;

    bool operator==(const AppConfig &) const = default;
};

AppConfig defaultConfig();
QString fileExtension(LogFormat format);
QString formatName(LogFormat format);

// Never fails: a missing file is replaced by the defaults, an undecodable one is
// logged and left for the next save to replace.
AppConfig loadConfig();
void saveConfig(const AppConfig &config);

QByteArray encodeConfig(const AppConfig &config);
std::optional<AppConfig> decodeConfig(const QByteArray &bytes);
