/*
 * Drives X11WindowStacking with real windows and checks the outcome through the X server and the
 * window manager, not only through the service's own answers. A typical test shows an AppWindow,
 * opens an OtherProgramWindow over or beside it, calls the service and then polls, because the
 * window manager acts on requests some time after they are sent. The service object is a member
 * shared by the test functions, so what it keeps can carry over from one test to the next. All
 * tests also share one X session, so desktops and environment variables changed by a test are set
 * back within it.
 */
#include "OtherProgramWindow.h"
#include "X11WindowStacking.h"
#include "XTools.h"

#include <QGuiApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QRasterWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using namespace XTools;
using Coverage = WindowStacking::Coverage;

// Runs under a private X server with openbox (tests/harness/run-session --x);
// other programs' windows are xmessage processes, and the window manager's
// view is read back with the usual X tools.
namespace {

// A window of the application that notes what it is typed.
class AppWindow : public QRasterWindow
{
public:
    // No native window exists yet at this point; flags and geometry are taken up when show(),
    // create() or the first winId() makes one.
    explicit AppWindow(const QRect &geometry, Qt::WindowFlags flags = {})
    {
        setFlags(flags);
        setGeometry(geometry);
    }

    // winId() creates the native window if there is none, so even asking for the id changes a
    // window that was never shown.
    quint32 id() { return static_cast<quint32>(winId()); }
    // Waits first for the window manager to list the window, then for the server to show it. Tests
    // call this before they open another window, so that the later one ends up in front.
    void showManaged()
    {
        show();
        QTRY_VERIFY_WITH_TIMEOUT(stackingBottomToTop().contains(id()), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(isViewable(id()), 10000);
    }

    QString typed;

protected:
    void keyPressEvent(QKeyEvent *event) override { typed += event->text(); }
};

// Both windows must be listed: indexOf() gives -1 for a missing one, and any listed window would
// then count as above it. Both positions come from one reading of the list, so they belong to the
// same moment.
bool isAbove(quint32 upper, quint32 lower)
{
    const QList<quint32> stacking = stackingBottomToTop();
    return stacking.contains(upper) && stacking.contains(lower) &&
           stacking.indexOf(upper) > stacking.indexOf(lower);
}

// Without the check on the lower window, a missing one would give -1 + 1 = 0 and the bottom window
// would pass. A missing upper window needs no check, as -1 never equals a position plus one.
bool isDirectlyAbove(quint32 upper, quint32 lower)
{
    const QList<quint32> stacking = stackingBottomToTop();
    return stacking.contains(lower) && stacking.indexOf(upper) == stacking.indexOf(lower) + 1;
}

// Hides features from the list of what the window manager supports, for as
// long as it lives.
class SupportedListWithout
{
public:
    explicit SupportedListWithout(const QStringList &features)
    {
        const QString current = run(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTED"_s});
        // xprop prints the property name, " = " and then the atoms separated by a comma and a
        // space. Keeping what follows the first " = " and dropping the spaces turns "A, B, C" into
        // "A,B,C", so that removeAll() can match whole names.
        original = current.section(u" = "_s, 1).trimmed().remove(u' ');
        QStringList kept = original.split(u',');
        for (const QString &feature : features)
            kept.removeAll(feature);
        set(kept.join(u','));
    }
    // Runs on an early return from a failed check as well, so later tests find the full list
    // again.
    ~SupportedListWithout() { set(original); }

private:
    static void set(const QString &atoms)
    {
        // The format 32a makes xprop take the value as atom names stored as 32-bit items, one for
        // each name between the commas.
        run(u"xprop"_s,
            {u"-root"_s, u"-f"_s, u"_NET_SUPPORTED"_s, u"32a"_s, u"-set"_s, u"_NET_SUPPORTED"_s, atoms});
    }

    QString original;
};

// Whether a service that keeps no answer comes to see `expected`; the event loop does not run
// meanwhile, so that a kept answer learns of the change at its next call, not before.
bool seenAfresh(QWindow *window, Coverage expected)
{
    const QDeadlineTimer deadline(10000);
    while (X11WindowStacking().coverage(window, {}) != expected) {
        if (deadline.hasExpired())
            return false;
        // A plain sleep, since QTest::qWait() or a QTRY macro would process events and let the
        // shared service hear of the change early.
        QThread::msleep(20);
    }
    return true;
}

bool keptAbove(quint32 window)
{
    return windowProperty(window, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_ABOVE");
}

} // namespace

class TestWindowStacking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelHintsPutTheWindowOnEveryWorkspace_data();
    void panelHintsPutTheWindowOnEveryWorkspace();
    void raiseKeepsTheKeyboardWithTheOtherProgram();
    void activateTakesTheKeyboard();
    void withoutTheWindowManagersSupportQtRaises_data();
    void withoutTheWindowManagersSupportQtRaises();
    void coverage_data();
    void coverage();
    void windowsNotShownDoNotCover_data();
    void windowsNotShownDoNotCover();
    void coverageLeavesOutWindowsMeantAbove();
    void coverageFollowsChangesAfterAnAnswer_data();
    void coverageFollowsChangesAfterAnAnswer();
    void asksOverQtsConnectionWhenItCannotOpenItsOwn();
    void hiddenWindowsComeBackWithoutTheKeyboard_data();
    void hiddenWindowsComeBackWithoutTheKeyboard();
    void coverageIsUnknownWhereTheListCannotTell_data();
    void coverageIsUnknownWhereTheListCannotTell();
    void keepAboveHoldsOneWindowOverAnotherWithoutRecreatingIt();
    void keepAboveOnAHiddenWindowTakesEffectWhenShown();
    void windowsNotShownAreSafe();

private:
    X11WindowStacking stacking;
};

void TestWindowStacking::panelHintsPutTheWindowOnEveryWorkspace_data()
{
    // A window not yet shown can carry its hints as properties that the window manager reads when
    // it takes the window on; for a shown window the changes have to be requested from it. Both
    // orders must lead to the same state.
    QTest::addColumn<bool>("beforeShow");
    QTest::newRow("before the window is shown") << true;
    QTest::newRow("on a shown window") << false;
}

void TestWindowStacking::panelHintsPutTheWindowOnEveryWorkspace()
{
    QFETCH(bool, beforeShow);
    AppWindow window(QRect(100, 100, 300, 200), Qt::Tool);
    if (beforeShow)
        stacking.setPanelHints(&window);
    window.showManaged();
    if (!beforeShow)
        stacking.setPanelHints(&window);

    // 4294967295 is 0xFFFFFFFF, the desktop number that stands for all desktops in the window
    // manager hints.
    QTRY_VERIFY_WITH_TIMEOUT(windowProperty(window.id(), u"_NET_WM_DESKTOP"_s).contains(u"4294967295"),
                             10000);
    QStringList expected{u"_NET_WM_STATE_SKIP_TASKBAR"_s, u"_NET_WM_STATE_SKIP_PAGER"_s};
    // openbox knows no sticky state; all desktops are its way of saying it.
    if (wmSupports(u"_NET_WM_STATE_STICKY"_s))
        expected.append(u"_NET_WM_STATE_STICKY"_s);
    for (const QString &state : expected)
        QTRY_VERIFY_WITH_TIMEOUT(windowProperty(window.id(), u"_NET_WM_STATE"_s).contains(state), 10000);

    // wmctrl only sends a request, so the root property is polled before the window is checked.
    // Otherwise isViewable() could still be answering for the old desktop.
    run(u"wmctrl"_s, {u"-s"_s, u"2"_s});
    QTRY_VERIFY_WITH_TIMEOUT(run(u"xprop"_s, {u"-root"_s, u"_NET_CURRENT_DESKTOP"_s}).contains(u"= 2"),
                             10000);
    QVERIFY(isViewable(window.id()));
    // Later tests run in the same session and use desktop 1 as a place out of sight, so desktop 0
    // is made current again.
    run(u"wmctrl"_s, {u"-s"_s, u"0"_s});
    QTRY_VERIFY_WITH_TIMEOUT(run(u"xprop"_s, {u"-root"_s, u"_NET_CURRENT_DESKTOP"_s}).contains(u"= 0"),
                             10000);
}

void TestWindowStacking::raiseKeepsTheKeyboardWithTheOtherProgram()
{
    AppWindow window(QRect(100, 100, 300, 200));
    window.showManaged();
    OtherProgramWindow other(QRect(50, 50, 500, 400));
    // The starting point matters: the other program must have both the keyboard and the front
    // place, or the checks after raise() would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), other.id(), 10000);
    QVERIFY(isAbove(other.id(), window.id()));

    stacking.raise(&window);

    QTRY_VERIFY_WITH_TIMEOUT(isAbove(window.id(), other.id()), 10000);
    // The focus is meant to stay where it is, so there is no change to poll for. Settling first
    // gives a late focus change time to show up.
    settleWindowManager(other.id());
    QCOMPARE(activeWindow(), other.id());
    QVERIFY(!window.isActive());
}

void TestWindowStacking::activateTakesTheKeyboard()
{
    AppWindow window(QRect(100, 100, 300, 200));
    window.showManaged();
    OtherProgramWindow other(QRect(50, 50, 500, 400));
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), other.id(), 10000);

