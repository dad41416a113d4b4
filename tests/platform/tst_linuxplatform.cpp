#include "FakeLogind.h"
#include "Identifiers.h"
#include "LinuxPlatform.h"
#include "TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString applicationName = Identifiers::applicationBusName;
const QString agentName = Identifiers::agentBusName;
const QString vellinPath = Identifiers::objectPath;
// Longer than the five seconds that QTRY_ checks wait by default, for steps that depend on another
// process or on a name changing hands.
constexpr int busyMachineTimeoutMs = 15000;

// A second client of the session bus: a peer with its own identity, owning names apart from
// the connection that the services under test use.
class Peer
{
public:
    // Qt keeps connections by name and returns the existing one for a name in use, so peers alive
    // at the same time need different names.
    explicit Peer(const QString &name)
        : connectionName(name), connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name))
    {
    }
    ~Peer() { leave(); }

    // Closes the connection, as a process ending would.
    void leave()
    {
        // Qt closes a connection once no QDBusConnection refers to it any more, so the member has
        // to let go first; otherwise the peer would keep its bus names.
        connection = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(connectionName);
    }

    // False when another connection owns the name; the request does not wait in a queue for it.
    bool own(const QString &name) { return connection.registerService(name); }
    void emitSignal(const QString &path, const QString &interface, const QString &member,
                    const QVariantList &args)
    {
        QDBusMessage message = QDBusMessage::createSignal(path, interface, member);
        message.setArguments(args);
        connection.send(message);
        // A round trip makes sure the bus has routed the signal before anything sent later.
        connection.interface()->isServiceRegistered(connectionName);
    }

    QString connectionName;
    QDBusConnection connection;
};

// Runs the peers' objects as another process would; ends with the test function.
class OtherProcess : public QThread
{
public:
    // QThread's default run() is an event loop, which is what delivers calls to the objects moved
    // here.
    OtherProcess() { start(); }
    ~OtherProcess() override
    {
        // A QThread must not be destroyed while it runs. Tests declare this after the object it
        // serves, so the thread has ended before that object is destroyed.
        quit();
        wait();
    }
};

// Answers Reopen for the application's name. It lives on a thread of its own, as another
// process would, so that a blocking call from the main thread can reach it.
class ReopenCounter : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quorvane.vellin")

public:
    // Atomic because the other thread counts while the test's thread reads.
    std::atomic<int> calls = 0;

public Q_SLOTS:
    void Reopen() { ++calls; }
};

// Stands in for the desktop's file manager, on a thread of its own like ReopenCounter.
class FileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;
    // Held for each access to shown, which the D-Bus call fills in the other thread.
    QMutex guard;

public Q_SLOTS:
    // The unused second string is part of the interface's signature; without it the call would not
    // match this slot.
    void ShowItems(const QStringList &uris, const QString &)
    {
        const QMutexLocker locked(&guard);
        shown += uris;
    }
};

// Makes sure every signal sent so far on the session and the system bus has reached the
// handlers of the main thread: the bus answers a call only after routing what came before.
void settleBuses()
{
    // Which name is asked about does not matter, just that the bus answers. processEvents() then
    // hands over the signals that were queued meanwhile.
    QDBusConnection::sessionBus().interface()->isServiceRegistered(applicationName);
    if (QDBusConnection::systemBus().isConnected())
        QDBusConnection::systemBus().interface()->isServiceRegistered(applicationName);
    QCoreApplication::processEvents();
}

} // namespace

