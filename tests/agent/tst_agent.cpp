/*
 * Runs the agent executable on a faked clock and compares its whole log with the lines expected so
 * far. A test starts an agent through AgentSession, waits for its lines, causes an event and
 * appends the next lines to the same list, so an extra or missing line fails it. init() leaves one
 * log owed from 21:00 on, and cleanup() ends an application that still holds the bus name. The log
 * lags behind the events, so most comparisons poll; where something must not happen, a later event
 * or reachAgent() marks the point by which it would have shown.
 */
#include "AgentSession.h"
#include "AppConfig.h"
#include "AppState.h"
#include "DataDirectory.h"
#include "FixtureApplication.h"
#include "Identifiers.h"
#include "Markers.h"
#include "PrivateBus.h"
#include "SessionEventSource.h"
#include "StoreFixture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;
using Application = AgentSession::Application;
using Locker = SessionEventSource::Locker;

namespace {

// The upper limit of one wait; a polled check returns as soon as it holds.
constexpr int waitMs = 20000;
// The same moment that AgentSession sets by default. Marker ages and clock jumps are counted from
// it, and it has to stay on the day named by today.
const QDateTime evening(QDate(2024, 3, 4), QTime(21, 0));
const QString today = u"2024-03-04"_s;
const QString applicationName = Identifiers::applicationBusName;
const QString launching = u"main app not running, launching"_s;
const QString launchFailed = u"launch failed: "_s;

// Replaces the whole state by one in which this log alone has an entry for today. With work and
// diary required, recording work leaves diary owed.
void recordWritten(const QString &logID)
{
    saveState(AppState{2, today, {{logID, {today}}}});
}

// The reason "start", the key "work@2024-03-04" and no application give "[start]
// owed=[work@2024-03-04] appRunning=false". The key is empty when nothing is owed.
QString stateLine(const QString &reason, const QString &key, bool running)
{
    return u"["_s + reason + u"] owed=["_s + key + u"] appRunning="_s + (running ? u"true"_s : u"false"_s);
}

QString startedLine(qint64 pid)
{
    return u"agent started, pid "_s + QString::number(pid);
}

// Asks the bus daemon, so the answer does not depend on what the agent believes. A name without an
// owner gives an error reply, which becomes 0.
uint applicationPid()
{
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(applicationName);
    return pid.isValid() ? pid.value() : 0;
}

// True once the application owns its bus name, which comes later than the start of its process;
// callers therefore poll after a launch.
bool applicationRunning()
{
    return applicationPid() != 0;
}

// Launch errors come worded by the system; what matters is that one is there.
QStringList withLaunchFailuresNamed(QStringList messages)
{
    for (QString &message : messages) {
        // A bare prefix with no description behind it stays as it is, and so fails the comparison
        // with the placeholder.
        if (message.startsWith(launchFailed) && message.size() > launchFailed.size())
            message = launchFailed + u"<description>"_s;
    }
    return messages;
}

// Counts line ends, one for each recorded call; no record file yet means none.
int recordedShowPrompts(const AgentSession &session)
{
    QFile record(session.recordPath());
    return record.open(QIODevice::ReadOnly) ? int(record.readAll().count('\n')) : 0;
}

// The agent's connections on both buses have handed everything this test sent them before the
// call to the agent's handlers, in order, and whatever the agent sent before answering has reached
// this test. Not Peer.Ping: libdbus answers that by itself, even while Qt still holds back what
// came before, as it does until the agent's event loop first runs.
void reachAgent(qint64 agentPid)
{
    const auto ask = [](QDBusConnection bus, const QString &name) {
        // call() blocks until the reply is in. Only its arrival matters, so the answer is dropped.
        bus.call(QDBusMessage::createMethodCall(name, u"/"_s, u"org.freedesktop.DBus.Introspectable"_s,
                                                u"Introspect"_s));
    };
    ask(QDBusConnection::sessionBus(), Identifiers::agentBusName);
    QDBusConnectionInterface *systemBus = QDBusConnection::systemBus().interface();
    // On the system bus the agent is found by its pid among the unique names, the ones that begin
    // with a colon. A connection that closes in the meantime gives no valid pid and is passed
    // over.
    const QStringList names = systemBus->registeredServiceNames().value();
    for (const QString &name : names) {
        if (name.startsWith(u':') && systemBus->servicePid(name).value() == agentPid)
            ask(QDBusConnection::systemBus(), name);
    }
    // Signals that arrived during the blocking calls are still queued for this thread; running
    // them here brings showPrompts up to date before the caller compares it.
    QCoreApplication::processEvents();
}

// Every showPrompt that reached the fixture application before the call is recorded.
void reachApplication()
{
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(applicationName, FixtureApplication::syncPath, QString(), u"sync"_s));
}

} // namespace