    stacking.activate(&window);

    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), window.id(), 10000);
    // The window manager's active window and Qt's own view are separate; Qt's follows once it has
    // handled the focus event, hence a second wait.
    QTRY_VERIFY(window.isActive());
    QVERIFY(isAbove(window.id(), other.id()));
    // With no window named, xdotool types into whichever window has the focus, so the text
    // arriving here shows that real keys reach the window.
    xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"hello"_s});
    QTRY_COMPARE_WITH_TIMEOUT(window.typed, u"hello"_s, 10000);
}

void TestWindowStacking::withoutTheWindowManagersSupportQtRaises_data()
{
    QTest::addColumn<bool>("activate");
    QTest::newRow("raise") << false;
    QTest::newRow("activate") << true;
}

void TestWindowStacking::withoutTheWindowManagersSupportQtRaises()
{
    QFETCH(bool, activate);
    AppWindow window(QRect(100, 100, 300, 200));
    window.showManaged();
    OtherProgramWindow other(QRect(50, 50, 500, 400));
    QTRY_VERIFY_WITH_TIMEOUT(isAbove(other.id(), window.id()), 10000);
    // Has to live through the calls below, as its destructor puts the list back. The check after
    // it makes sure that the features are really gone; with them still listed, the test could pass
    // without the fallback being used.
    const SupportedListWithout unsupported({u"_NET_RESTACK_WINDOW"_s, u"_NET_ACTIVE_WINDOW"_s});
    QVERIFY(!wmSupports(u"_NET_RESTACK_WINDOW"_s));

    if (activate)
        stacking.activate(&window);
    else
        stacking.raise(&window);

    QTRY_VERIFY_WITH_TIMEOUT(isAbove(window.id(), other.id()), 10000);
    // Only activation promises the keyboard; for a plain raise the stacking order is all that is
    // checked here.
    if (activate)
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), window.id(), 10000);
}

