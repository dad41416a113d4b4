/*
 * Drives the whole settings window as a user would, with mouse, keyboard and accessibility
 * actions, and checks what it shows against the model and the saved config. makeView() is the
 * usual start: it saves a config, builds the model from it, sets the helper to on and shows the
 * view. Input travels from a widget through the view state or the model to disk, and model signals
 * bring the result back to the widgets. Folder choices go through a replaceable chooser, so no
 * dialog blocks a test, except in the one that opens the real dialog. Font and palette belong to
 * the application, so tests that change them set them back.
 */
#include "AboutBox.h"
#include "AboutText.h"
#include "DataDirectory.h"
#include "ElidedLabel.h"
#include "FakeLoginItem.h"
#include "HelperControl.h"
#include "Markers.h"
#include "SettingsFixtures.h"
#include "SettingsModel.h"
#include "SettingsView.h"
#include "SettingsViewState.h"
#include "TestEnvironment.h"
#include "TestPalettes.h"
#include "WidgetLookup.h"
#include "WidgetStyle.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;
using namespace SettingsFixtures;
using namespace WidgetLookup;

// Lets the enum serve as a data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(HelperControl::State)

namespace {

// Through the keyboard, as every control must be reachable that way.
void toggle(QAbstractButton *checkBox)
{
    // Key events need a target that can take focus; a control that refuses the keyboard would not
    // be reached this way by a user either.
    checkBox->setFocus();
    QTest::keyClick(checkBox, Qt::Key_Space);
}

// Returns what the rows display, which can differ from the stored name, as with "Untitled".
QStringList listedNames(QListWidget *list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row) {
        names.append(list->item(row)->text());
    }
    return names;
}

} // namespace

class TestSettingsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void windowIsFixedAndReused();
    void keysCloseTheWindow_data();
    void keysCloseTheWindow();
    void escapeEndsAnOpenPopUpFirst();
    void sidebarSwitchesPanes();
    void pickersListEveryValueAndWriteBack();
    void pickersPopUpAFewRowsAroundTheChoice_data();
    void pickersPopUpAFewRowsAroundTheChoice();
    void pauseDimsShutdownBlockingOnly();
    void helperStatusByState_data();
    void helperStatusByState();
    void pausedHidesHelperStatus();
    void buttonsLeaveRoomAroundTheirLabels_data();
    void buttonsLeaveRoomAroundTheirLabels();
    void helperMessageShowsInRed();
    void listShowsNamesAndMarkers();
    void addAndRemoveFollowTheLimits();
    void removalConfirmation_data();
    void removalConfirmation();
    void nameFieldIsCutWhileTyping();
    void choosingAFolderEnablesRequired();
    void chooserStartsAtTheLogsFolder_data();
    void chooserStartsAtTheLogsFolder();
    void folderDialogOpensAtItsStartFolder();
    void duplicateFolderShowsTheMessageLine();
    void missingFolderLineFollowsTheFolder();
    void foldersAreWatchedOnlyWhileShown();
    void formatAndTemplateWriteBack();
    void vanishedSelectionShowsThePlaceholder();
    void aboutShowsVersionAndRunsActions();
    void aboutBoxSaysWhatVellinIs();
    void emptyVersionShowsNothingAfterVersion();
    void everyFocusableControlHasAName();
    void pickersAreHeardAsHourAndMinute();
    void sidebarRowsArePageTabs();
    void formatSegmentsAreRadioButtons();
    void chosenFormatSegmentStandsOut_data();
    void chosenFormatSegmentStandsOut();
    void logRowsAndFolderFieldSayWhatIsWrong();
    void logListNeedsNoSidewaysScrolling();

private:
    void makeView(const AppConfig &config);
    void openLogs();

    std::unique_ptr<TestEnvironment> environment;
    // HelperControl keeps using this object between tests, so init() gives it a new value instead
    // of replacing it.
    FakeLoginItem loginItem;
    std::unique_ptr<SettingsModel> model;
    // Declared last and so destroyed first, before the model it points to.
    std::unique_ptr<SettingsView> view;
};

void TestSettingsView::init()
{
    environment = std::make_unique<TestEnvironment>();
    loginItem = FakeLoginItem();
    HelperControl::install(loginItem);
}

void TestSettingsView::cleanup()
{
    // From user to used: the view points at the model, and the model works in the environment's
    // folders.
    view.reset();
    model.reset();
    environment.reset();
}

void TestSettingsView::makeView(const AppConfig &config)
{
    // The model reads the file while it is built, so the config has to be on disk by then.
    saveConfig(config);
    model = std::make_unique<SettingsModel>();
    // Hides the helper line whatever the fake login item reports; a test that wants the line sets
    // another state afterwards.
    model->setHelper(HelperControl::State::on);
    view = std::make_unique<SettingsView>(model.get(), u"1.2.3"_s);
    view->show();
    // Clicks and grabbed images need a window that is really on screen. A failure here returns
    // from makeView() alone.
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
}

void TestSettingsView::openLogs()
{
    // Goes through the sidebar instead of setPane(), so each use also tests that the click reaches
    // the model.
    QTest::mouseClick(button(view.get(), u"Logs"_s), Qt::LeftButton);
    QCOMPARE(model->pane(), SettingsPane::logs);
}

void TestSettingsView::windowIsFixedAndReused()
{
    AppConfig config = defaultConfig();
    config.logs.append(makeLog(u"second"_s));
    makeView(config);
    QCOMPARE(view->size(), QSize(820, 660));
    // Equal minimum and maximum sizes are what fix the window.
    QCOMPARE(view->minimumSize(), view->maximumSize());
    QCOMPARE(view->windowTitle(), u"Vellin Settings"_s);
    QVERIFY(!(view->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Nobody has selected anything yet; the view picks the first log by itself.
    QCOMPARE(view->viewState()->selectedID(), u"work"_s);

    openLogs();
    view->viewState()->setSelectedID(u"second"_s);
    // Closing just hides the window. Pane, selection and field content have to be there when the
    // same object is shown again.
    view->close();
    QVERIFY(!view->isVisible());
    view->show();
    QCOMPARE(model->pane(), SettingsPane::logs);
    QCOMPARE(view->viewState()->selectedID(), u"second"_s);
    QCOMPARE(byName<QLineEdit>(view.get(), u"Name"_s)->text(), u"second"_s);
}

void TestSettingsView::keysCloseTheWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Qt::KeyboardModifiers() is the empty set, so Escape goes out without a modifier.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier);
}

