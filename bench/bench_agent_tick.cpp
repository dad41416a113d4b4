// The agent's quiet tick (nothing owed, so it stays off the bus) on a fresh install's files and
// on a long-time user's, in two ways:
// - back to back: the tick repeated in a hot loop, every cache warm. This is the floor of a
//   tick, not what the agent pays: after 15 s asleep its caches are cold.
// - caches evicted: before each tick the CPU caches are flushed by writing a buffer larger
//   than them (the page cache keeps the files, as it does between real ticks). Closer to a
//   real tick, still without the wake-up itself.
// bench/agent-footprint.sh measures the running agent in place, and
// bench/agent-tick-instructions.sh counts the instructions of its real ticks.
#include "AgentDelegate.h"
#include "LinuxPlatform.h"
#include "LongTimeUser.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString installApplication()
{
    const QString application = LongTimeUser::scratchPath(u"vellin"_s);
    QFile(application).open(QIODevice::WriteOnly);
    return application;
}

// The usual daytime state of a fresh install: the default configuration, nothing owed.
void useFreshInstall()
{
    qputenv("XDG_DATA_HOME", LongTimeUser::scratchPath(u"fresh"_s).toUtf8());
}

void useTenYears()
{
    LongTimeUser::writeStoreFiles();
}

void evictCaches()
{
    static std::vector<char> buffer(64 * 1024 * 1024);
    for (size_t i = 0; i < buffer.size(); i += 64)
        buffer[i] = char(buffer[i] + 1);
    benchmark::ClobberMemory();
}

template <void (*prepare)(), bool coldCaches> void agentTick(benchmark::State &state)
{
    prepare();
    const auto bus = LinuxPlatform::programBus();
    const auto processes = LinuxPlatform::processes();
    const auto sessionEvents = LinuxPlatform::sessionEvents();
    AgentDelegate agent(*bus, *processes, *sessionEvents, installApplication(), systemTime);
    agent.tick(u"start"_s);
    for (auto _ : state) {
        if (coldCaches) {
            state.PauseTiming();
            evictCaches();
            state.ResumeTiming();
        }
        agent.tick(u"timer"_s);
    }
}

void freshInstallBackToBack(benchmark::State &state)
{
    agentTick<useFreshInstall, false>(state);
}

void freshInstallCachesEvicted(benchmark::State &state)
{
    agentTick<useFreshInstall, true>(state);
}

void tenYearsBackToBack(benchmark::State &state)
{
    agentTick<useTenYears, false>(state);
}

void tenYearsCachesEvicted(benchmark::State &state)
{
    agentTick<useTenYears, true>(state);
}

} // namespace

BENCHMARK(freshInstallBackToBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(freshInstallCachesEvicted)->Unit(benchmark::kMicrosecond);
BENCHMARK(tenYearsBackToBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(tenYearsCachesEvicted)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