void TestWindowStacking::coverage_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QList<QRect>>("others");
    QTest::addColumn<Coverage>("expected");
    // Spans x 200 to 500 and y 250 to 400. The pair of windows in the row for two together spans x
    // 100 to 400 and 390 to 690, so they overlap by 10 pixels and leave no gap between them.
    const QRect window(200, 250, 300, 150);
    QTest::newRow("alone") << window << QList<QRect>{} << Coverage::visible;
    QTest::newRow("beside another window")
        << window << QList<QRect>{{600, 100, 300, 300}} << Coverage::visible;
    QTest::newRow("under a larger window")
        << window << QList<QRect>{{100, 100, 600, 500}} << Coverage::covered;
    // The other window ends at x 400, so a strip 100 pixels wide, from 400 to 500, stays in sight.
    QTest::newRow("partly under another window")
        << window << QList<QRect>{{100, 100, 300, 500}} << Coverage::visible;
    // Neither covers it alone; together they do.
    QTest::newRow("under two windows together")
        << window << QList<QRect>{{100, 100, 300, 500}, {390, 100, 300, 500}} << Coverage::covered;
    // This window runs from x 1180 to 1480 and the other one ends at 1400. The answer is still
    // covered, because the part left over lies off the screen and must not count as visible.
    QTest::newRow("off the screen but for a covered part")
        << QRect(1180, 250, 300, 150) << QList<QRect>{{1000, 100, 400, 500}} << Coverage::covered;
}

