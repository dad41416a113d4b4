/*
 * Puts a real AppDelegate through launch, typing, submitting, periodic checks and the end of the
 * session, and compares what lands on disk, on the panel and in the event log. A typical test
 * writes the configuration and the completed days, sets the clock in `now`, calls launch(), then
 * acts on the delegate or emits a signal of one of the fakes. Preparations that launch should see
 * must come before launch(); later changes to files, clock or fakes take effect when a watchdog
 * tick, a timer or an event makes the delegate look again. The fixture is rebuilt for each test
 * function and data row, so nothing carries over between them.
 */
#include "AppDelegate.h"
#include "AppMenu.h"
#include "AppState.h"
#include "DataDirectory.h"
#include "Draft.h"
#include "EntryFile.h"
#include "EventLog.h"
#include "FakeInputIdle.h"
#include "FakeLoginItem.h"
#include "FakeProcesses.h"
#include "FakeProgramBus.h"
#include "FakeSessionEnd.h"
#include "FakeWindowStacking.h"
#include "HelperControl.h"
#include "Identifiers.h"
#include "LogicalDay.h"
#include "Markers.h"
#include "PendingEntry.h"
#include "PromptPanel.h"
#include "ReadOnlyMount.h"
#include "SettingsView.h"
#include "SmallDisk.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

// The data tables have columns of these types, and QtTest hands column values to QFETCH through
// the meta-type system.
Q_DECLARE_METATYPE(LoginItem::State)
Q_DECLARE_METATYPE(WindowStacking::Coverage)
Q_DECLARE_METATYPE(AppDelegate::TerminateReply)

namespace {

// The dates are fixed because expected texts spell them out: 2024-03-04 is the "Mon 4 Mar" of the
// status messages, and its drafts and entries are named after it.
const QString today = u"2024-03-04"_s;
const QString yesterday = u"2024-03-03"_s;
// The two moments lie on either side of the 21:00 prompt time of the same day. At 21:30 an
// unwritten entry of today holds the prompt open; at 10:00 it does not, though it already counts
// against ending the session.
const QDateTime evening(QDate(2024, 3, 4), QTime(21, 30));
const QDateTime morning(QDate(2024, 3, 4), QTime(10, 0));

// Shorthand for the configuration of one log, so that a test can list its logs in braces; logFrom
// turns it into the real LogConfig.
struct Log
{
    // Not explicit, because the nested braces of the tests rely on the implicit conversion.
    // {u"notes"_s, true, false} is a log with a folder that is not required, and {u"unset"_s,
    // false} is a required log without a folder.
    Log(const QString &id, bool withFolder = true, bool required = true, const QString &templateText = {})
        : id(id), withFolder(withFolder), required(required), templateText(templateText)
    {
    }

    QString id;
    bool withFolder;
    bool required;
    QString templateText;
};

using StoreFixture::folderOf;

// Starts from the fixture's required log and overrides two fields, so a Log with required set to
// false ends up optional in spite of the name of the helper it is built from.
LogConfig logFrom(const Log &entry)
{
    LogConfig log = StoreFixture::requiredLog(entry.id, entry.withFolder);
    log.isRequired = entry.required;
    log.templateText = entry.templateText;
    return log;
}

// Replaces the whole configuration with a default AppConfig holding just these logs. Calling it
// again during a test therefore removes the logs left out, and a test that needs another setting
// changed must load, alter and save the configuration after this call.
void writeConfig(const QList<Log> &logs)
{
    AppConfig config;
    for (const Log &entry : logs)
        config.logs.append(logFrom(entry));
    saveConfig(config);
}

// Replaces the whole state, so the map has to name the days completed earlier as well. With an
// empty list for a required log, yesterday's entry is owed before today's. Tests that skip this
// call start without a saved state, and there the tab opens on today instead.
void writeCompleted(const QMap<QString, QStringList> &completed)
{
    saveState(AppState{2, u"2024-03-01"_s, completed});
}

// Reads the configuration from disk at each call, so the result reflects the latest save. An id
// that is not configured gives a default LogConfig rather than a failure.
LogConfig configuredLog(const QString &id)
{
    for (const LogConfig &log : loadConfig().logs) {
        if (log.id == id)
            return log;
    }
    return {};
}

// A file that cannot be opened reads as an empty string, the same as an empty file, so a missing
// entry or log shows up as a failed comparison in the test that asked for it.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Joins log and day, as in "work@2024-03-04", in the order of the tabs. One comparison then checks
// which logs have a tab, the day each stands on and their order.
QStringList logIDs(const QList<PromptTab> &tabs)
{
    QStringList ids;
    for (const PromptTab &tab : tabs)
        ids.append(tab.logID + u'@' + tab.day);
    return ids;
}

// Presses the named buttons of the modal alerts as they come up, in order, and remembers
// each alert's message.
class AlertAnswers : public QObject
{
public:
    // Has to be created before the call that raises the alerts: that call does not return until
    // they are answered, so the test itself gets no chance to press a button.
    explicit AlertAnswers(const QStringList &buttons) : m_buttons(buttons)
    {
        // The modal alert runs its own event loop, in which this timer keeps firing. That is how
        // answer() gets to run while the code under test is still waiting.
        connect(&m_poll, &QTimer::timeout, this, &AlertAnswers::answer);
        m_poll.start(20);
    }

    // One element per alert answered, in order of appearance, with informativeTexts running in
    // step. An alert without the wanted button is recorded too.
    QStringList messages;
    QStringList informativeTexts;

private:
    // Handles at most one alert per tick. With {"Turn On", "OK"}, one tick presses "Turn On" on
    // the offer and a later tick presses "OK" on the failure alert that follows. Once the list is
    // used up an alert stays open, so a test has to name a button for each alert it expects.
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || m_buttons.isEmpty())
            return;
        // Taken off the list before the click, because the click lets the waiting code go on and
        // perhaps raise the next alert, which must meet the next name.
        const QString wanted = m_buttons.takeFirst();
        messages.append(box->text());
        informativeTexts.append(box->informativeText());
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == wanted) {
                button->click();
                return;
            }
        }
        // Closing the alert lets the blocked call return, so a wrong button name ends in a warning
        // and a failed comparison instead of a test that hangs.
        qWarning("no button %s on the alert %s", qPrintable(wanted), qPrintable(box->text()));
        box->reject();
    }

    QStringList m_buttons;
    QTimer m_poll;
};

// What a submit killed between its block and its completion leaves: the block in the day's
// file and the record of the submit; the draft stays as it was.
void leaveSubmitCutShort(const LogConfig &log, const QString &text, const QDateTime &now)
{
    // A log without a draft counts as an empty one here, so the digest in the record is then that
    // of no bytes at all. A test that wants a draft in place must save it before calling this
    // helper.
    const QByteArray draft = readDraft(log, today).value_or(QString()).toUtf8();
    // Path, offset, length and digest stay blank at first, since the place of the block is known
    // only once writeEntry has worked out the append. The draft path is dereferenced without a
    // check, so the log must have a folder.
    PendingEntry pending{log.id,       today, {}, 0, 0, {}, sha256(text.toUtf8()), *draftPath(log, today),
                         sha256(draft)};
    // The callback receives the append writeEntry has worked out and copies its place and size
    // into the record. Returning no error lets the write go ahead.
    const auto written = writeEntry(text, today, log, now, [&pending](const EntryAppend &append) {
        pending.path = append.path;
        pending.offset = append.offset;
        pending.length = append.bytes.size();
        pending.digest = sha256(append.bytes);
        return std::optional<StoreError>();
    });
    // A failed QCOMPARE in a helper returns from the helper only. The test is marked as failed,
    // but its function carries on after the call.
    QCOMPARE(written, std::nullopt);
    QCOMPARE(savePendingEntry(pending), std::nullopt);
}

// The EventLog's messages from the given line on, without their timestamps.
QStringList loggedSince(qsizetype firstLine)
{
    // The first two space-separated fields of a line are its timestamp, and section(' ', 2) keeps
    // everything from the third field on, so the message keeps its own spaces. Empty parts are
    // skipped, otherwise the newline at the end of the file would add an empty message.
    QStringList messages;
    const QStringList lines = readAll(EventLog::path()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = firstLine; i < lines.size(); ++i)
        messages.append(lines.at(i).section(u' ', 2));
    return messages;
}

// The count of finished lines is also the index of the next line to be written. With three lines
// in the log it returns 3, and loggedSince(3) starts at the fourth. Take it after the preparations
// whose messages should not be compared.
qsizetype loggedLines()
{
    return readAll(EventLog::path()).count(u'\n');
}

// Leaves an update marker of a chosen age. The file system stamps a new file with the real time,
// which has nothing to do with the faked clock, so the modification time is set by hand.
void writeUpdateMarker(const QDateTime &modified)
{
    markUpdating();
    QFile marker(dataFilePath(u"UPDATING"_s));
    // setFileTime works on an open file only, and ReadWrite opens the marker without truncating
    // what markUpdating wrote.
    QVERIFY(marker.open(QIODevice::ReadWrite));
    QVERIFY(marker.setFileTime(modified, QFileDevice::FileModificationTime));
}

// These messages are compared whole with what loggedSince returns, so they must match the text in
// the log character for character, including the "[app]" prefix.
const QString requestedXsmp = u"[app] terminate requested: reason=xsmp"_s;
const QString refused = u"[app] system quit while owed, showing panel, replying terminateCancel"_s;
const QString nothingOwed = u"[app] nothing owed, allowing"_s;

} // namespace

