/*
 * Launches the real application as a child process, asks it to let the session end, and checks
 * three traces: the answers the session manager receives, the lines in the event log, and the
 * entry or draft on disk. A test first writes the store with writeLog(), then calls start(), then
 * works the panel through X tools as a user would. saveYourself() sends the request over X session
 * management, while the GNOME test emits D-Bus signals from a fake instead. The session manager is
 * shared by the whole run, so cleanup() has to leave it without a client before the next test
 * starts.
 */
#include "AppConfig.h"
#include "EventLog.h"
#include "FakeGnomeSessionManager.h"
#include "FakeLogind.h"
#include "Identifiers.h"
#include "Markers.h"
#include "OtherProgramWindow.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"
#include "TestSessionManager.h"
#include "XTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <X11/SM/SM.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Upper limit for the polling checks. They return as soon as their condition holds, so the length
// costs time only when a test fails.
constexpr int waitMs = 20000;
// Has to match the date given to FAKETIME in start(). It marks the entry as completed in
// writeLog() and names the entry and draft files that the tests read.
const QString today = u"2024-03-04"_s;
// The form logged() returns, with the leading fields cut off. Tests compare these lines exactly,
// so a changed wording in the application has to be changed here too.
const QString requestedXsmp = u"[app] terminate requested: reason=xsmp"_s;
const QString refused = u"[app] system quit while owed, showing panel, replying terminateCancel"_s;
// A refused shutdown takes three messages in this order: the application asks to interact, ends
// the interaction by cancelling the shutdown, and reports the save as failed. Lists compare by
// order as well as by content.
const QStringList cancelled{u"Interact"_s, u"InteractDone cancel=1"_s, u"SaveYourselfDone success=0"_s};
const QStringList allowed{u"SaveYourselfDone success=1"_s};

// A file that can't be opened reads as empty, so polling checks may call this before the file
// exists. The caller can't tell a missing file from an empty one.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Keeps only the lines about ending the application and drops the first two space-separated
// fields: "A B [app] nothing owed, allowing" becomes "[app] nothing owed, allowing". The whole log
// is read on every call, so a test with several requests sees the lines of all of them.
QStringList logged()
{
    QStringList messages;
    const QStringList lines = readAll(EventLog::path()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.contains(u"[app] terminate"_s) || line.contains(u"[app] system quit"_s) ||
            line.contains(u"[app] nothing owed"_s) || line.contains(u"[app] interruption"_s))
            messages.append(line.section(u' ', 2));
    }
    return messages;
}

} // namespace

// The real application under a session manager built on libSM, in a private X desktop, at
// 10:00 on a day whose entry is due at 21:00.
class TestSessionEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void answersTheEndOfTheSession_data();
    void answersTheEndOfTheSession();
    void refusesAgainUntilTheEntryIsWritten();
    void quitsWithCtrlQWhileOwed();
    void keepsTextTypedJustBeforeTheEnd();
    void answersGnomesSessionManagerAndBlocksWhileOwed();

private:
    void writeLog(bool todayWritten, bool interruptLogout, int promptHour = 21);
    void type(const QString &text);
    void start(bool withXSessionManager = true);
    void dismissPanel();
    void saveYourself(int interactStyle, bool shutdown = true);
    QString folder() const;
    QString draft() const;

    // The environment is renewed by init() for every test, the manager lives for the whole run,
    // and the application is null until start() is called.
    std::unique_ptr<TestEnvironment> environment;
    std::unique_ptr<TestSessionManager> manager;
    std::unique_ptr<QProcess> application;
};

void TestSessionEnd::initTestCase()
{
    manager = std::make_unique<TestSessionManager>();
    QVERIFY(!manager->address().isEmpty());
}

