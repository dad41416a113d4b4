/*
 * Tests the prompt panel as a real X11 window, with input sent from outside and results read back
 * both from the window manager and from Qt. For each test a fresh model, view and panel are built
 * but not shown, so a test can first store a frame or set callbacks and then call showPanel. The
 * panel's callbacks append words to a shared event list, which tells what a key or a request led
 * to. The window manager answers in its own time, so most results are polled with the QTRY macros.
 * The saved frame lives in the preferences and outlasts a panel, so it is removed before each
 * test.
 */
#include "Identifiers.h"
#include "OtherProgramWindow.h"
#include "PromptModel.h"
#include "PromptPanel.h"
#include "PromptView.h"
#include "X11WindowStacking.h"
#include "XTools.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;

// Runs under a private X server with openbox (tests/harness/run-session --x) and
// reads the window manager's view of the panel with the usual X tools.
namespace {

using namespace XTools;

} // namespace

class TestPromptPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void firstRunOpensAtTheTopCentre();
    void smallSavedFrameGrowsFromItsTopLeftCorner();
    void savedFrameOffAllScreensMovesToTheTopCentre();
    void movesAndResizesAreSaved();
    void neverSmallerThanTheMinimum();
    void draggingTheBackgroundMovesThePanel();
    void draggingTheCornerInwardStopsAtTheMinimum();
    void staysAboveAnotherProgramWithoutTakingFocus();
    void clickTakesFocusForTyping();
    void keysRightAfterTakingTheKeyboardStayOut();
    void clickEndsTheKeyGuard();
    void showsOnEveryWorkspaceAndStaysOutOfTaskbars();
    void keysAskBeforeDismissing_data();
    void keysAskBeforeDismissing();
    void closeRequestOfTheWindowManager_data();
    void closeRequestOfTheWindowManager();
    void minimiseAndMaximiseNeverAct();
    void ordersItselfFrontAndOut();

private:
    // Asked anew each time, because a test may replace the panel and the new window has another
    // ID. X11 window IDs fit in 32 bits.
    quint32 panelId() const { return static_cast<quint32>(panel->winId()); }
    void showPanel();
    void drag(const QPoint &from, const QPoint &to);

    // Declared before the panel, which is built with it, so it is destroyed after the panel.
    X11WindowStacking windowStacking;
    std::unique_ptr<PromptModel> model;
    std::unique_ptr<PromptPanel> panel;
    // Words in the order the callbacks ran: "dismiss", "beep" and, where a test sets it, "submit".
    QStringList events;
};

// Runs before every test and again before each data row, so no row sees the events or the frame of
// the one before.
void TestPromptPanel::init()
{
    Identifiers::preferences().remove(Identifiers::panelFrameKey);
    model = std::make_unique<PromptModel>();
    model->setTabs({{u"work"_s, u"Work"_s, u"2025-03-03"_s, u""_s, u""_s, true, false}});
    model->setSelectedID(u"work"_s);
    auto *view = new PromptView(model.get(), systemTime, Qt::white, QColor(0xec, 0xec, 0xec));
    panel = std::make_unique<PromptPanel>(view, windowStacking);
    events.clear();
    panel->setOnDismiss([this] { events.append(u"dismiss"_s); });
    // Replaces the audible beep with a record that a test can compare.
    panel->setBeep([this] { events.append(u"beep"_s); });
}

// The panel goes first because its view still points at the model.
void TestPromptPanel::cleanup()
{
    panel.reset();
    model.reset();
}

// The frame is restored before the window is shown, so it first appears in its final place.
// Exposure alone is not enough: the tests ask the window manager about the panel, so it must also
// be in the stacking list.
void TestPromptPanel::showPanel()
{
    panel->restoreFrame();
    panel->orderFront();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    QTRY_VERIFY_WITH_TIMEOUT(stackingBottomToTop().contains(panelId()), 10000);
}

void TestPromptPanel::firstRunOpensAtTheTopCentre()
{
    showPanel();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Without a saved frame the panel is 520 by 320, centred across the available area and 8
    // pixels below its top. On an area 1280 wide starting at 0, x is (1280 - 520) / 2 = 380.
    QTRY_COMPARE(panel->geometry(), QRect(area.x() + (area.width() - 520) / 2, area.top() + 8, 520, 320));
}