class TestAgent : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // Counts the signals this test sees on the bus itself, next to the ones the fixture records,
    // so sending and receiving can be checked apart.
    void countShowPrompt() { ++showPrompts; }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void firstTick_data();
    void firstTick();
    void killSwitchIdlesOnceUntilRemoved();
    void updateMarker_data();
    void updateMarker();
    void updateMarkerExpiresWhileRunning();
    void applicationInTrash_data();
    void applicationInTrash();
    void missingApplicationIdlesUntilBack();
    void twoEntriesOwedWhileRunning();
    void applicationQuitsWhileOwed_data();
    void applicationQuitsWhileOwed();
    void otherClientGoingAwayIsIgnored_data();
    void otherClientGoingAwayIsIgnored();
    void wakeAndUnlockGiveOneTickEach_data();
    void wakeAndUnlockGiveOneTickEach();
    void secondAgentLogsOneLineAndExits();
    void launchFailure_data();
    void launchFailure();
    void runsWithoutSessionBus_data();
    void runsWithoutSessionBus();
    void endsWhenItsSessionBusGoesAway();

private:
    // Lives as long as the test object, so the service names stay taken through all tests.
    SessionEventSource events;
    int showPrompts = 0;
};

void TestAgent::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("TZ"), "the agent's day depends on the time zone: run with TZ set");
    QVERIFY2(events.start(), "needs a session bus and a system bus: run under tests/harness/run-session");
    // The empty service name accepts the signal from any sender, so one connection made here
    // serves every agent that the tests start later.
    QVERIFY(QDBusConnection::sessionBus().connect(QString(), Identifiers::objectPath,
                                                  Identifiers::interfaceName, u"showPrompt"_s, this,
                                                  SLOT(countShowPrompt())));
}

void TestAgent::init()
{
    // Clearing comes before writing, so that a test starts with the one log below and nothing kept
    // from the test before.
    QDir(dataDirectory()).removeRecursively();
    showPrompts = 0;
    StoreFixture::writeRequiredLogs({u"work"_s}, today);
    // The application, when it stands in for the fixture, must not stop at its first-run offer.
    Identifiers::preferences().setValue(Identifiers::helperPromptShownKey, true);
}

// The session is local to the test function, so its agent has been killed by now and cannot launch
// the application again.
void TestAgent::cleanup()
{
    // A prefix left behind by a test is gone; so must be the application it started.
    while (const uint pid = applicationPid()) {
        ::kill(pid_t(pid), SIGKILL);
        // Waits for the pid to change and not for the name to become free: another instance may
        // own it by then, and the loop ends that one as well.
        QTRY_VERIFY_WITH_TIMEOUT(applicationPid() != pid, waitMs);
    }
}

void TestAgent::firstTick_data()
{
    QTest::addColumn<QTime>("clock");
    QTest::addColumn<bool>("applicationFirst");
    QTest::addColumn<QStringList>("tickLines");
    QTest::addColumn<int>("posts");

    const QString owedKey = u"work@"_s + today;
    QTest::newRow("owed, application closed")
        << QTime(21, 0) << false << QStringList{stateLine(u"start"_s, owedKey, false), launching} << 0;
    // With the application already there the same owed entry leads to one showPrompt instead of a
    // launch.
    QTest::newRow("owed, application running")
        << QTime(21, 0) << true << QStringList{stateLine(u"start"_s, owedKey, true), u"posting showPrompt"_s}
        << 1;
    // 30 seconds earlier than the rows above: at 20:59:30 the key is still empty, at 21:00 it
    // holds work@2024-03-04.
    QTest::newRow("nothing owed, application closed")
        << QTime(20, 59, 30) << false << QStringList{stateLine(u"start"_s, QString(), false)} << 0;
    QTest::newRow("nothing owed, application running")
        << QTime(20, 59, 30) << true << QStringList{stateLine(u"start"_s, QString(), true)} << 0;
}