// From a text field, which takes most keys, and from the window itself.
void TestSettingsView::keysCloseTheWindow()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    makeView(defaultConfig());
    openLogs();
    auto *name = byName<QLineEdit>(view.get(), u"Name"_s);
    QTest::keyClick(name, Qt::Key(key), modifiers);
    QVERIFY(!view->isVisible());
    // The key must close the window without also editing the field it was sent to.
    QCOMPARE(name->text(), u"Work"_s);

    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // The second round sends the key to the window itself, so closing does not depend on a focused
    // text field.
    QTest::keyClick(view.get(), Qt::Key(key), modifiers);
    QVERIFY(!view->isVisible());
}

void TestSettingsView::escapeEndsAnOpenPopUpFirst()
{
    makeView(defaultConfig());
    auto *hour = byName<QComboBox>(view.get(), u"Hour"_s);
    hour->showPopup();
    // The pop-up is a window of its own, so Escape is sent there and must not travel on to the
    // settings window.
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    // Closing may need the event loop, hence the retry.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(view->isVisible());
}

// The two-second folder check serves only this window: it runs while the window is shown
// and looks again at once when the window comes back.
void TestSettingsView::foldersAreWatchedOnlyWhileShown()
{
    const QString folder = environment->makeFolder(u"journal"_s);
    AppConfig config = defaultConfig();
    config.logs.first().folderPath = folder;
    makeView(config);
    QVERIFY(model->watchingFolders());

    view->close();
    QVERIFY(!model->watchingFolders());
    // Deleted while nothing watches, so the model cannot have noticed before the window returns.
    QVERIFY(QDir(folder).removeRecursively());
    view->show();
    QVERIFY(model->watchingFolders());
    // Compared without waiting: a check left to the next timer tick would come too late.
    QCOMPARE(model->missingFolders(), QSet<QString>{u"work"_s});
}

void TestSettingsView::sidebarSwitchesPanes()
{
    makeView(defaultConfig());
    // The section title may be a label or be drawn by a group box, whose title is no QLabel.
    QVERIFY(showing(label(view.get(), u"Schedule"_s)) || showing(view->findChild<QGroupBox *>()));
    QVERIFY(showing(label(view.get(), u"General"_s)));
    QTest::mouseClick(button(view.get(), u"About"_s), Qt::LeftButton);
    QCOMPARE(model->pane(), SettingsPane::about);
    QVERIFY(showing(label(view.get(), u"About"_s)));
    QVERIFY(showing(button(view.get(), u"Check for Updates…"_s)));
    // A pane that is not current must be hidden and not just covered.
    QVERIFY(!showing(button(view.get(), u"Prepare to Uninstall…"_s)));
    QVERIFY(button(view.get(), u"About"_s)->isChecked());
    // The sidebar rows exclude one another.
    QVERIFY(!button(view.get(), u"General"_s)->isChecked());

    // The model drives the window, not the other way round.
    model->setPane(SettingsPane::general);
    QVERIFY(showing(button(view.get(), u"Prepare to Uninstall…"_s)));
    QVERIFY(showing(label(view.get(), u"General"_s)));
}

void TestSettingsView::pickersListEveryValueAndWriteBack()
{
    makeView(defaultConfig());
    auto *hour = byName<QComboBox>(view.get(), u"Hour"_s);
    auto *minute = byName<QComboBox>(view.get(), u"Minute"_s);
    QCOMPARE(hour->count(), 24);
    QCOMPARE(minute->count(), 60);
    QCOMPARE(hour->itemText(0), u"00"_s);
    QCOMPARE(hour->itemText(23), u"23"_s);
    QCOMPARE(minute->itemText(59), u"59"_s);
    // The default prompt time is 21:00; the key presses below start from there.
    QCOMPARE(hour->currentText(), u"21"_s);
    QCOMPARE(minute->currentText(), u"00"_s);

    hour->setFocus();
    // One row up from 21 is 20, saved at once without a confirm step.
    QTest::keyClick(hour, Qt::Key_Up);
    QCOMPARE(savedConfig().promptHour, 20);
    minute->setFocus();
    // End jumps to the last row, 59.
    QTest::keyClick(minute, Qt::Key_End);
    QCOMPARE(savedConfig().promptMinute, 59);

    AppConfig outOfRange = model->config();
    // No row matches 30, so the picker shows nothing. It must not save a choice of its own, or
    // displaying the window would overwrite a hand-edited value.
    outOfRange.promptHour = 30;
    model->setConfig(outOfRange);
    QCOMPARE(hour->currentText(), QString());
    QCOMPARE(savedConfig().promptHour, 30);
}

void TestSettingsView::pickersPopUpAFewRowsAroundTheChoice_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("hour") << u"Hour"_s;
    QTest::newRow("minute") << u"Minute"_s;
}

