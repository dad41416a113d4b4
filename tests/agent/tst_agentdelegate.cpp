/*
 * Drives a real AgentDelegate in-process through ticks, events and a movable clock, then judges it
 * by the lines it wrote to the event log and by what the fakes recorded. A typical test writes the
 * required logs to disk, sets the fakes, builds the agent, calls tick() or start(), and compares
 * log messages, launches and prompt posts. The fixtures and the current time are members shared by
 * the tests and rebuilt before each run, so a test may change them freely. Files have to be in
 * place before the tick that is meant to see them.
 */
#include "AgentDelegate.h"
#include "AppConfig.h"
#include "AppState.h"
#include "EventLog.h"
#include "FakeProcesses.h"
#include "FakeProgramBus.h"
#include "FakeSessionEvents.h"
#include "Markers.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString launching = u"main app not running, launching"_s;
const QString posting = u"posting showPrompt"_s;

// Yesterday stays owed all day for a required log with a folder, whatever the time, when
// nothing was ever written since an install long ago.
const QString longAgo = u"2020-01-01"_s;

// The EventLog's messages, without their timestamps.
QStringList loggedMessages()
{
    // The log is read afresh on each call, so a test can compare the messages before and after an
    // event. A log that cannot be opened counts as no messages.
    QFile file(EventLog::path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList messages;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The pattern is used only for its length of 20 characters: "2024-03-04 21:00:00 didWake"
    // becomes "didWake".
    for (const QString &line : lines)
        messages.append(line.mid(QStringLiteral("yyyy-MM-dd HH:mm:ss ").size()));
    return messages;
}

// Cuts a state line before its appRunning part, so that "[timer] owed=[] appRunning=false" gives
// "[timer] owed=[]". A message without that part comes back whole.
QString ownerOf(const QString &message)
{
    return message.section(u" appRunning="_s, 0, 0);
}

} // namespace

// The agent's decisions, in-process: real files in a temporary home, the platform faked.
class TestAgentDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each test function, and around each data row of a
    // data-driven one, so no log line or recorded launch carries over.
    void init();
    void cleanup();

    void idlesWhileHeldBack_data();
    void idlesWhileHeldBack();
    void launchesOrSignalsWhileOwed_data();
    void launchesOrSignalsWhileOwed();
    void signalsAgainOnlyWhenTheOwedKeyChanges();
    void logsAQuietStateOnce();
    void logsALaunchFailure();
    void ticksOnSessionEvents();
    void ticksHalfASecondAfterTheApplicationEnds();
    void endsWhenTheSessionBusGoesAway();
    void followsTheClock_data();
    void followsTheClock();
    void timerAloneNoticesThePromptTime();

private:
    std::unique_ptr<AgentDelegate> makeAgent(const QString &applicationPath);
    QString installedApplication();

    std::unique_ptr<TestEnvironment> environment;
    std::unique_ptr<FakeProgramBus> bus;
    std::unique_ptr<FakeProcesses> processes;
    std::unique_ptr<FakeSessionEvents> sessionEvents;
    // The agent's idea of the current time. Assigning to it moves the clock for an agent that
    // already exists.
    QDateTime now;
};

void TestAgentDelegate::init()
{
    environment = std::make_unique<TestEnvironment>();
    bus = std::make_unique<FakeProgramBus>();
    processes = std::make_unique<FakeProcesses>();
    sessionEvents = std::make_unique<FakeSessionEvents>();
    // 21:00 is the first moment at which the day's own entry is owed; one second earlier it is
    // not, as the first row of followsTheClock_data() shows.
    now = QDateTime(QDate(2024, 3, 4), QTime(21, 0));
}

void TestAgentDelegate::cleanup()
{
    // Torn down in the reverse order of init(), with the temporary environment last. Each agent is
    // local to its test and is already gone by now, so it never outlives the fakes it was given.
    sessionEvents.reset();
    processes.reset();
    bus.reset();
    environment.reset();
}

std::unique_ptr<AgentDelegate> TestAgentDelegate::makeAgent(const QString &applicationPath)
{
    // The clock is passed as a lambda that captures this and reads the member at each call.
    // Passing the value itself would freeze the time at construction and break the tests that move
    // it.
    return std::make_unique<AgentDelegate>(*bus, *processes, *sessionEvents, applicationPath,
                                           [this] { return now; });
}

// Creates an empty file to stand for the installed program and returns its path. Empty is enough,
// because a launch only reaches FakeProcesses, which records the path.
QString TestAgentDelegate::installedApplication()
{
    const QString path = environment->makeFolder(u"prefix/bin"_s) + u"/vellin"_s;
    QFile program(path);
    // QVERIFY returns without a value and so cannot be used in a function that returns a string;
    // qFatal ends the run instead.
    if (!program.open(QIODevice::WriteOnly))
        qFatal("cannot lay out %s", qPrintable(path));
    return path;
}

