#include "AppConfig.h"
#include "Identifiers.h"
#include "LogicalDay.h"
#include "OtherProgramWindow.h"
#include "PrivateBus.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"
#include "TypingWindow.h"
#include "XTools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int waitMs = 20000;

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(waitMs))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString windowProperty(const QString &window, const QString &name)
{
    return XTools::windowProperty(window.toUInt(), name);
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString modeOf(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return u"missing"_s;
    return QString::number(status.st_mode & 07777, 8);
}

// The agent that the EventLog says started last, 0 before one did.
qint64 startedAgent(const QString &dataHome)
{
    const QString log = readAll(dataHome + u"/Vellin/agent.log"_s);
    const QString marker = u"agent started, pid "_s;
    const qsizetype at = log.lastIndexOf(marker);
    return at < 0 ? 0 : log.mid(at + marker.size()).section(u'\n', 0, 0).toLongLong();
}

// A process that has ended but is not reaped yet counts as gone.
bool isRunning(qint64 pid)
{
    const QString stat = readAll(u"/proc/%1/stat"_s.arg(pid));
    return !stat.isEmpty() && stat.section(u") "_s, -1).front() != u'Z';
}

// German as the user's language. The locale need not be installed: Qt reads it from LANG.
QProcessEnvironment germanEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LC_TIME"_s, u"LANGUAGE"_s})
        environment.remove(name);
    environment.insert(u"LANG"_s, u"de_DE.UTF-8"_s);
    environment.insert(u"LC_CTYPE"_s, u"C.UTF-8"_s);
    return environment;
}

QProcessEnvironment withoutDisplay(QProcessEnvironment environment)
{
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    return environment;
}

QString visibleWindowNamed(const QString &name)
{
    return XTools::xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u'^' + name + u'$'});
}

QDate logicalToday()
{
    return logicalDayStart(QDateTime::currentDateTime());
}

QString owedDay()
{
    return dayKey(logicalToday());
}

} // namespace

// The real application in a private desktop: Xvfb with openbox, its own session bus and home,
// driven with xdotool as a user would.
class TestVellin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void reportsTheHelperFromTheCommandLine_data();
    void reportsTheHelperFromTheCommandLine();
    void refusesToStartWithoutADisplay_data();
    void refusesToStartWithoutADisplay();
    void promptsWhileOwedAndWritesTheEntry();
    void leavesTypingElsewhereAlone();
    void bringsThePromptBackFromWhatHidesIt_data();
    void bringsThePromptBackFromWhatHidesIt();
    void keepsTheSettingsInFrontOfThePromptTheyCover();
    void savesTypedTextWhenTerminated();
    void offersTheHelperOnTheFirstRun();
    void runsOnceWithoutASessionBus();
    void registeredAgentLetsGoOfTheCallersStreams();
    void savesTheDraftAndEndsWhenItsSessionBusGoesAway();
    void speaksTheUsersLanguage();

private:
    void writePreferences(const QString &lines);
    QString preferences() const;
    // With a second log without a folder, the settings open at the start.
    void writeOwedLog(bool withLogWithoutFolder = false);
    void start(const QProcessEnvironment &environment = {});
    QString folder() const;

    std::unique_ptr<TestEnvironment> environment;
    std::unique_ptr<QProcess> application;
};

void TestVellin::init()
{
    environment = std::make_unique<TestEnvironment>();
    writePreferences(Identifiers::helperPromptShownKey + u"=true\n"_s);
}

// Written as the file the application reads: this process's own QSettings would keep the first
// test's folder.
void TestVellin::writePreferences(const QString &lines)
{
    const QString folder = environment->configHome() + u'/' + Identifiers::preferencesOrganization;
    QDir().mkpath(folder);
    QFile file(folder + u'/' + Identifiers::preferencesApplication + u".conf"_s);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((u"[General]\n"_s + lines).toUtf8());
}

QString TestVellin::preferences() const
{
    return readAll(environment->configHome() + u'/' + Identifiers::preferencesOrganization + u'/' +
                   Identifiers::preferencesApplication + u".conf"_s);
}