void TestSettingsView::pickersPopUpAFewRowsAroundTheChoice()
{
    QFETCH(QString, name);
    AppConfig config = defaultConfig();
    // Minute 45 lies far down a list of 60, so the pop-up has to scroll to show it. The hour row
    // relies on the default of 21.
    config.promptMinute = 45;
    makeView(config);
    auto *picker = byName<QComboBox>(view.get(), name);
    picker->showPopup();
    QTRY_VERIFY(picker->view()->isVisible());
    QAbstractItemView *list = picker->view();
    // Whole rows that fit: a viewport 200 px high with 20 px rows gives 10, within the allowed 8
    // to 12.
    const int rows = list->viewport()->height() / list->sizeHintForRow(0);
    QVERIFY2(rows >= 8 && rows <= 12, qPrintable(QString::number(rows)));
    // The current choice has to be in view when the list opens.
    QVERIFY(list->visualRect(list->currentIndex()).intersects(list->viewport()->rect()));
    // The pop-up is closed here so that it does not stay open while cleanup() destroys the window.
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!picker->view()->isVisible());
}

void TestSettingsView::pauseDimsShutdownBlockingOnly()
{
    AppConfig config = defaultConfig();
    // The box shows the inverse of this value: false means shutdown blocking is paused and the box
    // is checked.
    config.interruptLogout = false;
    makeView(config);
    auto *pauseAll = qobject_cast<QCheckBox *>(button(view.get(), u"Pause all enforcement"_s));
    auto *blockingOnly = qobject_cast<QCheckBox *>(button(view.get(), u"Pause shutdown blocking only"_s));
    QVERIFY(!pauseAll->isChecked());
    QVERIFY(blockingOnly->isChecked());
    QVERIFY(blockingOnly->isEnabled());

    toggle(pauseAll);
    QVERIFY(killSwitchOn());
    QVERIFY(pauseAll->isChecked());
    // Pausing everything includes shutdown blocking, so the second box is dimmed but keeps its own
    // check mark for later.
    QVERIFY(!blockingOnly->isEnabled());
    QVERIFY(blockingOnly->isChecked());

    toggle(pauseAll);
    QVERIFY(!killSwitchOn());
    // Possible again only after the first box is cleared, since a disabled box takes no key.
    toggle(blockingOnly);
    QVERIFY(!blockingOnly->isChecked());
    QCOMPARE(savedConfig().interruptLogout, true);
}

void TestSettingsView::helperStatusByState_data()
{
    QTest::addColumn<HelperControl::State>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("buttonText");

    // Empty strings stand for no line and no button; with the helper on there is nothing to
    // report.
    QTest::newRow("on") << HelperControl::State::on << QString() << QString();
    QTest::newRow("needs approval") << HelperControl::State::needsApproval
                                    << u"Your desktop has switched off background reminders."_s
                                    << u"Open Startup Settings…"_s;
    QTest::newRow("off") << HelperControl::State::off
                         << u"Background reminders are off. Prompts and relaunching won't work."_s
                         << u"Turn On"_s;
    // A missing agent cannot be switched on from here, so the text comes without a button.
    QTest::newRow("missing") << HelperControl::State::missing
                             << u"Background component missing. Please reinstall Vellin."_s << QString();
}

void TestSettingsView::helperStatusByState()
{
    QFETCH(HelperControl::State, state);
    QFETCH(QString, text);
    QFETCH(QString, buttonText);
    makeView(defaultConfig());
    // The other states' texts are listed too, so that a line left over from another state is
    // caught.
    const QStringList allTexts{u"Your desktop has switched off background reminders."_s,
                               u"Background reminders are off. Prompts and relaunching won't work."_s,
                               u"Background component missing. Please reinstall Vellin."_s};
    const QStringList allButtons{u"Open Startup Settings…"_s, u"Turn On"_s};

    // Sets the state directly, which spares the test from arranging a login item for it.
    model->setHelper(state);
    for (const QString &candidate : allTexts) {
        // Visible exactly when it is the row's text. In the "on" row no candidate equals the empty
        // string, so all three must be hidden.
        QCOMPARE(showing(label(view.get(), candidate)), candidate == text);
    }
    for (const QString &candidate : allButtons) {
        QCOMPARE(showing(button(view.get(), candidate)), candidate == buttonText);
    }
}

void TestSettingsView::buttonsLeaveRoomAroundTheirLabels_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::newRow("10 pt") << 10;
    QTest::newRow("15 pt") << 15;
}

void TestSettingsView::buttonsLeaveRoomAroundTheirLabels()
{
    QFETCH(int, pointSize);
    const QFont original = QApplication::font();
    // Runs on every way out, including the return inside a failing QVERIFY2. Without it the larger
    // font would reach later tests.
    const auto restore = qScopeGuard([&original] { QApplication::setFont(original); });
    QFont font = original;
    font.setPointSize(pointSize);
    // Set before the view is built, so the layout is made with this font.
    QApplication::setFont(font);
    makeView(defaultConfig());
    // Turn On is shown only in this state.
    model->setHelper(HelperControl::State::off);

    for (const QString &text : {u"Turn On"_s, u"Prepare to Uninstall…"_s}) {
        QAbstractButton *pushButton = button(view.get(), text);
        const QFontMetrics metrics = pushButton->fontMetrics();
        // What is left of the size hint after the text: a hint of 110×40 around a 60×20 label
        // leaves 50×20, which passes with 40 and 20 required. The demand grows with the font.
        const QSize room = pushButton->sizeHint() - QSize(metrics.horizontalAdvance(text), metrics.height());
        QVERIFY2(room.width() >= 2 * metrics.height() && room.height() >= metrics.height(),
                 qPrintable(u"%1: %2×%3 around the label"_s.arg(text).arg(room.width()).arg(room.height())));
    }
    for (const QString &name : {u"Add Log"_s, u"Remove Log"_s}) {
        auto *sign = byName<QToolButton>(view.get(), name);
        const int line = sign->fontMetrics().height();
        QVERIFY2(
            sign->height() >= line * 4 / 3 && sign->width() >= sign->height(),
            qPrintable(
                u"%1: %2×%3 for a %4 px line"_s.arg(name).arg(sign->width()).arg(sign->height()).arg(line)));
    }
}