// The controller in-process: real files in a temporary home, a faked clock, login item, bus
// and window stacking, and the real prompt and settings windows on the offscreen platform.
class TestAppDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest recognises these two by name and runs them around each test function and each data
    // row. The other slots are run as tests, and a slot ending in _data fills the table of the one
    // it is named after.
    void init();
    void cleanup();

    void launchShowsThePromptAndOpensSettingsForALogWithoutFolder();
    void launchOffersTheHelperOnTheFirstRunOnly_data();
    void launchOffersTheHelperOnTheFirstRunOnly();
    void launchRefreshesTheRegistrationOfANewBuild_data();
    void launchRefreshesTheRegistrationOfANewBuild();
    void tabsFollowWhatIsOwed_data();
    void tabsFollowWhatIsOwed();
    void keepsATabWhoseDayPassedWhileNoFolderDraftHoldsIt();
    void submitsAndSettles_data();
    void submitsAndSettles();
    void submitRefusesWhatCannotBeWritten_data();
    void submitRefusesWhatCannotBeWritten();
    void submitSaysWhenItsCompletionCannotBeSavedAndRecordsItLater();
    void launchFinishesASubmitCutShortByACrash();
    void submitFinishesAPendingSubmitOfAnotherTabFirst();
    void savesTheDraftASecondAfterTyping();
    void watchdogSavesSilentlyWhileTypingGoesOn();
    void savesTheDraftOfALargePaste();
    void tellsWhyAFolderCouldNotTakeTheDraft();
    void offersTheDesktopDraftWhenTheFolderHasNone();
    void tellsWhereDraftsOfEarlierDaysAre();
    void dismissBeepsWhileOwed();
    void trayTellsWhatIsOwedAndBringsThePrompt();
    void watchdogBringsThePanelBackWithoutTheKeyboard_data();
    void watchdogBringsThePanelBackWithoutTheKeyboard();
    void keepsTheSettingsInFrontOfThePanelTheyCover();
    void takesTheKeyboardOnceTheUserPauses_data();
    void takesTheKeyboardOnceTheUserPauses();
    void neverTakesTheKeyboardFromItsOwnWindows();
    void showsThePromptWhenAskedFromOutside();
    void stacksSettingsAboveThePanelAndAlertsAboveBoth();
    void checksForUpdatesThroughTheSoftwareCentre_data();
    void checksForUpdatesThroughTheSoftwareCentre();
    void decidesWhetherTheSessionMayEnd_data();
    void decidesWhetherTheSessionMayEnd();
    void refusalBringsThePromptForwardAndIsDecidedAfresh();
    void quitsFromTheMenuWhileOwed();
    void quitsWhenTheSessionBusGoesAway();
    void preparesForUninstalling_data();
    void preparesForUninstalling();
    void answersTheSessionManager_data();
    void answersTheSessionManager();
    void blocksTheEndOfTheSessionWhileOwed();
    void sleepsWhileHiddenAndBlocksOnEvents();

private:
    // Kept out of the slots section, since QtTest would run a private slot without arguments as a
    // test.
    void launch();
    QWindow *panelWindow() const;
    QWindow *settingsWindow() const;

    // The fakes are declared before the delegate because it is built on references to them and
    // must not outlive them.
    std::unique_ptr<TestEnvironment> environment;
    // A plain member that is reset in place: tests change it after HelperControl::install and
    // expect the delegate to see the change, so it has to stay the same object.
    FakeLoginItem loginItem;
    std::unique_ptr<FakeProgramBus> bus;
    std::unique_ptr<FakeProcesses> processes;
    // Its list of windows runs from the bottom to the top, so constLast() is the window in front.
    // The window with the keyboard is recorded separately as `active`, which lets tests tell
    // raising from activating.
    std::unique_ptr<FakeWindowStacking> stacking;
    std::unique_ptr<FakeInputIdle> idle;
    std::unique_ptr<FakeSessionEnd> sessionEnd;
    std::unique_ptr<AppDelegate> delegate;
    // The current time for the delegate. Assigning to it moves the clock, but nothing happens
    // until the delegate next asks for the time.
    QDateTime now;
};

void TestAppDelegate::init()
{
    // Comes first and is taken down last, so that the rest of the fixture lives inside the
    // temporary home.
    environment = std::make_unique<TestEnvironment>();
    // Drafts go to the Desktop when a log's folder cannot take them, and several tests look for
    // them there.
    environment->makeFolder(u"Desktop"_s);
    loginItem = FakeLoginItem();
    loginItem.current = LoginItem::State::on;
    HelperControl::install(loginItem);
    // Sets up a program that has run before with this same build, so launch neither offers the
    // helper nor registers it again. Tests of those two cases remove or change the keys
    // afterwards.
    Identifiers::preferences().clear();
    Identifiers::preferences().setValue(Identifiers::helperPromptShownKey, true);
    Identifiers::preferences().setValue(Identifiers::agentRegisteredBuildKey, HelperControl::buildNumber());
    bus = std::make_unique<FakeProgramBus>();
    processes = std::make_unique<FakeProcesses>();
    stacking = std::make_unique<FakeWindowStacking>();
    sessionEnd = std::make_unique<FakeSessionEnd>();
    now = evening;
    idle = std::make_unique<FakeInputIdle>();
    // The clock is passed as a function that reads the member at each call, not as a value, so a
    // test can move time on while the delegate is running.
    delegate = std::make_unique<AppDelegate>(*bus, *processes, *stacking, *idle, *sessionEnd,
                                             [this] { return now; });
}

void TestAppDelegate::cleanup()
{
    // The delegate goes first because it still refers to the fakes, which are then released in
    // turn.
    delegate.reset();
    sessionEnd.reset();
    idle.reset();
    stacking.reset();
    processes.reset();
    bus.reset();
    Identifiers::preferences().clear();
    environment.reset();
}

// Kept apart from the construction in init() so that a test can prepare files, clock and fakes
// before the delegate first reads them.
void TestAppDelegate::launch()
{
    delegate->applicationDidFinishLaunching();
}

// Gives null before the panel exists, and also while the panel widget has no native window yet.
// Tests that compare it with the fake's records therefore call it after launch.
QWindow *TestAppDelegate::panelWindow() const
{
    return delegate->panel() ? delegate->panel()->windowHandle() : nullptr;
}

// The settings window is created on demand, so this is null until the launch or openSettings() has
// brought it up.
QWindow *TestAppDelegate::settingsWindow() const
{
    return delegate->settingsWindow() ? delegate->settingsWindow()->windowHandle() : nullptr;
}

void TestAppDelegate::launchShowsThePromptAndOpensSettingsForALogWithoutFolder()
{
    launch(); // no config.json: the default log has no folder

    QVERIFY(delegate->promptActive());
    QVERIFY(delegate->panel()->isVisible());
    // A log without a folder gets no tab and so owes nothing, which is why the prompt may be
    // closed although no entry has been written.
    QVERIFY(delegate->model().tabs().isEmpty());
    QVERIFY(delegate->model().canDismiss());
    QVERIFY(delegate->settingsWindow() && delegate->settingsWindow()->isVisible());
    // The launch itself wrote this file, as the test saved no configuration.
    QVERIFY(QFile::exists(QDir::homePath() + u"/.local/share/Vellin/config.json"_s));
    // The settings come in front of the panel, kept above it, and take the keyboard.
    QCOMPARE(stacking->stacking, (QList<QWindow *>{panelWindow(), settingsWindow()}));
    QVERIFY(stacking->keptAbove.contains(settingsWindow()));
    QCOMPARE(stacking->active, settingsWindow());
}

// Each row gives the state of the helper at launch, the state the fake takes on after registering,
// an optional failure, the buttons to press, and the alerts and login item calls that should
// follow.
void TestAppDelegate::launchOffersTheHelperOnTheFirstRunOnly_data()
{
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<LoginItem::State>("helper");
    QTest::addColumn<LoginItem::State>("afterRegistering");
    QTest::addColumn<QString>("registerFailure");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("alerts");
    QTest::addColumn<QStringList>("calls");

    using State = LoginItem::State;
    const QString offer = u"Vellin needs to run in the background"_s;
    // The two rows without alerts show the two conditions of the offer: it needs a first run and a
    // helper that is not on already.
    QTest::newRow("not the first run")
        << false << State::off << State::on << QString() << QStringList() << QStringList() << QStringList();
    QTest::newRow("helper already on")
        << true << State::on << State::on << QString() << QStringList() << QStringList() << QStringList();
    QTest::newRow("not now") << true << State::off << State::on << QString() << QStringList{u"Not Now"_s}
                             << QStringList{offer} << QStringList();
    QTest::newRow("turn on") << true << State::off << State::on << QString() << QStringList{u"Turn On"_s}
                             << QStringList{offer} << QStringList{u"registerAgent"_s};
    QTest::newRow("turn on fails") << true << State::off << State::on << u"no autostart folder"_s
                                   << QStringList{u"Turn On"_s, u"OK"_s}
                                   << QStringList{offer, u"Couldn't turn on the helper"_s}
                                   << QStringList{u"registerAgent"_s};
    // Registering succeeds here but the helper ends up waiting for approval, so a second alert
    // follows. Its "Open Startup Settings" button adds the openSettings call, while "Later" in the
    // next row leaves registerAgent as the only one.
    QTest::newRow("desktop switched it off, open settings")
        << true << State::off << State::needsApproval << QString()
        << QStringList{u"Turn On"_s, u"Open Startup Settings"_s} << QStringList{offer, u"One more step"_s}
        << QStringList{u"registerAgent"_s, u"openSettings"_s};
    QTest::newRow("desktop switched it off, later")
        << true << State::off << State::needsApproval << QString() << QStringList{u"Turn On"_s, u"Later"_s}
        << QStringList{offer, u"One more step"_s} << QStringList{u"registerAgent"_s};
}

void TestAppDelegate::launchOffersTheHelperOnTheFirstRunOnly()
{
    QFETCH(bool, firstRun);
    QFETCH(LoginItem::State, helper);
    QFETCH(LoginItem::State, afterRegistering);
    QFETCH(QString, registerFailure);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, alerts);
    QFETCH(QStringList, calls);

    writeConfig({{u"work"_s}});
    // init() has marked the offer as shown, so a first run is simulated by removing the mark.
    if (firstRun)
        Identifiers::preferences().remove(Identifiers::helperPromptShownKey);
    loginItem.current = helper;
    loginItem.afterRegistering = afterRegistering;
    // Set only for a row that names a failure, so that the fake otherwise keeps its default of
    // succeeding.
    if (!registerFailure.isEmpty())
        loginItem.registerFailure = registerFailure;
    AlertAnswers answering(answers);
    launch();

    // The alerts were answered inside launch(), so the results can be compared as soon as it
    // returns.
    QCOMPARE(answering.messages, alerts);
    QCOMPARE(loginItem.calls, calls);
    // The offer counts as shown after any of the outcomes in the table, "Not Now" and a failed
    // registration included, so it is not repeated at the next launch.
    QVERIFY(Identifiers::preferences().value(Identifiers::helperPromptShownKey).toBool());
    QVERIFY(delegate->promptActive());
}

