// One tick of the agent, as it runs every 15 s, on a long-time user's files. Run it inside a
// session (tests/harness/run-session) to include the bus round trip that counts the application.
#include "AgentDelegate.h"
#include "AppConfig.h"
#include "AppState.h"
#include "LogicalDay.h"
#include "LongTimeUser.h"
#include "Processes.h"
#include "ProgramBus.h"
#include "SessionEvents.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The real services, as the agent runs with them.
struct Services
{
    std::unique_ptr<ProgramBus> bus = ProgramBus::create();
    std::unique_ptr<Processes> processes = Processes::create();
    std::unique_ptr<SessionEvents> sessionEvents = SessionEvents::create();
};

QString prepareLayout()
{
    LongTimeUser::writeStoreFiles();
    const QString application = LongTimeUser::scratchPath(u"vellin"_s);
    QFile(application).open(QIODevice::WriteOnly);
    return application;
}

void agentTickWithTenYearState(benchmark::State &state)
{
    Services services;
    AgentDelegate agent(*services.bus, *services.processes, *services.sessionEvents, prepareLayout());
    agent.tick(u"start"_s);
    for (auto _ : state)
        agent.tick(u"timer"_s);
}

// The usual daytime state of a fresh install: the default configuration, nothing owed.
void agentTickWithDefaultFiles(benchmark::State &state)
{
    qputenv("XDG_DATA_HOME", LongTimeUser::scratchPath(u"fresh"_s).toUtf8());
    const QString application = LongTimeUser::scratchPath(u"vellin"_s);
    QFile(application).open(QIODevice::WriteOnly);
    Services services;
    AgentDelegate agent(*services.bus, *services.processes, *services.sessionEvents, application);
    agent.tick(u"start"_s);
    for (auto _ : state)
        agent.tick(u"timer"_s);
}

} // namespace

BENCHMARK(agentTickWithTenYearState)->Unit(benchmark::kMicrosecond);
BENCHMARK(agentTickWithDefaultFiles)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