void TestSettingsView::pausedHidesHelperStatus()
{
    makeView(defaultConfig());
    model->setHelper(HelperControl::State::off);
    // Seen first, so that its absence after pausing means something.
    QVERIFY(showing(button(view.get(), u"Turn On"_s)));
    // While enforcement is paused the helper's state does not matter, so line and button both go.
    model->setPaused(true);
    QVERIFY(!showing(button(view.get(), u"Turn On"_s)));
    QVERIFY(
        !showing(label(view.get(), u"Background reminders are off. Prompts and relaunching won't work."_s)));
}

void TestSettingsView::helperMessageShowsInRed()
{
    makeView(defaultConfig());
    model->setHelper(HelperControl::State::off);
    const QString failure = u"Couldn't turn the helper on (broken)."_s;
    view->viewState()->setHelperMessage(failure);
    // The label is held by pointer because its text is cleared below. The view has to hide this
    // object and not delete it.
    QLabel *line = label(view.get(), failure);
    QVERIFY(showing(line));
    // A threshold instead of an exact colour leaves the shade to the palette.
    QVERIFY(line->palette().color(QPalette::WindowText).red() > 150);

    view->viewState()->setHelperMessage(QString());
    QVERIFY(!showing(line));
}

void TestSettingsView::listShowsNamesAndMarkers()
{
    const QString folder = environment->makeFolder(u"journal"_s);
    AppConfig config;
    // One log per marker: a folder that exists, one that does not, and none at all.
    config.logs = {makeLog(u"fine"_s, folder), makeLog(u"gone"_s, environment->home() + u"/gone"_s),
                   makeLog(u"none"_s)};
    // An empty name is shown as "Untitled" in the list but must stay empty in the name field, as
    // checked at the end.
    config.logs[2].name.clear();
    makeView(config);
    openLogs();
    auto *list = byName<QListWidget>(view.get(), u"Logs"_s);
    QCOMPARE(listedNames(list), (QStringList{u"fine"_s, u"gone"_s, u"Untitled"_s}));
    QCOMPARE(list->item(0)->toolTip(), QString());
    QCOMPARE(list->item(1)->toolTip(), u"This log's folder was not found. Choose it again."_s);
    QCOMPARE(list->item(2)->toolTip(), u"Choose a folder for this log"_s);
    // A log in order carries neither icon nor tooltip; the icon is what marks a problem.
    QVERIFY(list->item(0)->icon().isNull());
    QVERIFY(!list->item(1)->icon().isNull());

    // Item rectangles are given in viewport coordinates, so the click goes to the viewport and not
    // to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    QCOMPARE(view->viewState()->selectedID(), u"none"_s);
    QCOMPARE(list->currentRow(), 2);
    list->setFocus();
    // The keyboard has to move the same selection as the mouse: row 2 up to row 1.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(view->viewState()->selectedID(), u"gone"_s);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(byName<QLineEdit>(view.get(), u"Name"_s)->text(), QString());
    QCOMPARE(byName<QLineEdit>(view.get(), u"Name"_s)->placeholderText(), u"Name (up to 16 characters)"_s);
}

void TestSettingsView::addAndRemoveFollowTheLimits()
{
    AppConfig config;
    // Five logs leave room for exactly one more.
    for (const QString &id : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}) {
        config.logs.append(makeLog(id));
    }
    makeView(config);
    openLogs();
    QAbstractButton *add = byName<QAbstractButton>(view.get(), u"Add Log"_s);
    QAbstractButton *remove = byName<QAbstractButton>(view.get(), u"Remove Log"_s);
    QVERIFY(showing(label(view.get(), u"Up to 6"_s)));
    QVERIFY(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(savedConfig().logs.size(), 6);
    // The new log is selected, so the editor shows it at once.
    QCOMPARE(byName<QLineEdit>(view.get(), u"Name"_s)->text(), u"New log"_s);
    QVERIFY(!add->isEnabled());
    QVERIFY(remove->isEnabled());

    // Six logs could spare one, but without a selection it is unclear which.
    view->viewState()->setSelectedID(std::nullopt);
    QVERIFY(!remove->isEnabled());
    // The opposite limit: a sole log cannot be removed even while selected.
    AppConfig one;
    one.logs = {makeLog(u"only"_s)};
    model->setConfig(one);
    view->viewState()->setSelectedID(u"only"_s);
    QVERIFY(!remove->isEnabled());
    QVERIFY(add->isEnabled());
}

void TestSettingsView::removalConfirmation_data()
{
    // Either the text of a button in the box or the name of a key, told apart further down.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("remaining");
    QTest::newRow("remove") << u"Remove"_s << QStringList{u"a"_s, u"c"_s};
    QTest::newRow("cancel") << u"Cancel"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("Return keeps the log") << u"Return"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("Escape keeps the log") << u"Escape"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
}