void TestSessionEnd::init()
{
    environment = std::make_unique<TestEnvironment>();
    // Past the first run: no offer of the helper comes in between.
    const QString folder = environment->configHome() + u'/' + Identifiers::preferencesOrganization;
    // Opening a file for writing doesn't create its folder, so the folder has to exist first.
    QDir().mkpath(folder);
    QFile preferences(folder + u'/' + Identifiers::preferencesApplication + u".conf"_s);
    QVERIFY(preferences.open(QIODevice::WriteOnly));
    // The file object is destroyed when init() returns, which flushes and closes it before any
    // test launches the application.
    preferences.write((u"[General]\n"_s + Identifiers::helperPromptShownKey + u"=true\n"_s).toUtf8());
}

// Also runs after a failed test, when the application may still be up or may never have been
// created. The refused rows of answersTheEndOfTheSession() rely on it too, as they leave the
// application running.
void TestSessionEnd::cleanup()
{
    if (application && application->state() != QProcess::NotRunning) {
        application->kill();
        application->waitForFinished();
    }
    application.reset();
    // start() takes hasClient() as the sign that the new application has connected. A client left
    // over from the previous test would satisfy that wait too early.
    QTRY_VERIFY_WITH_TIMEOUT(!manager->hasClient(), waitMs);
    environment.reset();
}

QString TestSessionEnd::folder() const
{
    return StoreFixture::folderOf(u"work"_s);
}

// At the faked 10:00, the default prompt hour of 21 is still ahead, so dismissPanel() can close
// the panel. Tests that pass 4 start with the prompt hour already behind them. Without
// todayWritten the completed days stop at 2024-03-03, which leaves the entry of 2024-03-04 owed.
void TestSessionEnd::writeLog(bool todayWritten, bool interruptLogout, int promptHour)
{
    AppConfig config;
    config.promptHour = promptHour;
    config.interruptLogout = interruptLogout;
    config.logs = {StoreFixture::requiredLog(u"work"_s)};
    const QStringList completed =
        todayWritten ? QStringList{u"2024-03-03"_s, today} : QStringList{u"2024-03-03"_s};
    StoreFixture::write(config, u"2024-03-01"_s, {{u"work"_s, completed}});
}

// Only the child gets the changed variables; the test process keeps its own environment and the
// real clock.
void TestSessionEnd::start(bool withXSessionManager)
{
    application = std::make_unique<QProcess>();
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // libSM clients find their manager through this variable. It is removed in the other case
    // because a value inherited from the surrounding session would connect the application to a
    // manager after all.
    if (withXSessionManager)
        variables.insert(u"SESSION_MANAGER"_s, manager->address());
    else
        variables.remove(u"SESSION_MANAGER"_s);
    variables.insert(u"LD_PRELOAD"_s, QStringLiteral(VELLIN_FAKETIME_LIBRARY));
    // The leading @ makes the clock start at this moment and run on from there, rather than stand
    // still.
    variables.insert(u"FAKETIME"_s, u"@2024-03-04 10:00:00"_s);
    // Keeps the monotonic clock real, so that timers and timeouts based on it aren't affected by
    // the faked date.
    variables.insert(u"FAKETIME_DONT_FAKE_MONOTONIC"_s, u"1"_s);
    application->setProcessEnvironment(variables);
    application->setProcessChannelMode(QProcess::ForwardedChannels);
    application->start(QStringLiteral(VELLIN_PATH), {});
    QVERIFY(application->waitForStarted());
    // A started process has not yet connected to the session manager, and a save request sent
    // before that would reach nobody. Without X session management the test itself waits for the
    // registration on the bus.
    if (withXSessionManager)
        QTRY_VERIFY_WITH_TIMEOUT(manager->hasClient(), waitMs);
}

// Before the prompt time the panel may be closed, as the user would.
void TestSessionEnd::dismissPanel()
{
    const QString panel = XTools::waitForPanel();
    QVERIFY(!panel.isEmpty());
    // With -i the argument is taken as a window id instead of a title, and -c asks the window to
    // close rather than killing its client. The wait that follows ensures that a panel seen later
    // was brought up by the request under test.
    XTools::run(u"wmctrl"_s, {u"-i"_s, u"-c"_s, panel});
    QTRY_VERIFY_WITH_TIMEOUT(XTools::visiblePanels().isEmpty(), waitMs);
}