// Each row names one reason to stay idle and the single message expected for it. Both Trash rows
// and the missing program share one message.
void TestAgentDelegate::idlesWhileHeldBack_data()
{
    QTest::addColumn<QString>("holdBack");
    QTest::addColumn<QString>("message");

    QTest::newRow("kill switch") << u"kill switch"_s << u"kill switch present, idling"_s;
    QTest::newRow("update marker") << u"update"_s << u"update in progress, idling"_s;
    QTest::newRow("application missing") << u"missing"_s << u"app missing or in Trash, idling"_s;
    QTest::newRow("application in the home Trash") << u"home trash"_s << u"app missing or in Trash, idling"_s;
    QTest::newRow("application in a volume's Trash")
        << u"volume trash"_s << u"app missing or in Trash, idling"_s;
}

void TestAgentDelegate::idlesWhileHeldBack()
{
    QFETCH(QString, holdBack);
    QFETCH(QString, message);

    // An entry is owed in every row, so the absence of a launch or a post comes from the hold-back
    // and not from having nothing to do.
    StoreFixture::writeRequiredLogs({u"work"_s}, longAgo);
    QString application = installedApplication();
    if (holdBack == u"kill switch")
        setKillSwitch(true);
    if (holdBack == u"update")
        markUpdating();
    if (holdBack == u"missing")
        QFile::remove(application);
    // For the Trash rows the agent is given a path inside a Trash folder where a file does exist,
    // so the location alone has to hold it back.
    if (holdBack == u"home trash") {
        application = environment->makeFolder(u".local/share/Trash/files/prefix/bin"_s) + u"/vellin"_s;
        QFile(application).open(QIODevice::WriteOnly);
    }
    if (holdBack == u"volume trash") {
        application = environment->makeFolder(u"media/.Trash-1000/files/bin"_s) + u"/vellin"_s;
        QFile(application).open(QIODevice::WriteOnly);
    }

    const auto agent = makeAgent(application);
    agent->tick(u"timer"_s);
    // The second tick finds the same state and must add no line: the comparison below allows
    // exactly one message for the two ticks.
    agent->tick(u"timer"_s);

    QCOMPARE(loggedMessages(), QStringList{message});
    QCOMPARE(processes->launched, QStringList());
    QCOMPARE(bus->showPromptPosts, 0);
}

void TestAgentDelegate::launchesOrSignalsWhileOwed_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("action");

    QTest::newRow("application not running") << false << launching;
    QTest::newRow("application running") << true << posting;
}

void TestAgentDelegate::launchesOrSignalsWhileOwed()
{
    QFETCH(bool, running);
    QFETCH(QString, action);

    StoreFixture::writeRequiredLogs({u"work"_s}, longAgo);
    const QString application = installedApplication();
    bus->running = running;
    const auto agent = makeAgent(application);
    agent->tick(u"timer"_s);

    const QStringList messages = loggedMessages();
    // One owed tick writes two lines in this order: the state it found, then the action it took.
    QCOMPARE(messages.size(), 2);
    // Only the start of the owed list is compared, which leaves the listed days out of this test.
    QVERIFY2(messages.at(0).startsWith(u"[timer] owed=[work@"_s), qPrintable(messages.at(0)));
    QVERIFY(messages.at(0).endsWith(running ? u"appRunning=true"_s : u"appRunning=false"_s));
    QCOMPARE(messages.at(1), action);
    QCOMPARE(processes->launched, running ? QStringList() : QStringList{application});
    QCOMPARE(bus->showPromptPosts, running ? 1 : 0);
}

void TestAgentDelegate::signalsAgainOnlyWhenTheOwedKeyChanges()
{
    StoreFixture::writeRequiredLogs({u"work"_s}, longAgo);
    bus->running = true;
    const auto agent = makeAgent(installedApplication());
    agent->tick(u"timer"_s);
    // The owed list is the same as at the first tick, so the running application is not prompted a
    // second time.
    agent->tick(u"timer"_s);
    QCOMPARE(bus->showPromptPosts, 1);

    // Adding a second log changes the owed key, and that alone earns a second post.
    StoreFixture::writeRequiredLogs({u"work"_s, u"home"_s}, longAgo);
    agent->tick(u"timer"_s);
    QCOMPARE(bus->showPromptPosts, 2);
    QCOMPARE(loggedMessages().count(posting), 2);

    // Quit in between: every owed tick brings it back, with no new state line.
    bus->running = false;
    agent->tick(u"timer"_s);
    agent->tick(u"timer"_s);
    // Launching is not held to one per owed key as posting is: two ticks without a running
    // application give two launches.
    QCOMPARE(processes->launched.size(), 2);
    QCOMPARE(loggedMessages().count(launching), 2);
    QCOMPARE(bus->showPromptPosts, 2);
}