void TestWindowStacking::coverage()
{
    QFETCH(QRect, window);
    QFETCH(QList<QRect>, others);
    QFETCH(Coverage, expected);
    AppWindow appWindow(window);
    appWindow.showManaged();
    std::vector<std::unique_ptr<OtherProgramWindow>> otherWindows;
    // Each window is waited for before the next one opens, and the vector keeps them all open
    // until the coverage has been asked.
    for (const QRect &geometry : others) {
        otherWindows.push_back(std::make_unique<OtherProgramWindow>(geometry));
        QTRY_VERIFY_WITH_TIMEOUT(isAbove(otherWindows.back()->id(), appWindow.id()), 10000);
    }

    QCOMPARE(stacking.coverage(&appWindow, {}), expected);
}

void TestWindowStacking::windowsNotShownDoNotCover_data()
{
    // Being managed is not the same as being on the screen: a minimised window or one on another
    // desktop can stay in the stacking list, yet covers nothing. Each row holds a program followed
    // by its arguments, with %1 for the other window's id.
    QTest::addColumn<QStringList>("hide");
    QTest::newRow("minimised") << QStringList{u"xdotool"_s, u"windowminimize"_s, u"%1"_s};
    QTest::newRow("on another workspace")
        << QStringList{u"wmctrl"_s, u"-i"_s, u"-r"_s, u"%1"_s, u"-t"_s, u"1"_s};
    QTest::newRow("unmapped") << QStringList{u"xdotool"_s, u"windowunmap"_s, u"%1"_s};
}

void TestWindowStacking::windowsNotShownDoNotCover()
{
    QFETCH(QStringList, hide);
    AppWindow window(QRect(200, 250, 300, 150));
    window.showManaged();
    OtherProgramWindow other(QRect(100, 100, 600, 500));
    QTRY_VERIFY_WITH_TIMEOUT(isAbove(other.id(), window.id()), 10000);
    // Settled first, so that the later answer of visible can only come from hiding the other
    // window.
    QCOMPARE(stacking.coverage(&window, {}), Coverage::covered);

    // Takes the program's name off the front, which leaves just the arguments. QFETCH made a local
    // copy, so the data row itself stays whole.
    const QString program = hide.takeFirst();
    hide.replaceInStrings(u"%1"_s, QString::number(other.id()));
    run(program, hide);

    QTRY_VERIFY_WITH_TIMEOUT(!isViewable(other.id()), 10000);
    QCOMPARE(stacking.coverage(&window, {}), Coverage::visible);
}

void TestWindowStacking::coverageLeavesOutWindowsMeantAbove()
{
    AppWindow panel(QRect(200, 250, 300, 150), Qt::Tool | Qt::WindowStaysOnTopHint);
    panel.showManaged();
    AppWindow settings(QRect(100, 100, 600, 500));
    settings.showManaged();
    // Windows kept above are stacked over the ordinary ones. The settings window has to join the
    // panel there before it can be placed over it.
    stacking.setKeepAbove(&settings, true);
    stacking.raiseAbove(&settings, &panel);
    QTRY_VERIFY_WITH_TIMEOUT(isDirectlyAbove(settings.id(), panel.id()), 10000);
    // The two calls see the same stacking and differ only in the windows to leave out, so an
    // answer kept for the empty list must not be given for the other one.
    QCOMPARE(stacking.coverage(&panel, {}), Coverage::covered);
    QCOMPARE(stacking.coverage(&panel, {&settings}), Coverage::visible);

    // Another program's window, kept above as well and raised over both, still covers it.
    OtherProgramWindow other(QRect(150, 200, 500, 300));
    run(u"wmctrl"_s, {u"-i"_s, u"-r"_s, QString::number(other.id()), u"-b"_s, u"add,above"_s});
    xdotool({u"windowraise"_s, QString::number(other.id())});
    QTRY_VERIFY_WITH_TIMEOUT(isAbove(other.id(), settings.id()), 10000);
    QCOMPARE(stacking.coverage(&panel, {&settings}), Coverage::covered);
}

