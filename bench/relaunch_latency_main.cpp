// How long the application stays away after it is killed while an entry is owed: from the
// kill to its new process owning com.quorvane.vellin. Runs in a private session:
//   vellin-relaunch-latency <vellin-agent> <application> [rounds]
#include "AppConfig.h"
#include "AppState.h"
#include "LogicalDay.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString applicationName = u"com.quorvane.vellin"_s;
constexpr int giveUpMs = 10000;

// A prompt time of 04:00 makes today's entry owed at any hour.
void makeEntryOwed(const QString &folder)
{
    AppConfig config = defaultConfig();
    config.promptHour = 4;
    config.promptMinute = 0;
    config.logs.first().folderPath = folder;
    saveConfig(config);
    saveState(freshState(QDateTime::currentDateTime()));
}

void install(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::copy(from, to);
}

uint applicationPid(QDBusConnectionInterface *bus)
{
    const QDBusReply<uint> pid = bus->servicePid(applicationName);
    return pid.isValid() ? pid.value() : 0;
}

// Milliseconds from the action until the name gains an owner, or -1 when none came.
template <typename Action> qint64 millisecondsUntilOwned(Action action)
{
    QEventLoop loop;
    bool owned = false;
    QDBusServiceWatcher watcher(applicationName, QDBusConnection::sessionBus(),
                                QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, [&] {
        owned = true;
        loop.quit();
    });
    QTimer::singleShot(giveUpMs, &loop, &QEventLoop::quit);
    QElapsedTimer since;
    since.start();
    action();
    loop.exec();
    return owned ? since.elapsed() : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <vellin-agent> <application> [rounds]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 20;
    QTemporaryDir prefix;
    install(QString::fromLocal8Bit(argv[1]), prefix.filePath(u"libexec/vellin-agent"_s));
    install(QString::fromLocal8Bit(argv[2]), prefix.filePath(u"bin/vellin"_s));
    makeEntryOwed(prefix.filePath(u"logs"_s));

    QProcess agent;
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const qint64 firstLaunch =
        millisecondsUntilOwned([&] { agent.start(prefix.filePath(u"libexec/vellin-agent"_s), {}); });
    std::printf("first launch: %lld ms after the agent was started\n", firstLaunch);

    // A round kills the application that the last round brought back; when that never came
    // back there is nothing to kill (and kill(0) would hit our own process group), so stop.
    QList<qint64> delays;
    int timedOut = 0;
    for (int round = 0; round < rounds; ++round) {
        const pid_t pid = pid_t(applicationPid(bus));
        if (pid <= 0) {
            std::printf("round %d: the application is not running, stopping\n", round + 1);
            break;
        }
        const qint64 delay = millisecondsUntilOwned([pid] { ::kill(pid, SIGKILL); });
        if (delay < 0)
            ++timedOut;
        else
            delays.append(delay);
    }
    agent.kill();
    agent.waitForFinished();
    if (const uint pid = applicationPid(bus))
        ::kill(pid_t(pid), SIGKILL);

    if (timedOut > 0)
        std::printf("%d rounds without a relaunch within %d ms\n", timedOut, giveUpMs);
    if (delays.isEmpty())
        return 1;
    std::sort(delays.begin(), delays.end());
    std::printf("relaunch after kill, %lld rounds: min %lld ms, median %lld ms, max %lld ms\n",
                static_cast<long long>(delays.size()), delays.first(), delays.at(delays.size() / 2),
                delays.last());
    return 0;
}