// Old answers are cleared first, or the wait would end at once on the SaveYourselfDone of an
// earlier request. Any interaction messages that came before it stay in the list for the caller to
// compare.
void TestSessionEnd::saveYourself(int interactStyle, bool shutdown)
{
    manager->answers.clear();
    manager->saveYourself(shutdown, interactStyle);
    QTRY_VERIFY_WITH_TIMEOUT(manager->answers.join(u' ').contains(u"SaveYourselfDone"_s), waitMs);
}

void TestSessionEnd::answersTheEndOfTheSession_data()
{
    QTest::addColumn<int>("interactStyle");
    QTest::addColumn<bool>("shutdown");
    QTest::addColumn<bool>("todayWritten");
    QTest::addColumn<bool>("interruptLogout");
    QTest::addColumn<bool>("killSwitch");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("owed, any interaction") << int(SmInteractStyleAny) << true << false << true << false
                                           << cancelled << QStringList{requestedXsmp, refused};
    QTest::newRow("owed, error dialogs only") << int(SmInteractStyleErrors) << true << false << true << false
                                              << cancelled << QStringList{requestedXsmp, refused};
    // Only the request itself is logged here: neither "nothing owed" nor "interruption disabled"
    // is expected as the reason for allowing.
    QTest::newRow("owed, kill switch")
        << int(SmInteractStyleAny) << true << false << true << true << allowed << QStringList{requestedXsmp};
    QTest::newRow("owed, interruption disabled")
        << int(SmInteractStyleAny) << true << false << false << false << allowed
        << QStringList{requestedXsmp, u"[app] interruption disabled, allowing"_s};
    // A save that is not for a shutdown cannot be told apart: the prompt comes forward, and the
    // manager hears only of a save that did not succeed.
    QTest::newRow("checkpoint while owed")
        << int(SmInteractStyleAny) << false << false << true << false
        << QStringList{u"SaveYourselfDone success=0"_s} << QStringList{requestedXsmp, refused};
    QTest::newRow("nothing owed") << int(SmInteractStyleAny) << true << true << true << false << allowed
                                  << QStringList{requestedXsmp, u"[app] nothing owed, allowing"_s};
}

void TestSessionEnd::answersTheEndOfTheSession()
{
    QFETCH(int, interactStyle);
    QFETCH(bool, shutdown);
    QFETCH(bool, todayWritten);
    QFETCH(bool, interruptLogout);
    QFETCH(bool, killSwitch);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, lines);

    // Store and kill switch are in place before the launch, and the panel is closed before the
    // request, so the row's answer is the only thing that can bring a panel back.
    writeLog(todayWritten, interruptLogout);
    setKillSwitch(killSwitch);
    start();
    dismissPanel();
    saveYourself(interactStyle, shutdown);

    QCOMPARE(manager->answers, answers);
    QCOMPARE(logged(), lines);
    // The log has already been compared, so the expected lines tell reliably which way the
    // application decided.
    const bool refusedNow = lines.contains(refused);
    if (refusedNow) {
        QVERIFY(!XTools::waitForPanel().isEmpty());
        // A checkpoint has no shutdown under way that could be cancelled.
        if (shutdown)
            manager->cancelShutdown();
        return;
    }
    // The decision is taken and answered: a panel it brought up would be mapped by now.
    QVERIFY(XTools::visiblePanels().isEmpty());
    // The agent, not the session, starts the application again.
    QCOMPARE(manager->restartStyleHint, int(SmRestartNever));
    manager->die();
    QTRY_COMPARE_WITH_TIMEOUT(application->state(), QProcess::NotRunning, waitMs);
    QCOMPARE(application->exitCode(), 0);
}

// The keys go to whichever window has the keyboard focus, so callers click into the panel first.
void TestSessionEnd::type(const QString &text)
{
    XTools::xdotool({u"type"_s, u"--delay"_s, u"20"_s, text});
}