// An answer is kept while nothing it was worked out from changes: each of these changes alone
// must end it.
void TestWindowStacking::coverageFollowsChangesAfterAnAnswer_data()
{
    QTest::addColumn<QRect>("other");
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<Coverage>("before");
    QTest::addColumn<Coverage>("after");
    // The window under test spans x 200 to 500 and y 250 to 400. This place starts at x 750 and is
    // clear of it, while the next one spans 100 to 700 by 100 to 600 and hides it whole. Moved to
    // 100, 100, the first reaches x 550 and y 500, which is enough to cover it.
    const QRect beside(750, 100, 450, 400);
    const QRect over(100, 100, 600, 500);
    // %1 stands for the other program's window, %2 for the application's.
    QTest::newRow("another window moved over it")
        << beside << QStringList{u"windowmove"_s, u"%1"_s, u"100"_s, u"100"_s} << Coverage::visible
        << Coverage::covered;
    QTest::newRow("the window over it moved away")
        << over << QStringList{u"windowmove"_s, u"%1"_s, u"750"_s, u"100"_s} << Coverage::covered
        << Coverage::visible;
    QTest::newRow("the window over it made smaller")
        << over << QStringList{u"windowsize"_s, u"%1"_s, u"50"_s, u"50"_s} << Coverage::covered
        << Coverage::visible;
    // From 800, 650 the window lies past the other one's right edge at 700 and its lower edge at
    // 600.
    QTest::newRow("it moved out from under")
        << over << QStringList{u"windowmove"_s, u"%2"_s, u"800"_s, u"650"_s} << Coverage::covered
        << Coverage::visible;
    QTest::newRow("it was minimised") << beside << QStringList{u"windowminimize"_s, u"%2"_s}
                                      << Coverage::visible << Coverage::hidden;
}

void TestWindowStacking::coverageFollowsChangesAfterAnAnswer()
{
    QFETCH(QRect, other);
    QFETCH(QStringList, change);
    QFETCH(Coverage, before);
    QFETCH(Coverage, after);
    AppWindow window(QRect(200, 250, 300, 150));
    window.showManaged();
    OtherProgramWindow otherWindow(other);
    QTRY_VERIFY_WITH_TIMEOUT(isAbove(otherWindow.id(), window.id()), 10000);
    // Asked twice so that the second call can be served from the kept answer, the one that the
    // change below has to end.
    QCOMPARE(stacking.coverage(&window, {}), before);
    QCOMPARE(stacking.coverage(&window, {}), before);

    change.replaceInStrings(u"%1"_s, QString::number(otherWindow.id()));
    change.replaceInStrings(u"%2"_s, QString::number(window.id()));
    xdotool(change);

    // A fresh service confirms that the X server already has the new state. If the shared one then
    // answers differently, it is holding on to an old answer.
    QVERIFY(seenAfresh(&window, after));
    QCOMPARE(stacking.coverage(&window, {}), after);
}

// The service asks its questions over a connection of its own, opened at first use; where that
// fails, Qt's connection serves.
void TestWindowStacking::asksOverQtsConnectionWhenItCannotOpenItsOwn()
{
    AppWindow window(QRect(200, 250, 300, 150));
    window.showManaged();
    OtherProgramWindow other(QRect(100, 100, 600, 500));
    QTRY_VERIFY_WITH_TIMEOUT(isAbove(other.id(), window.id()), 10000);

    // The shared service may have opened its connection in an earlier test and would then not look
    // at DISPLAY again, so this needs a new one.
    X11WindowStacking withoutOwnConnection;
    const QByteArray display = qgetenv("DISPLAY");
    // Qt connected when the application started and is not touched by this; only a connection
    // opened from now on is.
    qputenv("DISPLAY", ":4095");
    const Coverage coverage = withoutOwnConnection.coverage(&window, {});
    // Set back before the comparison, which returns from the test when it fails. The X tools
    // started by later tests need the variable as well.
    qputenv("DISPLAY", display);

    QCOMPARE(coverage, Coverage::covered);
}

void TestWindowStacking::hiddenWindowsComeBackWithoutTheKeyboard_data()
{
    QTest::addColumn<QStringList>("hide");
    QTest::newRow("minimised") << QStringList{u"xdotool"_s, u"windowminimize"_s, u"%1"_s};
    QTest::newRow("on another workspace")
        << QStringList{u"wmctrl"_s, u"-i"_s, u"-r"_s, u"%1"_s, u"-t"_s, u"1"_s};
    // Has no %1, as it hides the windows of the whole desktop; the replacement below then leaves
    // the arguments as they are.
    QTest::newRow("desktop shown") << QStringList{u"wmctrl"_s, u"-k"_s, u"on"_s};
}