void TestAgent::firstTick()
{
    QFETCH(QTime, clock);
    QFETCH(bool, applicationFirst);
    QFETCH(QStringList, tickLines);
    QFETCH(int, posts);

    AgentSession session;
    session.installApplication(Application::fixture);
    // Set before the agent starts, so that its first tick falls on the row's time.
    session.setClock(QDateTime(evening.date(), clock));
    // The application must own its name before the agent starts, or the first tick would find it
    // missing and launch it.
    if (applicationFirst) {
        session.startApplication();
        QTRY_VERIFY_WITH_TIMEOUT(applicationRunning(), waitMs);
    }
    const qint64 pid = session.startAgent();

    QStringList expected = QStringList{startedLine(pid)} + tickLines;
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    // The comparison above guarantees a first line. The time is checked to the minute only,
    // because the faked clock runs on from the moment it was set to.
    QVERIFY2(AgentSession::lines().constFirst().startsWith(evening.date().toString(u"yyyy-MM-dd "_s) +
                                                           clock.toString(u"HH:mm"_s)),
             "log lines carry the agent's local time");
    // The application runs if the test started it or the agent logged a launch, and in the
    // remaining row it must not run.
    QTRY_VERIFY_WITH_TIMEOUT(applicationRunning() == (applicationFirst || tickLines.contains(launching)),
                             waitMs);

    // Nothing changed: a later tick neither logs, launches nor posts.
    events.lockAndUnlock(Locker::gnomeScreenSaver);
    expected.append(u"screenIsUnlocked"_s);
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(recordedShowPrompts(session), posts, waitMs);
    // The next event's line shows that the unlock's tick has ended; the buses then hand on all it sent.
    events.sleepAndWake();
    expected.append(u"didWake"_s);
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    reachAgent(pid);
    reachApplication();
    // No polling from here on: the agent and the application have both been reached, so a surplus
    // showPrompt would already be counted.
    QCOMPARE(showPrompts, posts);
    QCOMPARE(recordedShowPrompts(session), posts);
}

void TestAgent::killSwitchIdlesOnceUntilRemoved()
{
    AgentSession session;
    session.installApplication(Application::fixture);
    // Set before the agent starts, so that the very first tick meets it.
    setKillSwitch(true);
    QStringList expected{startedLine(session.startAgent()), u"kill switch present, idling"_s};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);

    events.lockAndUnlock(Locker::gnomeScreenSaver);
    // The event's own line alone: the tick behind it idles again without repeating the reason.
    expected.append(u"screenIsUnlocked"_s);
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    QVERIFY(!applicationRunning());

    setKillSwitch(false);
    events.lockAndUnlock(Locker::gnomeScreenSaver);
    // The first tick without the switch works out what is owed for the first time, so it logs a
    // state line, now with the reason "unlock" where other tests see "start".
    expected += {u"screenIsUnlocked"_s, stateLine(u"unlock"_s, u"work@"_s + today, false), launching};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(applicationRunning(), waitMs);
}

void TestAgent::updateMarker_data()
{
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("idles");

    // An age of 10 seconds still holds the agent back and one of 300 no longer does, so the limit
    // lies between them. A marker from the future counts as fresh.
    QTest::newRow("written 10 s ago") << 10 << true;
    QTest::newRow("written 300 s ago") << 300 << false;
    QTest::newRow("written in the future") << -60 << true;
}