// Re-registering happens only with the helper on and a recorded build other than the running one.
// A helper that is off or awaiting approval is left alone, even with the old build "0" on record.
void TestAppDelegate::launchRefreshesTheRegistrationOfANewBuild_data()
{
    QTest::addColumn<LoginItem::State>("helper");
    QTest::addColumn<QVariant>("registeredBuild");
    QTest::addColumn<QString>("unregisterFailure");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("logged");

    using State = LoginItem::State;
    const QString build = HelperControl::buildNumber();
    const QString refreshed = u"[app] helper registration refreshed for build "_s + build;
    QTest::newRow("same build") << State::on << QVariant(build) << QString() << QStringList() << QString();
    QTest::newRow("helper off") << State::off << QVariant(u"0"_s) << QString() << QStringList() << QString();
    QTest::newRow("needs approval") << State::needsApproval << QVariant(u"0"_s) << QString() << QStringList()
                                    << QString();
    QTest::newRow("older build") << State::on << QVariant(u"0"_s) << QString()
                                 << QStringList{u"unregisterAgent"_s, u"registerAgent"_s} << refreshed;
    // An invalid QVariant stands for no recorded build at all, which is treated like an older
    // build.
    QTest::newRow("registered by the command line")
        << State::on << QVariant() << QString() << QStringList{u"unregisterAgent"_s, u"registerAgent"_s}
        << refreshed;
    // When unregistering fails, registering is not attempted and the old build stays on record.
    QTest::newRow("unregistering fails")
        << State::on << QVariant(u"0"_s) << u"read-only folder"_s << QStringList{u"unregisterAgent"_s}
        << u"[app] helper registration refresh failed: read-only folder"_s;
}

void TestAppDelegate::launchRefreshesTheRegistrationOfANewBuild()
{
    QFETCH(LoginItem::State, helper);
    QFETCH(QVariant, registeredBuild);
    QFETCH(QString, unregisterFailure);
    QFETCH(QStringList, calls);
    QFETCH(QString, logged);

    writeConfig({{u"work"_s}});
    loginItem.current = helper;
    // An invalid value removes the key that init() has set; storing an empty value instead would
    // be a different case.
    if (registeredBuild.isValid())
        Identifiers::preferences().setValue(Identifiers::agentRegisteredBuildKey, registeredBuild);
    else
        Identifiers::preferences().remove(Identifiers::agentRegisteredBuildKey);
    if (!unregisterFailure.isEmpty())
        loginItem.unregisterFailure = unregisterFailure;
    launch();

    QCOMPARE(loginItem.calls, calls);
    const QString log = readAll(EventLog::path());
    // Rows without an expected message require that the log does not mention the registration at
    // all, neither a refresh nor a failure.
    if (logged.isEmpty())
        QVERIFY2(!log.contains(u"helper registration"_s), qPrintable(log));
    else
        QVERIFY2(log.contains(logged), qPrintable(log));
    // The new build is expected only after a success. The failure message says "refresh failed",
    // which does not contain "refreshed", so that row expects its original "0" to be still in
    // place.
    const QString expectedBuild =
        logged.contains(u"refreshed"_s) ? HelperControl::buildNumber() : registeredBuild.toString();
    QCOMPARE(Identifiers::preferences().value(Identifiers::agentRegisteredBuildKey).toString(),
             expectedBuild);
}

// The rows show how the day of a tab is chosen: a required log stands on its earliest owed day,
// otherwise on today, and a leftover draft keeps a tab on the draft's day. Closing is allowed
// exactly where nothing is owed yet.
void TestAppDelegate::tabsFollowWhatIsOwed_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QStringList>("completedWork");
    QTest::addColumn<bool>("yesterdaysDraft");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("canDismiss");

    QTest::newRow("today owed after the prompt time")
        << evening << QStringList{yesterday} << false << QStringList{u"work@"_s + today, u"notes@"_s + today}
        << u"work"_s << false;
    QTest::newRow("nothing owed in the morning")
        << morning << QStringList{yesterday} << false << QStringList{u"work@"_s + today, u"notes@"_s + today}
        << u"work"_s << true;
    // At 10:00 today is not due, but yesterday's missing entry holds the prompt open at any hour.
    // The notes log is not required, so its tab stands on today although it has no completed days
    // either.
    QTest::newRow("yesterday owed first")
        << morning << QStringList() << false << QStringList{u"work@"_s + yesterday, u"notes@"_s + today}
        << u"work"_s << false;
    // The draft keeps the notes tab on yesterday without making it owed, so the prompt may still
    // be closed.
    QTest::newRow("a draft of yesterday keeps yesterday's tab")
        << morning << QStringList{yesterday} << true
        << QStringList{u"work@"_s + today, u"notes@"_s + yesterday} << u"work"_s << true;
}

void TestAppDelegate::tabsFollowWhatIsOwed()
{
    QFETCH(QDateTime, moment);
    QFETCH(QStringList, completedWork);
    QFETCH(bool, yesterdaysDraft);
    QFETCH(QStringList, tabs);
    QFETCH(QString, selected);
    QFETCH(bool, canDismiss);

    // The third log has no folder and appears in none of the expected tab lists.
    writeConfig({{u"work"_s}, {u"notes"_s, true, false}, {u"unset"_s, false}});
    writeCompleted({{u"work"_s, completedWork}});
    if (yesterdaysDraft)
        QCOMPARE(saveDraft(u"half a thought"_s, configuredLog(u"notes"_s), yesterday).outcome,
                 DraftSaveResult::Outcome::savedInFolder);
    // The tabs are worked out during launch, so the moment has to be set first.
    now = moment;
    launch();

    QCOMPARE(logIDs(delegate->model().tabs()), tabs);
    QCOMPARE(delegate->model().selectedID(), selected);
    QCOMPARE(delegate->model().canDismiss(), canDismiss);
    if (yesterdaysDraft)
        QCOMPARE(delegate->model().tabs().at(1).text, u"half a thought"_s);
}

void TestAppDelegate::keepsATabWhoseDayPassedWhileNoFolderDraftHoldsIt()
{
    writeConfig({{u"work"_s}});
    // Both days are completed, so the tab stands on today without being owed. Only the unsaved
    // text can hold it there once the days pass.
    writeCompleted({{u"work"_s, {yesterday, today}}});
    launch();
    QCOMPARE(logIDs(delegate->model().tabs()), QStringList{u"work@"_s + today});

    // The folder goes away, so the typed text can only be saved to the Desktop; two days pass.
    QDir(folderOf(u"work"_s)).removeRecursively();
    delegate->model().setSelectedText(u"late words"_s);
    now = QDateTime(QDate(2024, 3, 6), QTime(21, 30));
    // On the evening of 6 March the entry of the 5th is the earliest one owed, and the tab would
    // normally move there. It stays on the 4th because moving would take the text out of sight
    // with no draft in the folder to hold it.
    delegate->watchdogTick();
    QCOMPARE(logIDs(delegate->model().tabs()), QStringList{u"work@"_s + today});
    QCOMPARE(delegate->model().tabs().first().text, u"late words"_s);
    QVERIFY(delegate->model().tabs().first().folderMissing);
    QVERIFY(QFile::exists(desktopDraftPath(configuredLog(u"work"_s), today)));
    // The watchdog saves without reporting, so the missing folder is marked on the tab but not
    // announced in the status.
    QCOMPARE(delegate->model().status(), QString());

    // With the folder back, the text is saved in a folder draft of its day, and the tab moves
    // on to the day now owed, saying where the text stays.
    QDir().mkpath(folderOf(u"work"_s));
    // The added full stop tells this text from the one saved to the Desktop, so the next
    // comparison proves that a new draft was written to the folder.
    delegate->model().setSelectedText(u"late words."_s);
    delegate->watchdogTick();
    QCOMPARE(readDraft(configuredLog(u"work"_s), today), u"late words."_s);
    // The 5th comes before the 6th: the tab moves to the earliest day owed, not straight to the
    // current one.
    QCOMPARE(logIDs(delegate->model().tabs()), QStringList{u"work@2024-03-05"_s});
    QVERIFY(delegate->model().tabs().first().owed);
    QCOMPARE(delegate->model().status(),
             u"Unsent draft of Mon 4 Mar kept in ~/logs/work/2024-03-04_draft.md"_s);
    QVERIFY(!delegate->model().statusIsWarning());
}

// Each row names the logs, the days of work already completed, and what the prompt shows after one
// submit. Where the prompt closes, the status and the selection are expected to be empty.
void TestAppDelegate::submitsAndSettles_data()
{
    QTest::addColumn<QList<Log>>("logs");
    QTest::addColumn<QStringList>("completedWork");
    QTest::addColumn<bool>("promptStays");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("selected");
    // Whether the prompt that stays may be closed: only once nothing is owed.
    QTest::addColumn<bool>("canDismiss");

    const Log work(u"work"_s);
    QTest::newRow("the only owed entry")
        << QList<Log>{work} << QStringList{yesterday} << false << QString() << QString() << true;
    // The selection moves on to the home log, because that one still owes its entry.
    QTest::newRow("two logs owe today") << QList<Log>{work, {u"home"_s}} << QStringList{yesterday} << true
                                        << u"Saved today's to work"_s << u"home"_s << false;
    // With no completed days, the first submit settles 2024-03-03. The same log then stays
    // selected, now for 2024-03-04, which is owed too at 21:30.
    QTest::newRow("yesterday, then today")
        << QList<Log>{work} << QStringList() << true << u"Saved yesterday's to work"_s << u"work"_s << false;
    // An optional log keeps the prompt open although nothing is owed any more. The selection stays
    // where it was and closing is allowed.
    QTest::newRow("a log that is not required stays open")
        << QList<Log>{work, {u"notes"_s, true, false}} << QStringList{yesterday} << true
        << u"Saved today's to work"_s << u"work"_s << true;
    // Writing again to a completed day is reported as appended rather than saved.
    QTest::newRow("appended to a day already written")
        << QList<Log>{work, {u"home"_s}} << QStringList{yesterday, today} << true
        << u"Appended to today's work"_s << u"home"_s << false;
}