// The Linux platform services against a real private session bus (and a system bus with a fake
// logind).
class TestLinuxPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void claimsItsNameOnce_data();
    void claimsItsNameOnce();
    void servesReopenOnceClaimed();
    void callsReopenOnTheRunningApplication();
    void tellsWhetherTheApplicationRuns_data();
    void tellsWhetherTheApplicationRuns();
    void acceptsShowPromptOnlyFromTheAgent();
    void deliversShowPromptFromAnAgentStartedLater();
    void reportsTheApplicationsTermination();
    void ignoresOtherClientsGoingAway();
    void reportsWakeFromSleep();
    void reportsOneEventPerUnlock_data();
    void reportsOneEventPerUnlock();
    void ignoresScreenSaverSignalsFromNonOwners();
    void launchesPrograms();
    void reportsLaunchFailures_data();
    void reportsLaunchFailures();
    void forceEndsTheAgent();
    void revealsFilesInTheFileManager();
    void opensTheFolderWithoutAFileManager();

    // Registered separately, run in sessions that lack a bus.
    void withoutSystemBus();
    void withoutSessionBus();

private:
    std::unique_ptr<TestEnvironment> environment;
    std::unique_ptr<ProgramBus> bus;
    std::unique_ptr<Processes> processes;
    std::unique_ptr<SessionEvents> events;
};

void TestLinuxPlatform::init()
{
    // Created before the services and destroyed after them in cleanup(), so they exist only while
    // the environment stands.
    environment = std::make_unique<TestEnvironment>();
    bus = LinuxPlatform::programBus();
    processes = LinuxPlatform::processes();
    events = LinuxPlatform::sessionEvents();
}

void TestLinuxPlatform::cleanup()
{
    // The shared connection outlives the services, so a name claimed in one test would still be
    // owned in the next and a Peer could not take it. Freeing a name that was not claimed does no
    // harm.
    QDBusConnection::sessionBus().unregisterService(applicationName);
    QDBusConnection::sessionBus().unregisterService(agentName);
    QDBusConnection::sessionBus().unregisterObject(vellinPath);
    events.reset();
    processes.reset();
    bus.reset();
    environment.reset();
}

void TestLinuxPlatform::claimsItsNameOnce_data()
{
    QTest::addColumn<ProgramBus::Program>("program");
    QTest::addColumn<QString>("busName");

    QTest::newRow("application") << ProgramBus::Program::application << applicationName;
    QTest::newRow("agent") << ProgramBus::Program::agent << agentName;
}

void TestLinuxPlatform::claimsItsNameOnce()
{
    QFETCH(ProgramBus::Program, program);
    QFETCH(QString, busName);

    Peer first(u"first"_s);
    QVERIFY(first.own(busName));
    QCOMPARE(bus->claim(program), ProgramBus::NameClaim::taken);

    first.leave();
    // The bus may notice the closed connection a little later, so the claim is repeated until it
    // succeeds. The check can call claim() again even after a success, so the owner must keep
    // getting claimed as its answer.
    QTRY_COMPARE_WITH_TIMEOUT(bus->claim(program), ProgramBus::NameClaim::claimed, busyMachineTimeoutMs);
    Peer second(u"second"_s);
    QVERIFY(!second.own(busName));
}

void TestLinuxPlatform::servesReopenOnceClaimed()
{
    QSignalSpy reopened(bus.get(), &ProgramBus::reopenRequested);
    QCOMPARE(bus->claim(ProgramBus::Program::application), ProgramBus::NameClaim::claimed);

    Peer secondStart(u"secondStart"_s);
    // Sent without blocking, because the service answers from this same thread: a blocking call
    // would keep the event loop from running, while the check below keeps it going.
    QDBusPendingCall call = secondStart.connection.asyncCall(
        QDBusMessage::createMethodCall(applicationName, vellinPath, applicationName, u"Reopen"_s));
    QTRY_VERIFY_WITH_TIMEOUT(call.isFinished(), busyMachineTimeoutMs);
    QVERIFY2(!call.isError(), qPrintable(call.error().message()));
    QCOMPARE(reopened.count(), 1);
}

void TestLinuxPlatform::callsReopenOnTheRunningApplication()
{
    // Nobody owns the application's name yet, so there is nothing to call.
    QVERIFY(!bus->callReopen());

    ReopenCounter counter;
    OtherProcess otherProcess;
    // Qt runs an exported slot in its object's thread. Left in the main thread, the counter could
    // not answer while callReopen() blocks there.
    counter.moveToThread(&otherProcess);
    Peer application(u"application"_s);
    // The object comes before the name, so the name's owner can answer from the start.
    QVERIFY(application.connection.registerObject(vellinPath, &counter, QDBusConnection::ExportAllSlots));
    QVERIFY(application.own(applicationName));
    QVERIFY(bus->callReopen());
    QCOMPARE(counter.calls.load(), 1);
}