QString TestSessionEnd::draft() const
{
    return readAll(folder() + u'/' + today + u"_draft.md"_s);
}

// Three requests in one run: refused with nothing written, refused with only a draft, allowed once
// the entry is finished.
void TestSessionEnd::refusesAgainUntilTheEntryIsWritten()
{
    writeLog(false, true);
    start();
    dismissPanel();
    saveYourself(SmInteractStyleAny);
    QCOMPARE(manager->answers, cancelled);
    manager->cancelShutdown();
    const QString panel = XTools::waitForPanel();
    QTRY_COMPARE_WITH_TIMEOUT(XTools::xdotool({u"getactivewindow"_s}), panel, waitMs);

    // A second request while the prompt is up: refused again, the prompt taking the keyboard back.
    XTools::clickInto(panel);
    type(u"Morning words"_s);
    // Stays open until the end of the test. Waiting until it has taken the focus gives the later
    // check its meaning, since the panel must win the focus back instead of just keeping it.
    const OtherProgramWindow otherProgram(QRect(0, 0, 300, 200));
    QTRY_VERIFY_WITH_TIMEOUT(XTools::xdotool({u"getactivewindow"_s}) != panel, waitMs);
    saveYourself(SmInteractStyleErrors);
    QCOMPARE(manager->answers, cancelled);
    manager->cancelShutdown();
    // Read once without polling: by now the refused request must have put the typed text on disk.
    QCOMPARE(draft(), u"Morning words"_s);
    QTRY_COMPARE_WITH_TIMEOUT(XTools::xdotool({u"getactivewindow"_s}), panel, waitMs);

    // Once the entry is written the session may end.
    XTools::clickInto(panel);
    XTools::xdotool({u"key"_s, u"ctrl+Return"_s});
    // The next request may go out only when the entry is on disk; sent earlier, it could still
    // find the entry owed.
    QTRY_VERIFY_WITH_TIMEOUT(readAll(folder() + u'/' + today + u".md"_s).contains(u"Morning words"_s),
                             waitMs);
    saveYourself(SmInteractStyleAny);
    QCOMPARE(manager->answers, allowed);
    QCOMPARE(logged(), (QStringList{requestedXsmp, refused, requestedXsmp, refused, requestedXsmp,
                                    u"[app] nothing owed, allowing"_s}));
    manager->die();
    QTRY_COMPARE_WITH_TIMEOUT(application->state(), QProcess::NotRunning, waitMs);
}

// Quitting by hand isn't the end of a session: it is logged with reason=none and goes through
// although the entry is owed. The shortcut follows the typing directly, so the exit has to save
// the draft.
void TestSessionEnd::quitsWithCtrlQWhileOwed()
{
    writeLog(false, true);
    start();
    const QString panel = XTools::waitForPanel();
    QTRY_COMPARE_WITH_TIMEOUT(XTools::xdotool({u"getactivewindow"_s}), panel, waitMs);
    XTools::clickInto(panel);
    type(u"Leaving"_s);
    XTools::xdotool({u"key"_s, u"ctrl+q"_s});

    QTRY_COMPARE_WITH_TIMEOUT(application->state(), QProcess::NotRunning, waitMs);
    QCOMPARE(application->exitStatus(), QProcess::NormalExit);
    QCOMPARE(application->exitCode(), 0);
    QCOMPARE(logged(), QStringList{u"[app] terminate requested: reason=none"_s});
    QCOMPARE(draft(), u"Leaving"_s);
}

// The refusal switched off while the prompt is held up: the session ends, and what was typed
// after the save is in the draft.
void TestSessionEnd::keepsTextTypedJustBeforeTheEnd()
{
    // Prompt hour 4 has passed at 10:00, so the panel isn't dismissed here, and the disabled
    // interruption is what lets the request through.
    writeLog(false, false, 4);
    start();
    const QString panel = XTools::waitForPanel();
    QTRY_COMPARE_WITH_TIMEOUT(XTools::xdotool({u"getactivewindow"_s}), panel, waitMs);
    saveYourself(SmInteractStyleAny);
    QCOMPARE(manager->answers, allowed);
    XTools::clickInto(panel);
    type(u"Last words"_s);
    // The text was typed after the save had been answered, so the save can't have stored it.
    manager->die();

    QTRY_COMPARE_WITH_TIMEOUT(application->state(), QProcess::NotRunning, waitMs);
    QCOMPARE(application->exitCode(), 0);
    QCOMPARE(draft(), u"Last words"_s);
}