void TestSettingsView::removalConfirmation()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, remaining);
    AppConfig config;
    config.logs = {makeLog(u"a"_s), makeLog(u"b"_s), makeLog(u"c"_s)};
    // Unlike the id, so the question is shown to use the name.
    config.logs[1].name = u"Reading notes"_s;
    makeView(config);
    openLogs();
    byName<QListWidget>(view.get(), u"Logs"_s)->setCurrentRow(1);
    // The click returns while the question is still open, so the window must not wait for the
    // answer inside the click.
    QTest::mouseClick(byName<QAbstractButton>(view.get(), u"Remove Log"_s), Qt::LeftButton);
    // Asking sets a flag in the view state and removes nothing yet.
    QVERIFY(view->viewState()->confirmRemove());

    // Attached to the window whichever pane shows.
    model->setPane(SettingsPane::about);
    // Found as a child of the view, which is what attaches it to this window.
    QMessageBox *box = view->findChild<QMessageBox *>();
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), u"Remove this log?"_s);
    QCOMPARE(box->text(), u"Remove the log “Reading notes”?"_s);
    QCOMPARE(box->informativeText(), u"Files already saved stay on disk."_s);
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    // The cast gives both sides the same pointer type, as QCOMPARE needs. With Cancel as default,
    // a hasty Return keeps the log.
    QCOMPARE(static_cast<QAbstractButton *>(box->defaultButton()), button(box, u"Cancel"_s));
    // Room for the title beside the title bar's icon and buttons.
    const QFontMetrics metrics = box->fontMetrics();
    // Scales with the font: a 120 px title with 16 px lines asks for a width of at least 248.
    QCOMPARE_GE(box->width(), metrics.horizontalAdvance(box->windowTitle()) + 8 * metrics.height());
    if (answer == u"Return") {
        QTest::keyClick(box, Qt::Key_Return);
    } else if (answer == u"Escape") {
        QTest::keyClick(box, Qt::Key_Escape);
    } else {
        QAbstractButton *choice = button(box, answer);
        QVERIFY(choice);
        choice->click();
    }

    // The flag is cleared for each answer; otherwise the next click on Remove Log would find the
    // question still pending.
    QTRY_VERIFY(!view->viewState()->confirmRemove());
    QStringList saved;
    for (const LogConfig &log : savedConfig().logs) {
        saved.append(log.id);
    }
    QCOMPARE(saved, remaining);
    // After a removal the first remaining log is selected; otherwise "b" stays.
    QCOMPARE(view->viewState()->selectedID(), answer == u"Remove" ? u"a"_s : u"b"_s);
    // Escape also closes the settings window, so the box has to use the key up itself.
    QVERIFY(view->isVisible());
}

void TestSettingsView::nameFieldIsCutWhileTyping()
{
    makeView(defaultConfig());
    openLogs();
    auto *name = byName<QLineEdit>(view.get(), u"Name"_s);
    // The first typed letter replaces the old name.
    name->selectAll();
    QTest::keyClicks(name, u"abcdefghijklmnop"_s);
    QCOMPARE(savedConfig().logs.first().name, u"abcdefghijklmnop"_s);
    // The 17th letter has to vanish from the field as well as from the stored name, so the two do
    // not drift apart.
    QTest::keyClick(name, Qt::Key_Q);
    QCOMPARE(name->text(), u"abcdefghijklmnop"_s);
    QCOMPARE(savedConfig().logs.first().name, u"abcdefghijklmnop"_s);
    QCOMPARE(byName<QListWidget>(view.get(), u"Logs"_s)->item(0)->text(), u"abcdefghijklmnop"_s);
}

void TestSettingsView::choosingAFolderEnablesRequired()
{
    makeView(defaultConfig());
    openLogs();
    auto *required = qobject_cast<QCheckBox *>(button(view.get(), u"Required (enforced every day)"_s));
    QLabel *note = label(view.get(), u"Choose a folder first. Only logs with a folder can be required."_s);
    // The default log is required but has no folder yet: the box keeps its check mark and is
    // disabled until there is something to enforce.
    QVERIFY(required->isChecked());
    QVERIFY(!required->isEnabled());
    QVERIFY(showing(note));
    QVERIFY(showing(label(view.get(), u"No folder chosen"_s)));

    const QString folder = environment->makeFolder(u"journal"_s);
    QWidget *chooserParent = nullptr;
    // The lambda holds references to locals of this test. That works because the chooser is called
    // during the click.
    view->setFolderChooser([&](QWidget *parent, const QString &) {
        chooserParent = parent;
        // The trailing separator is dropped before saving, as the comparison with the plain folder
        // shows.
        return std::optional<QString>(folder + u"/"_s);
    });
    QTest::mouseClick(button(view.get(), u"Choose…"_s), Qt::LeftButton);
    // A dialog has to belong to the settings window to open in front of it.
    QCOMPARE(chooserParent, view.get());
    QCOMPARE(savedConfig().logs.first().folderPath, folder);
    QVERIFY(required->isEnabled());
    QVERIFY(!showing(note));
    // The marker for a missing choice goes as soon as the folder is set.
    QVERIFY(byName<QListWidget>(view.get(), u"Logs"_s)->item(0)->icon().isNull());
    // The spoken name carries the "Folder: " prefix, while the visible text is the bare path.
    const QLabel *field = byName<QLabel>(view.get(), u"Folder: "_s + folder);
    QVERIFY(field);
    QCOMPARE(field->text(), folder);

    toggle(required);
    QCOMPARE(savedConfig().logs.first().isRequired, false);
}

// Folders relative to the home folder; "-" is no folder chosen.
void TestSettingsView::chooserStartsAtTheLogsFolder_data()
{
    QTest::addColumn<QString>("folder");
    // An empty start means the home folder itself.
    QTest::addColumn<QString>("start");
    QTest::newRow("no folder") << u"-"_s << QString();
    QTest::newRow("its folder") << u"Documents/Journal"_s << u"Documents/Journal"_s;
    // Neither "gone" nor "deeper" exists, so the search climbs two levels to the first folder that
    // does.
    QTest::newRow("vanished, its parent") << u"Documents/gone/deeper"_s << u"Documents"_s;
    // notes.txt exists but is a file, so it cannot be a start folder and the search goes on to
    // home.
    QTest::newRow("a file in the way") << u"notes.txt/Journal"_s << QString();
    QTest::newRow("relative, from home") << u"Documents"_s << u"Documents"_s;
}

void TestSettingsView::chooserStartsAtTheLogsFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, start);
    // Creates Documents on the way, which other rows rely on.
    environment->makeFolder(u"Documents/Journal"_s);
    QFile file(environment->home() + u"/notes.txt"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    AppConfig config = defaultConfig();
    // Just this row keeps the path relative in the config, to show that it is resolved against
    // home; the others are made absolute.
    if (folder == u"Documents") {
        config.logs.first().folderPath = folder;
    } else if (folder != u"-") {
        config.logs.first().folderPath = environment->home() + u'/' + folder;
    }
    makeView(config);
    openLogs();
    QString shown;
    view->setFolderChooser([&](QWidget *, const QString &startFolder) {
        shown = startFolder;
        // Answers as a cancelled dialog would, so the saved folder must come out unchanged.
        return std::optional<QString>();
    });
    QTest::mouseClick(button(view.get(), u"Choose…"_s), Qt::LeftButton);
    const QString home = environment->home();
    QCOMPARE(shown, start.isEmpty() ? home : home + u'/' + start);
    QCOMPARE(savedConfig().logs.first().folderPath, config.logs.first().folderPath);
}