void TestVellin::cleanup()
{
    // The helper first, and gone: a helper that a test turned on would bring the killed
    // application back, into the next test.
    run(QStringLiteral(VELLIN_PATH), {u"--unregister"_s});
    const qint64 agent = startedAgent(environment->dataHome());
    QTRY_VERIFY_WITH_TIMEOUT(agent == 0 || !isRunning(agent), waitMs);
    if (application && application->state() != QProcess::NotRunning) {
        application->kill();
        application->waitForFinished();
    }
    application.reset();
    environment.reset();
}

QString TestVellin::folder() const
{
    return StoreFixture::folderOf(u"work"_s);
}

// With the prompt time at the start of the logical day, today is owed whatever the time.
void TestVellin::writeOwedLog(bool withLogWithoutFolder)
{
    AppConfig config;
    config.promptHour = dayBoundaryHour;
    config.promptMinute = 0;
    config.logs = {StoreFixture::requiredLog(u"work"_s)};
    if (withLogWithoutFolder)
        config.logs.append(StoreFixture::requiredLog(u"other"_s, false));
    StoreFixture::write(config, u"2020-01-01"_s, {{u"work"_s, {dayKey(logicalToday().addDays(-1))}}});
}

void TestVellin::start(const QProcessEnvironment &environment)
{
    application = std::make_unique<QProcess>();
    application->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!environment.isEmpty())
        application->setProcessEnvironment(environment);
    application->start(QStringLiteral(VELLIN_PATH), {});
    QVERIFY(application->waitForStarted());
}

void TestVellin::reportsTheHelperFromTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");

    QTest::newRow("status") << QStringList{u"--status"_s} << u"status: off\n"_s;
    QTest::newRow("register and unregister")
        << QStringList{u"--register"_s, u"--unregister"_s} << u"status: off\n"_s;
    QTest::newRow("register") << QStringList{u"extra"_s, u"--register"_s} << u"status: on\n"_s;
}

void TestVellin::reportsTheHelperFromTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);

    QProcessEnvironment withoutDisplay = QProcessEnvironment::systemEnvironment();
    withoutDisplay.remove(u"DISPLAY"_s);
    withoutDisplay.remove(u"QT_QPA_PLATFORM"_s);
    const Run tool = run(QStringLiteral(VELLIN_PATH), arguments, withoutDisplay);

    QCOMPARE(tool.out, output);
    QCOMPARE(tool.exitCode, 0);
    const bool registered = output == u"status: on\n";
    // The tool itself writes nothing there. An agent it started may, even one that --unregister
    // ends a moment later: on a busy machine it can take its name and log its start in between.
    if (!arguments.contains(u"--register"_s))
        QVERIFY(!QFileInfo::exists(environment->dataHome() + u"/Vellin"_s));
    QCOMPARE(QFileInfo::exists(environment->configHome() + u"/autostart/"_s + Identifiers::autostartFileName),
             registered);
}

void TestVellin::refusesToStartWithoutADisplay_data()
{
    QTest::addColumn<QString>("platform");

    QTest::newRow("no platform chosen") << QString();
    QTest::newRow("X11 chosen") << u"xcb"_s;
    QTest::newRow("Wayland chosen") << u"wayland"_s;
}

void TestVellin::refusesToStartWithoutADisplay()
{
    QFETCH(QString, platform);

    QProcessEnvironment environment = withoutDisplay(QProcessEnvironment::systemEnvironment());
    if (!platform.isEmpty())
        environment.insert(u"QT_QPA_PLATFORM"_s, platform);
    const Run attempt = run(QStringLiteral(VELLIN_PATH), {}, environment);

    QCOMPARE(attempt.exitCode, 1);
    QCOMPARE(attempt.err.count(u'\n'), 1);
    QVERIFY2(attempt.err.startsWith(u"vellin: no display"_s), qPrintable(attempt.err));
}