void TestAgent::updateMarker()
{
    QFETCH(int, ageSeconds);
    QFETCH(bool, idles);

    AgentSession session;
    session.installApplication(Application::fixture);
    markUpdating();
    QFile marker(dataFilePath(u"UPDATING"_s));
    QVERIFY(marker.open(QIODevice::ReadWrite));
    // The marker was stamped with the real time, far from the agent's faked day, so its time is
    // set by hand. An age of 10 gives 20:59:50, an age of -60 gives 21:01:00.
    QVERIFY(marker.setFileTime(evening.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    marker.close();

    // The agent is started inside this expression, so the marker has to be finished above it.
    const QStringList expected =
        QStringList{startedLine(session.startAgent())} +
        (idles ? QStringList{u"update in progress, idling"_s}
               : QStringList{stateLine(u"start"_s, u"work@"_s + today, false), launching});
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(applicationRunning(), !idles, waitMs);
}

void TestAgent::updateMarkerExpiresWhileRunning()
{
    AgentSession session;
    session.installApplication(Application::fixture);
    markUpdating();
    QFile marker(dataFilePath(u"UPDATING"_s));
    QVERIFY(marker.open(QIODevice::ReadWrite));
    QVERIFY(marker.setFileTime(evening.addSecs(-10), QFileDevice::FileModificationTime));
    marker.close();
    QStringList expected{startedLine(session.startAgent()), u"update in progress, idling"_s};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);

    // The marker stays; only time passes, as when an update never restarted the application.
    session.setClock(evening.addSecs(300));
    // Moving the clock does not wake the agent by itself; the unlock brings the tick that looks at
    // the marker again. It dates from 20:59:50 and the clock now stands at 21:05:00, so it is 310
    // seconds old.
    events.lockAndUnlock(Locker::freedesktopScreenSaver);
    expected += {u"screenIsUnlocked"_s, stateLine(u"unlock"_s, u"work@"_s + today, false), launching};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    // With the marker still in place, its age alone must have ended the idling.
    QVERIFY(QFile::exists(dataFilePath(u"UPDATING"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(applicationRunning(), waitMs);
}

void TestAgent::applicationInTrash_data()
{
    QTest::addColumn<QString>("prefixBelow");
    QTest::addColumn<bool>("inHomeTrash");
    QTest::addColumn<bool>("gone");

    QTest::newRow(".Trash") << u".Trash/Vellin"_s << false << true;
    QTest::newRow(".Trashes") << u".Trashes/Vellin"_s << false << true;
    QTest::newRow(".Trash-0 of a removable disk") << u".Trash-0/files/Vellin"_s << false << true;
    // The session's random folder comes in between, so the path reads Trash/XXXXXX/files/Vellin
    // and the trash folder is several levels above the application.
    QTest::newRow("$XDG_DATA_HOME/Trash") << u"files/Vellin"_s << true << true;
    // Near misses: a folder counts by its whole name, so neither a missing dot nor a longer name
    // that begins with .Trash may make the agent idle.
    QTest::newRow("Trash without the dot") << u"Trash/Vellin"_s << false << false;
    QTest::newRow(".Trashcan") << u".Trashcan/Vellin"_s << false << false;
}

void TestAgent::applicationInTrash()
{
    QFETCH(QString, prefixBelow);
    QFETCH(bool, inHomeTrash);
    QFETCH(bool, gone);

    const QString homeTrash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash"_s;
    // QTemporaryDir does not create missing parent folders, so the trash must exist before the
    // session is made in it.
    if (inHomeTrash)
        QVERIFY(QDir().mkpath(homeTrash));
    AgentSession session(prefixBelow, inHomeTrash ? homeTrash : QString());
    session.installApplication(Application::fixture);
    QStringList expected = QStringList{startedLine(session.startAgent())} +
                           (gone ? QStringList{u"app missing or in Trash, idling"_s}
                                 : QStringList{stateLine(u"start"_s, u"work@"_s + today, false), launching});
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(applicationRunning(), !gone, waitMs);

    events.lockAndUnlock(Locker::gnomeScreenSaver);
    // One line in every row: an application in the trash keeps the agent idle without a new
    // message, and one that runs with the same entries owed gives nothing to log.
    expected.append(u"screenIsUnlocked"_s);
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
}

void TestAgent::missingApplicationIdlesUntilBack()
{
    AgentSession session;
    session.installApplication(Application::missing);
    QStringList expected{startedLine(session.startAgent()), u"app missing or in Trash, idling"_s};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);

    // Nothing tells the agent that the application is back; the tick after the next unlock finds
    // it.
    session.installApplication(Application::fixture);
    events.lockAndUnlock(Locker::gnomeScreenSaver);
    expected += {u"screenIsUnlocked"_s, stateLine(u"unlock"_s, u"work@"_s + today, false), launching};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(applicationRunning(), waitMs);
}

void TestAgent::twoEntriesOwedWhileRunning()
{
    // Replaces the single log that init() wrote. The order of the IDs here is the order of the
    // entries in the key.
    StoreFixture::writeRequiredLogs({u"work"_s, u"diary"_s}, today);
    AgentSession session;
    session.installApplication(Application::fixture);
    session.startApplication();
    QTRY_VERIFY_WITH_TIMEOUT(applicationRunning(), waitMs);

    // Entries are joined by a comma: work@2024-03-04,diary@2024-03-04.
    const QString bothKey = u"work@"_s + today + u",diary@"_s + today;
    const qint64 pid = session.startAgent();
    QStringList expected{startedLine(pid), stateLine(u"start"_s, bothKey, true), u"posting showPrompt"_s};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(recordedShowPrompts(session), 1, waitMs);

    // The same two entries: neither an unlock nor a wake logs or posts again.
    events.lockAndUnlock(Locker::gnomeScreenSaver);
    expected.append(u"screenIsUnlocked"_s);
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    events.sleepAndWake();
    expected.append(u"didWake"_s);
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);

    // The key shrinks from two entries to diary@2024-03-04. A changed key is news even when
    // nothing was added, so the next tick logs and posts again.
    recordWritten(u"work"_s);
    events.lockAndUnlock(Locker::gnomeScreenSaver);
    expected +=
        {u"screenIsUnlocked"_s, stateLine(u"unlock"_s, u"diary@"_s + today, true), u"posting showPrompt"_s};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(recordedShowPrompts(session), 2, waitMs);
    // The application has it; the bus hands this test its copy once the agent has been reached.
    reachAgent(pid);
    QCOMPARE(showPrompts, 2);
}

void TestAgent::applicationQuitsWhileOwed_data()
{
    QTest::addColumn<QStringList>("logs");
    QTest::addColumn<bool>("recordOneFirst");

    // With the same entries the restart logs no state line. In the second row the key changes
    // while the application is up, so a state line with the reason "terminated" comes before the
    // launch.
    QTest::newRow("same owed entries") << QStringList{u"work"_s} << false;
    QTest::newRow("one of two written meanwhile") << QStringList{u"work"_s, u"diary"_s} << true;
}

void TestAgent::applicationQuitsWhileOwed()
{
    QFETCH(QStringList, logs);
    QFETCH(bool, recordOneFirst);

    StoreFixture::writeRequiredLogs(logs, today);
    AgentSession session;
    session.installApplication(Application::fixture);
    QStringList owedEntries;
    for (const QString &log : logs)
        owedEntries.append(log + u'@' + today);
    const QString startKey = owedEntries.join(u',');
    QStringList expected{startedLine(session.startAgent()), stateLine(u"start"_s, startKey, false),
                         launching};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(applicationRunning(), waitMs);
    // Kept to tell the relaunched application from this one.
    const uint firstPid = applicationPid();

    // Saved before the kill, so that the tick caused by the quit already reads the new state.
    if (recordOneFirst)
        recordWritten(u"work"_s);
    QElapsedTimer sinceQuit;
    sinceQuit.start();
    ::kill(pid_t(firstPid), SIGTERM);
    expected.append(u"main app terminated"_s);
    if (recordOneFirst)
        expected.append(stateLine(u"terminated"_s, u"diary@"_s + today, false));
    expected.append(launching);
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    // Both halves are needed: the old process may hold the name for a moment, and between the two
    // processes the pid is 0, which also differs from the first.
    QTRY_VERIFY_WITH_TIMEOUT(applicationRunning() && applicationPid() != firstPid, waitMs);
    // For information only; no limit is checked apart from the waits above.
    qInfo("application running again %lld ms after it quit", sinceQuit.elapsed());
}

void TestAgent::otherClientGoingAwayIsIgnored_data()
{
    QTest::addColumn<QString>("clientName");

    QTest::newRow("client without a name") << QString();
    // This name and the next begin like the application's own, so a comparison of the beginning
    // alone would take their owner for the application.
    QTest::newRow("client named below the application's name") << u"com.quorvane.vellin.other"_s;
    QTest::newRow("client named like the application") << u"com.quorvane.vellinx"_s;
}

void TestAgent::otherClientGoingAwayIsIgnored()
{
    QFETCH(QString, clientName);

    AgentSession session;
    session.installApplication(Application::fixture);
    QStringList expected{startedLine(session.startAgent()), stateLine(u"start"_s, u"work@"_s + today, false),
                         launching};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(applicationRunning(), waitMs);

    QString uniqueName;
    {
        // The inner block drops this handle before disconnectFromBus(), because the connection
        // closes only when its last QDBusConnection copy is gone.
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"other-client"_s);
        QVERIFY(other.isConnected());
        if (!clientName.isEmpty())
            QVERIFY(other.registerService(clientName));
        uniqueName = other.baseService();
    }
    QDBusConnection::disconnectFromBus(u"other-client"_s);
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // Once the bus has dropped the unique name, the client's end lies before the application's,
    // and the log has to show only the second.
    QTRY_VERIFY_WITH_TIMEOUT(!bus->isServiceRegistered(uniqueName).value(), waitMs);

    // Had the other client's end been taken for the application's, it would show before these.
    ::kill(pid_t(applicationPid()), SIGTERM);
    // No state line: the owed entry is the same as at the start, so the agent goes straight to the
    // launch.
    expected += {u"main app terminated"_s, launching};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(applicationRunning(), waitMs);
}

// What a row of the next test does to the session. unlockSeenByAll is a single unlock that all
// three services report, as on a desktop where several of them run.
enum class Trigger
{
    wake,
    gnomeUnlock,
    freedesktopUnlock,
    logindUnlock,
    unlockSeenByAll,
    sleepOnly
};

void TestAgent::wakeAndUnlockGiveOneTickEach_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<QStringList>("lines");

    // Neither list holds a state line, since the owed entry and the absent application are the
    // same as in the start tick. The launch is what shows that a tick took place.
    const QStringList wakeTick{u"didWake"_s, launching};
    const QStringList unlockTick{u"screenIsUnlocked"_s, launching};
    QTest::newRow("wake from sleep") << Trigger::wake << wakeTick;
    QTest::newRow("GNOME screen saver unlock") << Trigger::gnomeUnlock << unlockTick;
    QTest::newRow("freedesktop screen saver unlock") << Trigger::freedesktopUnlock << unlockTick;
    QTest::newRow("logind session unlock") << Trigger::logindUnlock << unlockTick;
    QTest::newRow("one unlock reported by all three") << Trigger::unlockSeenByAll << unlockTick;
    QTest::newRow("going to sleep") << Trigger::sleepOnly << QStringList();
}