void TestWindowStacking::hiddenWindowsComeBackWithoutTheKeyboard()
{
    QFETCH(QStringList, hide);
    // Spans x 200 to 500 while the other window starts at 600. Nothing lies over it once it is
    // back, so visible is the answer to expect.
    AppWindow window(QRect(200, 250, 300, 150), Qt::Tool | Qt::WindowStaysOnTopHint);
    window.showManaged();
    OtherProgramWindow other(QRect(600, 100, 400, 300));
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), other.id(), 10000);
    const QString program = hide.takeFirst();
    hide.replaceInStrings(u"%1"_s, QString::number(window.id()));
    run(program, hide);
    QTRY_VERIFY_WITH_TIMEOUT(!isViewable(window.id()), 10000);
    // Raising does not bring it back.
    stacking.raise(&window);
    settleWindowManager(other.id());
    QVERIFY(!isViewable(window.id()));
    // Hidden is the answer for a window that the application has shown but the desktop does not
    // display. One that the application itself has not shown counts as covered, as
    // windowsNotShownAreSafe() checks.
    QTRY_COMPARE_WITH_TIMEOUT(stacking.coverage(&window, {}), Coverage::hidden, 10000);

    stacking.restore(&window);

    QTRY_VERIFY_WITH_TIMEOUT(isViewable(window.id()), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(stacking.coverage(&window, {}), Coverage::visible, 10000);
    // Matters for the row that shows the desktop: restoring the window must end that mode too. The
    // other rows never enter it.
    QVERIFY(run(u"xprop"_s, {u"-root"_s, u"_NET_SHOWING_DESKTOP"_s}).contains(u"= 0"));
    settleWindowManager(other.id());
    // Which window has the keyboard is left open here; it just must not be the restored one.
    QVERIFY(activeWindow() != window.id());
    xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"elsewhere"_s});
    // Keys reach a window in the order typed: once a key typed into it later has arrived, none
    // of the earlier ones is still on its way.
    stacking.activate(&window);
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), window.id(), 10000);
    xdotool({u"type"_s, u"!"_s});
    QTRY_COMPARE_WITH_TIMEOUT(window.typed, u"!"_s, 10000);
}

void TestWindowStacking::coverageIsUnknownWhereTheListCannotTell_data()
{
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<bool>("withoutList");
    QTest::newRow("on a Wayland desktop") << "wayland-0"_ba << false;
    QTest::newRow("without the stacking list") << QByteArray() << true;
}

void TestWindowStacking::coverageIsUnknownWhereTheListCannotTell()
{
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(bool, withoutList);
    AppWindow window(QRect(200, 250, 300, 150));
    window.showManaged();
    // Gets a definite answer first, so that unknown has to win over an answer already kept.
    QCOMPARE(stacking.coverage(&window, {}), Coverage::visible);

    qputenv("WAYLAND_DISPLAY", waylandDisplay);
    // The window manager writes the list again at the next change of stacking.
    if (withoutList)
        run(u"xprop"_s, {u"-root"_s, u"-remove"_s, u"_NET_CLIENT_LIST_STACKING"_s});
    // Asked straight after the removal, before the list is written anew. The result is stored so
    // that the variable is cleared before a failing comparison can leave the test.
    const Coverage coverage = stacking.coverage(&window, {});
    qunsetenv("WAYLAND_DISPLAY");

    QCOMPARE(coverage, Coverage::unknown);
}