void TestVellin::promptsWhileOwedAndWritesTheEntry()
{
    writeOwedLog();
    start();
    const QString panel = XTools::waitForPanel();
    QVERIFY2(!panel.isEmpty(), "the prompt did not appear");

    // Above other windows, on every workspace (openbox keeps that in _NET_WM_DESKTOP rather than
    // in a sticky state), and holding the keyboard.
    const QString state = windowProperty(panel, u"_NET_WM_STATE"_s);
    QVERIFY2(state.contains(u"_NET_WM_STATE_ABOVE"_s), qPrintable(state));
    QTRY_VERIFY2_WITH_TIMEOUT(windowProperty(panel, u"_NET_WM_DESKTOP"_s).contains(u"4294967295"_s),
                              "not on every workspace", waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(XTools::xdotool({u"getactivewindow"_s}), panel, waitMs);

    // Keys right after it took the keyboard on its own are kept out; a click lets them in.
    XTools::clickInto(panel);
    const QString draft = folder() + u'/' + owedDay() + u"_draft.md"_s;
    XTools::xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"Evening words"_s});
    QTRY_COMPARE_WITH_TIMEOUT(readAll(draft), u"Evening words"_s, waitMs);

    XTools::xdotool({u"key"_s, u"ctrl+Return"_s});
    const QString entry = folder() + u'/' + owedDay() + u".md"_s;
    QTRY_VERIFY_WITH_TIMEOUT(readAll(entry).contains(u"Evening words"_s), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(draft), waitMs);
    // Nothing is left owed: the prompt settles and goes.
    QTRY_VERIFY_WITH_TIMEOUT(XTools::visiblePanels().isEmpty(), waitMs);

    // A second start hands over to the first and leaves.
    const Run second = run(QStringLiteral(VELLIN_PATH), {});
    QCOMPARE(second.exitCode, 0);
    QVERIFY2(!XTools::waitForPanel().isEmpty(), "the running application did not come forward");
    QCOMPARE(application->state(), QProcess::Running);
}

// The prompt comes up while the user types into another program, say a password into a terminal.
void TestVellin::leavesTypingElsewhereAlone()
{
    writeOwedLog();
    const TypingWindow terminal(QPoint(100, 420));
    const QString words = u"correct horse battery staple, typed on without a pause"_s;
    QProcess typing;
    typing.start(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"150"_s, words});
    QVERIFY(typing.waitForStarted());
    start();
    const QString panel = XTools::waitForPanel();
    QVERIFY2(!panel.isEmpty(), "the prompt did not appear");
    QVERIFY2(typing.state() == QProcess::Running, "the typing ended before the prompt came up");

    QVERIFY(typing.waitForFinished(waitMs));
    QTRY_COMPARE_WITH_TIMEOUT(terminal.typed(), words, waitMs);
    // Once the user pauses, the prompt takes the keyboard, with nothing of the typing in it.
    QTRY_COMPARE_WITH_TIMEOUT(XTools::xdotool({u"getactivewindow"_s}), panel, waitMs);
    QVERIFY(QDir(folder()).entryList(QDir::Files).isEmpty());
}

void TestVellin::bringsThePromptBackFromWhatHidesIt_data()
{
    QTest::addColumn<QStringList>("hide");
    QTest::newRow("desktop shown") << QStringList{u"wmctrl"_s, u"-k"_s, u"on"_s};
    QTest::newRow("minimised") << QStringList{u"xdotool"_s, u"windowminimize"_s, u"%1"_s};
    QTest::newRow("moved to another workspace")
        << QStringList{u"wmctrl"_s, u"-i"_s, u"-r"_s, u"%1"_s, u"-t"_s, u"1"_s};
}

void TestVellin::bringsThePromptBackFromWhatHidesIt()
{
    QFETCH(QStringList, hide);
    writeOwedLog();
    start();
    const QString panel = XTools::waitForPanel();
    QVERIFY2(!panel.isEmpty(), "the prompt did not appear");
    const OtherProgramWindow other(QRect(100, 420, 400, 200));
    QTRY_COMPARE_WITH_TIMEOUT(XTools::activeWindow(), other.id(), waitMs);

    const QString program = hide.takeFirst();
    hide.replaceInStrings(u"%1"_s, panel);
    XTools::run(program, hide);

    // Within a watchdog tick, with room for a loaded machine.
    QTRY_VERIFY_WITH_TIMEOUT(!XTools::visiblePanels().isEmpty(), 5000);
    QVERIFY(XTools::run(u"xprop"_s, {u"-root"_s, u"_NET_SHOWING_DESKTOP"_s}).contains(u"= 0"_s));
    QTRY_VERIFY_WITH_TIMEOUT(windowProperty(panel, u"_NET_WM_DESKTOP"_s).contains(u"4294967295"_s), waitMs);
    QCOMPARE(XTools::activeWindow(), other.id());
}

