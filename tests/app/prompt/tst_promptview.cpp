/*
 * Drives a PromptView over a live PromptModel with simulated keys, clicks and accessibility
 * actions, then checks what the widgets show and what the model holds. Most tests start from a
 * ShownView, which fills the model before the view exists, and then look widgets up afresh through
 * the helpers, because selecting another tab replaces the editor. Traffic is checked both ways:
 * typing must reach the model and its callbacks, and changes to the model must reach the view.
 * Checks that depend on focus, fading or layout often poll with the QTRY macros, since such
 * changes may need the event loop to run first.
 */
#include "ChromeTabShape.h"
#include "LogicalDay.h"
#include "PromptModel.h"
#include "PromptTabButton.h"
#include "PromptTabStrip.h"
#include "PromptView.h"
#include "TrailingElidedLabel.h"
#include "VellinStyle.h"
#include "WidgetLookup.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace WidgetLookup;

namespace {

// The page and chrome colours that ShownView hands to the view. stripIsDarkerThanThePage builds
// its own view because it varies them.
const QColor lightPage(Qt::white);
const QColor lightChrome(0xec, 0xec, 0xec);
// The full wording of the warning label, used to look it up. Tabs carry the shorter "Folder not
// found" as their accessible description.
const QString folderNotFound = u"Folder not found. Choose it in Settings."_s;

// The view's clock: its day labels then say the same whenever the test runs.
QDateTime evening()
{
    return QDateTime(QDate(2024, 3, 4), QTime(21, 0));
}

// Goes through logicalDayStart instead of taking the calendar date, so the key follows whatever
// hour the logical day begins at.
QString today()
{
    return dayKey(logicalDayStart(evening()));
}

QString yesterday()
{
    // addDays steps back one calendar day at the same local time, not 24 hours, so a clock change
    // between the two days can't shift the key.
    return dayKey(logicalDayStart(evening()).addDays(-1));
}

// An owed entry for today whose folder exists. With the default text the entry equals its
// template, so it counts as unwritten and can't be submitted until something is typed.
PromptTab tab(const QString &id, const QString &name, const QString &text = u"## Notes\n"_s)
{
    return {id, name, today(), u"## Notes\n"_s, text, true, false};
}

// The view's current editor; there is at most one.
QTextEdit *currentEditor(QWidget *view)
{
    // Gives null when the view has no editor, which emptyState relies on. Don't keep the result
    // across a change of tab, because the old editor is destroyed.
    return view->findChild<QTextEdit *>();
}

PromptTabStrip *tabStrip(QWidget *view)
{
    return byName<PromptTabStrip>(view, u"Logs"_s);
}

// The tabs in strip order, without those on their way out.
QList<PromptTabButton *> tabButtons(QWidget *view)
{
    QList<PromptTabButton *> buttons = tabStrip(view)->findChildren<PromptTabButton *>();
    // isHidden is true just for buttons that were hidden themselves. Testing isVisible instead
    // would drop every tab of a view that was never shown, as in stripIsDarkerThanThePage.
    buttons.removeIf([](const PromptTabButton *button) { return button->isHidden(); });
    // The selected tab is raised above the others, which reorders the children.
    std::sort(buttons.begin(), buttons.end(), [](const PromptTabButton *left, const PromptTabButton *right) {
        // Compares left edges, so the order is right only once the strip has placed its buttons.
        return left->x() < right->x();
    });
    return buttons;
}

QWidget *statusRow(QWidget *view)
{
    // Looks for the object name, and finds the row even while it is hidden, so tests ask showing()
    // whether it is on screen.
    return view->findChild<QWidget *>(u"status"_s);
}

qreal statusOpacity(QWidget *view)
{
    // The cast's result is used directly, so the row must carry a QGraphicsOpacityEffect whenever
    // this is called.
    return qobject_cast<QGraphicsOpacityEffect *>(statusRow(view)->graphicsEffect())->opacity();
}

// A view on its own model, shown as an active window the way the panel shows it.
struct ShownView
{
    // The selected ID may be one that no tab has; emptyState uses that to get a view with tabs but
    // no editor.
    explicit ShownView(const QList<PromptTab> &tabs, const QString &selectedID = {}, StatusDelays delays = {})
        : model(delays)
    {
        // Tabs and selection are in place before the view is built. Tests set their callbacks
        // afterwards, so nothing done here is counted as a user's change.
        model.setTabs(tabs);
        model.setSelectedID(selectedID);
        view = std::make_unique<PromptView>(&model, evening, lightPage, lightChrome);
        view->resize(520, 320);
        view->show();
        // Keyboard focus needs an active window, and this asks for one without waiting for a
        // window manager to choose it.
        QApplication::setActiveWindow(view.get());
    }

