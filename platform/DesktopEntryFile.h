#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The [Desktop Entry] group of a freedesktop desktop file, as far as Vellin needs to read one:
// the keys with their values, unescaped on request.
struct DesktopEntryFile
{
    QMap<QString, QString> rawValues;

    // Nothing when the file cannot be read or has no [Desktop Entry] group.
    static std::optional<DesktopEntryFile> read(const QString &path);
    static std::optional<DesktopEntryFile> parse(const QString &text);

    bool contains(const QString &key) const { return rawValues.contains(key); }
    QString string(const QString &key) const;
    QStringList list(const QString &key) const;
    // Nothing when the key is absent or holds something other than true or false.
    std::optional<bool> boolean(const QString &key) const;

    // The escaping of a string value, the reverse of string().
    static QString escaped(const QString &value);

    bool operator==(const DesktopEntryFile &) const = default;
};