void TestPromptPanel::smallSavedFrameGrowsFromItsTopLeftCorner()
{
    Identifiers::preferences().setValue(Identifiers::panelFrameKey, QRect(100, 150, 300, 200));
    showPanel();
    // Width and height are each raised to the minimum, 300 to 420 and 200 to 260, while the corner
    // at 100, 150 stays.
    QTRY_COMPARE(panel->geometry(), QRect(100, 150, 420, 260));
}

// A frame that touches no screen loses its position but keeps its size, here 600 by 300. The test
// relies on a screen area smaller than the stored position.
void TestPromptPanel::savedFrameOffAllScreensMovesToTheTopCentre()
{
    Identifiers::preferences().setValue(Identifiers::panelFrameKey, QRect(5000, 4000, 600, 300));
    showPanel();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QTRY_COMPARE(panel->geometry(), QRect(area.x() + (area.width() - 600) / 2, area.top() + 8, 600, 300));
}

void TestPromptPanel::movesAndResizesAreSaved()
{
    showPanel();
    // Waits for the move to take effect before the resize is sent.
    xdotool({u"windowmove"_s, u"--sync"_s, QString::number(panelId()), u"200"_s, u"220"_s});
    xdotool({u"windowsize"_s, u"--sync"_s, QString::number(panelId()), u"640"_s, u"400"_s});
    QTRY_COMPARE_WITH_TIMEOUT(Identifiers::preferences().value(Identifiers::panelFrameKey).toRect(),
                              QRect(200, 220, 640, 400), 10000);

    // The next start comes back to the same place.
    panel.reset();
    // A plain widget will do as content, as the frame comes from the preferences and not from the
    // view.
    panel = std::make_unique<PromptPanel>(new QWidget, windowStacking);
    showPanel();
    QTRY_COMPARE(panel->geometry(), QRect(200, 220, 640, 400));
}

void TestPromptPanel::neverSmallerThanTheMinimum()
{
    // A second window through which the test can wait for the window manager to work off its
    // requests.
    const OtherProgramWindow witness(QRect(700, 400, 200, 100));
    showPanel();
    // The minimum is announced in the window's size hints, which is where the window manager
    // learns to refuse anything smaller.
    QVERIFY(windowProperty(panelId(), u"WM_NORMAL_HINTS"_s).contains(u"minimum size: 420 by 260"));
    xdotool({u"windowsize"_s, QString::number(panelId()), u"300"_s, u"200"_s});
    settleWindowManager(witness.id());
    // The X server's size is read first and Qt's is polled after it, because Qt learns the result
    // from a later event.
    QCOMPARE(windowGeometry(panelId()).size(), QSize(420, 260));
    QTRY_COMPARE(panel->size(), QSize(420, 260));
}

void TestPromptPanel::drag(const QPoint &from, const QPoint &to)
{
    movePointer(from);
    xdotool({u"mousedown"_s, u"1"_s});
    // Pacing only: gives the window manager time to take over the pointer.
    QTest::qWait(200);
    for (int step = 1; step <= 4; ++step) {
        // Multiplying before dividing makes the last step land exactly on the target. An offset of
        // (-300, -200) gives -75, -150, -225 and -300 across.
        const QPoint point = from + (to - from) * step / 4;
        movePointer(point);
    }
    xdotool({u"mouseup"_s, u"1"_s});
}

void TestPromptPanel::draggingTheBackgroundMovesThePanel()
{
    showPanel();
    const QRect before = panel->geometry();
    // The empty end of the tab strip is background.
    const QPoint grip = before.topRight() + QPoint(-40, 12);
    // The panel must move by the same offset as the pointer and keep its size.
    drag(grip, grip + QPoint(-150, 100));
    QTRY_COMPARE_WITH_TIMEOUT(panel->geometry(), before.translated(-150, 100), 10000);
}

void TestPromptPanel::draggingTheCornerInwardStopsAtTheMinimum()
{
    showPanel();
    const QRect before = panel->geometry();
    const QPoint corner = before.bottomRight() - QPoint(1, 1);
    // From 520 by 320 this would leave about 220 by 120, below the minimum both ways. The top left
    // corner must not shift when the resize stops.
    drag(corner, corner - QPoint(300, 200));
    QTRY_COMPARE_WITH_TIMEOUT(panel->geometry(), QRect(before.topLeft(), PromptPanel::minPanelSize), 10000);
}