    // Declared before the view so that it is destroyed after it: the view is given a plain pointer
    // to this model.
    PromptModel model;
    std::unique_ptr<PromptView> view;
};

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase once before the
// others. A slot ending in _data fills the rows for the slot it is named after, so the two names
// must stay in step.
class TestPromptView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void editorHasFocusAfterFirstShow();
    void typingReportsEveryChangeOnce();
    void typedTextKeepsSpecialSpaces();
    void tabKeysMoveFocusLikeInAFormField_data();
    void tabKeysMoveFocusLikeInAFormField();
    void tabClickShowsThatTabInAFreshFocusedEditor();
    void newTextForTheSameTabReachesTheEditorQuietly();
    void unchangedTextIsNotReloadedUnderTheCursor();
    void submitFollowsCanSubmit_data();
    void submitFollowsCanSubmit();
    void buttonsFireTheirActions();
    void emptyState_data();
    void emptyState();
    void tabWidths_data();
    void tabWidths();
    void tabNamesGrowWithALargeFont();
    void markersAndFolderWarning();
    void tabsReachScreenReadersAsPageTabs();
    void warningStatusFadesAndGivesWayToFolderWarning();
    void longStatusElidesWithTheWholeTextReachable();
    void dateLineShowsTheLongDate();
    void stripIsDarkerThanThePage_data();
    void stripIsDarkerThanThePage();
    void chromeTabShapeFlaresAtTheBottom_data();
    void chromeTabShapeFlaresAtTheBottom();
    void controlsCarryAccessibleNames();
};

void TestPromptView::initTestCase()
{
    // Fixes the language and the day-before-month order of anything formatted with the default
    // locale. Expected texts such as "Monday 3 March 2025" would otherwise depend on the machine's
    // settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void TestPromptView::editorHasFocusAfterFirstShow()
{
    ShownView shown({tab(u"work"_s, u"Work"_s)}, u"work"_s);
    // Focus can't arrive before the window is active, so activation is awaited first and the focus
    // polled after it.
    QVERIFY(QTest::qWaitForWindowActive(shown.view.get()));
    QTRY_VERIFY(currentEditor(shown.view.get())->hasFocus());
}

void TestPromptView::typingReportsEveryChangeOnce()
{
    // The second tab is there to show that typing in one log leaves the other's text alone.
    ShownView shown({tab(u"work"_s, u"Work"_s), tab(u"home"_s, u"Home"_s)}, u"work"_s);
    QStringList reported;
    shown.model.setOnTextChanged([&](const QString &logID) { reported.append(logID); });
    QTRY_VERIFY(currentEditor(shown.view.get())->hasFocus());

    QTest::keyClicks(currentEditor(shown.view.get()), u"Shipped"_s);
    QTest::keyClick(currentEditor(shown.view.get()), Qt::Key_Backspace);

    // Seven letters and one backspace make eight changes. A key that reported twice, or a
    // backspace that reported nothing, would change the length of the list.
    QCOMPARE(reported, QStringList(8, u"work"_s));
    // The letters follow the template, so the editor must open with its cursor at the end.
    QCOMPARE(shown.model.tabs().at(0).text, u"## Notes\nShippe"_s);
    QCOMPARE(shown.model.tabs().at(1).text, u"## Notes\n"_s);
}

void TestPromptView::typedTextKeepsSpecialSpaces()
{
    // QTextEdit::toPlainText turns a no-break space into an ordinary space and a line separator
    // into a newline. An entry read back that way would lose both characters.
    const QString text = u"10\u00a0km\u2028then home\n"_s;
    ShownView shown({tab(u"work"_s, u"Work"_s, text)}, u"work"_s);
    QTRY_VERIFY(currentEditor(shown.view.get())->hasFocus());
    QTest::keyClicks(currentEditor(shown.view.get()), u"!"_s);
    // One typed character is enough to make the model take the editor's text again, so the whole
    // entry has to survive the round trip.
    QCOMPARE(shown.model.selectedText(), text + u"!"_s);
}

void TestPromptView::tabKeysMoveFocusLikeInAFormField_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // A word for the outcome: "tab" is the tab button, "editor" means focus stays put, and "next"
    // is some other widget that the test doesn't identify.
    QTest::addColumn<QString>("focusGoesTo");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << u"next"_s;
    // Qt reports Shift+Tab as its own key, Key_Backtab, still with the Shift modifier.
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << u"tab"_s;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << u"editor"_s;
}