void TestAgentDelegate::logsAQuietStateOnce()
{
    AppConfig config;
    config.logs = {StoreFixture::requiredLog(u"work"_s, false)}; // no folder: nothing can be owed
    saveConfig(config);
    const auto agent = makeAgent(installedApplication());
    agent->tick(u"start"_s);
    agent->tick(u"timer"_s);

    QCOMPARE(loggedMessages(), QStringList{u"[start] owed=[] appRunning=false"_s});
    QVERIFY(processes->launched.isEmpty());

    // Leaving an idle state is a change worth a line.
    setKillSwitch(true);
    agent->tick(u"timer"_s);
    setKillSwitch(false);
    agent->tick(u"timer"_s);
    // The three lines are the start state, the kill switch message and the state again. The last
    // equals the first apart from its tag, yet is logged because an idle state came between.
    QCOMPARE(loggedMessages().size(), 3);
    QCOMPARE(ownerOf(loggedMessages().last()), u"[timer] owed=[]"_s);
}

void TestAgentDelegate::logsALaunchFailure()
{
    StoreFixture::writeRequiredLogs({u"work"_s}, longAgo);
    processes->launchFailure = u"No such file or directory"_s;
    const auto agent = makeAgent(installedApplication());
    agent->tick(u"timer"_s);

    // The state line is skipped. The launch is announced before it is tried, so the failure
    // follows as a line of its own.
    QCOMPARE(loggedMessages().mid(1),
             (QStringList{launching, u"launch failed: No such file or directory"_s}));
}

void TestAgentDelegate::ticksOnSessionEvents()
{
    StoreFixture::writeRequiredLogs({u"work"_s}, longAgo);
    bus->running = true;
    const auto agent = makeAgent(installedApplication());
    agent->start();
    QVERIFY(sessionEvents->watching);
    QCOMPARE(bus->watchApplicationCalls, 1);

    // start() logs a line of its own first, which puts the state line of its initial tick at index
    // 1.
    QVERIFY2(loggedMessages().at(1).startsWith(u"[start] owed=[work@"_s),
             qPrintable(loggedMessages().join(u'\n')));
    QCOMPARE(bus->showPromptPosts, 1);

    // Each event ticks: the first finds the kill switch set, the second finds it gone again.
    const qsizetype before = loggedMessages().size();
    setKillSwitch(true);
    Q_EMIT sessionEvents->wokeFromSleep();
    QCOMPARE(loggedMessages().mid(before), (QStringList{u"didWake"_s, u"kill switch present, idling"_s}));
    setKillSwitch(false);
    Q_EMIT sessionEvents->screenUnlocked();
    // Skips the two lines of the wake event, leaving the three of the unlock: the event, the state
    // and the post.
    const QStringList unlocked = loggedMessages().mid(before + 2);
    QCOMPARE(unlocked.size(), 3);
    QCOMPARE(unlocked.at(0), u"screenIsUnlocked"_s);
    QVERIFY2(unlocked.at(1).startsWith(u"[unlock] owed=[work@"_s), qPrintable(unlocked.at(1)));
    QCOMPARE(unlocked.at(2), posting);
    // The owed key has not changed since start(), but passing through the idle state makes the
    // agent post again.
    QCOMPARE(bus->showPromptPosts, 2);
}

void TestAgentDelegate::ticksHalfASecondAfterTheApplicationEnds()
{
    StoreFixture::writeRequiredLogs({u"work"_s}, longAgo);
    bus->running = true;
    const auto agent = makeAgent(installedApplication());
    agent->start();
    QVERIFY(processes->launched.isEmpty());

    bus->endApplication();
    // The launch must not happen inside the signal itself. QTRY_COMPARE then runs the event loop,
    // which lets the agent's delayed tick fire, and polls until the launch is recorded.
    QVERIFY(processes->launched.isEmpty());
    QTRY_COMPARE(processes->launched.size(), 1);
    QVERIFY(loggedMessages().contains(u"main app terminated"_s));
}

void TestAgentDelegate::endsWhenTheSessionBusGoesAway()
{
    const auto agent = makeAgent(installedApplication());
    agent->start();
    // The spy has to exist before the signal is emitted, as it records only later emissions. The
    // agent asks to quit through a signal, so the test process lives on to check it.
    QSignalSpy quitting(agent.get(), &AgentDelegate::quitRequested);

    Q_EMIT bus->sessionBusLost();

    QCOMPARE(quitting.size(), 1);
    QCOMPARE(loggedMessages().constLast(), u"session bus gone, exiting"_s);
}

