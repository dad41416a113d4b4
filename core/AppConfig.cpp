#include "AppConfig.h"

#include "DataDirectory.h"
#include "EventLog.h"
#include "JsonRead.h"
#include "JsonWriter.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

const QString configFileName = u"config.json"_s;

QJsonObject encodeLog(const LogConfig &log)
{
    QJsonObject object{{u"id"_s, log.id},
                       {u"name"_s, log.name},
                       {u"isRequired"_s, log.isRequired},
                       {u"template"_s, log.templateText},
                       {u"format"_s, formatName(log.format)}};
    if (log.folderPath)
        object.insert(u"folderPath"_s, *log.folderPath);
    return object;
}

std::optional<LogFormat> decodeFormat(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return LogFormat::text;
    if (value == u"markdown"_s)
        return LogFormat::markdown;
    if (value == u"text"_s)
        return LogFormat::text;
    return std::nullopt;
}

std::optional<std::optional<QString>> decodeFolderPath(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>();
    if (!value.isString())
        return std::nullopt;
    return std::optional<QString>(value.toString());
}

std::optional<LogConfig> decodeLog(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto id = JsonRead::string(object.value(u"id"_s));
    const auto name = JsonRead::string(object.value(u"name"_s));
    const auto isRequired = JsonRead::boolean(object.value(u"isRequired"_s));
    const auto templateText = JsonRead::string(object.value(u"template"_s));
    const auto folderPath = decodeFolderPath(object.value(u"folderPath"_s));
    const auto format = decodeFormat(object.value(u"format"_s));
    if (!id || !name || !isRequired || !templateText || !folderPath || !format)
        return std::nullopt;
    return LogConfig{*id, *name, *folderPath, *isRequired, *templateText, *format};
}

} // namespace

AppConfig defaultConfig()
{
    return AppConfig{1,
                     21,
                     0,
                     true,
                     {LogConfig{u"work"_s, u"Work"_s, std::nullopt, true, QString(), LogFormat::markdown}}};
}

QString fileExtension(LogFormat format)
{
    return format == LogFormat::markdown ? u"md"_s : u"txt"_s;
}

QString formatName(LogFormat format)
{
    return format == LogFormat::markdown ? u"markdown"_s : u"text"_s;
}

QByteArray encodeConfig(const AppConfig &config)
{
    QJsonArray logs;
    for (const LogConfig &log : config.logs)
        logs.append(encodeLog(log));
    const QJsonObject object{{u"schemaVersion"_s, config.schemaVersion},
                             {u"promptHour"_s, config.promptHour},
                             {u"promptMinute"_s, config.promptMinute},
                             {u"interruptLogout"_s, config.interruptLogout},
                             {u"logs"_s, logs}};
    return JsonWriter::write(object);
}

std::optional<AppConfig> decodeConfig(const QByteArray &bytes)
{
    const auto object = JsonRead::object(bytes);
    if (!object)
        return std::nullopt;
    const auto schemaVersion = JsonRead::integer(object->value(u"schemaVersion"_s));
    const auto promptHour = JsonRead::integer(object->value(u"promptHour"_s));
    const auto promptMinute = JsonRead::integer(object->value(u"promptMinute"_s));
    const auto interruptLogout = JsonRead::boolean(object->value(u"interruptLogout"_s));
    const QJsonValue logsValue = object->value(u"logs"_s);
    if (!schemaVersion || !promptHour || !promptMinute || !interruptLogout || !logsValue.isArray())
        return std::nullopt;
    AppConfig config{*schemaVersion, *promptHour, *promptMinute, *interruptLogout, {}};
    for (const QJsonValue &logValue : logsValue.toArray()) {
        const auto log = decodeLog(logValue);
        if (!log)
            return std::nullopt;
        config.logs.append(*log);
    }
    return config;
}

AppConfig loadConfig()
{
    const auto bytes = readWholeFile(dataFilePath(configFileName));
    if (!bytes) {
        const AppConfig config = defaultConfig();
        saveConfig(config);
        return config;
    }
    if (const auto config = decodeConfig(*bytes))
        return *config;
    EventLog::append(u"config.json unreadable, using defaults"_s);
    return defaultConfig();
}

void saveConfig(const AppConfig &config)
{
    createDataDirectory();
    writeFileAtomically(dataFilePath(configFileName), encodeConfig(config));
}