void TestPromptPanel::staysAboveAnotherProgramWithoutTakingFocus()
{
    OtherProgramWindow normal(QRect(60, 40, 700, 500));
    // The other program must hold the keyboard before the panel appears, or the later checks could
    // not show that the panel left it there.
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), normal.id(), 10000);

    showPanel();
    QTRY_VERIFY_WITH_TIMEOUT(isViewable(panelId()), 10000);
    const QList<quint32> stacking = stackingBottomToTop();
    // The list runs from bottom to top, so a larger index means nearer to the user.
    QVERIFY(stacking.indexOf(panelId()) > stacking.indexOf(normal.id()));
    QCOMPARE(activeWindow(), normal.id());
    QVERIFY(!panel->isActiveWindow());

    // Raising the other program does not bury the panel.
    xdotool({u"windowactivate"_s, u"--sync"_s, QString::number(normal.id())});
    xdotool({u"windowraise"_s, QString::number(normal.id())});
    settleWindowManager(normal.id());
    const QList<quint32> after = stackingBottomToTop();
    QVERIFY(after.indexOf(panelId()) > after.indexOf(normal.id()));
    QCOMPARE(activeWindow(), normal.id());
}

void TestPromptPanel::clickTakesFocusForTyping()
{
    OtherProgramWindow normal(QRect(60, 40, 700, 500));
    showPanel();
    QCOMPARE(activeWindow(), normal.id());
    const QTextEdit *editor = panel->findChild<QTextEdit *>();
    // The pointer is moved in screen coordinates, so the editor's centre has to be mapped out of
    // the widget.
    const QPoint target = editor->mapToGlobal(editor->rect().center());

    movePointer(target);
    xdotool({u"click"_s, u"1"_s});

    // The keyboard arrives in stages: the window manager activates the panel, Qt learns of it,
    // then the editor gets focus. Keys typed before the last stage could be lost.
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), panelId(), 10000);
    QTRY_VERIFY(panel->isActiveWindow());
    QTRY_VERIFY(editor->hasFocus());
    xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"hello"_s});
    QTRY_COMPARE_WITH_TIMEOUT(model->selectedText(), u"hello"_s, 10000);
}

// Typing meant for another window goes on as the panel takes the keyboard on its own.
void TestPromptPanel::keysRightAfterTakingTheKeyboardStayOut()
{
    // Gives the entry a text that stray keys would visibly change, and one that a submit shortcut
    // could act on.
    model->setSelectedText(u"draft"_s);
    model->setOnSubmit([this] { events.append(u"submit"_s); });
    OtherProgramWindow normal(QRect(60, 40, 700, 500));
    showPanel();
    const QTextEdit *editor = panel->findChild<QTextEdit *>();

    // Set before the panel asks for the keyboard, so there is no moment in which a key could slip
    // in.
    panel->guardKeys(std::chrono::milliseconds(1000));
    panel->orderFrontWithKeyboard();
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), panelId(), 10000);
    QTRY_VERIFY(editor->hasFocus());
    // Twelve characters at 50 ms each take about 600 ms, which fits within the guard's 1000 ms.
    xdotool({u"type"_s, u"--delay"_s, u"50"_s, u"secret words"_s});
    // The guard must stop shortcuts as well as text: the first would record "submit", the second
    // "dismiss" or "beep".
    xdotool({u"key"_s, u"ctrl+Return"_s, u"ctrl+w"_s});

    QTRY_VERIFY_WITH_TIMEOUT(!panel->guardingKeys(), 10000);
    QCOMPARE(model->selectedText(), u"draft"_s);
    QVERIFY(events.isEmpty());
    // Once the keys have stopped, typing reaches the entry.
    xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"!"_s});
    // Five characters of "draft" and the new one make six. The length is compared because the
    // caret position does not matter here.
    QTRY_COMPARE_WITH_TIMEOUT(model->selectedText().size(), 6, 10000);
}

