#include "DesktopSession.h"
#include "OwedVellin.h"

#include <QScopeGuard>
#include <QTest>
#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString prompt = u"Vellin"_s;
const QString x11Window = u"Other X11 window"_s;
const QString nativeWindow = u"Other native window"_s;
// Two watchdog ticks and the desktop's own delays.
constexpr int backWithinMs = 6000;
constexpr int startMs = 30000;

qsizetype indexOf(const QList<DesktopWindow> &windows, const QString &title)
{
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (windows.at(i).title == title)
            return i;
    }
    return -1;
}

QString describe(const QList<DesktopWindow> &windows)
{
    QStringList parts;
    for (const DesktopWindow &window : windows)
        parts.append(
            window.title + (window.focused ? u"*"_s : QString()) + (window.keptAbove ? u"^"_s : QString()) +
            (window.onAllWorkspaces ? u"@all"_s : QString()) + (window.hidden ? u"(hidden)"_s : QString()));
    return parts.join(u" < "_s);
}

} // namespace

// The real application, owing an entry, on a real desktop run headless: GNOME Shell or KWin, as
// VELLIN_DESKTOP says, with Vellin on XWayland. Stacking and focus come from the desktop itself.
class TestDesktops : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void staysAboveAWindowOpenedOverIt();
    void staysAboveAClickedNativeWindow();
    void comesBackWhenCovered();
    void isOnEveryWorkspace();
    void survivesShowDesktop();
    void leavesKeystrokesTypedElsewhereAlone();

private:
    void openWindow(QProcess &process, const QString &title, const QString &platform, const QString &at);
    // Activates the window as a click does and tells whether it has the keyboard; a window just
    // mapped may not take it yet.
    bool click(const QString &title);
    bool promptAbove(const QString &title);

    std::unique_ptr<DesktopSession> desktop;
    OwedVellin vellin;
    QProcess x11Process;
    QProcess nativeProcess;
};

void TestDesktops::initTestCase()
{
    desktop = std::make_unique<DesktopSession>(DesktopSession::fromEnvironment());
    QCOMPARE(desktop->start(), QString());
    OwedVellin::prepare();
    QVERIFY(vellin.start(desktop->clientEnvironment()));
    QTRY_VERIFY2_WITH_TIMEOUT(indexOf(desktop->windows(), prompt) >= 0,
                              qPrintable(describe(desktop->windows())), startMs);
}

void TestDesktops::cleanupTestCase()
{
    vellin.stop();
    for (QProcess *process : {&x11Process, &nativeProcess}) {
        process->kill();
        process->waitForFinished();
    }
    desktop.reset();
}

void TestDesktops::openWindow(QProcess &process, const QString &title, const QString &platform,
                              const QString &at)
{
    QProcessEnvironment environment = desktop->clientEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, platform);
    process.setProcessEnvironment(environment);
    QStringList arguments{title, u"1000x600"_s};
    if (!at.isEmpty())
        arguments.append(at);
    process.start(QStringLiteral(VELLIN_TEST_WINDOW), arguments);
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY2_WITH_TIMEOUT(indexOf(desktop->windows(), title) >= 0,
                              qPrintable(describe(desktop->windows())), startMs);
}

bool TestDesktops::click(const QString &title)
{
    desktop->activate(title);
    return desktop->windows().value(indexOf(desktop->windows(), title)).focused;
}

bool TestDesktops::promptAbove(const QString &title)
{
    const QList<DesktopWindow> windows = desktop->windows();
    const qsizetype panel = indexOf(windows, prompt);
    return panel >= 0 && !windows.at(panel).hidden && panel > indexOf(windows, title);
}

void TestDesktops::staysAboveAWindowOpenedOverIt()
{
    openWindow(x11Process, x11Window, u"xcb"_s, u"200,20"_s);
    QTRY_VERIFY_WITH_TIMEOUT(click(x11Window), startMs);

    const QList<DesktopWindow> windows = desktop->windows();
    QVERIFY2(promptAbove(x11Window), qPrintable(describe(windows)));
    QVERIFY2(windows.at(indexOf(windows, prompt)).keptAbove, qPrintable(describe(windows)));
    // On XWayland, where the desktop honours keep-above; a native window would get neither.
    QVERIFY(windows.at(indexOf(windows, prompt)).x11);
}

void TestDesktops::staysAboveAClickedNativeWindow()
{
    openWindow(nativeProcess, nativeWindow, u"wayland"_s, QString());
    QTRY_VERIFY_WITH_TIMEOUT(click(nativeWindow), startMs);
    QVERIFY(!desktop->windows().value(indexOf(desktop->windows(), nativeWindow)).x11);
    // Above it at once, and still a watchdog tick later.
    QVERIFY2(promptAbove(nativeWindow), qPrintable(describe(desktop->windows())));
    QTest::qWait(2500);
    QVERIFY2(promptAbove(nativeWindow), qPrintable(describe(desktop->windows())));
    QVERIFY(desktop->windows().value(indexOf(desktop->windows(), nativeWindow)).focused);
}