void TestAgent::wakeAndUnlockGiveOneTickEach()
{
    QFETCH(Trigger, trigger);
    QFETCH(QStringList, lines);

    // An application that never stays: every tick while owed logs one launch.
    AgentSession session;
    session.installApplication(Application::exitsAtOnce);
    const qint64 pid = session.startAgent();
    QStringList expected{startedLine(pid), stateLine(u"start"_s, u"work@"_s + today, false), launching};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);

    const QList<Locker> allLockers{Locker::gnomeScreenSaver, Locker::freedesktopScreenSaver, Locker::logind};
    switch (trigger) {
    case Trigger::wake:
        events.sleepAndWake();
        break;
    case Trigger::gnomeUnlock:
        events.lockAndUnlock(Locker::gnomeScreenSaver);
        break;
    case Trigger::freedesktopUnlock:
        events.lockAndUnlock(Locker::freedesktopScreenSaver);
        break;
    case Trigger::logindUnlock:
        events.lockAndUnlock(Locker::logind);
        break;
    case Trigger::unlockSeenByAll:
        for (Locker locker : allLockers)
            events.setLocked(locker, true);
        // The screen stays locked until the agent holds every service's report of the lock.
        reachAgent(pid);
        // Three reports arrive one after another, and the expected lines allow one
        // screenIsUnlocked and one launch for all of them.
        for (Locker locker : allLockers)
            events.setLocked(locker, false);
        break;
    case Trigger::sleepOnly:
        break;
    }
    expected += lines;
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);

    // A later event of the other kind, queued behind every report of the first, shows that no
    // second tick trailed the first.
    reachAgent(pid);
    // After a wake the closing event is an unlock and otherwise a wake, so its line cannot be
    // mistaken for a late repeat of the first.
    if (trigger == Trigger::wake) {
        events.lockAndUnlock(Locker::gnomeScreenSaver);
        expected += {u"screenIsUnlocked"_s, launching};
    } else {
        events.sleepAndWake();
        expected += {u"didWake"_s, launching};
    }
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
}