void TestPromptPanel::clickEndsTheKeyGuard()
{
    OtherProgramWindow normal(QRect(60, 40, 700, 500));
    showPanel();
    // Far longer than the waits below, so the guard can end in time through the click alone.
    panel->guardKeys(std::chrono::minutes(1));
    windowStacking.activate(panel->windowHandle());
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), panelId(), 10000);

    const QTextEdit *editor = panel->findChild<QTextEdit *>();
    const QPoint target = editor->mapToGlobal(editor->rect().center());
    movePointer(target);
    xdotool({u"click"_s, u"1"_s});

    QTRY_VERIFY(!panel->guardingKeys());
    xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"hello"_s});
    QTRY_COMPARE_WITH_TIMEOUT(model->selectedText(), u"hello"_s, 10000);
}

void TestPromptPanel::showsOnEveryWorkspaceAndStaysOutOfTaskbars()
{
    // The second round shows that the window states are set again after hiding, as a window
    // manager drops them when a window is withdrawn.
    for (int round = 0; round < 2; ++round) {
        showPanel();
        // This is 0xFFFFFFFF, the value that stands for all desktops in the window manager hints
        // standard.
        QTRY_VERIFY_WITH_TIMEOUT(windowProperty(panelId(), u"_NET_WM_DESKTOP"_s).contains(u"4294967295"),
                                 10000);
        const QString state = windowProperty(panelId(), u"_NET_WM_STATE"_s);
        QStringList expected{u"_NET_WM_STATE_SKIP_TASKBAR"_s, u"_NET_WM_STATE_SKIP_PAGER"_s,
                             u"_NET_WM_STATE_ABOVE"_s};
        // openbox knows no sticky state; all desktops are its way of saying it.
        if (wmSupports(u"_NET_WM_STATE_STICKY"_s))
            expected.append(u"_NET_WM_STATE_STICKY"_s);
        for (const QString &atom : expected)
            QVERIFY2(state.contains(atom), qPrintable(state));

        // Desktops count from 0, so this is the third and the session needs at least that many.
        run(u"wmctrl"_s, {u"-s"_s, u"2"_s});
        QTRY_VERIFY_WITH_TIMEOUT(run(u"xprop"_s, {u"-root"_s, u"_NET_CURRENT_DESKTOP"_s}).contains(u"= 2"),
                                 10000);
        QVERIFY(isViewable(panelId()));
        // Goes back to the first desktop so that the next round and later tests start from the
        // same place.
        run(u"wmctrl"_s, {u"-s"_s, u"0"_s});
        QTRY_VERIFY_WITH_TIMEOUT(run(u"xprop"_s, {u"-root"_s, u"_NET_CURRENT_DESKTOP"_s}).contains(u"= 0"),
                                 10000);

        // Hidden and shown again, as every evening.
        panel->orderOut();
        QTRY_VERIFY_WITH_TIMEOUT(!stackingBottomToTop().contains(panelId()), 10000);
    }
}

// A refusal differs by key: Escape does nothing, while Ctrl+W beeps.
void TestPromptPanel::keysAskBeforeDismissing_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Escape, allowed") << u"Escape"_s << true << QStringList{u"dismiss"_s};
    QTest::newRow("Escape, refused") << u"Escape"_s << false << QStringList{};
    QTest::newRow("Ctrl+W, allowed") << u"ctrl+w"_s << true << QStringList{u"dismiss"_s};
    QTest::newRow("Ctrl+W, refused") << u"ctrl+w"_s << false << QStringList{u"beep"_s};
}

void TestPromptPanel::keysAskBeforeDismissing()
{
    QFETCH(QString, keys);
    QFETCH(bool, allowed);
    QFETCH(QStringList, expected);
    int asked = 0;
    panel->setCanDismiss([&] {
        ++asked;
        return allowed;
    });
    showPanel();
    // The panel does not take the keyboard when shown, so it is activated first and the key is
    // sent once the editor has focus.
    xdotool({u"windowactivate"_s, u"--sync"_s, QString::number(panelId())});
    QTRY_VERIFY(panel->findChild<QTextEdit *>()->hasFocus());

    xdotool({u"key"_s, keys});

    // The question is put exactly once per key press, and the events are compared after it has
    // been asked.
    QTRY_COMPARE_WITH_TIMEOUT(asked, 1, 10000);
    QCOMPARE(events, expected);
    QVERIFY2(panel->isVisible(), "the panel never closes itself");
    // The key must not end up as text in the entry either.
    QCOMPARE(model->selectedText(), QString());
}

