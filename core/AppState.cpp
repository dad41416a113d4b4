#include "AppState.h"

#include "DataDirectory.h"
#include "EventLog.h"
#include "JsonRead.h"
#include "JsonWriter.h"
#include "KeptDecoding.h"
#include "LogicalDay.h"
#include "Utf8Text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <map>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr auto stateFileName = "state.json"_L1;

// Hands every log's list of days to keep once the rest of the document has passed; of
// two lists under one name the last counts, as for every other member.
template <typename Keep> std::optional<AppState> decodeStateKeeping(const QByteArray &bytes, Keep keep)
{
    simdjson::dom::parser parser;
    const auto object = JsonRead::object(parser, bytes);
    if (!object)
        return std::nullopt;
    const auto schemaVersion = JsonRead::integer(JsonRead::member(*object, "schemaVersion"));
    const auto installedOn = JsonRead::string(JsonRead::member(*object, "installedOn"));
    const auto completed = JsonRead::object(JsonRead::member(*object, "completed"));
    if (!schemaVersion || !installedOn || !completed)
        return std::nullopt;
    std::map<std::string_view, JsonRead::Element> lists;
    for (const simdjson::dom::key_value_pair field : *completed)
        lists.insert_or_assign(field.key, field.value);
    AppState state{*schemaVersion, *installedOn, {}};
    for (const auto &[logID, list] : lists) {
        simdjson::dom::array days;
        if (list.get(days) != simdjson::SUCCESS || !keep(state, logID, days))
            return std::nullopt;
    }
    return state;
}

// The texts and views of them, to compare with the parser's text without converting it.
struct Utf8Texts
{
    explicit Utf8Texts(const QStringList &texts)
    {
        for (const QString &text : texts)
            encoded.append(text.toUtf8());
        for (const QByteArray &text : encoded)
            views.emplace_back(text.constData(), size_t(text.size()));
    }

    QList<QByteArray> encoded;
    std::vector<std::string_view> views;
};

// A missing file is created as today; a damaged one is logged and left for the next save.
AppState stateInPlaceOfFile(bool missing, const QDateTime &now)
{
    const AppState state = freshState(now);
    if (missing)
        saveState(state);
    else
        EventLog::append(u"state.json unreadable, using empty state"_s);
    return state;
}

// The state a decision needs: only these logs on these days, so that is what its reuse is
// keyed on (with the clock moved a day, other days are asked).
using OwedQuestion = std::pair<QStringList, QStringList>;

AppState stateFor(const QDateTime &now, const QStringList &logIDs, const QStringList &days)
{
    static KeptDecoding<AppState, OwedQuestion> kept;
    const QByteArray path = nativeDataFilePath(stateFileName);
    const auto stamp = FileStamp::of(path);
    const OwedQuestion question{logIDs, days};
    if (const AppState *state = kept.find(path, stamp, question))
        return *state;
    kept.forget();
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return stateInPlaceOfFile(true, now);
    const auto state = decodeStateFor(*bytes, logIDs, days);
    if (!state)
        return stateInPlaceOfFile(false, now);
    kept.keep(path, stamp, question, *state);
    return *state;
}

bool canOwe(const LogConfig &log)
{
    return log.isRequired && log.hasFolder();
}

bool owesDay(const LogConfig &log, const AppState &state, const QString &day)
{
    return canOwe(log) && !isCompleted(state, log.id, day);
}

// The only days that can be owed, spelled once for the whole decision.
struct DecisionDays
{
    QString yesterday;
    QString today;
};

DecisionDays decisionDays(const QDateTime &now)
{
    const QDate today = logicalDayStart(now);
    return {dayKey(today.addDays(-1)), dayKey(today)};
}

QList<OwedEntry> owedOn(const AppConfig &config, const AppState &state, const DecisionDays &days,
                        const QDateTime &now, bool includeToday)
{
    QList<OwedEntry> owed;
    const auto addOwedOn = [&](const QString &day) {
        for (const LogConfig &log : config.logs) {
            if (owesDay(log, state, day))
                owed.append(OwedEntry{day, log.id});
        }
    };
    if (days.yesterday >= state.installedOn)
        addOwedOn(days.yesterday);
    if (days.today >= state.installedOn && (includeToday || promptTimeReached(config, now)))
        addOwedOn(days.today);
    return owed;
}