void TestSettingsView::folderDialogOpensAtItsStartFolder()
{
    const QString folder = environment->makeFolder(u"Documents/Journal"_s);
    QWidget parent;
    QString opened;
    // The dialog blocks its caller, so the look inside is queued beforehand and runs in the
    // dialog's own event loop.
    QTimer::singleShot(0, &parent, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (dialog) {
            opened = dialog->directory().absolutePath();
            // Ends the blocking call; a rejected dialog is reported as nullopt.
            dialog->reject();
        }
    });
    QCOMPARE(LogsPane::chooseFolderWithDialog(&parent, folder), std::nullopt);
    QCOMPARE(opened, folder);
}

void TestSettingsView::duplicateFolderShowsTheMessageLine()
{
    const QString folder = environment->makeFolder(u"journal"_s);
    AppConfig config;
    config.logs = {makeLog(u"a"_s), makeLog(u"b"_s, folder)};
    makeView(config);
    openLogs();
    const QString refusal = u"Another log already uses that folder. Each log needs its own folder."_s;
    // Captured by reference, so the same chooser first returns the folder and, once this is
    // changed, a cancellation.
    std::optional<QString> next = folder;
    view->setFolderChooser([&](QWidget *, const QString &) { return next; });
    QTest::mouseClick(button(view.get(), u"Choose…"_s), Qt::LeftButton);
    QVERIFY(showing(label(view.get(), refusal)));
    // The refused folder reached neither log "a" nor the file.
    QCOMPARE(savedConfig(), config);

    // Another pane and back: the line stays; a cancelled chooser keeps it too.
    model->setPane(SettingsPane::general);
    openLogs();
    next = std::nullopt;
    QTest::mouseClick(button(view.get(), u"Choose…"_s), Qt::LeftButton);
    QVERIFY(showing(label(view.get(), refusal)));

    // A successful action clears the old refusal.
    QTest::mouseClick(byName<QAbstractButton>(view.get(), u"Add Log"_s), Qt::LeftButton);
    QVERIFY(!showing(label(view.get(), refusal)));
}

void TestSettingsView::missingFolderLineFollowsTheFolder()
{
    const QString folder = environment->makeFolder(u"journal"_s);
    AppConfig config;
    config.logs = {makeLog(u"a"_s, folder)};
    makeView(config);
    openLogs();
    const QString line = u"This folder was not found. Choose it again."_s;
    QVERIFY(!showing(label(view.get(), line)));
    QVERIFY(QDir(folder).removeRecursively());
    // No action refreshes the view here; the two-second timer has to find the loss, with ample
    // time for slow machines.
    QTRY_VERIFY_WITH_TIMEOUT(showing(label(view.get(), line)), 15000);
    QVERIFY(!byName<QListWidget>(view.get(), u"Logs"_s)->item(0)->icon().isNull());

    const QString other = environment->makeFolder(u"other"_s);
    view->setFolderChooser([&](QWidget *, const QString &) { return std::optional<QString>(other); });
    QTest::mouseClick(button(view.get(), u"Choose…"_s), Qt::LeftButton);
    // Checked without waiting, as choosing a folder looks at the disk again at once.
    QVERIFY(!showing(label(view.get(), line)));
    QVERIFY(byName<QListWidget>(view.get(), u"Logs"_s)->item(0)->icon().isNull());
}

void TestSettingsView::formatAndTemplateWriteBack()
{
    makeView(defaultConfig());
    openLogs();
    QTest::mouseClick(button(view.get(), u"Plain text (.txt)"_s), Qt::LeftButton);
    // Compares raw bytes instead of savedConfig(), because this pins down the spelling and the
    // spaces around the colon in the file.
    QVERIFY(readWholeFile(dataFilePath(u"config.json"_s)).value().contains("\"format\" : \"text\""));
    QVERIFY(button(view.get(), u"Plain text (.txt)"_s)->isChecked());
    QVERIFY(!button(view.get(), u"Markdown (.md)"_s)->isChecked());
    QTest::mouseClick(button(view.get(), u"Markdown (.md)"_s), Qt::LeftButton);
    QVERIFY(readWholeFile(dataFilePath(u"config.json"_s)).value().contains("\"format\" : \"markdown\""));

    auto *templateEditor = byName<QPlainTextEdit>(view.get(), u"Template for new entries"_s);
    templateEditor->setFocus();
    // Typed key by key, so each change passes through the model and back while the editor has
    // focus.
    QTest::keyClicks(templateEditor, u"## Done"_s);
    QTest::keyClick(templateEditor, Qt::Key_Return);
    QTest::keyClicks(templateEditor, u"- "_s);
    QCOMPARE(savedConfig().logs.first().templateText, u"## Done\n- "_s);
    // If the view reset the text after each save, the cursor would jump and the letters would
    // arrive out of order.
    QCOMPARE(templateEditor->textCursor().position(), templateEditor->toPlainText().size());
}

void TestSettingsView::vanishedSelectionShowsThePlaceholder()
{
    AppConfig config;
    config.logs = {makeLog(u"a"_s), makeLog(u"b"_s)};
    makeView(config);
    openLogs();
    view->viewState()->setSelectedID(u"b"_s);
    QVERIFY(!showing(label(view.get(), u"Select a log"_s)));
    // The local copy loses "b" and is saved past the model, as if the file had been edited
    // elsewhere.
    config.logs.removeLast();
    saveConfig(config);
    model->reload();
    QVERIFY(showing(label(view.get(), u"Select a log"_s)));
    // The editor is hidden with its old content, so nobody can type into a log that no longer
    // exists.
    QVERIFY(!showing(byName<QLineEdit>(view.get(), u"Name"_s)));
}