// No key here writes a tab character into the entry.
void TestPromptView::tabKeysMoveFocusLikeInAFormField()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, focusGoesTo);
    ShownView shown({tab(u"work"_s, u"Work"_s)}, u"work"_s);
    QTextEdit *editor = currentEditor(shown.view.get());
    // Focus has to be in the editor before the key is sent, or the later check of where it went
    // would prove nothing.
    QTRY_VERIFY(editor->hasFocus());
    QStringList reported;
    shown.model.setOnTextChanged([&](const QString &logID) { reported.append(logID); });

    QTest::keyClick(editor, Qt::Key(key), modifiers);
    QCOMPARE(editor->toPlainText(), u"## Notes\n"_s);
    QCOMPARE(reported, QStringList());
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    // Focus must stay within this window wherever the key sends it.
    QVERIFY(shown.view->isAncestorOf(focused) || focused == shown.view.get());
    if (focusGoesTo == u"editor") {
        QCOMPARE(focused, editor);
    } else if (focusGoesTo == u"tab") {
        QCOMPARE(focused, tabButtons(shown.view.get()).first());
    } else {
        // The next widget is proved by a round trip: it isn't the editor, and Shift+Tab from it
        // leads straight back there.
        QVERIFY(focused != editor);
        QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(editor->hasFocus());
    }
}

void TestPromptView::tabClickShowsThatTabInAFreshFocusedEditor()
{
    ShownView shown({tab(u"work"_s, u"Work"_s), tab(u"home"_s, u"Home"_s, u"Garden"_s)}, u"work"_s);
    QTRY_VERIFY(currentEditor(shown.view.get())->hasFocus());
    // Gives the first editor an undo history. Without it, the later check that the new editor has
    // none would mean little.
    QTest::keyClicks(currentEditor(shown.view.get()), u"x"_s);
    // A QPointer turns null when its widget is destroyed, so the test can watch the old editor go
    // without touching freed memory.
    const QPointer<QTextEdit> workEditor = currentEditor(shown.view.get());
    QVERIFY(workEditor->document()->isUndoAvailable());

    QTest::mouseClick(tabButtons(shown.view.get()).at(1), Qt::LeftButton);

    QCOMPARE(shown.model.selectedID(), u"home"_s);
    // Polled because the old editor may outlive the click for a while. Only after it has gone is
    // currentEditor sure to find the new one.
    QTRY_VERIFY(!workEditor);
    QTextEdit *homeEditor = currentEditor(shown.view.get());
    QCOMPARE(homeEditor->toPlainText(), u"Garden"_s);
    QVERIFY2(!homeEditor->document()->isUndoAvailable(), "a fresh editor starts with no history");
    QTRY_VERIFY(homeEditor->hasFocus());
    QVERIFY(tabButtons(shown.view.get()).at(1)->isSelected());
    QVERIFY(!tabButtons(shown.view.get()).at(0)->isSelected());
}

void TestPromptView::newTextForTheSameTabReachesTheEditorQuietly()
{
    ShownView shown({tab(u"work"_s, u"Work"_s, u"typed"_s)}, u"work"_s);
    int reported = 0;
    // Counts reports for any log: text that comes from the model must not be reported back as if
    // the user had typed it.
    shown.model.setOnTextChanged([&](const QString &) { ++reported; });
    const QTextEdit *editor = currentEditor(shown.view.get());

    // As after a submission: the same log and day come back with the template.
    shown.model.setTabs({tab(u"work"_s, u"Work"_s)});

    // The same widget must be kept for the same log and day. Only its text is replaced, unlike
    // after a change of tab.
    QCOMPARE(currentEditor(shown.view.get()), editor);
    QCOMPARE(editor->toPlainText(), u"## Notes\n"_s);
    QCOMPARE(reported, 0);
}

