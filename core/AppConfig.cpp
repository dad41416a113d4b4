/*
 * Converts the user configuration to and from JSON and keeps it in config.json in the data
 * directory. A load stamps the file and returns the kept decoding if path and stamp still match;
 * otherwise it reads and decodes the file anew. Decoding is all or nothing: one missing or
 * mistyped member refuses the whole document, except that a log's folder path and format may be
 * absent or null. Encoder and decoder must agree on member and format names, or a saved file could
 * not be loaded again.
 */
#include "AppConfig.h"

#include "DataDirectory.h"
#include "EventLog.h"
#include "JsonRead.h"
#include "JsonWriter.h"
#include "KeptDecoding.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

constexpr auto configFileName = "config.json"_L1;

QJsonObject encodeLog(const LogConfig &log)
{
    QJsonObject object{{u"id"_s, log.id},
                       {u"name"_s, log.name},
                       {u"isRequired"_s, log.isRequired},
                       {u"template"_s, log.templateText},
                       {u"format"_s, formatName(log.format)}};
    // Written only when set, so that no path and an empty path remain different values after a
    // save and a load.
    if (log.folderPath)
        object.insert(u"folderPath"_s, *log.folderPath);
    return object;
}

// An empty result means refusal, not a default. An absent or null format reads as text, although a
// new LogConfig starts as markdown. Names must match exactly, so "Markdown" is refused.
std::optional<LogFormat> decodeFormat(std::optional<JsonRead::Element> element)
{
    if (!element || element->is_null())
        return LogFormat::text;
    std::string_view name;
    if (element->get(name) != simdjson::SUCCESS)
        return std::nullopt;
    if (name == "markdown")
        return LogFormat::markdown;
    if (name == "text")
        return LogFormat::text;
    return std::nullopt;
}

// The outer optional tells whether the member is acceptable, the inner one whether there is a
// path. Absent or null gives a filled outer and an empty inner optional; a number gives an empty
// outer one.
std::optional<std::optional<QString>> decodeFolderPath(std::optional<JsonRead::Element> element)
{
    if (!element || element->is_null())
        return std::optional<QString>();
    const auto path = JsonRead::string(element);
    if (!path)
        return std::nullopt;
    return std::optional<QString>(*path);
}

std::optional<LogConfig> decodeLog(JsonRead::Element element)
{
    const auto object = JsonRead::object(element);
    if (!object)
        return std::nullopt;
    const auto id = JsonRead::string(JsonRead::member(*object, "id"));
    const auto name = JsonRead::string(JsonRead::member(*object, "name"));
    const auto isRequired = JsonRead::boolean(JsonRead::member(*object, "isRequired"));
    const auto templateText = JsonRead::string(JsonRead::member(*object, "template"));
    const auto folderPath = decodeFolderPath(JsonRead::member(*object, "folderPath"));
    const auto format = decodeFormat(JsonRead::member(*object, "format"));
    // For folderPath this tests only the outer optional, so a log without a folder passes.
    if (!id || !name || !isRequired || !templateText || !folderPath || !format)
        return std::nullopt;
    return LogConfig{*id, *name, *folderPath, *isRequired, *templateText, *format};
}

} // namespace

bool LogConfig::hasFolder() const
{
    return folderPath && !folderPath->isEmpty();
}

std::optional<QString> LogConfig::resolvedFolder() const
{
    if (!hasFolder())
        return std::nullopt;
    // filePath returns an absolute path unchanged, so "/srv/logs" stays as it is while "logs"
    // becomes a folder in the home folder.
    return QDir::home().filePath(*folderPath);
}

// The single log has no folder, so nothing can be owed until the user chooses one.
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

// decodeFormat must accept each name returned here.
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
    // The elements read below point into memory owned by the parser, so it has to live until their
    // values have been copied into the config.
    simdjson::dom::parser parser;
    const auto object = JsonRead::object(parser, bytes);
    if (!object)
        return std::nullopt;
    const auto schemaVersion = JsonRead::integer(JsonRead::member(*object, "schemaVersion"));
    const auto promptHour = JsonRead::integer(JsonRead::member(*object, "promptHour"));
    const auto promptMinute = JsonRead::integer(JsonRead::member(*object, "promptMinute"));
    const auto interruptLogout = JsonRead::boolean(JsonRead::member(*object, "interruptLogout"));
    simdjson::dom::array logs;
    const auto logsElement = JsonRead::member(*object, "logs");
    if (!schemaVersion || !promptHour || !promptMinute || !interruptLogout || !logsElement ||
        logsElement->get(logs) != simdjson::SUCCESS)
        return std::nullopt;
    AppConfig config{*schemaVersion, *promptHour, *promptMinute, *interruptLogout, {}};
    for (const JsonRead::Element logElement : logs) {
        const auto log = decodeLog(logElement);
        // One bad log refuses the whole file; skipping it would lose that log for good at the next
        // save.
        if (!log)
            return std::nullopt;
        config.logs.append(*log);
    }
    return config;
}

AppConfig loadConfig()
{
    // Both programs ask at every decision; the file seldom changes between two of them.
    static KeptDecoding<AppConfig, std::monostate> kept;
    const QByteArray path = nativeDataFilePath(configFileName);
    // The stamp is taken before the read. If the file is replaced in between, the new content is
    // kept under the old stamp and the next call reads again; a stamp taken afterwards could hide
    // the change.
    const auto stamp = FileStamp::of(path);
    if (const AppConfig *config = kept.find(path, stamp, {}))
        return *config;
    // Dropped before reading, so that no earlier decoding remains if the read or the decoding
    // fails.
    kept.forget();
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        const AppConfig config = defaultConfig();
        saveConfig(config);
        return config;
    }
    if (const auto config = decodeConfig(*bytes)) {
        kept.keep(path, stamp, {}, *config);
        return *config;
    }
    // Nothing is kept here, so the next call tries the file again and picks up a corrected one.
    EventLog::append(u"config.json unreadable, using defaults"_s);
    return defaultConfig();
}

void saveConfig(const AppConfig &config)
{
    createDataDirectory();
    writeFileAtomically(dataFilePath(configFileName), encodeConfig(config));
}
