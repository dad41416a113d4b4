// Store costs that both programs pay on every decision, on large but plausible data.
// Run without arguments it repeats every case ten times, interleaved in random order, and
// reports mean, median and spread; any --benchmark_ flag given overrides those defaults.
#include "AppConfig.h"
#include "AppState.h"
#include "DataDirectory.h"
#include "EntryFile.h"
#include "LogicalDay.h"
#include "LongTimeUser.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The Store files are written once, ahead of the loop, and stay unchanged during it. A turn
// therefore includes whatever loadConfig and stateFor save by reusing a kept decoding. With
// includeToday false, today's entries count only once the prompt time has been reached.
void currentOwedWithTenYearState(benchmark::State &state)
{
    LongTimeUser::writeStoreFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(currentOwed(false, systemTime));
}
BENCHMARK(currentOwedWithTenYearState)->Unit(benchmark::kMillisecond);

// Unlike the case above, each turn reads the file again and decodes the whole history, because
// decodeState keeps nothing between calls. Dereferencing the read relies on writeStoreFiles having
// put state.json in place.
void readAndDecodeTenYearState(benchmark::State &state)
{
    LongTimeUser::writeStoreFiles();
    const QString path = dataFilePath(u"state.json"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeState(*readWholeFile(path)));
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(readAndDecodeTenYearState)->Unit(benchmark::kMillisecond);

// The other way to decode, kept here to compare: QJsonDocument with every check of the
// stored format, walking the parsed document without copying it and, for the owed
// decision, comparing days without building the history.
std::optional<int> qtInteger(const QJsonValue &value)
{
    const double number = value.toDouble();
    if (!value.isDouble() || number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

// Checks the members around the history, then calls keep once for each log's list. keep stores
// what it wants in the state and returns false to have the whole document refused, so both
// decoders below share the same outer checks.
template <typename Keep> std::optional<AppState> qtDecodeStateKeeping(const QByteArray &bytes, Keep keep)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto schemaVersion = qtInteger(object.value(u"schemaVersion"_s));
    // A missing member comes back as an undefined value, which is neither a string nor an object,
    // so the type tests below refuse it just like one of the wrong type.
    const QJsonValue installedOn = object.value(u"installedOn"_s);
    const QJsonValue completed = object.value(u"completed"_s);
    if (!schemaVersion || !installedOn.isString() || !completed.isObject())
        return std::nullopt;
    AppState state{*schemaVersion, installedOn.toString(), {}};
    const QJsonObject lists = completed.toObject();
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it) {
        // isArray must come first: toArray turns anything else into an empty array, which would
        // pass as a log without completed days.
        if (!it.value().isArray() || !keep(state, it.key(), it.value().toArray()))
            return std::nullopt;
    }
    return state;
}

std::optional<AppState> qtDecodeState(const QByteArray &bytes)
{
    return qtDecodeStateKeeping(bytes, [](AppState &state, const QString &logID, const QJsonArray &list) {
        QStringList days;
        days.reserve(list.size());
        for (const QJsonValue &day : list) {
            if (!day.isString())
                return false;
            days.append(day.toString());
        }
        state.completed.insert(logID, days);
        return true;
    });
}

// Keeps only the wanted days of the wanted logs, in the order of the stored list rather than that
// of the days asked for.
std::optional<AppState> qtDecodeStateFor(const QByteArray &bytes, const QStringList &logIDs,
                                         const QStringList &days)
{
    return qtDecodeStateKeeping(bytes, [&](AppState &state, const QString &logID, const QJsonArray &list) {
        const bool wanted = logIDs.contains(logID);
        QStringList found;
        for (const QJsonValueConstRef day : list) {
            // The type is checked even in the lists of unwanted logs, so that a malformed day
            // anywhere refuses the document, as it does in decodeStateFor.
            if (!day.isString())
                return false;
            // QJsonValue has no view of its text: reading a day means making a QString of it.
            if (wanted && days.contains(day.toString()))
                found.append(day.toString());
        }
        // A wanted log found in the file is stored even when none of its days matched.
        // decodeStateFor does the same, and leaving out the empty list would make the two results
        // unequal.
        if (wanted)
            state.completed.insert(logID, found);
        return true;
    });
}

QByteArray tenYearStateBytes()
{
    LongTimeUser::writeStoreFiles();
    return *readWholeFile(dataFilePath(u"state.json"_s));
}

// The same two keys, in the same order, that currentOwed asks for: on the logical day 2024-03-05
// they are 2024-03-04 and 2024-03-05.
QStringList owedDays()
{
    const QDate today = logicalDayStart(QDateTime::currentDateTime());
    return {dayKey(today.addDays(-1)), dayKey(today)};
}

// Takes every configured log, while currentOwed asks only for those that are required and have a
// folder.
QStringList tenYearLogIDs()
{
    QStringList ids;
    for (const LogConfig &log : LongTimeUser::config().logs)
        ids.append(log.id);
    return ids;
}

// What any QJsonDocument decoder pays before it reads a single member.
void parseTenYearStateWithQJsonDocumentOnly(benchmark::State &state)
{
    const QByteArray bytes = tenYearStateBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
}
BENCHMARK(parseTenYearStateWithQJsonDocumentOnly)->Unit(benchmark::kMicrosecond);

// The bytes are fetched before the loop, so this is decoding alone; readAndDecodeTenYearState adds
// the file access.
void decodeTenYearStateWithSimdjson(benchmark::State &state)
{
    const QByteArray bytes = tenYearStateBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeState(bytes));
}
BENCHMARK(decodeTenYearStateWithSimdjson)->Unit(benchmark::kMicrosecond);