void TestPromptView::unchangedTextIsNotReloadedUnderTheCursor()
{
    // A draft written elsewhere may carry Windows line breaks.
    ShownView shown({tab(u"work"_s, u"Work"_s, u"first\r\nsecond"_s)}, u"work"_s);
    QTextEdit *editor = currentEditor(shown.view.get());
    // Moves the cursor away from the end, where the editor opens, so that a reload would be
    // noticed by the cursor moving.
    editor->moveCursor(QTextCursor::Start);

    // Hands the model its own tabs again. The draft was given with \r\n where the editor keeps a
    // single line break, so a character-by-character comparison would take the same text for new.
    shown.model.setTabs(shown.model.tabs());

    QCOMPARE(editor->textCursor().position(), 0);
    QTest::keyClicks(editor, u">"_s);
    // The character lands at the start, and the entry now comes from the editor, so the Windows
    // line break has become a plain \n.
    QCOMPARE(shown.model.selectedText(), u">first\nsecond"_s);
}

void TestPromptView::submitFollowsCanSubmit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("folderMissing");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("template only") << u"## Notes\n"_s << false << false;
    QTest::newRow("white space only") << u"  \n\n"_s << false << false;
    // White space around the template doesn't count as writing, so a bare comparison with the
    // template would wrongly enable Submit here.
    QTest::newRow("template and white space") << u"\n## Notes\n   \n"_s << false << false;
    QTest::newRow("written") << u"## Notes\nDone"_s << false << true;
    // Same text as the row above; the missing folder alone turns Submit off.
    QTest::newRow("written, folder missing") << u"## Notes\nDone"_s << true << false;
}