// The settings dragged over the whole prompt stay in front of it, steadily.
void TestVellin::keepsTheSettingsInFrontOfThePromptTheyCover()
{
    writeOwedLog(true);
    start();
    const QString panel = XTools::waitForPanel();
    QVERIFY2(!panel.isEmpty(), "the prompt did not appear");
    QString settings;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(settings = XTools::xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Vellin Settings$"_s}))
             .isEmpty(),
        waitMs);
    // The settings have a fixed size, larger than the prompt's: moved down, the prompt leaves
    // room above it for the settings to cover it whole.
    XTools::xdotool({u"windowmove"_s, u"--sync"_s, panel, u"300"_s, u"200"_s});
    const QRect frame = XTools::windowGeometry(panel.toUInt());
    XTools::xdotool({u"windowmove"_s, u"--sync"_s, settings, QString::number(frame.x() - 100),
                     QString::number(frame.y() - 100)});
    QTRY_VERIFY_WITH_TIMEOUT(XTools::windowGeometry(settings.toUInt()).contains(frame), waitMs);
    const auto settingsInFront = [&] {
        const QList<quint32> stacking = XTools::stackingBottomToTop();
        return stacking.indexOf(settings.toUInt()) > stacking.indexOf(panel.toUInt());
    };
    QTRY_VERIFY_WITH_TIMEOUT(settingsInFront(), waitMs);

    // Three watchdog ticks.
    QElapsedTimer watched;
    watched.start();
    while (watched.elapsed() < 3 * 2000 + 500) {
        QVERIFY2(settingsInFront(), "the prompt went over the settings");
        QTest::qWait(200);
    }
}

void TestVellin::savesTypedTextWhenTerminated()
{
    writeOwedLog();
    start();
    const QString panel = XTools::waitForPanel();
    QVERIFY(!panel.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(XTools::xdotool({u"getactivewindow"_s}), panel, waitMs);
    XTools::clickInto(panel);
    XTools::xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"cut short"_s});

    ::kill(pid_t(application->processId()), SIGTERM);
    QTRY_COMPARE_WITH_TIMEOUT(application->state(), QProcess::NotRunning, waitMs);
    QCOMPARE(application->exitStatus(), QProcess::NormalExit);
    QCOMPARE(application->exitCode(), 0);
    QCOMPARE(readAll(folder() + u'/' + owedDay() + u"_draft.md"_s), u"cut short"_s);
}

void TestVellin::offersTheHelperOnTheFirstRun()
{
    writePreferences(QString());
    writeOwedLog();
    start();

    // The explanation comes first and takes the keyboard; Return is its "Turn On".
    QString alert;
    QTRY_VERIFY_WITH_TIMEOUT(
        (alert = XTools::xdotool({u"getactivewindow"_s}),
         windowProperty(alert, u"_NET_WM_WINDOW_TYPE"_s).contains(u"_NET_WM_WINDOW_TYPE_DIALOG"_s)),
        waitMs);
    // Typed at the focus, as a user would: sent to the window, the release went astray and left
    // Return held down, repeating into the tests after this one.
    XTools::xdotool({u"key"_s, u"Return"_s});

    const QString entry = environment->configHome() + u"/autostart/"_s + Identifiers::autostartFileName;
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(entry), waitMs);
    QVERIFY2(!XTools::waitForPanel().isEmpty(), "the prompt did not follow the explanation");
    QVERIFY2(preferences().contains(Identifiers::helperPromptShownKey + u"=true"_s),
             qPrintable(preferences()));
}