void TestLinuxPlatform::tellsWhetherTheApplicationRuns_data()
{
    QTest::addColumn<bool>("followed");

    QTest::newRow("asked each time") << false;
    QTest::newRow("followed by the watcher") << true;
}

void TestLinuxPlatform::tellsWhetherTheApplicationRuns()
{
    QFETCH(bool, followed);

    // Both rows must give the same answers, whether or not the service is following the name's
    // owner.
    if (followed)
        bus->watchApplication();
    QVERIFY(!bus->applicationRunning());
    {
        // The end of this block closes the connection, and with it the name goes away.
        Peer application(u"application"_s);
        QVERIFY(application.own(applicationName));
        // A followed owner is known only once the bus's signal has been handled, so the answer may
        // lag behind the change.
        QTRY_VERIFY(bus->applicationRunning());
    }
    QTRY_VERIFY(!bus->applicationRunning());
}

void TestLinuxPlatform::acceptsShowPromptOnlyFromTheAgent()
{
    QSignalSpy prompts(bus.get(), &ProgramBus::showPromptReceived);
    bus->watchShowPrompt();
    Peer agent(u"agent"_s);
    QVERIFY(agent.own(agentName));
    Peer stranger(u"stranger"_s);

    // The stranger uses the same path, interface and member, so just the sender tells the two
    // apart. If it were accepted, the count would go to 2.
    stranger.emitSignal(vellinPath, applicationName, u"showPrompt"_s, {});
    agent.emitSignal(vellinPath, applicationName, u"showPrompt"_s, {});
    QTRY_COMPARE(prompts.count(), 1);

    // The real path: the agent posts through its own services.
    agent.leave();
    // Repeated until the bus has freed the name that the peer just left.
    QTRY_COMPARE(bus->claim(ProgramBus::Program::agent), ProgramBus::NameClaim::claimed);
    // The same object posts and watches here, so its own signal has to come back to it as well.
    bus->postShowPrompt();
    QTRY_COMPARE(prompts.count(), 2);
}

void TestLinuxPlatform::deliversShowPromptFromAnAgentStartedLater()
{
    QSignalSpy prompts(bus.get(), &ProgramBus::showPromptReceived);
    // Watching starts while the agent's name has no owner, so the service has to pick up owners
    // that appear later.
    bus->watchShowPrompt();

    {
        Peer agent(u"agent"_s);
        QVERIFY(agent.own(agentName));
        agent.emitSignal(vellinPath, applicationName, u"showPrompt"_s, {});
        QTRY_COMPARE(prompts.count(), 1);
    }
    // A restarted agent is a new connection; the one before it no longer speaks for the name.
    Peer formerAgent(u"formerAgent"_s);
    Peer restartedAgent(u"restartedAgent"_s);
    // Retried because the first agent's connection closed only just before.
    QTRY_VERIFY(restartedAgent.own(agentName));
    formerAgent.emitSignal(vellinPath, applicationName, u"showPrompt"_s, {});
    restartedAgent.emitSignal(vellinPath, applicationName, u"showPrompt"_s, {});
    QTRY_COMPARE(prompts.count(), 2);
    // The wait above ends as soon as the count is 2; after settling, a signal wrongly taken from
    // the former agent would show as a third.
    settleBuses();
    QCOMPARE(prompts.count(), 2);
}