void TestSettingsView::aboutShowsVersionAndRunsActions()
{
    makeView(defaultConfig());
    int checks = 0;
    int uninstalls = 0;
    // The buttons call functions supplied from outside; the counters show one call per click.
    model->setOnCheckUpdates([&] { ++checks; });
    model->setOnUninstall([&] { ++uninstalls; });
    QTest::mouseClick(button(view.get(), u"Prepare to Uninstall…"_s), Qt::LeftButton);
    QCOMPARE(uninstalls, 1);

    QTest::mouseClick(button(view.get(), u"About"_s), Qt::LeftButton);
    // The version appears in two separate labels, below the product name and as a value of its
    // own.
    QVERIFY(showing(label(view.get(), u"Version 1.2.3"_s)));
    QVERIFY(showing(label(view.get(), u"1.2.3"_s)));
    QTest::mouseClick(button(view.get(), u"Check for Updates…"_s), Qt::LeftButton);
    QCOMPARE(checks, 1);
    QVERIFY(showing(label(view.get(), AboutText::licence())));
    // A build that names no address shows no link, no support address and no empty Links box.
    for (const QString &link :
         {u"Homepage"_s, u"Privacy Policy"_s, u"Terms of Service"_s, u"Support address"_s})
        QVERIFY2(!byName<QLabel>(view.get(), link), qPrintable(link));
    // The caption has to go together with the address it introduces.
    QVERIFY(!label(view.get(), u"Support:"_s));
    for (const QGroupBox *box : view->findChildren<QGroupBox *>())
        QVERIFY(box->title() != u"Links"_s);
}

void TestSettingsView::aboutBoxSaysWhatVellinIs()
{
    // Any picture will do; the box only has to display the icon it is given.
    QPixmap square(32, 32);
    square.fill(Qt::red);
    AboutBox box(QIcon(square), u"1.2.3"_s, u"45"_s);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.windowTitle(), u"About Vellin"_s);
    QVERIFY(showing(label(&box, u"Vellin"_s)));
    QVERIFY(showing(label(&box, AboutText::summary())));
    QVERIFY(showing(label(&box, u"Version 1.2.3 (build 45)"_s)));
    QVERIFY(showing(label(&box, AboutText::licence())));
    QLabel *icon = byName<QLabel>(&box, u"Vellin icon"_s);
    QVERIFY(icon && !icon->pixmap().isNull());
    // The old box was 164×72 and cut its own title short.
    QVERIFY(box.width() >= box.fontMetrics().horizontalAdvance(AboutText::summary()));
    QVERIFY(box.height() > icon->height());
}

void TestSettingsView::emptyVersionShowsNothingAfterVersion()
{
    // makeView() always passes a version, so the steps are repeated here with an empty one.
    saveConfig(defaultConfig());
    model = std::make_unique<SettingsModel>();
    view = std::make_unique<SettingsView>(model.get(), QString());
    // Chosen before the first show, so the window opens on this pane.
    model->setPane(SettingsPane::about);
    view->show();
    // The trailing space stays when there is no version, and the lookup includes it.
    QVERIFY(showing(label(view.get(), u"Version "_s)));
    QVERIFY(showing(label(view.get(), u"Vellin"_s)));
}

void TestSettingsView::everyFocusableControlHasAName()
{
    makeView(defaultConfig());
    // Brings the Turn On button into the walk through the controls.
    model->setHelper(HelperControl::State::off);
    for (const SettingsPane pane : allSettingsPanes()) {
        model->setPane(pane);
        for (QWidget *widget : view->findChildren<QWidget *>()) {
            // Skips what Tab cannot reach: hidden widgets, those without a tab stop, and those
            // that hand focus to another widget, which is then checked in its own right.
            if (!showing(widget) || !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy()) {
                continue;
            }
            const auto *asButton = qobject_cast<QAbstractButton *>(widget);
            // A button is announced by its text, so that serves as a name; other controls need one
            // set explicitly.
            const bool named =
                !widget->accessibleName().isEmpty() || (asButton && !asButton->text().isEmpty());
            // The class name tells which control failed, as it has no name to print.
            QVERIFY2(named, widget->metaObject()->className());
        }
    }
}

void TestSettingsView::pickersAreHeardAsHourAndMinute()
{
    AppConfig config = defaultConfig();
    config.promptHour = 18;
    config.promptMinute = 22;
    makeView(config);
    // Neither 18 nor 22 is a default, so the spoken value must come from the config.
    for (const auto &[name, shown] : {std::pair{u"Hour"_s, u"18"_s}, std::pair{u"Minute"_s, u"22"_s}}) {
        QAccessibleInterface *picker =
            QAccessible::queryAccessibleInterface(byName<QComboBox>(view.get(), name));
        QVERIFY(picker);
        QCOMPARE(picker->role(), QAccessible::ComboBox);
        QCOMPARE(picker->text(QAccessible::Value), shown);
        // Linux announces a combo box by its current text; the description carries the name.
        const QString heard = picker->text(QAccessible::Name) + u' ' + picker->text(QAccessible::Description);
        QVERIFY2(heard.contains(name), qPrintable(heard));
    }
}