// Without a session bus the name cannot keep a second copy out; the lock file does.
void TestVellin::runsOnceWithoutASessionBus()
{
    // The usual umask, under which a file made with the default mode is everybody's to read.
    ::umask(022);
    writeOwedLog();
    QProcessEnvironment withoutBus = QProcessEnvironment::systemEnvironment();
    withoutBus.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/vellin-bus"_s);
    start(withoutBus);
    QVERIFY2(!XTools::waitForPanel().isEmpty(), "the prompt did not appear without a session bus");

    const Run second = run(QStringLiteral(VELLIN_PATH), {}, withoutBus);
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(XTools::visiblePanels().size(), 1);
    QCOMPARE(application->state(), QProcess::Running);
    QCOMPARE(modeOf(qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/vellin.lock"_s), u"600"_s);
}

// `vellin --register | cat` ends: the agent it starts holds neither the pipe nor the terminal.
void TestVellin::registeredAgentLetsGoOfTheCallersStreams()
{
    const Run tool = run(u"sh"_s, {u"-c"_s, u"\"$0\" --register | cat"_s, QStringLiteral(VELLIN_PATH)});
    QCOMPARE(tool.exitCode, 0);
    QCOMPARE(tool.out, u"status: on\n"_s);

    qint64 agent = 0;
    QTRY_VERIFY_WITH_TIMEOUT((agent = startedAgent(environment->dataHome())) != 0, waitMs);
    for (const int stream : {0, 1, 2})
        QCOMPARE(QFile::symLinkTarget(u"/proc/%1/fd/%2"_s.arg(agent).arg(stream)), u"/dev/null"_s);
    QVERIFY(::getsid(pid_t(agent)) != ::getsid(0));
}

// A session that ends without a session manager takes its bus along: the typed text is saved
// and the application ends.
void TestVellin::savesTheDraftAndEndsWhenItsSessionBusGoesAway()
{
    PrivateBus bus;
    QVERIFY(!bus.address().isEmpty());
    QProcessEnvironment onPrivateBus = QProcessEnvironment::systemEnvironment();
    onPrivateBus.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
    writeOwedLog();
    start(onPrivateBus);
    const QString panel = XTools::waitForPanel();
    QVERIFY(!panel.isEmpty());
    // The click hands the keyboard over at once: waiting for a pause in the typing is proven
    // elsewhere, and after the earlier tests the handover here sometimes did not come in time.
    XTools::clickInto(panel);
    QTRY_COMPARE_WITH_TIMEOUT(XTools::xdotool({u"getactivewindow"_s}), panel, waitMs);
    XTools::xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"last words"_s});

    bus.end();
    QVERIFY(application->waitForFinished(waitMs));
    QCOMPARE(application->exitStatus(), QProcess::NormalExit);
    QCOMPARE(application->exitCode(), 0);
    // Typed a moment ago, the text is normally not saved yet (a second after the last key): the
    // quit saves it.
    const QString draft = readAll(folder() + u'/' + owedDay() + u"_draft.md"_s);
    QVERIFY2(draft.endsWith(u"last words"_s), qPrintable(draft));
    QVERIFY(readAll(environment->dataHome() + u"/Vellin/agent.log"_s).contains(u"[app] session bus gone"_s));
}

void TestVellin::speaksTheUsersLanguage()
{
    const Run help = run(QStringLiteral(VELLIN_PATH), {u"--help"_s}, germanEnvironment());
    QVERIFY2(help.out.startsWith(u"Aufruf: vellin"_s), qPrintable(help.out));
    const Run refused = run(QStringLiteral(VELLIN_PATH), {}, withoutDisplay(germanEnvironment()));
    QVERIFY2(refused.err.startsWith(u"vellin: kein Bildschirm"_s), qPrintable(refused.err));

    // The day file's header.
    writeOwedLog();
    start(germanEnvironment());
    const QString panel = XTools::waitForPanel();
    QVERIFY2(!panel.isEmpty(), "the prompt did not appear");
    XTools::clickInto(panel);
    const QString draft = folder() + u'/' + owedDay() + u"_draft.md"_s;
    XTools::xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"Abendworte"_s});
    QTRY_COMPARE_WITH_TIMEOUT(readAll(draft), u"Abendworte"_s, waitMs);
    XTools::xdotool({u"key"_s, u"ctrl+Return"_s});
    const QString entry = folder() + u'/' + owedDay() + u".md"_s;
    QTRY_VERIFY_WITH_TIMEOUT(readAll(entry).contains(u"Abendworte"_s), waitMs);
    const QString header =
        QLocale(QLocale::German, QLocale::Germany).toString(logicalToday(), u"dddd, d. MMMM yyyy"_s);
    QVERIFY2(readAll(entry).startsWith(u"# "_s + header + u"\n"_s), qPrintable(readAll(entry)));
    application->kill();
    application->waitForFinished();

    // The settings, opened at the start for a log without a folder.
    writeOwedLog(true);
    start(germanEnvironment());
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindowNamed(u"Vellin-Einstellungen"_s).isEmpty(), waitMs);
}

QTEST_GUILESS_MAIN(TestVellin)
#include "tst_vellin.moc"