void TestAgent::secondAgentLogsOneLineAndExits()
{
    AgentSession session;
    session.installApplication(Application::fixture);
    const qint64 firstPid = session.startAgent();
    QStringList expected{startedLine(firstPid), stateLine(u"start"_s, u"work@"_s + today, false), launching};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    // The application must be up before the second agent runs, so that its start does not fall
    // into the final comparison.
    QTRY_VERIFY_WITH_TIMEOUT(applicationRunning(), waitMs);

    int exitCode = -1;
    QCOMPARE(session.runSecondAgent(&exitCode), QProcess::NormalExit);
    QCOMPARE(exitCode, 0);
    expected.append(u"another agent is already running, exiting"_s);
    // Compared without polling, because the second agent has ended and its line is written. It
    // logs no "agent started" line, as it gives up before that.
    QCOMPARE(AgentSession::messages(), expected);
    const QDBusReply<uint> agentPid =
        QDBusConnection::sessionBus().interface()->servicePid(Identifiers::agentBusName);
    // The bus name still belongs to the first agent, so the second did not take it over on its way
    // out.
    QCOMPARE(qint64(agentPid.value()), firstPid);
}

void TestAgent::launchFailure_data()
{
    QTest::addColumn<Application>("application");

    // In both rows something stands in the application's place, so the agent does not idle as it
    // does for a missing one; it tries the launch and reports the failure.
    QTest::newRow("file without execute permission") << Application::notExecutable;
    QTest::newRow("folder in the application's place") << Application::folder;
}