void TestLinuxPlatform::reportsTheApplicationsTermination()
{
    QSignalSpy terminated(bus.get(), &ProgramBus::applicationTerminated);
    bus->watchApplication();

    QProcess application;
    application.start(QStringLiteral(FIXTURE_APP), {});
    QVERIFY(application.waitForStarted());
    // The watcher must have seen the application first, or there would be no termination to
    // report.
    QTRY_VERIFY_WITH_TIMEOUT(bus->applicationRunning(), busyMachineTimeoutMs);
    ::kill(pid_t(application.processId()), SIGKILL);
    // SIGKILL leaves the program no chance to give up its name, so the event has to come from the
    // bus noticing the closed connection.
    QVERIFY(application.waitForFinished());
    QTRY_COMPARE_WITH_TIMEOUT(terminated.count(), 1, busyMachineTimeoutMs);
    // Gives a second report of the same end time to arrive before the final count.
    settleBuses();
    QCOMPARE(terminated.count(), 1);
}

void TestLinuxPlatform::ignoresOtherClientsGoingAway()
{
    QSignalSpy terminated(bus.get(), &ProgramBus::applicationTerminated);
    bus->watchApplication();

    {
        // Owning and losing an unrelated name must not count as the application's end.
        Peer other(u"other"_s);
        QVERIFY(other.own(u"org.example.Other"_s));
    }
    // A second application start finds the name taken and goes away without it.
    Peer application(u"application"_s);
    QVERIFY(application.own(applicationName));
    QProcess secondStart;
    secondStart.start(QStringLiteral(FIXTURE_APP), {});
    // The fixture ends by itself only because its name is taken; had it started fully, it would
    // stay in its event loop and this wait would time out.
    QVERIFY(secondStart.waitForFinished(busyMachineTimeoutMs));

    // Ending the real owner afterwards gives exactly one event: nothing was queued before it.
    application.leave();
    QTRY_COMPARE_WITH_TIMEOUT(terminated.count(), 1, busyMachineTimeoutMs);
    settleBuses();
    QCOMPARE(terminated.count(), 1);
}

void TestLinuxPlatform::reportsWakeFromSleep()
{
    FakeLogind logind;
    QVERIFY(logind.start());
    QSignalSpy woke(events.get(), &SessionEvents::wokeFromSleep);
    events->watch();

    // PrepareForSleep carries true before sleeping and false after waking, so each pair gives one
    // event, not two. The second pair shows that the service keeps listening after the first.
    logind.emitPrepareForSleep(true);
    logind.emitPrepareForSleep(false);
    QTRY_COMPARE(woke.count(), 1);
    logind.emitPrepareForSleep(true);
    logind.emitPrepareForSleep(false);
    QTRY_COMPARE(woke.count(), 2);
}

void TestLinuxPlatform::reportsOneEventPerUnlock_data()
{
    QTest::addColumn<QStringList>("unlockReporters");

    QTest::newRow("GNOME screen saver") << QStringList{u"org.gnome.ScreenSaver"_s};
    QTest::newRow("freedesktop screen saver") << QStringList{u"org.freedesktop.ScreenSaver"_s};
    QTest::newRow("logind") << QStringList{u"logind"_s};
    // Several sources can report the same unlock; the three reports together must give one event.
    QTest::newRow("all three") << QStringList{u"org.gnome.ScreenSaver"_s, u"org.freedesktop.ScreenSaver"_s,
                                              u"logind"_s};
}

void TestLinuxPlatform::reportsOneEventPerUnlock()
{
    QFETCH(QStringList, unlockReporters);

    FakeLogind logind;
    QVERIFY(logind.start());
    Peer screenSavers(u"screenSavers"_s);
    // Both names are owned in each row, including the logind row, so the rows differ just in who
    // reports.
    QVERIFY(screenSavers.own(u"org.gnome.ScreenSaver"_s));
    QVERIFY(screenSavers.own(u"org.freedesktop.ScreenSaver"_s));
    QSignalSpy unlocked(events.get(), &SessionEvents::screenUnlocked);
    events->watch();

    const auto reportAll = [&](bool locked) {
        for (const QString &reporter : unlockReporters) {
            if (reporter == u"logind") {
                logind.setLockedHint(locked);
            } else {
                // Turns the name into the object path, for example org.gnome.ScreenSaver into
                // /org/gnome/ScreenSaver. The copy is needed because replace() changes the string
                // it is called on.
                const QString path = u'/' + QString(reporter).replace(u'.', u'/');
                screenSavers.emitSignal(path, reporter, u"ActiveChanged"_s, {locked});
            }
        }
    };
    // Each round settles after locking, so that all reporters are known to be locked before the
    // first unlock arrives. It settles again before counting, as the check would otherwise pass on
    // the first event and miss a duplicate. The second round shows that a new lock makes the next
    // unlock count again.
    for (int unlock = 1; unlock <= 2; ++unlock) {
        reportAll(true);
        settleBuses();
        reportAll(false);
        settleBuses();
        QTRY_COMPARE(unlocked.count(), unlock);
    }
    settleBuses();
    QCOMPARE(unlocked.count(), 2);
}