void TestAppDelegate::submitsAndSettles()
{
    QFETCH(QList<Log>, logs);
    QFETCH(QStringList, completedWork);
    QFETCH(bool, promptStays);
    QFETCH(QString, message);
    QFETCH(QString, selected);
    QFETCH(bool, canDismiss);

    writeConfig(logs);
    writeCompleted({{u"work"_s, completedWork}});
    launch();
    delegate->model().setSelectedID(u"work"_s);
    // Read before the submit, because the submit may move the tab. In the row that owes both days
    // this is 2024-03-03, while the tab stands on 2024-03-04 afterwards.
    const QString day = delegate->model().selectedTab()->day;
    delegate->model().setSelectedText(u"  Today I wrote.\n\n"_s);
    // Writes the draft at once instead of after the usual delay. Without a draft on disk, the
    // later check that the submit removed it would prove nothing.
    delegate->flushDrafts(false);
    QVERIFY(draftExists(configuredLog(u"work"_s), day));
    delegate->submit();

    const QString entry = readAll(folderOf(u"work"_s) + u'/' + day + u".md"_s);
    QVERIFY2(entry.contains(u"Today I wrote.\n"_s), qPrintable(entry));
    QVERIFY(isCompleted(loadState(now), u"work"_s, day));
    QVERIFY(!draftExists(configuredLog(u"work"_s), day));
    QCOMPARE(delegate->promptActive(), promptStays);
    QCOMPARE(delegate->model().status(), message);
    QCOMPARE(delegate->model().selectedID(), selected);
    // The value in the table is only meaningful while the prompt is open, so the row in which it
    // closes skips the check.
    if (promptStays)
        QCOMPARE(delegate->model().canDismiss(), canDismiss);
}

// The names in the fault column are keys that the test body turns into a missing text, a removed
// log or a deleted folder.
void TestAppDelegate::submitRefusesWhatCannotBeWritten_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("status");

    // An untouched tab is refused without any message, since there is nothing the user would have
    // to put right.
    QTest::newRow("nothing typed") << u"pristine"_s << QString();
    QTest::newRow("log removed") << u"removed"_s << u"This log no longer exists."_s;
    QTest::newRow("folder deleted")
        << u"folder deleted"_s << u"Save failed: Folder not found. Choose it again in Settings (Ctrl+,)."_s;
}

void TestAppDelegate::submitRefusesWhatCannotBeWritten()
{
    QFETCH(QString, fault);
    QFETCH(QString, status);

    // The template gives the untouched tab some text, so the first row shows that a tab holding
    // only its template counts as nothing typed.
    writeConfig({{u"work"_s, true, true, u"## Notes\n"_s}, {u"home"_s}});
    launch();
    delegate->model().setSelectedID(u"work"_s);
    if (fault != u"pristine")
        delegate->model().setSelectedText(u"words"_s);
    // The configuration changes on disk behind the delegate's back, and the tab is still there.
    // The submit has to notice by itself that its log is gone.
    if (fault == u"removed")
        writeConfig({{u"home"_s}});
    if (fault == u"folder deleted")
        QDir(folderOf(u"work"_s)).removeRecursively();
    // Taken after the fault is in place, so it holds what the user sees just before submitting. A
    // refused submit must leave it unchanged, typed text included.
    const QList<PromptTab> before = delegate->model().tabs();
    delegate->submit();

    QCOMPARE(delegate->model().status(), status);
    QCOMPARE(delegate->model().tabs(), before);
    QVERIFY(loadState(now).completed.value(u"work"_s).isEmpty());
    QVERIFY(delegate->promptActive());
}

// state.json with a long history has no room on a nearly full data folder, where the record
// of the submit still fits: the user learns that the entry is written but not recorded, and
// the next refresh records it once there is room.
void TestAppDelegate::submitSaysWhenItsCompletionCannotBeSavedAndRecordsItLater()
{
    // Mounted before anything is written, because a mount over the data folder would hide files
    // saved there earlier. The logs lie elsewhere, so their entries can still be written when this
    // disk is full.
    SmallDisk disk(dataDirectory(), 64 * 1024);
    if (!disk.mounted())
        QSKIP("mounting a tmpfs needs root");
    writeConfig({{u"work"_s}});
    // The 999 day keys have ten characters each, so they alone take 9,990 bytes and cannot fit
    // into the 4,096 bytes left free later on.
    QStringList history;
    for (int number = 1; number < 1000; ++number)
        history.append(dayKey(QDate(2024, 3, 4).addDays(-number)));
    writeCompleted({{u"work"_s, history}});
    launch();
    delegate->model().setSelectedText(u"Today I wrote."_s);
    // The disk is filled only after the launch, which needs room for its own files, and just
    // before the submit.
    disk.fillLeaving(4096);
    delegate->submit();

    QCOMPARE(delegate->model().status(), u"Saved today's to work, but couldn't record it: No space left on "
                                         u"device. Vellin will record it once it can."_s);
    QVERIFY(delegate->model().statusIsWarning());
    // The block ends up in the file with a blank line before and after it, although its completion
    // could not be recorded.
    QVERIFY(readAll(folderOf(u"work"_s) + u'/' + today + u".md"_s).endsWith(u"\n\nToday I wrote.\n\n"_s));
    QVERIFY(!isCompleted(loadState(now), u"work"_s, today));
    QVERIFY(delegate->promptActive());
    // The tab starts afresh because its text is already in the file, and offering it again would
    // invite writing it twice. The tab still counts as owed until the completion is recorded.
    QVERIFY(PromptModel::isPristine(*delegate->model().selectedTab()));
    QVERIFY(delegate->model().selectedTab()->owed);

    disk.makeRoom();
    // One tick with free space is enough to finish the record, without the user submitting again.
    delegate->watchdogTick();
    QVERIFY(isCompleted(loadState(now), u"work"_s, today));
    QVERIFY(!delegate->model().selectedTab()->owed);
    QVERIFY(delegate->model().canDismiss());
}

// Killed after the block was appended and before the completion was saved: the start records
// it, instead of offering the text again to be written a second time.
void TestAppDelegate::launchFinishesASubmitCutShortByACrash()
{
    writeConfig({{u"work"_s, true, true, u"## Notes\n"_s}});
    writeCompleted({{u"work"_s, {yesterday}}});
    const LogConfig log = configuredLog(u"work"_s);
    // Saved before the helper runs, because the helper puts the digest of the current draft into
    // the record.
    saveDraft(u"Today I wrote."_s, log, today);
    leaveSubmitCutShort(log, u"Today I wrote."_s, now);
    launch();

    QVERIFY(isCompleted(loadState(now), u"work"_s, today));
    // The tab shows the template rather than the leftover draft, whose text has already been
    // written.
    QCOMPARE(delegate->model().selectedTab()->text, u"## Notes\n"_s);
    QVERIFY(!delegate->model().selectedTab()->owed);
    QVERIFY(!draftExists(log, today));
    // Submitting the same words on purpose still writes them. One block is left from the
    // interrupted submit and one comes from this one, which makes two.
    delegate->model().setSelectedText(u"Today I wrote."_s);
    delegate->submit();
    QCOMPARE(readAll(folderOf(u"work"_s) + u'/' + today + u".md"_s).count(u"Today I wrote."_s), 2);
}

// A submit left pending that the last refresh could not finish (the data folder was full) and
// this submit can: the tab that still shows its text starts afresh instead of offering it again.
void TestAppDelegate::submitFinishesAPendingSubmitOfAnotherTabFirst()
{
    writeConfig({{u"work"_s, true, true, u"## Notes\n"_s}, {u"home"_s}});
    launch();
    delegate->model().setSelectedID(u"work"_s);
    delegate->model().setSelectedText(u"Today I wrote."_s);
    // Puts the text on disk as a draft first, so that the record made next carries the digest of
    // this draft.
    delegate->flushDrafts(false);
    // Made after the launch and with no tick in between, so it is the submit of the home tab that
    // finds the record.
    leaveSubmitCutShort(configuredLog(u"work"_s), u"Today I wrote."_s, now);
    delegate->model().setSelectedID(u"home"_s);
    delegate->model().setSelectedText(u"At home."_s);
    delegate->submit();

    QVERIFY(isCompleted(loadState(now), u"work"_s, today));
    QVERIFY(isCompleted(loadState(now), u"home"_s, today));
    // Once only: the pending submit was completed from its record, not written again from the tab.
    QCOMPARE(readAll(folderOf(u"work"_s) + u'/' + today + u".md"_s).count(u"Today I wrote."_s), 1);
    // Both tabs settled: with the finished text still in the work tab, the prompt would stay.
    QVERIFY(!delegate->promptActive());
}

void TestAppDelegate::savesTheDraftASecondAfterTyping()
{
    writeConfig({{u"work"_s}});
    launch();
    delegate->model().setSelectedText(u"first words"_s);
    const LogConfig log = configuredLog(u"work"_s);
    // Nothing is written at the moment of typing, because the save is delayed. This also shows
    // that the wait below sees a new draft.
    QVERIFY(!draftExists(log, today));
    QTRY_VERIFY_WITH_TIMEOUT(draftExists(log, today), 3000);
    QCOMPARE(readDraft(log, today), u"first words"_s);
    // A save into the log's own folder is not reported.
    QCOMPARE(delegate->model().status(), QString());

    // Cleared back to nothing, the draft goes.
    delegate->model().setSelectedText(QString());
    QTRY_VERIFY_WITH_TIMEOUT(!draftExists(log, today), 3000);

    // Without a folder the reported save says where the text went.
    QDir(folderOf(u"work"_s)).removeRecursively();
    delegate->model().setSelectedText(u"more"_s);
    QTRY_COMPARE_WITH_TIMEOUT(delegate->model().status(), u"Folder not found. Draft saved to your Desktop."_s,
                              3000);
    QVERIFY(delegate->model().statusIsWarning());
}