// The state's first day is the first day either program ran, so the file is still
// created then, even while nothing can be owed.
void createStateIfUnreadable(const QDateTime &now)
{
    if (::access(nativeDataFilePath(stateFileName).constData(), R_OK) != 0)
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
    return decodeStateKeeping(bytes, [](AppState &state, std::string_view logID, simdjson::dom::array list) {
        QStringList days;
        days.reserve(qsizetype(list.size()));
        for (const JsonRead::Element day : list) {
            const auto text = JsonRead::string(day);
            if (!text)
                return false;
            days.append(*text);
        }
        state.completed.insert(textFromUtf8(QByteArrayView(logID.data(), qsizetype(logID.size()))), days);
        return true;
    });
}

std::optional<AppState> decodeStateFor(const QByteArray &bytes, const QStringList &logIDs,
                                       const QStringList &days)
{
    const Utf8Texts wantedLogs(logIDs);
    const Utf8Texts wantedDays(days);
    return decodeStateKeeping(bytes, [&](AppState &state, std::string_view logID, simdjson::dom::array list) {
        const auto &logs = wantedLogs.views;
        const bool wanted = std::find(logs.cbegin(), logs.cend(), logID) != logs.cend();
        QStringList found;
        for (const JsonRead::Element day : list) {
            std::string_view text;
            if (day.get(text) != simdjson::SUCCESS)
                return false;
            for (size_t i = 0; wanted && i < wantedDays.views.size(); ++i) {
                // Days in a list mostly differ in their last digit: look there first.
                const std::string_view &wantedDay = wantedDays.views[i];
                if (!text.empty() && !wantedDay.empty() && text.back() == wantedDay.back() &&
                    text == wantedDay)
                    found.append(days.at(qsizetype(i)));
            }
        }
        if (wanted)
            state.completed.insert(textFromUtf8(QByteArrayView(logID.data(), qsizetype(logID.size()))),
                                   found);
        return true;
    });
}

AppState loadState(const QDateTime &now)
{
    const auto bytes = readWholeFile(nativeDataFilePath(stateFileName));
    if (!bytes)
        return stateInPlaceOfFile(true, now);
    const auto state = decodeState(*bytes);
    return state ? *state : stateInPlaceOfFile(false, now);
}

std::optional<QString> saveState(const AppState &state)
{
    createDataDirectory();
    return writeFileAtomically(dataFilePath(stateFileName), encodeState(state));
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

bool promptTimeReached(const AppConfig &config, const QDateTime &now)
{
    return minutesSinceDayBoundary(now) >= minutesSinceDayBoundary(config.promptHour, config.promptMinute);
}

QList<OwedEntry> owedEntries(const AppConfig &config, const AppState &state, const QDateTime &now,
                             bool includeToday)
{
    return owedOn(config, state, decisionDays(now), now, includeToday);
}

QList<OwedEntry> currentOwed(bool includeToday, const Clock &clock)
{
    return currentOwed(includeToday, clock());
}

QList<OwedEntry> currentOwed(bool includeToday, const QDateTime &now)
{
    return currentOwed(loadConfig(), includeToday, now);
}

QList<OwedEntry> currentOwed(const AppConfig &config, bool includeToday, const QDateTime &now)
{
    QStringList logIDs;
    for (const LogConfig &log : config.logs) {
        if (canOwe(log))
            logIDs.append(log.id);
    }
    // Without a required log that has a folder nothing can be owed, whatever state.json says.
    if (logIDs.isEmpty()) {
        createStateIfUnreadable(now);
        return {};
    }
    // Only yesterday and today can be owed: the rest of the history is checked, not kept.
    const DecisionDays days = decisionDays(now);
    const AppState state = stateFor(now, logIDs, {days.yesterday, days.today});
    return owedOn(config, state, days, now, includeToday);
}