void TestLinuxPlatform::ignoresScreenSaverSignalsFromNonOwners()
{
    Peer screenSaver(u"screenSaver"_s);
    QVERIFY(screenSaver.own(u"org.gnome.ScreenSaver"_s));
    Peer stranger(u"stranger"_s);
    QSignalSpy unlocked(events.get(), &SessionEvents::screenUnlocked);
    events->watch();

    // The stranger does not own the name it speaks for, so of the three signals just the owner's
    // lock and unlock make an event.
    stranger.emitSignal(u"/org/gnome/ScreenSaver"_s, u"org.gnome.ScreenSaver"_s, u"ActiveChanged"_s, {false});
    screenSaver.emitSignal(u"/org/gnome/ScreenSaver"_s, u"org.gnome.ScreenSaver"_s, u"ActiveChanged"_s,
                           {true});
    screenSaver.emitSignal(u"/org/gnome/ScreenSaver"_s, u"org.gnome.ScreenSaver"_s, u"ActiveChanged"_s,
                           {false});
    QTRY_COMPARE(unlocked.count(), 1);
}

void TestLinuxPlatform::launchesPrograms()
{
    const QString marker = environment->home() + u"/launched"_s;
    const QString program = environment->makeFolder(u"prefix/bin"_s) + u"/vellin"_s;
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script records its working directory, so the test learns both that it ran and where.
    script.write("#!/bin/sh\npwd > \"$HOME/launched\"\n");
    // Closed before the launch, because Linux refuses to execute a file that is still open for
    // writing.
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));

    QCOMPARE(processes->launch(program), std::nullopt);
    // The shell creates the file before pwd writes to it, so its existence alone would be too
    // early to read it.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && QFileInfo(marker).size() > 0, busyMachineTimeoutMs);
    QFile started(marker);
    QVERIFY(started.open(QIODevice::ReadOnly));
    // The launched program has to start in the home folder, not in the folder the test runs in.
    QCOMPARE(started.readAll().trimmed(), environment->home().toUtf8());
}

void TestLinuxPlatform::reportsLaunchFailures_data()
{
    QTest::addColumn<QString>("fixture");

    QTest::newRow("missing") << u"missing"_s;
    QTest::newRow("folder") << u"folder"_s;
    QTest::newRow("not a program") << u"text"_s;
}

void TestLinuxPlatform::reportsLaunchFailures()
{
    QFETCH(QString, fixture);

    // The three rows share this path: nothing is created there for the missing row, a folder for
    // the second, and for the third a text file without permission to execute.
    const QString path = environment->home() + u"/bin-vellin"_s;
    if (fixture == u"folder")
        environment->makeFolder(u"bin-vellin"_s);
    if (fixture == u"text") {
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a program\n");
    }
    // The launch itself has to report the failure; there is no later signal to wait for.
    const std::optional<QString> error = processes->launch(path);
    QVERIFY(error);
    QVERIFY2(!error->isEmpty(), "the failure needs a description");
}