// Two megabytes of accented text, pasted as the user would: each check of the text once
// took the square of its length, and the draft did not reach the disk for minutes.
void TestAppDelegate::savesTheDraftOfALargePaste()
{
    writeConfig({{u"work"_s}});
    launch();
    // The sentence has 52 characters with its newline, 13 of them accented letters of two bytes
    // each in UTF-8. Repeated 36,000 times it comes to 1,872,000 characters and 2,340,000 bytes.
    const QString text = u"Ça déjà été réglé à l'hôtel où la naïve Zoë dînait.\n"_s.repeated(36'000);
    QApplication::clipboard()->setText(text);
    auto *editor = delegate->panel()->findChild<QTextEdit *>();
    // The keys of the first moments after the panel took the keyboard are kept out; a click ends that.
    QTRY_VERIFY(delegate->panel()->guardingKeys());
    // The click goes to the viewport because a QTextEdit receives its mouse events there.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // The paste is handled before keyClick returns, so the model can be checked at once; only the
    // draft on disk needs waiting for.
    QCOMPARE(delegate->model().selectedText(), text);
    QTRY_COMPARE_WITH_TIMEOUT(readDraft(configuredLog(u"work"_s), today), std::optional(text), 10000);
}

void TestAppDelegate::watchdogSavesSilentlyWhileTypingGoesOn()
{
    writeConfig({{u"work"_s}});
    launch();
    // Without the folder there is something worth reporting, so an empty status at the end shows
    // that the watchdog's save really is silent.
    QDir(folderOf(u"work"_s)).removeRecursively();
    delegate->model().setSelectedText(u"typing"_s);
    delegate->watchdogTick();

    // The draft is there as soon as the tick returns, without waiting for the delayed save.
    QVERIFY(QFile::exists(desktopDraftPath(configuredLog(u"work"_s), today)));
    // The silent save cancelled the reporting one.
    QVERIFY(!delegate->draftSavePending());
    QCOMPARE(delegate->model().status(), QString());
}

void TestAppDelegate::tellsWhyAFolderCouldNotTakeTheDraft()
{
    writeConfig({{u"work"_s}});
    launch();
    // Mounted after the launch, so the folder becomes read-only while the tab is open. The message
    // names the reason, unlike that of a missing folder, and the text goes to the Desktop in both
    // cases.
    const ReadOnlyMount readOnly(folderOf(u"work"_s));
    if (!readOnly.mounted())
        QSKIP("needs root to mount a read-only file system");
    delegate->model().setSelectedText(u"words"_s);
    QTRY_COMPARE_WITH_TIMEOUT(
        delegate->model().status(),
        u"Can't write to the folder: Read-only file system. Draft saved to your Desktop."_s, 3000);
    QVERIFY(delegate->model().statusIsWarning());
    QCOMPARE(readDesktopDraft(configuredLog(u"work"_s), today), u"words"_s);
}

void TestAppDelegate::offersTheDesktopDraftWhenTheFolderHasNone()
{
    writeConfig({{u"work"_s}, {u"home"_s}});
    const LogConfig work = configuredLog(u"work"_s);
    // Saved while the folder was gone, in an earlier run.
    QDir(folderOf(u"work"_s)).removeRecursively();
    QCOMPARE(saveDraft(u"from the desktop"_s, work, today).outcome, DraftSaveResult::Outcome::savedToDesktop);
    // The folder is back but empty, so the Desktop holds the only draft when the program starts.
    QVERIFY(QDir().mkpath(folderOf(u"work"_s)));
    launch();

    QCOMPARE(delegate->model().tabs().first().text, u"from the desktop"_s);
    QCOMPARE(delegate->model().status(),
             u"Draft restored from your Desktop: "_s + QFileInfo(desktopDraftPath(work, today)).fileName());
    // A Desktop draft belongs to one log and day, so the home tab stays empty.
    QCOMPARE(delegate->model().tabs().at(1).text, QString());

    // A draft in the folder comes first.
    delegate->hidePrompt();
    QCOMPARE(saveDraft(u"from the folder"_s, work, today).outcome, DraftSaveResult::Outcome::savedInFolder);
    delegate->showPrompt();
    QCOMPARE(delegate->model().tabs().first().text, u"from the folder"_s);
    // Removes the draft in the folder only. The one on the Desktop was merely passed over, so it
    // is offered again at the next show.
    removeDraft(work, today);

    // Once submitted, the text is not offered again.
    delegate->hidePrompt();
    delegate->showPrompt();
    delegate->model().setSelectedID(u"work"_s);
    QCOMPARE(delegate->model().selectedText(), u"from the desktop"_s);
    delegate->submit();
    QVERIFY(isCompleted(loadState(now), u"work"_s, today));
    // The submit removes the Desktop draft as well; left in place, it would be restored into the
    // tab again.
    QVERIFY(!QFile::exists(desktopDraftPath(work, today)));
    QCOMPARE(delegate->model().tabs().first().text, QString());
}

void TestAppDelegate::tellsWhereDraftsOfEarlierDaysAre()
{
    writeConfig({{u"work"_s}});
    const LogConfig work = configuredLog(u"work"_s);
    // Two drafts of different days, so the message has to name the later one, of 2 March, and
    // count the other as "1 more".
    QCOMPARE(saveDraft(u"older"_s, work, u"2024-03-01"_s).outcome, DraftSaveResult::Outcome::savedInFolder);
    QCOMPARE(saveDraft(u"old"_s, work, u"2024-03-02"_s).outcome, DraftSaveResult::Outcome::savedInFolder);
    launch();
    QCOMPARE(logIDs(delegate->model().tabs()), QStringList{u"work@"_s + today});
    QCOMPARE(delegate->model().status(),
             u"Unsent draft of Sat 2 Mar kept in ~/logs/work/2024-03-02_draft.md (and 1 more)"_s);

    // Looked for when the prompt comes up, not at every check.
    delegate->model().setStatus(QString());
    delegate->watchdogTick();
    QCOMPARE(delegate->model().status(), QString());
}

void TestAppDelegate::dismissBeepsWhileOwed()
{
    writeConfig({{u"work"_s}});
    launch();
    QVERIFY(delegate->owedNow());
    // While an entry is owed this call changes nothing: the prompt stays active and visible.
    delegate->dismissPrompt();
    QVERIFY(delegate->promptActive());
    QVERIFY(delegate->panel()->isVisible());

    setKillSwitch(true);
    // The delegate learns of the switch at its next look, and the tick provides that look. From
    // then on the same call closes the prompt although the entry is still unwritten.
    delegate->watchdogTick();
    QVERIFY(delegate->model().canDismiss());
    delegate->dismissPrompt();
    QVERIFY(!delegate->promptActive());
    QVERIFY(!delegate->panel()->isVisible());
    // Closing empties the model, so the next show builds the tabs from the files again.
    QVERIFY(delegate->model().tabs().isEmpty());
    QCOMPARE(delegate->model().selectedID(), QString());
}

void TestAppDelegate::trayTellsWhatIsOwedAndBringsThePrompt()
{
    writeConfig({{u"work"_s}, {u"home"_s}, {u"notes"_s, true, false}});
    // A moment before the prompt time of 21:00.
    now = QDateTime(evening.date(), QTime(20, 59, 59, 900));
    launch();
    QSystemTrayIcon *tray = delegate->menu()->trayIcon();
    // Looks for the orange of the emblem at three quarters of the width and height, which is pixel
    // 24, 24 in an image of 32 by 32. The icon is fetched anew at each call, so the result follows
    // changes.
    const auto emblemShown = [tray] {
        const QImage image = tray->icon().pixmap(32, 32).toImage();
        return image.pixelColor(image.width() * 3 / 4, image.height() * 3 / 4) == QColor(0xff, 0x9f, 0x0a);
    };
    QCOMPARE(tray->toolTip(), u"Vellin"_s);
    QVERIFY(!emblemShown());
    delegate->dismissPrompt();
    QVERIFY(!delegate->promptActive());

    // The prompt time passes while the prompt is away and nothing else happens.
    QVERIFY(!delegate->watchdogRunning());
    now = evening;
    // The prompt time updates the tray but does not open the dismissed prompt.
    QTRY_VERIFY(emblemShown());
    QVERIFY(!delegate->promptActive());
    // The notes log is not required, so it is left out of the tooltip.
    QVERIFY2(tray->toolTip().contains(u"work"_s) && tray->toolTip().contains(u"home"_s) &&
                 !tray->toolTip().contains(u"notes"_s),
             qPrintable(tray->toolTip()));

    // Stands in for a click on the tray icon.
    Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
    QVERIFY(delegate->promptActive());
    QVERIFY(delegate->panel()->isVisible());

    delegate->model().setSelectedID(u"work"_s);
    delegate->model().setSelectedText(u"done"_s);
    delegate->submit();
    // One of the two owed logs is written, so its name goes while the emblem stays for the other.
    QVERIFY2(!tray->toolTip().contains(u"work"_s) && tray->toolTip().contains(u"home"_s),
             qPrintable(tray->toolTip()));
    QVERIFY(emblemShown());

    // Paused, nothing is held against the user.
    setKillSwitch(true);
    delegate->watchdogTick();
    QCOMPARE(tray->toolTip(), u"Vellin"_s);
    QVERIFY(!emblemShown());
}

// `raised` says whether the tick should bring the panel back to the front. While something is
// owed, anything but a clearly visible panel is raised, and a coverage that cannot be determined
// counts as covered.
void TestAppDelegate::watchdogBringsThePanelBackWithoutTheKeyboard_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<WindowStacking::Coverage>("coverage");
    QTest::addColumn<bool>("owed");
    QTest::addColumn<bool>("raised");

    using Coverage = WindowStacking::Coverage;
    QTest::newRow("visible") << false << Coverage::visible << true << false;
    QTest::newRow("covered") << false << Coverage::covered << true << true;
    QTest::newRow("cannot tell") << false << Coverage::unknown << true << true;
    QTest::newRow("hidden") << true << Coverage::visible << true << true;
    QTest::newRow("hidden by the window manager") << false << Coverage::hidden << true << true;
    // With nothing owed, the user may leave the panel covered or hidden and the watchdog does not
    // interfere.
    QTest::newRow("covered, nothing owed") << false << Coverage::covered << false << false;
    QTest::newRow("hidden by the window manager, nothing owed")
        << false << Coverage::hidden << false << false;
}