void TestAgent::launchFailure()
{
    QFETCH(Application, application);

    AgentSession session;
    session.installApplication(application);
    // The same text that withLaunchFailuresNamed() puts in place of the system's wording.
    const QString failure = launchFailed + u"<description>"_s;
    QStringList expected{startedLine(session.startAgent()), stateLine(u"start"_s, u"work@"_s + today, false),
                         launching, failure};
    QTRY_COMPARE_WITH_TIMEOUT(withLaunchFailuresNamed(AgentSession::messages()), expected, waitMs);

    // Each later tick tries again.
    events.lockAndUnlock(Locker::gnomeScreenSaver);
    // The launch is tried again without a state line, because the owed entry has not changed.
    expected += {u"screenIsUnlocked"_s, launching, failure};
    QTRY_COMPARE_WITH_TIMEOUT(withLaunchFailuresNamed(AgentSession::messages()), expected, waitMs);
}

void TestAgent::runsWithoutSessionBus_data()
{
    QTest::addColumn<Application>("application");
    QTest::addColumn<QStringList>("afterWake");
    // The system bus still reports wake; whether the application still runs is told
    // by its process, since it has no bus name either.
    QTest::newRow("application gone again")
        << Application::exitsAtOnce << QStringList{u"didWake"_s, launching};
    QTest::newRow("application still running") << Application::fixture << QStringList{u"didWake"_s};
}

void TestAgent::runsWithoutSessionBus()
{
    QFETCH(Application, application);
    QFETCH(QStringList, afterWake);
    AgentSession session;
    session.installApplication(application);
    // No bus listens at this address, so the agent's connection fails. Only the agent's
    // environment is changed; the test keeps its own session bus.
    const qint64 pid = session.startAgent({{u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/bus"_s}});
    // The message about the bus comes before the one about the start, because the agent connects
    // first.
    QStringList expected{u"no session bus, going on without it"_s, startedLine(pid),
                         stateLine(u"start"_s, u"work@"_s + today, false), launching};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);

    events.sleepAndWake();
    expected += afterWake;
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    // A second wake's lines follow the first's directly only when nothing trailed its tick.
    events.sleepAndWake();
    expected += afterWake;
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);
    // cleanup() finds an application by its bus name, which this one lacks, so it has to be ended
    // here by its executable.
    QVERIFY(session.endApplication());
}

// A session that ends without a session manager ends its bus, and the agent with it.
void TestAgent::endsWhenItsSessionBusGoesAway()
{
    // A bus of its own, so that ending it leaves the session bus of this test and its event source
    // alone.
    PrivateBus bus;
    QVERIFY(!bus.address().isEmpty());
    AgentSession session;
    // With no application to launch, the agent settles into idling and no other process depends on
    // the private bus.
    session.installApplication(Application::missing);
    QStringList expected{startedLine(session.startAgent({{u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address()}})),
                         u"app missing or in Trash, idling"_s};
    QTRY_COMPARE_WITH_TIMEOUT(AgentSession::messages(), expected, waitMs);

    bus.end();
    // A time-out or a crash gives an empty optional, which differs from 0, so this checks for a
    // normal end as well as for the code.
    QCOMPARE(session.waitForAgentToEnd(waitMs), 0);
    expected.append(u"session bus gone, exiting"_s);
    // The agent has ended, so the log is complete and needs no polling.
    QCOMPARE(AgentSession::messages(), expected);
}

// Gives the test a QCoreApplication, which runs the event loop that bus signals and polling need,
// without asking for a display.
QTEST_GUILESS_MAIN(TestAgent)
#include "tst_agent.moc"