void TestLinuxPlatform::forceEndsTheAgent()
{
    const auto loginItem = LinuxPlatform::loginItem();
    loginItem->quitRunningAgents(); // none running: nothing happens

    QProcess agent;
    agent.start(QStringLiteral(FAKE_AGENT), {});
    QVERIFY(agent.waitForStarted());
    QDBusConnectionInterface *daemon = QDBusConnection::sessionBus().interface();
    // A started process is not enough: the agent claims its name only some way into its main(),
    // and until then it cannot be found by that name.
    QTRY_VERIFY_WITH_TIMEOUT(daemon->isServiceRegistered(agentName).value(), busyMachineTimeoutMs);

    loginItem->quitRunningAgents();
    QVERIFY(agent.waitForFinished(busyMachineTimeoutMs));
    QTRY_VERIFY(!daemon->isServiceRegistered(agentName).value());
    QCOMPARE(agent.exitStatus(), QProcess::CrashExit);
}

void TestLinuxPlatform::revealsFilesInTheFileManager()
{
    FileManager fileManager;
    OtherProcess otherProcess;
    fileManager.moveToThread(&otherProcess);
    Peer desktop(u"desktop"_s);
    QVERIFY(desktop.connection.registerObject(u"/org/freedesktop/FileManager1"_s, &fileManager,
                                              QDBusConnection::ExportAllSlots));
    QVERIFY(desktop.own(u"org.freedesktop.FileManager1"_s));

    // The list is checked right afterwards without waiting, so revealFile() must not return before
    // the file manager has handled the call.
    processes->revealFile(u"/opt/my apps/bin/vellin"_s);
    {
        const QMutexLocker locked(&fileManager.guard);
        // The interface takes URIs, so the path gets the file scheme and its space becomes %20.
        QCOMPARE(fileManager.shown, QStringList{u"file:///opt/my%20apps/bin/vellin"_s});
    }
}

void TestLinuxPlatform::opensTheFolderWithoutAFileManager()
{
    const QString bin = environment->makeFolder(u"fake-bin"_s);
    const QString record = environment->home() + u"/opened"_s;
    QFile opener(bin + u"/xdg-open"_s);
    QVERIFY(opener.open(QIODevice::WriteOnly));
    // Writes its arguments down instead of opening anything.
    opener.write("#!/bin/sh\necho \"$*\" > \"$HOME/opened\"\n");
    opener.close();
    QVERIFY(opener.setPermissions(opener.permissions() | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8());
    processes->revealFile(u"/opt/my apps/bin/vellin"_s);
    qputenv("PATH", path);

    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(record).size() > 0, busyMachineTimeoutMs);
    QFile opened(record);
    QVERIFY(opened.open(QIODevice::ReadOnly));
    // Without a file manager to select the file, its folder is opened, given as a plain path and
    // not as a URI.
    QCOMPARE(opened.readAll().trimmed(), QByteArray("/opt/my apps/bin"));
}

void TestLinuxPlatform::withoutSystemBus()
{
    if (QDBusConnection::systemBus().isConnected())
        QSKIP("runs in a session without a system bus");
    // Following the application needs just the session bus, so a missing system bus must not stop
    // it.
    QSignalSpy terminated(bus.get(), &ProgramBus::applicationTerminated);
    bus->watchApplication();
    {
        Peer application(u"application"_s);
        QVERIFY(application.own(applicationName));
    }
    QTRY_COMPARE(terminated.count(), 1);
}

void TestLinuxPlatform::withoutSessionBus()
{
    if (QDBusConnection::sessionBus().isConnected())
        QSKIP("runs in a session without a session bus");
    // A missing bus has an answer of its own, so a caller can tell it from a name that is taken.
    QCOMPARE(bus->claim(ProgramBus::Program::application), ProgramBus::NameClaim::noSessionBus);
    QVERIFY(!bus->applicationRunning());
    QVERIFY(!bus->callReopen());
    // These calls have no result to check; the test shows that they return instead of crashing or
    // hanging without a bus.
    bus->watchShowPrompt();
    bus->watchApplication();
    events->watch();
    bus->postShowPrompt();
    LinuxPlatform::loginItem()->quitRunningAgents();
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestLinuxPlatform)
#include "tst_linuxplatform.moc"