void TestAppDelegate::watchdogBringsThePanelBackWithoutTheKeyboard()
{
    QFETCH(bool, hidden);
    QFETCH(WindowStacking::Coverage, coverage);
    QFETCH(bool, owed);
    QFETCH(bool, raised);

    writeConfig({{u"work"_s}});
    // Yesterday is completed in all the rows, so moving to 10:00 is enough to leave nothing owed.
    if (!owed)
        now = morning;
    writeCompleted({{u"work"_s, {yesterday}}});
    launch();
    // The panel starts with the keyboard, so the later check on the other program is about what
    // the tick does, not about a panel that never had it.
    QCOMPARE(stacking->active, panelWindow());
    if (hidden)
        delegate->panel()->hide();
    // Another program comes above the panel and takes the keyboard.
    QWindow otherProgram;
    stacking->activate(&otherProgram);
    // Set after the launch, as the native window used as the key does not exist before it.
    stacking->coverages.insert(panelWindow(), coverage);
    delegate->watchdogTick();

    // A panel that was not hidden stays visible in all cases, and a hidden one is visible again
    // only if it was raised.
    QCOMPARE(delegate->panel()->isVisible(), !hidden || raised);
    QCOMPARE(stacking->stacking.constLast() == panelWindow(), raised);
    // The watchdog brings the panel forward without activating it, so keys typed into the other
    // program keep going there.
    QCOMPARE(stacking->active, &otherProgram);
    // Raising alone does not bring back what the window manager hides.
    const bool restored = coverage == WindowStacking::Coverage::hidden && raised;
    QCOMPARE(stacking->restored, restored ? QList<QWindow *>{panelWindow()} : QList<QWindow *>{});
}

void TestAppDelegate::keepsTheSettingsInFrontOfThePanelTheyCover()
{
    writeConfig({{u"work"_s}});
    writeCompleted({{u"work"_s, {yesterday}}});
    launch();
    delegate->openSettings();
    QCOMPARE(stacking->stacking, (QList<QWindow *>{panelWindow(), settingsWindow()}));
    // Tells the delegate that the settings lie over the panel. The program's own window in front
    // is no reason to raise the panel.
    stacking->liesOver.insert(panelWindow(), {settingsWindow()});
    // Drops the raises recorded while the windows were opened, so the list below holds only what
    // the ticks did.
    stacking->raised.clear();

    for (int tick = 0; tick < 3; ++tick) {
        delegate->watchdogTick();
        QCOMPARE(stacking->stacking, (QList<QWindow *>{panelWindow(), settingsWindow()}));
    }
    // Not even for a moment.
    QVERIFY(!stacking->raised.contains(panelWindow()));

    // Another program's window over it still counts.
    QWindow otherProgram;
    stacking->raise(&otherProgram);
    // One foreign window among those covering the panel is enough to raise it. The settings are
    // raised after it, and the order from the bottom becomes other program, panel, settings.
    stacking->liesOver[panelWindow()].append(&otherProgram);
    delegate->watchdogTick();
    QCOMPARE(stacking->stacking, (QList<QWindow *>{&otherProgram, panelWindow(), settingsWindow()}));
}

void TestAppDelegate::takesTheKeyboardOnceTheUserPauses_data()
{
    QTest::addColumn<bool>("idleKnown");
    QTest::newRow("the idle time is known") << true;
    QTest::newRow("the idle time cannot be read") << false;
}

// The user types in another program as the prompt comes up: it comes up in front at once, and
// takes the keyboard only after a pause, guarding against the keys still on their way.
void TestAppDelegate::takesTheKeyboardOnceTheUserPauses()
{
    QFETCH(bool, idleKnown);
    writeConfig({{u"work"_s}});
    writeCompleted({{u"work"_s, {yesterday}}});
    QWindow otherProgram;
    stacking->activate(&otherProgram);
    // Zero means that a key was pressed just now, and no value means that the platform cannot tell
    // how long the user has been idle.
    idle->idle = idleKnown ? std::optional(std::chrono::milliseconds(0)) : std::nullopt;

    launch();
    QVERIFY(delegate->panel()->isVisible());
    // Being in front and having the keyboard are separate: the panel is on top while the other
    // program still receives the keys.
    QCOMPARE(stacking->stacking.constLast(), panelWindow());
    QCOMPARE(stacking->active, &otherProgram);

    if (!idleKnown) {
        // Only a click gives it the keyboard: nothing is waiting to take it.
        QVERIFY(!delegate->waitingForKeyboard());
        QCOMPARE(stacking->active, &otherProgram);
        return;
    }
    // Looked again while the user typed on, and left the keyboard where it was.
    const int firstLook = idle->reads;
    QTRY_VERIFY_WITH_TIMEOUT(idle->reads > firstLook, 10000);
    QCOMPARE(stacking->active, &otherProgram);
    QVERIFY(delegate->waitingForKeyboard());

    // Exactly the required pause is already enough. The handover is then allowed twice that time
    // to come about.
    idle->idle = KeyboardHandover::pauseNeeded;
    QTRY_COMPARE_WITH_TIMEOUT(stacking->active, panelWindow(),
                              int(KeyboardHandover::pauseNeeded.count()) * 2);
    QVERIFY(delegate->panel()->guardingKeys());

    // Taken once; a later show waits for the next pause again, and a hide ends the wait.
    stacking->activate(&otherProgram);
    idle->idle = std::chrono::milliseconds(0);
    delegate->showPrompt();
    QCOMPARE(stacking->active, &otherProgram);
    QVERIFY(delegate->waitingForKeyboard());
    delegate->hidePrompt();
    QVERIFY(!delegate->waitingForKeyboard());
    QCOMPARE(stacking->active, &otherProgram);
}

// Complements the test of the pause: here the user counts as idle, yet the panel must not take the
// keyboard while the program's own settings window has it.
void TestAppDelegate::neverTakesTheKeyboardFromItsOwnWindows()
{
    writeConfig({{u"work"_s}});
    writeCompleted({{u"work"_s, {yesterday}}});
    launch();
    delegate->openSettings();
    QCOMPARE(stacking->active, settingsWindow());

    // The agent's notification arrives while the user types in the settings, and again after.
    delegate->showPrompt();
    QCOMPARE(stacking->active, settingsWindow());
    // Looked again, with the user long idle, and still left the settings the keyboard.
    const int firstLook = idle->reads;
    QTRY_VERIFY_WITH_TIMEOUT(idle->reads > firstLook, 10000);
    QCOMPARE(stacking->active, settingsWindow());

    // The wait goes on while the settings are open, so hiding them is enough for the panel to get
    // the keyboard at a later look.
    delegate->settingsWindow()->hide();
    QTRY_COMPARE_WITH_TIMEOUT(stacking->active, panelWindow(),
                              int(KeyboardHandover::pauseNeeded.count()) * 3);
}

void TestAppDelegate::showsThePromptWhenAskedFromOutside()
{
    writeConfig({{u"work"_s}});
    // In the morning with yesterday completed nothing is owed, so the prompt can be closed and
    // each signal has to bring it back itself.
    now = morning;
    writeCompleted({{u"work"_s, {yesterday}}});
    launch();
    delegate->dismissPrompt();
    QVERIFY(!delegate->promptActive());

    Q_EMIT bus->showPromptReceived();
    QVERIFY(delegate->promptActive());
    delegate->dismissPrompt();
    Q_EMIT bus->reopenRequested();
    QVERIFY(delegate->promptActive());
    QCOMPARE(stacking->active, panelWindow());
}

void TestAppDelegate::stacksSettingsAboveThePanelAndAlertsAboveBoth()
{
    writeConfig({{u"work"_s}});
    now = morning;
    writeCompleted({{u"work"_s, {yesterday}}});
    launch();
    delegate->openSettings();
    QCOMPARE(stacking->stacking, (QList<QWindow *>{panelWindow(), settingsWindow()}));
    QVERIFY(stacking->keptAbove.contains(settingsWindow()));

    // The watchdog keeps them so, with an alert above both.
    QMessageBox alert(QMessageBox::Information, u"Vellin"_s, u"An alert"_s);
    // Shown with show(), which returns at once, so the test keeps control while the alert is up.
    alert.show();
    // The native window handle compared below exists only once the alert is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&alert));
    // Puts the panel on top on purpose, so that the tick has an order to repair.
    stacking->raise(panelWindow());
    delegate->watchdogTick();
    QCOMPARE(stacking->stacking, (QList<QWindow *>{panelWindow(), settingsWindow(), alert.windowHandle()}));
    QVERIFY(stacking->keptAbove.contains(alert.windowHandle()));
    alert.hide();

    // With the prompt gone the settings window is an ordinary window again.
    delegate->dismissPrompt();
    QVERIFY(!stacking->keptAbove.contains(settingsWindow()));
}

void TestAppDelegate::checksForUpdatesThroughTheSoftwareCentre_data()
{
    QTest::addColumn<bool>("softwareCentre");

    QTest::newRow("with a software centre") << true;
    QTest::newRow("without one") << false;
}

void TestAppDelegate::checksForUpdatesThroughTheSoftwareCentre()
{
    QFETCH(bool, softwareCentre);

    // A handler for this scheme is what tells the delegate that a software centre is installed.
    if (softwareCentre)
        processes->handledSchemes.append(u"appstream"_s);
    AlertAnswers answering({u"OK"_s});
    // Called without a launch, as the check needs neither the prompt nor its tabs.
    delegate->checkForUpdates();

    QCOMPARE(processes->opened,
             softwareCentre ? QList<QUrl>{QUrl(u"appstream://com.quorvane.vellin"_s)} : QList<QUrl>());
    // The alert is the fallback: it comes up only when no program can open the link.
    QCOMPARE(answering.messages.size(), softwareCentre ? 0 : 1);
    // Looking for updates must not leave an update marker, because a fresh marker lets the session
    // end while an entry is owed.
    QVERIFY(!QFile::exists(QDir::homePath() + u"/.local/share/Vellin/UPDATING"_s));
}

