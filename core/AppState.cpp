#include "AppState.h"

#include "DataDirectory.h"
#include "EventLog.h"
#include "JsonRead.h"
#include "JsonWriter.h"
#include "LogicalDay.h"

#include <QFile>
#include <QJsonArray>
#include <algorithm>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString stateFileName = u"state.json"_s;

std::optional<QStringList> decodeDays(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList days;
    for (const QJsonValue &day : value.toArray()) {
        if (!day.isString())
            return std::nullopt;
        days.append(day.toString());
    }
    return days;
}

bool canOwe(const LogConfig &log)
{
    return log.isRequired && log.folderPath && !log.folderPath->isEmpty();
}

bool owesDay(const LogConfig &log, const AppState &state, const QString &day)
{
    return canOwe(log) && !isCompleted(state, log.id, day);
}

// The state's first day is the first day either program ran, so the file is still
// created then, even while nothing can be owed.
void createStateIfUnreadable(const QDateTime &now)
{
    if (::access(QFile::encodeName(dataFilePath(stateFileName)).constData(), R_OK) != 0)
        saveState(freshState(now));
}

} // namespace

AppState freshState(const QDateTime &now)
{
    return AppState{2, dayKey(logicalDayStart(now)), {}};
}

QByteArray encodeState(const AppState &state)
{
    QJsonObject completed;
    for (auto it = state.completed.cbegin(); it != state.completed.cend(); ++it)
        completed.insert(it.key(), QJsonArray::fromStringList(it.value()));
    const QJsonObject object{{u"schemaVersion"_s, state.schemaVersion},
                             {u"installedOn"_s, state.installedOn},
                             {u"completed"_s, completed}};
    return JsonWriter::write(object);
}

std::optional<AppState> decodeState(const QByteArray &bytes)
{
    const auto object = JsonRead::object(bytes);
    if (!object)
        return std::nullopt;
    const auto schemaVersion = JsonRead::integer(object->value(u"schemaVersion"_s));
    const auto installedOn = JsonRead::string(object->value(u"installedOn"_s));
    const QJsonValue completedValue = object->value(u"completed"_s);
    if (!schemaVersion || !installedOn || !completedValue.isObject())
        return std::nullopt;
    AppState state{*schemaVersion, *installedOn, {}};
    const QJsonObject completed = completedValue.toObject();
    for (auto it = completed.constBegin(); it != completed.constEnd(); ++it) {
        const auto days = decodeDays(it.value());
        if (!days)
            return std::nullopt;
        state.completed.insert(it.key(), *days);
    }
    return state;
}

AppState loadState(const QDateTime &now)
{
    const auto bytes = readWholeFile(dataFilePath(stateFileName));
    if (!bytes) {
        const AppState state = freshState(now);
        saveState(state);
        return state;
    }
    if (const auto state = decodeState(*bytes))
        return *state;
    EventLog::append(u"state.json unreadable, using empty state"_s);
    return freshState(now);
}

void saveState(const AppState &state)
{
    createDataDirectory();
    writeFileAtomically(dataFilePath(stateFileName), encodeState(state));
}

bool isCompleted(const AppState &state, const QString &logID, const QString &day)
{
    return state.completed.value(logID).contains(day);
}

void markCompleted(AppState &state, const QString &logID, const QString &day)
{
    QStringList &days = state.completed[logID];
    if (!days.contains(day))
        days.append(day);
}

QList<OwedEntry> owedEntries(const AppConfig &config, const AppState &state, const QDateTime &now,
                             bool includeToday)
{
    const QDate today = logicalDayStart(now);
    const QString todayKey = dayKey(today);
    const QString yesterdayKey = dayKey(today.addDays(-1));
    const bool promptTimeReached =
        minutesSinceDayBoundary(now) >= minutesSinceDayBoundary(config.promptHour, config.promptMinute);

    QStringList candidateDays;
    if (yesterdayKey >= state.installedOn)
        candidateDays.append(yesterdayKey);
    if (todayKey >= state.installedOn && (includeToday || promptTimeReached))
        candidateDays.append(todayKey);

    QList<OwedEntry> owed;
    for (const QString &day : candidateDays) {
        for (const LogConfig &log : config.logs) {
            if (owesDay(log, state, day))
                owed.append(OwedEntry{day, log.id});
        }
    }
    return owed;
}

QList<OwedEntry> currentOwed(bool includeToday)
{
    return currentOwed(includeToday, QDateTime::currentDateTime());
}

QList<OwedEntry> currentOwed(bool includeToday, const QDateTime &now)
{
    const AppConfig config = loadConfig();
    // Without a required log that has a folder nothing can be owed, whatever state.json says.
    if (std::none_of(config.logs.cbegin(), config.logs.cend(), canOwe)) {
        createStateIfUnreadable(now);
        return {};
    }
    const AppState state = loadState(now);
    return owedEntries(config, state, now, includeToday);
}