// A session without X session management: GNOME's session manager on the bus asks instead,
// and logout and shutdown are blocked for as long as the entry is owed.
void TestSessionEnd::answersGnomesSessionManagerAndBlocksWhileOwed()
{
    // Both fakes are on the bus before the application starts, so it finds them when it registers
    // and takes its inhibitors.
    FakeGnomeSessionManager gnome;
    QVERIFY(gnome.start());
    FakeLogind logind;
    QVERIFY(logind.start());
    const QString reason =
        u"An entry is still owed. Write it in Vellin, or pause shutdown blocking in Vellin's settings."_s;
    writeLog(false, true, 4);
    start(false);
    // value(0) gives an empty string while no call has arrived, so polling an empty list is
    // harmless.
    QTRY_COMPARE_WITH_TIMEOUT(gnome.calls.value(0), u"RegisterClient com.quorvane.vellin"_s, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(gnome.heldInhibitors.load(), 1, waitMs);
    QVERIFY(gnome.calls.contains(u"Inhibit com.quorvane.vellin 1 "_s + reason));
    QTRY_COMPARE_WITH_TIMEOUT(logind.heldInhibitors.load(), 1, waitMs);
    // Comparing the whole list also proves that a single inhibitor was requested. In logind,
    // "block" holds a shutdown until the lock is released, whereas "delay" would only postpone it.
    QCOMPARE(logind.inhibitCalls, QStringList{u"shutdown Vellin "_s + reason + u" block"_s});

    // The standing logout inhibitor says the refusal in GNOME's dialog; a refusing answer besides
    // would list Vellin twice.
    Q_EMIT gnome.client.QueryEndSession(0);
    QTRY_COMPARE_WITH_TIMEOUT(gnome.client.answers, QStringList{u"ok"_s}, waitMs);
    QCOMPARE(gnome.heldInhibitors.load(), 1);
    const QString panel = XTools::waitForPanel();
    QTRY_COMPARE_WITH_TIMEOUT(XTools::xdotool({u"getactivewindow"_s}), panel, waitMs);

    // Writing the entry lets go of both blocks, and the next question is answered yes.
    XTools::clickInto(panel);
    type(u"Done"_s);
    XTools::xdotool({u"key"_s, u"ctrl+Return"_s});
    // Both counts must reach zero before the second question, so that it is asked with nothing
    // owed any more.
    QTRY_COMPARE_WITH_TIMEOUT(gnome.heldInhibitors.load(), 0, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(logind.heldInhibitors.load(), 0, waitMs);
    Q_EMIT gnome.client.QueryEndSession(0);
    QTRY_COMPARE_WITH_TIMEOUT(gnome.client.answers.size(), 2, waitMs);
    QCOMPARE(gnome.client.answers.last(), u"ok"_s);

    Q_EMIT gnome.client.EndSession(0);
    // Waiting with the event loop running: the fake answers the application's last call.
    QTRY_COMPARE_WITH_TIMEOUT(application->state(), QProcess::NotRunning, waitMs);
    QCOMPARE(application->exitCode(), 0);
    // Two answers belong to the questions and the third to EndSession.
    QCOMPARE(gnome.client.answers, (QStringList{u"ok"_s, u"ok"_s, u"ok"_s}));
    QCOMPARE(logged(),
             (QStringList{u"[app] terminate requested: reason=gnome"_s, refused,
                          u"[app] terminate requested: reason=gnome"_s, u"[app] nothing owed, allowing"_s}));
}

// The test process needs an event loop for its waits, but no Qt GUI of its own.
QTEST_GUILESS_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