// The rows follow the grounds for letting a request through: a recent update marker, no reason
// given, the kill switch, interruption disabled, and nothing owed. The log lines show how far each
// decision got.
void TestAppDelegate::decidesWhetherTheSessionMayEnd_data()
{
    QTest::addColumn<int>("updateMarkerAge");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("killSwitch");
    QTest::addColumn<bool>("interruptLogout");
    QTest::addColumn<bool>("todayWritten");
    QTest::addColumn<AppDelegate::TerminateReply>("reply");
    QTest::addColumn<QStringList>("logged");

    using Reply = AppDelegate::TerminateReply;
    const int noMarker = -1;
    const QString xsmp = u"xsmp"_s;
    // A marker 10 seconds old allows the end of the session before anything is logged. At 300
    // seconds it is ignored, and the request is decided as if there were no marker.
    QTest::newRow("update marker 10 s old")
        << 10 << xsmp << false << true << false << Reply::now << QStringList();
    QTest::newRow("update marker 300 s old")
        << 300 << xsmp << false << true << false << Reply::cancel << QStringList{requestedXsmp, refused};
    // A request without a reason is no end of the session but a plain quit, which is allowed while
    // an entry is owed.
    QTest::newRow("no reason") << noMarker << QString() << false << true << false << Reply::now
                               << QStringList{u"[app] terminate requested: reason=none"_s};
    QTest::newRow("kill switch") << noMarker << xsmp << true << true << false << Reply::now
                                 << QStringList{requestedXsmp};
    QTest::newRow("interruption disabled")
        << noMarker << xsmp << false << false << false << Reply::now
        << QStringList{requestedXsmp, u"[app] interruption disabled, allowing"_s};
    // The prompt could be dismissed at this hour, yet the session may not end: today's entry
    // counts for a logout from the start of the day.
    QTest::newRow("owed at 10:00 before the prompt time")
        << noMarker << xsmp << false << true << false << Reply::cancel << QStringList{requestedXsmp, refused};
    QTest::newRow("nothing owed") << noMarker << u"gnome"_s << false << true << true << Reply::now
                                  << QStringList{u"[app] terminate requested: reason=gnome"_s, nothingOwed};
}

void TestAppDelegate::decidesWhetherTheSessionMayEnd()
{
    QFETCH(int, updateMarkerAge);
    QFETCH(QString, reason);
    QFETCH(bool, killSwitch);
    QFETCH(bool, interruptLogout);
    QFETCH(bool, todayWritten);
    QFETCH(AppDelegate::TerminateReply, reply);
    QFETCH(QStringList, logged);

    writeConfig({{u"work"_s}});
    // Loaded and saved again after writeConfig, which would have put the setting back to its
    // default.
    AppConfig config = loadConfig();
    config.interruptLogout = interruptLogout;
    saveConfig(config);
    writeCompleted({{u"work"_s, todayWritten ? QStringList{yesterday, today} : QStringList{yesterday}}});
    now = morning;
    launch();
    // Before the prompt time nothing holds the prompt up yet.
    delegate->dismissPrompt();
    QVERIFY(!delegate->promptActive());
    // Marker and switch are put in place after the prompt is closed, with no tick in between, so
    // the decision itself has to read them.
    if (updateMarkerAge >= 0)
        writeUpdateMarker(now.addSecs(-updateMarkerAge));
    setKillSwitch(killSwitch);
    const qsizetype before = loggedLines();

    // The null string in the table stands for a missing reason and becomes an empty optional. A
    // reason that is empty but not null would still count as given.
    const std::optional<QString> code = reason.isNull() ? std::nullopt : std::optional(reason);
    QCOMPARE(delegate->applicationShouldTerminate(code), reply);

    QCOMPARE(loggedSince(before), logged);
    const bool refusedNow = reply == AppDelegate::TerminateReply::cancel;
    // A refusal opens the dismissed prompt again and gives it the keyboard. An allowed request
    // leaves it closed.
    QCOMPARE(delegate->promptActive(), refusedNow);
    QCOMPARE(delegate->panel()->isVisible(), refusedNow);
    if (refusedNow)
        QCOMPARE(stacking->active, panelWindow());
}

void TestAppDelegate::refusalBringsThePromptForwardAndIsDecidedAfresh()
{
    writeConfig({{u"work"_s}});
    writeCompleted({{u"work"_s, {yesterday}}});
    launch();
    QVERIFY(delegate->panel()->isVisible());
    QWindow otherProgram;
    stacking->activate(&otherProgram);
    delegate->model().setSelectedText(u"half written"_s);
    // Counted after the launch, so the message about starting to block is not part of the
    // comparison at the end.
    const qsizetype before = loggedLines();

    QCOMPARE(delegate->applicationShouldTerminate(u"xsmp"_s), AppDelegate::TerminateReply::cancel);
    QVERIFY(delegate->panel()->isVisible());
    // A refusal takes the keyboard at once, whereas a watchdog tick only raises the panel, because
    // here the user has to see why the session did not end.
    QCOMPARE(stacking->active, panelWindow());
    QCOMPARE(stacking->stacking.constLast(), panelWindow());
    QCOMPARE(delegate->model().selectedTab()->text, u"half written"_s);
    // Whatever the answer, typed text is on disk first.
    QCOMPARE(readDraft(configuredLog(u"work"_s), today), u"half written"_s);

    // Once the entry is written, the next request goes through.
    delegate->model().setSelectedText(u"written"_s);
    delegate->submit();
    QCOMPARE(delegate->applicationShouldTerminate(u"xsmp"_s), AppDelegate::TerminateReply::now);
    // The line about no longer blocking comes from the submit in between, which lets go of the
    // block before the second request arrives.
    QCOMPARE(loggedSince(before),
             (QStringList{requestedXsmp, refused, u"[app] no longer blocking logout and shutdown"_s,
                          requestedXsmp, nothingOwed}));
}

void TestAppDelegate::quitsFromTheMenuWhileOwed()
{
    writeConfig({{u"work"_s}});
    launch();
    QVERIFY(delegate->owedNow());
    delegate->model().setSelectedText(u"last words"_s);
    // Quitting is announced by a signal, so the test can count the requests without its own
    // process ending.
    QSignalSpy quitting(delegate.get(), &AppDelegate::quitRequested);
    const qsizetype before = loggedLines();

    delegate->menu()->quitAction()->trigger();

    QCOMPARE(quitting.size(), 1);
    // The menu passes no reason, so the request is logged as "none" and goes through although an
    // entry is owed.
    QCOMPARE(loggedSince(before), QStringList{u"[app] terminate requested: reason=none"_s});
    // The text was typed just before, so only a save made on the way out can have put it on disk
    // this soon.
    QCOMPARE(readDraft(configuredLog(u"work"_s), today), u"last words"_s);
}

// The session ended without a session manager: the drafts are saved on the way out.
void TestAppDelegate::quitsWhenTheSessionBusGoesAway()
{
    writeConfig({{u"work"_s}});
    launch();
    delegate->model().setSelectedText(u"last words"_s);
    QSignalSpy quitting(delegate.get(), &AppDelegate::quitRequested);
    const qsizetype before = loggedLines();

    Q_EMIT bus->sessionBusLost();

    // Losing the bus leads through the same request without a reason as the menu does, with its
    // own message logged first.
    QCOMPARE(quitting.size(), 1);
    QCOMPARE(loggedSince(before), (QStringList{u"[app] session bus gone, quitting"_s,
                                               u"[app] terminate requested: reason=none"_s}));
    QCOMPARE(readDraft(configuredLog(u"work"_s), today), u"last words"_s);
}

// The rows combine the helper's state with the outcome of turning it off. The agents are told to
// quit only when unregistering is not needed, has worked, or has left no entry behind.
void TestAppDelegate::preparesForUninstalling_data()
{
    QTest::addColumn<LoginItem::State>("helper");
    QTest::addColumn<QString>("unregisterFailure");
    QTest::addColumn<LoginItem::State>("afterFailure");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("quits");

    using State = LoginItem::State;
    const QStringList prepare{u"Quit and Show Program File"_s};
    const QStringList unregisterAndEnd{u"unregisterAgent"_s, u"quitRunningAgents"_s};
    QTest::newRow("cancel") << State::on << QString() << State::on << QStringList{u"Cancel"_s}
                            << QStringList() << false;
    QTest::newRow("helper on") << State::on << QString() << State::on << prepare << unregisterAndEnd << true;
    QTest::newRow("switched off by the desktop")
        << State::needsApproval << QString() << State::on << prepare << unregisterAndEnd << true;
    // A helper that is off or missing has no registration to remove, but an agent may still be
    // running, so quitRunningAgents is called all the same.
    QTest::newRow("helper off") << State::off << QString() << State::off << prepare
                                << QStringList{u"quitRunningAgents"_s} << true;
    QTest::newRow("agent missing") << State::missing << QString() << State::missing << prepare
                                   << QStringList{u"quitRunningAgents"_s} << true;
    // The entry is still there after the failure, so the program reports it and stays open:
    // quitting now would leave the helper registered.
    QTest::newRow("turning off fails")
        << State::on << u"read-only folder"_s << State::on << QStringList{prepare.first(), u"OK"_s}
        << QStringList{u"unregisterAgent"_s} << false;
    // The state is looked at again after the failure. As the helper is off by then, the purpose is
    // reached and the preparation goes on without an alert.
    QTest::newRow("turning off fails, entry gone all the same")
        << State::on << u"read-only folder"_s << State::off << prepare << unregisterAndEnd << true;
}