void decodeTenYearStateWithQt(benchmark::State &state)
{
    const QByteArray bytes = tenYearStateBytes();
    // The comparison runs once, outside the timing. After SkipWithError the loop is not entered,
    // so a decoder that gives another result reports an error instead of a time.
    if (qtDecodeState(bytes) != decodeState(bytes))
        state.SkipWithError("the two decoders disagree");
    for (auto _ : state)
        benchmark::DoNotOptimize(qtDecodeState(bytes));
}
BENCHMARK(decodeTenYearStateWithQt)->Unit(benchmark::kMicrosecond);

// Calls the decoder directly, past the reuse in stateFor, so each turn pays for a full parse and
// for encoding the wanted logs and days as UTF-8.
void decodeOwedDaysOfTenYearStateWithSimdjson(benchmark::State &state)
{
    const QByteArray bytes = tenYearStateBytes();
    const QStringList logIDs = tenYearLogIDs();
    const QStringList days = owedDays();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeStateFor(bytes, logIDs, days));
}
BENCHMARK(decodeOwedDaysOfTenYearStateWithSimdjson)->Unit(benchmark::kMicrosecond);

void decodeOwedDaysOfTenYearStateWithQt(benchmark::State &state)
{
    const QByteArray bytes = tenYearStateBytes();
    const QStringList logIDs = tenYearLogIDs();
    const QStringList days = owedDays();
    if (qtDecodeStateFor(bytes, logIDs, days) != decodeStateFor(bytes, logIDs, days))
        state.SkipWithError("the two decoders disagree");
    for (auto _ : state)
        benchmark::DoNotOptimize(qtDecodeStateFor(bytes, logIDs, days));
}
BENCHMARK(decodeOwedDaysOfTenYearStateWithQt)->Unit(benchmark::kMicrosecond);

// The configuration is encoded in memory and never touches the disk. decodeConfig makes a new
// parser on each call, so its setup is part of the figure.
void decodeSixLogConfig(benchmark::State &state)
{
    const QByteArray bytes = encodeConfig(LongTimeUser::config());
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeConfig(bytes));
}
BENCHMARK(decodeSixLogConfig)->Unit(benchmark::kMicrosecond);

void saveConfigSixLogs(benchmark::State &state)
{
    LongTimeUser::writeStoreFiles();
    const AppConfig config = LongTimeUser::config();
    for (auto _ : state)
        saveConfig(config);
}
BENCHMARK(saveConfigSixLogs)->Unit(benchmark::kMicrosecond);

void writeEntryAppendingToFiveMegabytes(benchmark::State &state)
{
    const QString folder = LongTimeUser::scratchPath(u"append"_s);
    QDir().mkpath(folder);
    QFile file(folder + u"/2024-03-05.md"_s);
    // The library may call this function several times, to settle the iteration count and for each
    // repetition. Truncate brings the file back to its starting size each time.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const QByteArray line(99, 'x');
    // A line is 99 characters and a newline, 100 bytes. 5242880 / 100 gives 52428 lines, or
    // 5242800 bytes.
    for (int i = 0; i < 5 * 1024 * 1024 / 100; ++i)
        file.write(line + '\n');
    file.close();
    const LogConfig log{u"append"_s, u"Append"_s, folder, true, QString(), LogFormat::markdown};
    const QDateTime now = QDateTime::fromString(u"2024-03-05 21:05"_s, u"yyyy-MM-dd HH:mm"_s);
    const QString text = u"An evening's entry of a few lines.\nAnother line."_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(writeEntry(text, u"2024-03-05"_s, log, now));
}
BENCHMARK(writeEntryAppendingToFiveMegabytes)->Unit(benchmark::kMicrosecond);

void findEntryFileAmongTenThousand(benchmark::State &state)
{
    const QString folder = LongTimeUser::scratchPath(u"many"_s);
    QDir().mkpath(folder);
    const QDate first(1998, 1, 1);
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement, so the loop does not pile up open handles.
    for (int i = 0; i < 10000; ++i)
        QFile(folder + u'/' + dayKey(first.addDays(i)) + u" notes.md"_s).open(QIODevice::WriteOnly);
    // The day of the last file created: 9999 days after 1998-01-01 is 2025-05-18.
    const QString day = dayKey(first.addDays(9999));
    for (auto _ : state)
        benchmark::DoNotOptimize(findEntryFile(folder, day, u"md"_s));
}
BENCHMARK(findEntryFileAmongTenThousand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Defaults first, so that flags given on the command line win.
    std::vector<char *> arguments{argv[0]};
    // Initialize takes pointers to modifiable characters, so the defaults are local arrays rather
    // than string literals.
    char repetitions[] = "--benchmark_repetitions=10";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.end(), {repetitions, interleaving, aggregates});
    // Starts at argv + 1 because the program name already stands first in the list.
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = int(arguments.size());
    // Initialize removes the flags it recognises from the array and lowers count to match.
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