void TestPromptView::submitFollowsCanSubmit()
{
    QFETCH(QString, text);
    QFETCH(bool, folderMissing);
    QFETCH(bool, enabled);
    PromptTab work = tab(u"work"_s, u"Work"_s, text);
    work.folderMissing = folderMissing;
    ShownView shown({work}, u"work"_s);
    int submitted = 0;
    shown.model.setOnSubmit([&] { ++submitted; });
    QTRY_VERIFY(currentEditor(shown.view.get())->hasFocus());

    QCOMPARE(button(shown.view.get(), u"Submit"_s)->isEnabled(), enabled);
    // The shortcut must obey the same condition as the button, so it is pressed in the disabled
    // rows too.
    QTest::keyClick(currentEditor(shown.view.get()), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(submitted, enabled ? 1 : 0);
    // Checked in all rows: even when nothing is submitted, the shortcut must not fall through to
    // the editor as a line break.
    QVERIFY2(shown.model.selectedText() == text, "Ctrl+Return is no newline");
    // The rest is about rows that began disabled, where the count of submissions is still 0.
    if (enabled)
        return;

    // One real character is enough, unless the folder is missing.
    QTest::keyClicks(currentEditor(shown.view.get()), u"x"_s);
    QCOMPARE(button(shown.view.get(), u"Submit"_s)->isEnabled(), !folderMissing);
    // The keypad's Enter is a different key code from Return and carries the keypad modifier, so
    // it needs its own press.
    QTest::keyClick(currentEditor(shown.view.get()), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    // For "template only" the typed x enables Submit and the count goes from 0 to 1. With the
    // folder missing it stays 0 whatever is typed.
    QCOMPARE(submitted, folderMissing ? 0 : 1);
}

void TestPromptView::buttonsFireTheirActions()
{
    // The text differs from the template, which keeps Submit enabled for the click below.
    ShownView shown({tab(u"work"_s, u"Work"_s, u"Done"_s)}, u"work"_s);
    // Close is shown only while the model can be dismissed, so this must come before the click on
    // it.
    shown.model.setCanDismiss(true);
    QStringList fired;
    shown.model.setOnSubmit([&] { fired.append(u"submit"_s); });
    shown.model.setOnDismiss([&] { fired.append(u"dismiss"_s); });
    shown.model.setOnSettings([&] { fired.append(u"settings"_s); });

    QTest::mouseClick(byName<QToolButton>(shown.view.get(), u"Settings"_s), Qt::LeftButton);
    QTest::mouseClick(button(shown.view.get(), u"Close"_s), Qt::LeftButton);
    QTest::mouseClick(button(shown.view.get(), u"Submit"_s), Qt::LeftButton);

    // Comparing the whole list checks that each click fired its own action, once and in turn.
    QCOMPARE(fired, (QStringList{u"settings"_s, u"dismiss"_s, u"submit"_s}));
    QCOMPARE(byName<QToolButton>(shown.view.get(), u"Settings"_s)->toolTip(), u"Settings"_s);
}

void TestPromptView::emptyState_data()
{
    QTest::addColumn<QList<PromptTab>>("tabs");
    QTest::addColumn<bool>("canDismiss");
    QTest::newRow("no tabs, owed") << QList<PromptTab>{} << false;
    QTest::newRow("no tabs, dismissible") << QList<PromptTab>{} << true;
    // This row does have a tab, but the test selects "gone", so the view must show the empty state
    // beside it.
    QTest::newRow("selection matches no tab")
        << QList<PromptTab>{tab(u"work"_s, u"Work"_s, u"Done"_s)} << true;
}

void TestPromptView::emptyState()
{
    QFETCH(QList<PromptTab>, tabs);
    QFETCH(bool, canDismiss);
    ShownView shown(tabs, u"gone"_s);
    shown.model.setCanDismiss(canDismiss);

    QVERIFY(showing(label(shown.view.get(), u"No log has a folder yet."_s)));
    QVERIFY(!currentEditor(shown.view.get()));
    QVERIFY(showing(
        label(shown.view.get(), u"Open Settings (gear, bottom left) and choose a folder for a log."_s)));
    // The strip keeps its full height even with no tabs in it.
    QCOMPARE(tabStrip(shown.view.get())->height(), 40);
    QCOMPARE(tabButtons(shown.view.get()).size(), tabs.size());
    // In the row with a tab the text is written and would be submittable, so Submit is off here
    // purely because nothing is selected.
    QVERIFY(!button(shown.view.get(), u"Submit"_s)->isEnabled());
    QCOMPARE(showing(button(shown.view.get(), u"Close"_s)), canDismiss);
}

void TestPromptView::tabWidths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isToday");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("nameElided");
    QTest::newRow("long name, yesterday") << u"A very long log name that cannot possibly fit"_s << false
                                          << PromptTabButton::maximumTabWidth << true;
    QTest::newRow("long name, today") << u"A very long log name that cannot possibly fit"_s << true
                                      << PromptTabButton::maximumTabWidth << true;
    // A width of -1 means no exact width is expected; the test then checks just the minimum.
    QTest::newRow("short name") << u"W"_s << true << -1 << false;
}

void TestPromptView::tabWidths()
{
    QFETCH(QString, name);
    QFETCH(bool, isToday);
    QFETCH(int, width);
    QFETCH(bool, nameElided);
    PromptTab log = tab(u"log"_s, name);
    log.day = isToday ? today() : yesterday();
    ShownView shown({log}, u"log"_s);
    const PromptTabButton *button = tabButtons(shown.view.get()).at(0);

    QCOMPARE(button->height(), PromptTabButton::tabHeight);
    QVERIFY(button->width() >= PromptTabButton::minimumTabWidth);
    if (width > 0)
        QCOMPARE(button->width(), width);
    // The day is checked in full in the elided rows too: when room runs out the name gives way,
    // never the day.
    QCOMPARE(button->dayText(), isToday ? u"· Today"_s : u"· Yesterday"_s);
    QCOMPARE(button->drawnName().endsWith(u'…'), nameElided);
    // Together with the line above, this rules out a name that was cut without an ellipsis.
    QCOMPARE(button->drawnName() == name, !nameElided);
    // Dropping the final ellipsis must leave a true beginning of the name: "A very lo…", for
    // instance, would be tested as "A very lo".
    if (nameElided)
        QVERIFY(name.startsWith(button->drawnName().chopped(1)));
}

void TestPromptView::tabNamesGrowWithALargeFont()
{
    const QFont original = QApplication::font();
    // Qt Test macros return from the function when they fail, so a guard restores the font on
    // those paths too. Otherwise the large font would leak into later tests.
    const auto restore = qScopeGuard([&original] { QApplication::setFont(original); });
    QFont large = original;
    large.setPointSize(15);
    // Set before the view is built, so that its tabs are measured with the large font from the
    // start.
    QApplication::setFont(large);
    PromptTab home = tab(u"home"_s, u"Journal"_s);
    home.day = yesterday();
    ShownView shown({tab(u"work"_s, u"Work"_s), home}, u"work"_s);
    // Widens the window so that both names have room; the point is that the tabs grow with the
    // font instead of eliding.
    shown.view->resize(640, 320);

    const QList<PromptTabButton *> buttons = tabButtons(shown.view.get());
    QTRY_COMPARE(buttons.at(1)->drawnName(), u"Journal"_s);
    QCOMPARE(buttons.at(0)->drawnName(), u"Work"_s);
}

void TestPromptView::markersAndFolderWarning()
{
    PromptTab missing = tab(u"home"_s, u"Home"_s);
    missing.folderMissing = true;
    PromptTab done = tab(u"diet"_s, u"Diet"_s);
    done.owed = false;
    ShownView shown({tab(u"work"_s, u"Work"_s), missing, done}, u"work"_s);

    // Another tab's missing folder must not raise the warning while a healthy tab is selected.
    QVERIFY(!showing(label(shown.view.get(), folderNotFound)));
    QTest::mouseClick(tabButtons(shown.view.get()).at(1), Qt::LeftButton);
    QVERIFY(showing(label(shown.view.get(), folderNotFound)));
    QVERIFY(!button(shown.view.get(), u"Submit"_s)->isEnabled());
    // Fetched after the click, so these are the buttons the strip shows now.
    const QList<PromptTabButton *> buttons = tabButtons(shown.view.get());
    QCOMPARE(buttons.at(0)->accessibleDescription(), u"Entry owed"_s);
    // This log is both owed and without its folder, and the folder problem is the one announced.
    QCOMPARE(buttons.at(1)->accessibleDescription(), u"Folder not found"_s);
    QCOMPARE(buttons.at(2)->accessibleDescription(), QString());
}

void TestPromptView::tabsReachScreenReadersAsPageTabs()
{
    PromptTab missing = tab(u"home"_s, u"Home"_s);
    missing.folderMissing = true;
    ShownView shown({tab(u"work"_s, u"Work"_s), missing}, u"work"_s);
    const QList<PromptTabButton *> buttons = tabButtons(shown.view.get());
    QAccessibleInterface *work = QAccessible::queryAccessibleInterface(buttons.at(0));
    QAccessibleInterface *home = QAccessible::queryAccessibleInterface(buttons.at(1));
    QCOMPARE(work->role(), QAccessible::PageTab);
    QCOMPARE(home->role(), QAccessible::PageTab);
    QVERIFY(work->state().selected);
    QVERIFY(!home->state().selected);
    // A tab reports itself as selected or not; a checkable state as well would make it sound like
    // a toggle.
    QVERIFY(!home->state().checkable);
    // Only the beginning is compared, because the accessible name goes on with the day.
    QVERIFY(home->text(QAccessible::Name).startsWith(u"Home"_s));
    QCOMPARE(home->text(QAccessible::Description), u"Folder not found"_s);

    // Presses the tab as a screen reader would, with no mouse event, and must select it just as a
    // click does.
    home->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(shown.model.selectedID(), u"home"_s);
    // Asks for the button again instead of reusing the earlier interface, so the check doesn't
    // depend on the strip having kept its buttons.
    QAccessibleInterface *nowHome = QAccessible::queryAccessibleInterface(tabButtons(shown.view.get()).at(1));
    QVERIFY(nowHome->state().selected);
}

void TestPromptView::warningStatusFadesAndGivesWayToFolderWarning()
{
    PromptTab missing = tab(u"home"_s, u"Home"_s);
    missing.folderMissing = true;
    // Short delays, so that the whole life of a message can be watched within the test.
    ShownView shown({missing}, u"home"_s, {300ms, 700ms});

    shown.model.showStatus(u"Save failed: Folder not found."_s, true);

    QVERIFY(showing(statusRow(shown.view.get())));
    QVERIFY(showing(byName<QLabel>(shown.view.get(), u"Warning"_s)));
    QVERIFY(showing(label(shown.view.get(), u"Save failed: Folder not found."_s)));
    QVERIFY2(!showing(label(shown.view.get(), folderNotFound)), "a status message comes first");
    QCOMPARE(statusOpacity(shown.view.get()), 1.0);

    // The message leaves in stages: statusVisible turns false, the opacity drops while the row is
    // still on screen, and only when the status text is empty does the row hide and the folder
    // warning return. The long timeouts are upper limits for slow machines, not expected
    // durations.
    QTRY_VERIFY_WITH_TIMEOUT(!shown.model.statusVisible(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(statusOpacity(shown.view.get()) < 1.0, 10000);
    QVERIFY(showing(statusRow(shown.view.get())));
    QTRY_COMPARE_WITH_TIMEOUT(shown.model.status(), QString(), 10000);
    QVERIFY(!showing(statusRow(shown.view.get())));
    QVERIFY(showing(label(shown.view.get(), folderNotFound)));

    // An ordinary message loses the warning icon but still takes the place of the folder warning.
    shown.model.showStatus(u"Saved today's to Work"_s, false);
    QVERIFY(showing(statusRow(shown.view.get())));
    QVERIFY(!showing(byName<QLabel>(shown.view.get(), u"Warning"_s)));
    QVERIFY(!showing(label(shown.view.get(), folderNotFound)));
}

void TestPromptView::longStatusElidesWithTheWholeTextReachable()
{
    ShownView shown({tab(u"work"_s, u"Work"_s)}, u"work"_s);
    shown.view->resize(360, 320);
    const QString error = u"Save failed: Could not write /home/someone/Documents/Work log/2025-03-03.md: "
                          u"Operation not permitted"_s;

    shown.model.showStatus(error, true);

    auto *status = statusRow(shown.view.get())->findChild<TrailingElidedLabel *>();
    QVERIFY(status);
    // Polled because the label can shorten its text only once the layout has given it a width.
    QTRY_VERIFY(status->text().endsWith(u"…"_s));
    // text() is the shortened string that is drawn, so its measured width must fit the label.
    QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <= status->contentsRect().width());
    QAbstractButton *submit = button(shown.view.get(), u"Submit"_s);
    // Maps the right edge of Submit into the view's coordinates. A label that insisted on its full
    // width would push that edge past the window's.
    QVERIFY2(submit->mapTo(shown.view.get(), QPoint(submit->width(), 0)).x() <= shown.view->width(),
             "the buttons stay in the window");
    QCOMPARE(status->toolTip(), error);
    QAccessibleInterface *readable = QAccessible::queryAccessibleInterface(status);
    // The name is the whole message even though text() is cut, so screen readers don't depend on
    // the window's width.
    QCOMPARE(readable->text(QAccessible::Name), error);
    QCOMPARE(readable->text(QAccessible::Description), error);

    shown.model.showStatus(u"Saved today's to Work"_s, false);
    QCOMPARE(status->text(), u"Saved today's to Work"_s);
    // The tooltip and description exist only while text is cut off, so a short message has to
    // clear what the long one left.
    QCOMPARE(status->toolTip(), QString());
    QCOMPARE(readable->text(QAccessible::Description), QString());
}

void TestPromptView::dateLineShowsTheLongDate()
{
    PromptTab work = tab(u"work"_s, u"Work"_s);
    // Far from the view's clock in March 2024, so the tab has to name the date instead of saying
    // Today or Yesterday.
    work.day = u"2025-03-03"_s;
    ShownView shown({work}, u"work"_s);
    QVERIFY(showing(label(shown.view.get(), u"Monday 3 March 2025"_s)));
    QCOMPARE(tabButtons(shown.view.get()).at(0)->dayText(), u"· Mon 3 Mar"_s);
}

void TestPromptView::stripIsDarkerThanThePage_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("page");
    QTest::addColumn<QColor>("strip");
    // In both rows the strip is darker than the page: 235 against 255 here, and 20 against 30 in
    // the dark row.
    QTest::newRow("light") << QColor(0xec, 0xec, 0xec) << QColor(Qt::white) << QColor(235, 235, 235);
    QTest::newRow("dark") << QColor(0x32, 0x32, 0x32) << QColor(0x1e, 0x1e, 0x1e) << QColor(20, 20, 20);
}

void TestPromptView::stripIsDarkerThanThePage()
{
    QFETCH(QColor, window);
    QFETCH(QColor, page);
    QFETCH(QColor, strip);
    // Builds model and view by hand because the colours vary by row. The view is never shown, as
    // grab() can render a hidden widget.
    PromptModel model;
    model.setTabs({tab(u"work"_s, u"Work"_s), tab(u"home"_s, u"Home"_s)});
    model.setSelectedID(u"work"_s);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    // Picks a text colour that suits the window colour, so the palette is consistent in both rows.
    palette.setColor(QPalette::WindowText, VellinStyle::isDark(palette) ? Qt::white : Qt::black);
    PromptView view(&model, evening, page, window);
    view.setPalette(palette);
    view.resize(520, 320);
    const QImage image = view.grab().toImage();

    // A point near the strip's top-left corner, clear of the tabs.
    QCOMPARE(QColor(image.pixel(2, 2)), strip);
    const QRect selected = tabButtons(&view).at(0)->geometry();
    // The strip is 40 high, so 39 is its last row of pixels. There the selected tab must already
    // have the page's colour, so that the two join without a line, while the other tab still shows
    // the strip's.
    QCOMPARE(QColor(image.pixel(selected.left() + 2, 39)), page);
    const QRect other = tabButtons(&view).at(1)->geometry();
    QCOMPARE(QColor(image.pixel(other.right() - 2, 39)), strip);
}

void TestPromptView::chromeTabShapeFlaresAtTheBottom_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");
    // The tab's rectangle is (20, 0) to (120, 32), corner 8, flare 8.
    QTest::newRow("middle") << QPointF(70, 16) << true;
    QTest::newRow("rounded top-left corner") << QPointF(20.5, 0.5) << false;
    QTest::newRow("rounded top-right corner") << QPointF(119.5, 0.5) << false;
    QTest::newRow("just inside the top edge") << QPointF(70, 0.5) << true;
    // Taking the flare as a quarter circle around (12, 24), this point is about 9.0 away, beyond
    // the radius of 8 and so inside the tab. The point (17, 28) is only 6.4 away and lies outside.
    QTest::newRow("left flare at the bottom") << QPointF(17, 31.5) << true;
    QTest::newRow("right flare at the bottom") << QPointF(123, 31.5) << true;
    QTest::newRow("beside the flare, higher up") << QPointF(17, 28) << false;
    QTest::newRow("beyond the flare") << QPointF(11, 31.5) << false;
}