void TestWindowStacking::keepAboveHoldsOneWindowOverAnotherWithoutRecreatingIt()
{
    AppWindow panel(QRect(100, 100, 400, 250), Qt::Tool | Qt::WindowStaysOnTopHint);
    panel.showManaged();
    AppWindow settings(QRect(300, 200, 400, 300));
    settings.showManaged();
    // Making the native window anew would change its id, and hiding and showing it would emit
    // visibleChanged. Both are noted here and compared at the end.
    const quint32 settingsId = settings.id();
    QSignalSpy visibility(&settings, &QWindow::visibleChanged);
    OtherProgramWindow other(QRect(50, 50, 800, 600));
    // The other window lands between the two: under the panel, which stays on top, and over the
    // settings window, which is still an ordinary one.
    QVERIFY(isAbove(panel.id(), other.id()));
    QVERIFY(isAbove(other.id(), settings.id()));

    stacking.setKeepAbove(&settings, true);
    stacking.raiseAbove(&settings, &panel);
    QTRY_VERIFY_WITH_TIMEOUT(keptAbove(settingsId), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(isDirectlyAbove(settingsId, panel.id()), 10000);

    // Another program in front does not bury it.
    other.activate();
    xdotool({u"windowraise"_s, QString::number(other.id())});
    settleWindowManager(other.id());
    QVERIFY(isAbove(panel.id(), other.id()));
    QVERIFY(isDirectlyAbove(settingsId, panel.id()));

    // The panel brought forward on its own goes over it; the order comes back.
    stacking.raise(&panel);
    QTRY_VERIFY_WITH_TIMEOUT(isAbove(panel.id(), settingsId), 10000);
    // raiseAbove() puts the windows in order once and does not tie them together, so it has to be
    // called again after the panel was raised by itself.
    stacking.raiseAbove(&settings, &panel);
    QTRY_VERIFY_WITH_TIMEOUT(isDirectlyAbove(settingsId, panel.id()), 10000);

    stacking.setKeepAbove(&settings, false);
    QTRY_VERIFY_WITH_TIMEOUT(!keptAbove(settingsId), 10000);
    // Brought forward in the same way as before, the other window now goes over the settings
    // window, which shows that the hold has really ended.
    other.activate();
    QTRY_VERIFY_WITH_TIMEOUT(isAbove(other.id(), settingsId), 10000);

    QCOMPARE(settings.id(), settingsId);
    QVERIFY(visibility.isEmpty());
    QVERIFY(isViewable(settingsId));
}

void TestWindowStacking::keepAboveOnAHiddenWindowTakesEffectWhenShown()
{
    AppWindow window(QRect(300, 200, 400, 300));
    // Makes the X window without showing it, so the request comes while there is a native window
    // that the window manager has not yet taken on.
    window.create();
    stacking.setKeepAbove(&window, true);
    window.showManaged();
    QTRY_VERIFY_WITH_TIMEOUT(keptAbove(window.id()), 10000);

    OtherProgramWindow other(QRect(50, 50, 800, 600));
    settleWindowManager(other.id());
    // The other window opened later and is the larger one, so without the keep-above state it
    // would lie in front.
    QVERIFY(isAbove(window.id(), other.id()));
}

void TestWindowStacking::windowsNotShownAreSafe()
{
    AppWindow panel(QRect(100, 100, 400, 250));
    AppWindow window(QRect(300, 200, 400, 300));
    QCOMPARE(stacking.coverage(&window, {}), Coverage::covered);
    stacking.raise(&window);
    stacking.activate(&window);
    stacking.raiseAbove(&window, &panel);
    // The calls so far must not have made a native window. This has to be checked before id() is
    // used further down, as that call creates one.
    QVERIFY(!window.handle());
    stacking.setKeepAbove(&window, true);
    stacking.setPanelHints(&window);
    QCOMPARE(stacking.coverage(&window, {}), Coverage::covered);
    // Lets anything the calls may have queued take effect before the window is checked to be still
    // hidden.
    QCoreApplication::processEvents();
    QVERIFY(!window.isVisible());
    QVERIFY(!stackingBottomToTop().contains(window.id()));

    // Shown and hidden again: covered, as nothing of it can be seen.
    window.showManaged();
    window.hide();
    QTRY_VERIFY_WITH_TIMEOUT(!isViewable(window.id()), 10000);
    QCOMPARE(stacking.coverage(&window, {}), Coverage::covered);
    stacking.raise(&window);
    stacking.activate(&window);
    // Nothing is meant to happen, so there is no change to wait for. A window opened after the
    // calls gives settleWindowManager() something to settle on before the final check.
    const OtherProgramWindow witness(QRect(600, 400, 200, 100));
    settleWindowManager(witness.id());
    QVERIFY(!isViewable(window.id()));
}

QTEST_MAIN(TestWindowStacking)
#include "tst_windowstacking.moc"