// The user pins another window above everything and clicks it: the prompt is back on top
// within a watchdog tick or two, and the keyboard stays where the user put it.
void TestDesktops::comesBackWhenCovered()
{
    const QList<DesktopWindow> covered = desktop->pinAboveAndClick(nativeWindow);
    QVERIFY2(indexOf(covered, nativeWindow) > indexOf(covered, prompt), qPrintable(describe(covered)));
    QTRY_VERIFY2_WITH_TIMEOUT(promptAbove(nativeWindow), qPrintable(describe(desktop->windows())),
                              backWithinMs);
    QVERIFY2(desktop->windows().value(indexOf(desktop->windows(), nativeWindow)).focused,
             qPrintable(describe(desktop->windows())));
}

void TestDesktops::isOnEveryWorkspace()
{
    QVERIFY(desktop->windows().value(indexOf(desktop->windows(), prompt)).onAllWorkspaces);
    desktop->switchToWorkspace(1);
    QTRY_VERIFY2_WITH_TIMEOUT(indexOf(desktop->windows(), x11Window) < 0,
                              qPrintable(describe(desktop->windows())), startMs);
    const QList<DesktopWindow> windows = desktop->windows();
    QVERIFY2(indexOf(windows, prompt) >= 0 && !windows.at(indexOf(windows, prompt)).hidden,
             qPrintable(describe(windows)));
    desktop->switchToWorkspace(0);
    QTRY_VERIFY_WITH_TIMEOUT(indexOf(desktop->windows(), x11Window) >= 0, startMs);
}

void TestDesktops::survivesShowDesktop()
{
    // Held still until the desktop is seen shown: the prompt would end show-desktop before the
    // test could see that it hid anything.
    const auto vellinPid = pid_t(vellin.process.processId());
    ::kill(vellinPid, SIGSTOP);
    {
        const auto resume = qScopeGuard([vellinPid] { ::kill(vellinPid, SIGCONT); });
        if (!desktop->showDesktop(true))
            QSKIP("Showing the desktop hides no window on this desktop");
        QTRY_VERIFY_WITH_TIMEOUT(desktop->windows().value(indexOf(desktop->windows(), prompt)).hidden &&
                                     desktop->windows().value(indexOf(desktop->windows(), x11Window)).hidden,
                                 startMs);
    }
    // The watchdog brings a hidden prompt back on its next tick.
    QTRY_VERIFY2_WITH_TIMEOUT(promptAbove(x11Window), qPrintable(describe(desktop->windows())), backWithinMs);
    desktop->showDesktop(false);
}

// Typing goes on in another program while the prompt comes up: every key reaches that program,
// and nothing typed lands in the journal or a draft.
void TestDesktops::leavesKeystrokesTypedElsewhereAlone()
{
    vellin.stop();
    QTRY_VERIFY_WITH_TIMEOUT(indexOf(desktop->windows(), prompt) < 0, startMs);
    QTRY_VERIFY_WITH_TIMEOUT(click(x11Window), startMs);
    x11Process.readAllStandardOutput();

    const QString text = u"thekeyboardstayswiththeuser"_s.repeated(4);
    QProcess typing;
    typing.setProcessEnvironment(desktop->clientEnvironment());
    typing.start(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"70"_s, text});
    QVERIFY(typing.waitForStarted());
    QVERIFY(vellin.start(desktop->clientEnvironment()));
    QTRY_VERIFY_WITH_TIMEOUT(
        indexOf(desktop->windows(), prompt) >= 0 || typing.state() == QProcess::NotRunning, startMs);
    QVERIFY2(typing.state() == QProcess::Running, "the prompt came up only after the typing was over");
    QTRY_VERIFY_WITH_TIMEOUT(typing.state() == QProcess::NotRunning, startMs);
    // Ended as at a logout: unsent text would be saved as a draft now.
    vellin.stop();

    QString received;
    const QStringList lines = QString::fromUtf8(x11Process.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(u"typed "_s))
            received += line.mid(6);
    }
    // The prompt waits for a pause in the typing before it takes the keyboard.
    QCOMPARE(received, text);
    QVERIFY2(!OwedVellin::writtenText().contains(u"user"_s), qPrintable(OwedVellin::writtenText()));
}

QTEST_GUILESS_MAIN(TestDesktops)
#include "tst_desktops.moc"
