// One tick of the agent, as it runs every 15 s, on a long-time user's files. Run it inside a
// session (tests/harness/run-session) to include the bus round trip that counts the application.
#include "AgentDelegate.h"
#include "AppConfig.h"
#include "AppState.h"
#include "LogicalDay.h"
#include "SessionServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

QTemporaryDir &scratch()
{
    static QTemporaryDir directory;
    return directory;
}

AppConfig sixLogs()
{
    AppConfig config = defaultConfig();
    config.logs.clear();
    for (int i = 0; i < 6; ++i) {
        config.logs.append(LogConfig{u"LOG-%1"_s.arg(i), u"Log %1"_s.arg(i),
                                     scratch().filePath(u"log%1"_s.arg(i)), true, u"## Template\n"_s,
                                     LogFormat::markdown});
    }
    return config;
}

// Ten years of daily completions for six logs, up to today: the tick finds nothing owed, so
// every iteration does the same work.
AppState tenYearState()
{
    const QDate today = logicalDayStart(QDateTime::currentDateTime());
    const QDate first = today.addYears(-10);
    AppState state{2, dayKey(first), {}};
    for (int log = 0; log < 6; ++log) {
        QStringList &days = state.completed[u"LOG-%1"_s.arg(log)];
        for (QDate day = first; day <= today; day = day.addDays(1))
            days.append(dayKey(day));
    }
    return state;
}

QString prepareLayout()
{
    qputenv("XDG_DATA_HOME", scratch().filePath(u"data"_s).toUtf8());
    saveConfig(sixLogs());
    saveState(tenYearState());
    const QString application = scratch().filePath(u"vellin"_s);
    QFile(application).open(QIODevice::WriteOnly);
    return application;
}

void agentTickWithTenYearState(benchmark::State &state)
{
    const auto services = SessionServices::create();
    AgentDelegate agent(*services, prepareLayout());
    agent.tick(u"start"_s);
    for (auto _ : state)
        agent.tick(u"timer"_s);
}

// The usual daytime state of a fresh install: the default configuration, nothing owed.
void agentTickWithDefaultFiles(benchmark::State &state)
{
    qputenv("XDG_DATA_HOME", scratch().filePath(u"fresh"_s).toUtf8());
    const QString application = scratch().filePath(u"vellin"_s);
    QFile(application).open(QIODevice::WriteOnly);
    const auto services = SessionServices::create();
    AgentDelegate agent(*services, application);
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