// Each row lists the moments to tick at and the state lines expected in total. A moment that
// leaves the owed list unchanged adds no line, so there can be fewer lines than moments.
void TestAgentDelegate::followsTheClock_data()
{
    QTest::addColumn<QStringList>("writtenDays");
    QTest::addColumn<QList<QDateTime>>("moments");
    QTest::addColumn<QStringList>("owedLines");

    const QDate monday(2024, 3, 4);
    const QDate tuesday = monday.addDays(1);
    QTest::newRow("the prompt time passes")
        << QStringList()
        << QList<QDateTime>{QDateTime(monday, QTime(20, 59, 59)), QDateTime(monday, QTime(21, 0))}
        << QStringList{u"[timer] owed=[]"_s, u"[timer] owed=[work@2024-03-04]"_s};
    // After 04:00 the unwritten evening is yesterday's entry: still the same one owed.
    QTest::newRow("the day turns with the evening unwritten")
        << QStringList()
        << QList<QDateTime>{QDateTime(tuesday, QTime(3, 59)), QDateTime(tuesday, QTime(4, 0)),
                            QDateTime(tuesday, QTime(21, 0))}
        << QStringList{u"[timer] owed=[work@2024-03-04]"_s,
                       u"[timer] owed=[work@2024-03-04,work@2024-03-05]"_s};
    // Monday is written, so nothing is owed at 03:59 or at 04:00 on Tuesday and the two ticks
    // share one line. By 04:00 on Wednesday, Tuesday's unwritten evening is owed.
    QTest::newRow("the day turns with the evening written")
        << QStringList{u"2024-03-04"_s}
        << QList<QDateTime>{QDateTime(tuesday, QTime(3, 59)), QDateTime(tuesday, QTime(4, 0)),
                            QDateTime(tuesday.addDays(1), QTime(4, 0))}
        << QStringList{u"[timer] owed=[]"_s, u"[timer] owed=[work@2024-03-05]"_s};
    QTest::newRow("the clock set back before the install")
        << QStringList()
        << QList<QDateTime>{QDateTime(monday, QTime(21, 0)), QDateTime(monday.addDays(-1), QTime(21, 0))}
        << QStringList{u"[timer] owed=[work@2024-03-04]"_s, u"[timer] owed=[]"_s};
}

void TestAgentDelegate::followsTheClock()
{
    QFETCH(QStringList, writtenDays);
    QFETCH(QList<QDateTime>, moments);
    QFETCH(QStringList, owedLines);

    // The date is the install day, before which nothing is owed. That is why Monday at 20:59:59
    // gives an empty list and not Sunday's entry.
    StoreFixture::writeRequiredLogs({u"work"_s}, u"2024-03-04"_s);
    if (!writtenDays.isEmpty())
        saveState(AppState{2, u"2024-03-04"_s, {{u"work"_s, writtenDays}}});
    const auto agent = makeAgent(installedApplication());
    for (const QDateTime &moment : moments) {
        now = moment;
        agent->tick(u"timer"_s);
    }

    QStringList stateLines;
    for (const QString &message : loggedMessages()) {
        // State lines begin with their tag in brackets. Launch messages do not, and are left out
        // here.
        if (message.startsWith(u'['))
            stateLines.append(ownerOf(message));
    }
    QCOMPARE(stateLines, owedLines);
}

// Nothing else happens as the prompt time passes: the agent's own timer must notice it.
void TestAgentDelegate::timerAloneNoticesThePromptTime()
{
    StoreFixture::writeRequiredLogs({u"work"_s}, u"2024-03-04"_s);
    now = QDateTime(QDate(2024, 3, 4), QTime(20, 59, 55));
    const auto agent = makeAgent(installedApplication());
    agent->start();
    // The timer is looked up among the agent's child objects, so it has to stay parented to the
    // agent for this test to find it.
    auto *timer = agent->findChild<QTimer *>();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->intervalAsDuration(), AgentDelegate::tickInterval);

    now = now.addSecs(5);
    // Fires the timeout signal by name, so the agent's own connection runs at once and the test
    // need not wait out the tick interval. The clock was moved from 20:59:55 to 21:00:00 just
    // before.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));

    QCOMPARE(loggedMessages().mid(1),
             (QStringList{u"[start] owed=[] appRunning=false"_s,
                          u"[timer] owed=[work@2024-03-04] appRunning=false"_s, launching}));
    QCOMPARE(processes->launched.size(), 1);
}

// Provides a core application without a GUI, whose event loop the delayed tick needs. The moc
// include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestAgentDelegate)
#include "tst_agentdelegate.moc"