void TestPromptPanel::closeRequestOfTheWindowManager_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("allowed") << true << QStringList{u"dismiss"_s};
    QTest::newRow("refused") << false << QStringList{};
}

// Closing from outside follows the same question as the keys, but a refusal is silent. In both
// cases the window stays up, since hiding it is left to whoever handles the dismissal.
void TestPromptPanel::closeRequestOfTheWindowManager()
{
    QFETCH(bool, allowed);
    QFETCH(QStringList, expected);
    int asked = 0;
    panel->setCanDismiss([&] {
        ++asked;
        return allowed;
    });
    showPanel();

    // Asks the window manager to close the window politely, which reaches the panel as a close
    // request and does not kill its connection.
    run(u"wmctrl"_s, {u"-i"_s, u"-c"_s, QString::number(panelId())});

    QTRY_COMPARE_WITH_TIMEOUT(asked, 1, 10000);
    QCOMPARE(events, expected);
    QVERIFY(panel->isVisible());
    QVERIFY(isViewable(panelId()));
}

void TestPromptPanel::minimiseAndMaximiseNeverAct()
{
    // Dismissal is allowed here, so a minimise that was treated as a dismissal would appear in the
    // events.
    panel->setCanDismiss([] { return true; });
    OtherProgramWindow normal(QRect(700, 400, 300, 200));
    showPanel();
    const QRect frame = panel->geometry();

    xdotool({u"windowminimize"_s, QString::number(panelId())});
    // An iconified window would have the state Iconic; Normal means the panel has undone the
    // request.
    QTRY_VERIFY_WITH_TIMEOUT(windowProperty(panelId(), u"WM_STATE"_s).contains(u"Normal"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(isViewable(panelId()), 10000);
    // Back without the keyboard, which stays where the user was.
    settleWindowManager(normal.id());
    QCOMPARE(activeWindow(), normal.id());

    run(u"wmctrl"_s,
        {u"-i"_s, u"-r"_s, QString::number(panelId()), u"-b"_s, u"add,maximized_vert,maximized_horz"_s});
    // Lets the request be handled first. The checks below also hold before it arrives and would
    // pass too early.
    settleWindowManager(normal.id());
    QTRY_VERIFY_WITH_TIMEOUT(!windowProperty(panelId(), u"_NET_WM_STATE"_s).contains(u"MAXIMIZED"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(panel->geometry(), frame, 10000);
    QVERIFY(panel->isVisible());
    QVERIFY(events.isEmpty());
}

// As the controller keeps it up: brought back from where the window manager hid it without the
// keyboard, given the keyboard on request, and taken off the screen.
void TestPromptPanel::ordersItselfFrontAndOut()
{
    using Coverage = WindowStacking::Coverage;
    OtherProgramWindow normal(QRect(60, 40, 700, 500));
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), normal.id(), 10000);
    showPanel();
    QTRY_COMPARE_WITH_TIMEOUT(panel->coverage({}), Coverage::visible, 10000);

    // Turns on the window manager's show-desktop mode, which hides the panel without the panel
    // having asked for it.
    run(u"wmctrl"_s, {u"-k"_s, u"on"_s});
    QTRY_COMPARE_WITH_TIMEOUT(panel->coverage({}), Coverage::hidden, 10000);
    panel->orderFront();
    QTRY_COMPARE_WITH_TIMEOUT(panel->coverage({}), Coverage::visible, 10000);
    settleWindowManager(normal.id());
    // Compared with the panel and not with the other window, because show-desktop mode may have
    // left the keyboard elsewhere.
    QVERIFY(activeWindow() != panelId());

    panel->orderFrontWithKeyboard();
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), panelId(), 10000);

    panel->orderOut();
    QTRY_VERIFY_WITH_TIMEOUT(!isViewable(panelId()), 10000);
    // A panel that was ordered out reports covered. Hidden is what it reported when the window
    // manager had put it away.
    QCOMPARE(panel->coverage({}), Coverage::covered);
}

// Widgets need a full QApplication, which this macro creates along with its connection to the
// display.
QTEST_MAIN(TestPromptPanel)
#include "tst_promptpanel.moc"