void TestSettingsView::sidebarRowsArePageTabs()
{
    makeView(defaultConfig());
    QAccessibleInterface *general = QAccessible::queryAccessibleInterface(button(view.get(), u"General"_s));
    QAccessibleInterface *logs = QAccessible::queryAccessibleInterface(button(view.get(), u"Logs"_s));
    QCOMPARE(general->role(), QAccessible::PageTab);
    QCOMPARE(logs->text(QAccessible::Name), u"Logs"_s);
    QVERIFY(general->state().selected);
    QVERIFY(!logs->state().selected);
    // Checkable as buttons, but announced as tabs: a row is selected or not, and must not also be
    // read as a check box.
    QVERIFY(!logs->state().checkable);

    QVERIFY(logs->actionInterface());
    // Presses the row as a screen reader would, without mouse or keyboard.
    logs->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(model->pane(), SettingsPane::logs);
    // The same interface object is asked again, so the state has to be read live.
    QVERIFY(logs->state().selected);
    QVERIFY(!general->state().selected);
}

void TestSettingsView::formatSegmentsAreRadioButtons()
{
    makeView(defaultConfig());
    openLogs();
    QAccessibleInterface *markdown =
        QAccessible::queryAccessibleInterface(button(view.get(), u"Markdown (.md)"_s));
    QAccessibleInterface *text =
        QAccessible::queryAccessibleInterface(button(view.get(), u"Plain text (.txt)"_s));
    QCOMPARE(markdown->role(), QAccessible::RadioButton);
    QCOMPARE(text->role(), QAccessible::RadioButton);
    QCOMPARE(text->text(QAccessible::Name), u"Plain text (.txt)"_s);
    QVERIFY(markdown->state().checked);
    QVERIFY(!text->state().checked);
    // The action has to do the work of a click, down to the saved format.
    text->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(savedConfig().logs.first().format, LogFormat::text);
    QVERIFY(text->state().checked);
    QVERIFY(!markdown->state().checked);
}

void TestSettingsView::chosenFormatSegmentStandsOut_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << TestPalettes::light();
    QTest::newRow("dark") << TestPalettes::dark();
}

void TestSettingsView::chosenFormatSegmentStandsOut()
{
    QFETCH(QPalette, palette);
    // Set before the view is built, so its colours come from this palette.
    QApplication::setPalette(palette);
    makeView(defaultConfig());
    openLogs();
    const auto fill = [](QAbstractButton *segment) {
        const QImage image = segment->grab().toImage();
        // Samples the fill near the left edge at mid height, apart from the letters.
        return image.pixelColor(4, image.height() / 2);
    };
    const QColor chosen = fill(button(view.get(), u"Markdown (.md)"_s));
    const QColor other = fill(button(view.get(), u"Plain text (.txt)"_s));
    // Set back before the check, since a failing QVERIFY2 returns and would leave a dark palette
    // to later tests.
    QApplication::setPalette(TestPalettes::light());

    // Straight-line distance in RGB: 40 apart in each channel gives about 69 and fails, 50 gives
    // about 87 and passes.
    const double distance =
        std::hypot(chosen.red() - other.red(), chosen.green() - other.green(), chosen.blue() - other.blue());
    QVERIFY2(distance > 80, qPrintable(u"%1 beside %2"_s.arg(chosen.name(), other.name())));
}

void TestSettingsView::logRowsAndFolderFieldSayWhatIsWrong()
{
    const QString folder = environment->makeFolder(u"journal"_s);
    AppConfig config;
    config.logs = {makeLog(u"Work"_s, folder), makeLog(u"Gone"_s, environment->home() + u"/gone"_s),
                   makeLog(u"Reading"_s)};
    makeView(config);
    openLogs();
    auto *list = byName<QListWidget>(view.get(), u"Logs"_s);
    // A list is exposed as a table, with a log per row and its content in column 0.
    QAccessibleTableInterface *rows = QAccessible::queryAccessibleInterface(list)->tableInterface();
    QVERIFY(rows);
    QCOMPARE(rows->cellAt(0, 0)->text(QAccessible::Name), u"Work"_s);
    // The problem is part of the spoken name because the warning icon alone says nothing to a
    // screen reader.
    QCOMPARE(rows->cellAt(1, 0)->text(QAccessible::Name), u"Gone, folder not found"_s);
    QVERIFY(rows->cellAt(1, 0)->text(QAccessible::Description).contains(u"not found"_s));
    QCOMPARE(rows->cellAt(2, 0)->text(QAccessible::Name), u"Reading, no folder"_s);

    auto *field = view->findChild<ElidedLabel *>();
    QVERIFY(field);
    // The visible path may be shortened to fit; the spoken one is given in full.
    QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), u"Folder: "_s + folder);
    // The name has to follow the selection, here to the log without a folder.
    list->setCurrentRow(2);
    QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name),
             u"Folder: No folder chosen"_s);
}

// Six logs at a large font overflow the list, and the vertical scroll bar then takes
// width the rows must not need.
void TestSettingsView::logListNeedsNoSidewaysScrolling()
{
    const QFont original = QApplication::font();
    const auto restore = qScopeGuard([&original] { QApplication::setFont(original); });
    QFont large = original;
    large.setPointSize(15);
    QApplication::setFont(large);
    AppConfig config = defaultConfig();
    // With the default log this makes six, the most the list can hold.
    for (const QString &name : {u"Home"_s, u"Garden"_s, u"Books"_s, u"Music"_s, u"Reading"_s})
        config.logs.append(makeLog(name));
    makeView(config);
    openLogs();
    auto *list = byName<QListWidget>(view.get(), u"Logs"_s);

    // Has to hold first: without a vertical bar taking up width, the next two checks would prove
    // nothing.
    QVERIFY(list->verticalScrollBar()->isVisible());
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    // QRect::right() is left + width - 1, so a row filling a 200 px viewport ends at 199.
    QCOMPARE(list->visualItemRect(list->item(0)).right(), list->viewport()->width() - 1);
}

// Written out instead of QTEST_MAIN because the style has to be in place before a widget exists.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // QApplication takes ownership of the style.
    QApplication::setStyle(new WidgetStyle(QStyleFactory::create(u"Fusion"_s)));
    // Created after the application and so destroyed before it; widgets must not outlive their
    // QApplication.
    TestSettingsView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsview.moc"