void TestPromptView::chromeTabShapeFlaresAtTheBottom()
{
    QFETCH(QPointF, point);
    QFETCH(bool, inside);
    const QPainterPath path = ChromeTabShape{8, 8}.path(QRectF(20, 0, 100, 32));
    QCOMPARE(path.contains(point), inside);
    // The flares reach beyond the given rectangle: left is 20 - 8 = 12 and width is 100 + 2 * 8 =
    // 116. Top and height are unchanged.
    QCOMPARE(path.boundingRect(), QRectF(12, 0, 116, 32));
    // With winding fill, parts of a path that overlap in the same direction stay filled; the
    // odd-even rule would cut them out.
    QCOMPARE(path.fillRule(), Qt::WindingFill);
}

void TestPromptView::controlsCarryAccessibleNames()
{
    ShownView shown({tab(u"work"_s, u"Work"_s)}, u"work"_s);
    // The name includes the log, so a screen reader user hears which entry has focus.
    QCOMPARE(currentEditor(shown.view.get())->accessibleName(), u"Work entry"_s);
    QCOMPARE(tabButtons(shown.view.get()).at(0)->accessibleName(), u"Work · Today"_s);
    QVERIFY(byName<QToolButton>(shown.view.get(), u"Settings"_s));
    QVERIFY(button(shown.view.get(), u"Submit"_s));
    // Finding the button is the whole check here; whether Close is on screen is tested in
    // emptyState.
    QVERIFY(button(shown.view.get(), u"Close"_s));
}

// Creates the application object the widgets need, then runs the slots. The moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPromptView)
#include "tst_promptview.moc"