void TestAppDelegate::preparesForUninstalling()
{
    QFETCH(LoginItem::State, helper);
    QFETCH(QString, unregisterFailure);
    QFETCH(LoginItem::State, afterFailure);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, calls);
    QFETCH(bool, quits);

    writeConfig({{u"work"_s}});
    launch();
    QVERIFY(delegate->owedNow());
    // Changed after the launch, so that the launch runs with the helper on and the current build,
    // and records no calls of its own.
    loginItem.current = helper;
    if (!unregisterFailure.isEmpty()) {
        loginItem.unregisterFailure = unregisterFailure;
        loginItem.afterFailedUnregister = afterFailure;
    }
    delegate->model().setSelectedText(u"typed before leaving"_s);
    QSignalSpy quitting(delegate.get(), &AppDelegate::quitRequested);
    AlertAnswers answering(answers);
    const qsizetype before = loggedLines();

    // Returns only after its alerts are closed, which is why AlertAnswers is already in place.
    delegate->settingsModel().runUninstall();

    const QString failure = u"Couldn't turn off the helper"_s;
    // Only the row that ends in the failure alert has an "OK" to press, so the answers also tell
    // which messages to expect.
    const bool failed = answers.contains(u"OK"_s);
    QCOMPARE(answering.messages, failed ? QStringList({u"Prepare Vellin for uninstalling?"_s, failure})
                                        : QStringList{u"Prepare Vellin for uninstalling?"_s});
    QCOMPARE(answering.informativeTexts.first(),
             u"Vellin will quit and show its program file. Remove it with your package manager, or delete it "
             u"there. Your log files are never touched."_s);
    if (failed)
        QCOMPARE(
            answering.informativeTexts.last(),
            u"read-only folder\n\nRemove Vellin from your desktop's startup applications, then try again."_s);
    // The order matters too: the registration is removed before the running agents are told to
    // quit.
    QCOMPARE(loginItem.calls, calls);
    QCOMPARE(processes->revealed, quits ? QStringList{Processes::applicationPath()} : QStringList());
    QCOMPARE(quitting.size(), quits ? 1 : 0);
    QCOMPARE(loggedSince(before),
             quits ? QStringList{u"[app] terminate requested: reason=none"_s} : QStringList());
    // A cancelled preparation does not force a save, so that row says nothing about the draft.
    if (answers != QStringList{u"Cancel"_s})
        QCOMPARE(readDraft(configuredLog(u"work"_s), today), u"typed before leaving"_s);
    // Nothing of the user's is touched, and enforcement is not paused.
    QVERIFY(!killSwitchOn());
    QVERIFY(QFile::exists(QDir::homePath() + u"/.local/share/Vellin/config.json"_s));
}

// The request column names the signal the session manager sends. Only a query is open to refusal;
// the other two end the program even while an entry is owed.
void TestAppDelegate::answersTheSessionManager_data()
{
    QTest::addColumn<bool>("todayWritten");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<QStringList>("logged");

    const QString requested = u"[app] terminate requested: reason=gnome"_s;
    QTest::newRow("asked while owed")
        << false << u"query"_s
        << QStringList{u"refused: An entry is still owed. Write it in Vellin, or pause shutdown blocking in "
                       u"Vellin's settings."_s}
        << false << QStringList{requested, refused};
    // Agreeing to a query does not quit yet, since the session manager sends the actual end
    // separately.
    QTest::newRow("asked with nothing owed")
        << true << u"query"_s << QStringList{u"ok"_s} << false << QStringList{requested, nothingOwed};
    // An end is acknowledged and obeyed without a new decision, so no request appears in the log.
    QTest::newRow("ends while owed") << false << u"end"_s << QStringList{u"ok"_s} << true << QStringList();
    // A stop expects no answer, so the list stays empty.
    QTest::newRow("stops") << false << u"stop"_s << QStringList() << true << QStringList();
}

void TestAppDelegate::answersTheSessionManager()
{
    QFETCH(bool, todayWritten);
    QFETCH(QString, request);
    QFETCH(QStringList, answers);
    QFETCH(bool, quits);
    QFETCH(QStringList, logged);

    writeConfig({{u"work"_s}});
    writeCompleted({{u"work"_s, todayWritten ? QStringList{yesterday, today} : QStringList{yesterday}}});
    now = morning;
    launch();
    QVERIFY(sessionEnd->registered);
    delegate->model().setSelectedText(u"still typing"_s);
    QWindow otherProgram;
    stacking->activate(&otherProgram);
    QSignalSpy quitting(delegate.get(), &AppDelegate::quitRequested);
    const qsizetype before = loggedLines();

    if (request == u"query")
        Q_EMIT sessionEnd->queryEndSession();
    else if (request == u"end")
        Q_EMIT sessionEnd->endSession();
    else
        Q_EMIT sessionEnd->stopRequested();

    QCOMPARE(sessionEnd->answers, answers);
    QCOMPARE(quitting.size(), quits ? 1 : 0);
    QCOMPARE(loggedSince(before), logged);
    // value(0) gives an empty string when no answer was sent, as after a stop, so this line holds
    // for all the rows. The keyboard moves to the panel only with a refusal.
    QCOMPARE(stacking->active == panelWindow(), answers.value(0).startsWith(u"refused"_s));
    // For a query and an end the text must be on disk once they are answered, whether the answer
    // was a refusal or not.
    if (request != u"stop")
        QCOMPARE(readDraft(configuredLog(u"work"_s), today), u"still typing"_s);
}

void TestAppDelegate::blocksTheEndOfTheSessionWhileOwed()
{
    const QString blocked = u"[app] blocking logout and shutdown while owed"_s;
    const QString released = u"[app] no longer blocking logout and shutdown"_s;
    writeConfig({{u"work"_s}});
    writeCompleted({{u"work"_s, {yesterday}}});
    now = morning;
    // Counted before the launch, unlike in the other tests, because the first message about
    // blocking comes from the launch itself.
    const qsizetype before = loggedLines();
    launch();
    QVERIFY(sessionEnd->blocking);
    QVERIFY2(sessionEnd->blockingReason.contains(u"pause shutdown blocking"_s),
             qPrintable(sessionEnd->blockingReason));
    // Nothing has changed since the launch, and the comparison at the end has no line for this
    // tick: the log records changes of the block, not each look at it.
    delegate->watchdogTick();

    setKillSwitch(true);
    delegate->watchdogTick();
    QVERIFY(!sessionEnd->blocking);
    setKillSwitch(false);
    delegate->watchdogTick();
    QVERIFY(sessionEnd->blocking);

    // An update being installed may end the session; a marker left over from an old one may not.
    writeUpdateMarker(now.addSecs(-10));
    delegate->watchdogTick();
    QVERIFY(!sessionEnd->blocking);
    writeUpdateMarker(now.addSecs(-300));
    delegate->watchdogTick();
    QVERIFY(sessionEnd->blocking);
    clearUpdateMarker();

    // The same object is saved twice with the setting flipped, so the logs and the other settings
    // stay as they were.
    AppConfig config = loadConfig();
    config.interruptLogout = false;
    saveConfig(config);
    delegate->watchdogTick();
    QVERIFY(!sessionEnd->blocking);
    config.interruptLogout = true;
    saveConfig(config);
    delegate->watchdogTick();
    QVERIFY(sessionEnd->blocking);

    // Changed in the settings, the blocks follow without waiting for the watchdog.
    delegate->settingsModel().reload();
    delegate->settingsModel().setShutdownBlockingOnly(true);
    // Waits instead of calling watchdogTick, as the change of a setting has to reach the block by
    // itself.
    QTRY_VERIFY(!sessionEnd->blocking);
    delegate->settingsModel().setShutdownBlockingOnly(false);
    QTRY_VERIFY(sessionEnd->blocking);
    delegate->settingsModel().setPaused(true);
    QTRY_VERIFY(!sessionEnd->blocking);
    delegate->settingsModel().setPaused(false);
    QTRY_VERIFY(sessionEnd->blocking);

    // Submitting lets go at once.
    delegate->model().setSelectedText(u"done"_s);
    delegate->submit();
    QVERIFY(!sessionEnd->blocking);
    // Six pairs: launch and kill switch, switch off and fresh marker, stale marker and
    // interruption off, interruption on and blocking turned off in the settings, blocking back on
    // and pause, end of the pause and submit.
    QCOMPARE(loggedSince(before), (QStringList{blocked, released, blocked, released, blocked, released,
                                               blocked, released, blocked, released, blocked, released}));
}

// Hidden, the application runs no timer but the day's turn: the blocks follow the events that
// change what is owed, each of which would be missed without its own handling.
void TestAppDelegate::sleepsWhileHiddenAndBlocksOnEvents()
{
    writeConfig({{u"work"_s}});
    writeCompleted({{u"work"_s, {yesterday, today}}});
    // The day turns at 04:00, so a tenth of a second earlier the program still counts this as 4
    // March, whose entry is written. Nothing is owed, and the turn is close enough to wait for.
    now = QDateTime(QDate(2024, 3, 5), QTime(3, 59, 59, 900));
    launch();
    QVERIFY(!sessionEnd->blocking);
    QVERIFY(delegate->watchdogRunning());
    delegate->dismissPrompt();
    QVERIFY(!delegate->promptActive());
    // From here to the turn of the day no periodic check runs that could move the block by chance.
    QVERIFY(!delegate->watchdogRunning());
    // The launch's echoes are done with: the first activation of a window refreshes the
    // settings' status, which looks at the blocks again.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!sessionEnd->blocking);

    // The day turns: the new day's entry is owed at the end of the session.
    now = QDateTime(QDate(2024, 3, 5), QTime(4, 0));
    QTRY_VERIFY(sessionEnd->blocking);
    QVERIFY(!delegate->watchdogRunning());

    // Written elsewhere, the agent then asking for the prompt.
    writeCompleted({{u"work"_s, {yesterday, today, u"2024-03-05"_s}}});
    Q_EMIT bus->showPromptReceived();
    QVERIFY(!sessionEnd->blocking);
    QVERIFY(delegate->watchdogRunning());
    delegate->dismissPrompt();
    QVERIFY(!delegate->watchdogRunning());

    // The settings keep it awake while they are shown, and no longer.
    delegate->openSettings();
    QVERIFY(delegate->watchdogRunning());
    delegate->settingsWindow()->hide();
    // Hiding the settings does not stop the watchdog on the spot. It stops at its next tick, when
    // it finds neither window in use.
    delegate->watchdogTick();
    QVERIFY(!delegate->watchdogRunning());
}

// The tests create real widgets, so a QApplication has to exist before them. It is declared first
// and is therefore destroyed after the test object.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestAppDelegate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appdelegate.moc"
