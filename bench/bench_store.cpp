// Store costs that both programs pay on every decision, on large but plausible data.
#include "AppConfig.h"
#include "AppState.h"
#include "DataDirectory.h"
#include "EntryFile.h"
#include "LogicalDay.h"
#include "LongTimeUser.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

void currentOwedWithTenYearState(benchmark::State &state)
{
    LongTimeUser::writeStoreFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(currentOwed(false));
}
BENCHMARK(currentOwedWithTenYearState)->Unit(benchmark::kMillisecond);

void readAndDecodeTenYearState(benchmark::State &state)
{
    LongTimeUser::writeStoreFiles();
    const QString path = dataFilePath(u"state.json"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeState(*readWholeFile(path)));
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(readAndDecodeTenYearState)->Unit(benchmark::kMillisecond);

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
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const QByteArray line(99, 'x');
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
    for (int i = 0; i < 10000; ++i)
        QFile(folder + u'/' + dayKey(first.addDays(i)) + u" notes.md"_s).open(QIODevice::WriteOnly);
    const QString day = dayKey(first.addDays(9999));
    for (auto _ : state)
        benchmark::DoNotOptimize(findEntryFile(folder, day, u"md"_s));
}
BENCHMARK(findEntryFileAmongTenThousand)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
