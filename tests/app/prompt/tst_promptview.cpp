#include "ChromeTabShape.h"
#include "LogicalDay.h"
#include "PromptModel.h"
#include "PromptTabButton.h"
#include "PromptTabStrip.h"
#include "PromptView.h"
#include "VellinStyle.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QColor lightPage(Qt::white);
const QColor lightChrome(0xec, 0xec, 0xec);

QString today()
{
    return dayKey(logicalDayStart(QDateTime::currentDateTime()));
}

QString yesterday()
{
    return dayKey(logicalDayStart(QDateTime::currentDateTime()).addDays(-1));
}

PromptTab tab(const QString &id, const QString &name, const QString &text = u"## Notes\n"_s)
{
    return {id, name, today(), u"## Notes\n"_s, text, true, false};
}

// A view on its own model, shown as an active window the way the panel shows it.
struct ShownView
{
    explicit ShownView(const QList<PromptTab> &tabs, const QString &selectedID = {}, StatusDelays delays = {})
        : model(delays)
    {
        model.setTabs(tabs);
        model.setSelectedID(selectedID);
        view = std::make_unique<PromptView>(&model, lightPage, lightChrome);
        view->resize(520, 320);
        view->show();
        QApplication::setActiveWindow(view.get());
    }

    PromptModel model;
    std::unique_ptr<PromptView> view;
};

} // namespace

class PromptViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void editorHasFocusAfterFirstShow();
    void typingReportsEveryChangeOnce();
    void typedTextKeepsSpecialSpaces();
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
    void markersAndFolderWarning();
    void warningStatusFadesAndGivesWayToFolderWarning();
    void dateLineShowsTheLongDate();
    void stripIsDarkerThanThePage_data();
    void stripIsDarkerThanThePage();
    void chromeTabShapeFlaresAtTheBottom_data();
    void chromeTabShapeFlaresAtTheBottom();
    void controlsCarryAccessibleNames();
};

void PromptViewTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void PromptViewTest::editorHasFocusAfterFirstShow()
{
    ShownView shown({tab(u"work"_s, u"Work"_s)}, u"work"_s);
    QVERIFY(QTest::qWaitForWindowActive(shown.view.get()));
    QTRY_VERIFY(shown.view->editor()->hasFocus());
}

void PromptViewTest::typingReportsEveryChangeOnce()
{
    ShownView shown({tab(u"work"_s, u"Work"_s), tab(u"home"_s, u"Home"_s)}, u"work"_s);
    QStringList reported;
    shown.model.setOnTextChanged([&](const QString &logID) { reported.append(logID); });
    QTRY_VERIFY(shown.view->editor()->hasFocus());

    QTest::keyClicks(shown.view->editor(), u"Shipped"_s);
    QTest::keyClick(shown.view->editor(), Qt::Key_Backspace);

    QCOMPARE(reported, QStringList(8, u"work"_s));
    QCOMPARE(shown.model.tabs().at(0).text, u"## Notes\nShippe"_s);
    QCOMPARE(shown.model.tabs().at(1).text, u"## Notes\n"_s);
}

void PromptViewTest::typedTextKeepsSpecialSpaces()
{
    const QString text = u"10\u00a0km\u2028then home\n"_s;
    ShownView shown({tab(u"work"_s, u"Work"_s, text)}, u"work"_s);
    QTRY_VERIFY(shown.view->editor()->hasFocus());
    QTest::keyClicks(shown.view->editor(), u"!"_s);
    QCOMPARE(shown.model.selectedText(), text + u"!"_s);
}

void PromptViewTest::tabClickShowsThatTabInAFreshFocusedEditor()
{
    ShownView shown({tab(u"work"_s, u"Work"_s), tab(u"home"_s, u"Home"_s, u"Garden"_s)}, u"work"_s);
    QTRY_VERIFY(shown.view->editor()->hasFocus());
    QTest::keyClicks(shown.view->editor(), u"x"_s);
    const QPointer<QTextEdit> workEditor = shown.view->editor();
    QVERIFY(workEditor->document()->isUndoAvailable());

    QTest::mouseClick(shown.view->tabStrip()->buttons().at(1), Qt::LeftButton);

    QCOMPARE(shown.model.selectedID(), u"home"_s);
    QTRY_VERIFY(!workEditor);
    QTextEdit *homeEditor = shown.view->editor();
    QCOMPARE(homeEditor->toPlainText(), u"Garden"_s);
    QVERIFY2(!homeEditor->document()->isUndoAvailable(), "a fresh editor starts with no history");
    QTRY_VERIFY(homeEditor->hasFocus());
    QVERIFY(shown.view->tabStrip()->buttons().at(1)->isSelected());
    QVERIFY(!shown.view->tabStrip()->buttons().at(0)->isSelected());
}

void PromptViewTest::newTextForTheSameTabReachesTheEditorQuietly()
{
    ShownView shown({tab(u"work"_s, u"Work"_s, u"typed"_s)}, u"work"_s);
    int reported = 0;
    shown.model.setOnTextChanged([&](const QString &) { ++reported; });
    const QTextEdit *editor = shown.view->editor();

    // As after a submission: the same log and day come back with the template.
    shown.model.setTabs({tab(u"work"_s, u"Work"_s)});

    QCOMPARE(shown.view->editor(), editor);
    QCOMPARE(editor->toPlainText(), u"## Notes\n"_s);
    QCOMPARE(reported, 0);
}

void PromptViewTest::unchangedTextIsNotReloadedUnderTheCursor()
{
    // A draft written elsewhere may carry Windows line breaks.
    ShownView shown({tab(u"work"_s, u"Work"_s, u"first\r\nsecond"_s)}, u"work"_s);
    QTextEdit *editor = shown.view->editor();
    editor->moveCursor(QTextCursor::Start);

    shown.model.setTabs(shown.model.tabs());

    QCOMPARE(editor->textCursor().position(), 0);
    QTest::keyClicks(editor, u">"_s);
    QCOMPARE(shown.model.selectedText(), u">first\nsecond"_s);
}

void PromptViewTest::submitFollowsCanSubmit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("folderMissing");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("template only") << u"## Notes\n"_s << false << false;
    QTest::newRow("white space only") << u"  \n\n"_s << false << false;
    QTest::newRow("template and white space") << u"\n## Notes\n   \n"_s << false << false;
    QTest::newRow("written") << u"## Notes\nDone"_s << false << true;
    QTest::newRow("written, folder missing") << u"## Notes\nDone"_s << true << false;
}

void PromptViewTest::submitFollowsCanSubmit()
{
    QFETCH(QString, text);
    QFETCH(bool, folderMissing);
    QFETCH(bool, enabled);
    PromptTab work = tab(u"work"_s, u"Work"_s, text);
    work.folderMissing = folderMissing;
    ShownView shown({work}, u"work"_s);
    int submitted = 0;
    shown.model.setOnSubmit([&] { ++submitted; });
    QTRY_VERIFY(shown.view->editor()->hasFocus());

    QCOMPARE(shown.view->submitButton()->isEnabled(), enabled);
    QTest::keyClick(shown.view->editor(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(submitted, enabled ? 1 : 0);
    QVERIFY2(shown.model.selectedText() == text, "Ctrl+Return is no newline");
    if (enabled)
        return;

    // One real character is enough, unless the folder is missing.
    QTest::keyClicks(shown.view->editor(), u"x"_s);
    QCOMPARE(shown.view->submitButton()->isEnabled(), !folderMissing);
    QTest::keyClick(shown.view->editor(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(submitted, folderMissing ? 0 : 1);
}

void PromptViewTest::buttonsFireTheirActions()
{
    ShownView shown({tab(u"work"_s, u"Work"_s, u"Done"_s)}, u"work"_s);
    shown.model.setCanDismiss(true);
    QStringList fired;
    shown.model.setOnSubmit([&] { fired.append(u"submit"_s); });
    shown.model.setOnDismiss([&] { fired.append(u"dismiss"_s); });
    shown.model.setOnSettings([&] { fired.append(u"settings"_s); });

    QTest::mouseClick(shown.view->settingsButton(), Qt::LeftButton);
    QTest::mouseClick(shown.view->closeButton(), Qt::LeftButton);
    QTest::mouseClick(shown.view->submitButton(), Qt::LeftButton);

    QCOMPARE(fired, (QStringList{u"settings"_s, u"dismiss"_s, u"submit"_s}));
    QCOMPARE(shown.view->settingsButton()->toolTip(), u"Settings"_s);
}

void PromptViewTest::emptyState_data()
{
    QTest::addColumn<QList<PromptTab>>("tabs");
    QTest::addColumn<bool>("canDismiss");
    QTest::newRow("no tabs, owed") << QList<PromptTab>{} << false;
    QTest::newRow("no tabs, dismissible") << QList<PromptTab>{} << true;
    QTest::newRow("selection matches no tab")
        << QList<PromptTab>{tab(u"work"_s, u"Work"_s, u"Done"_s)} << true;
}

void PromptViewTest::emptyState()
{
    QFETCH(QList<PromptTab>, tabs);
    QFETCH(bool, canDismiss);
    ShownView shown(tabs, u"gone"_s);
    shown.model.setCanDismiss(canDismiss);

    QVERIFY(shown.view->emptyState()->isVisible());
    QVERIFY(!shown.view->editor());
    QStringList texts;
    for (const QLabel *label : shown.view->emptyState()->findChildren<QLabel *>())
        texts.append(label->text());
    QCOMPARE(texts, (QStringList{u"No log has a folder yet."_s,
                                 u"Open Settings (gear, bottom left) and choose a folder for a log."_s}));
    QCOMPARE(shown.view->tabStrip()->height(), 40);
    QCOMPARE(shown.view->tabStrip()->buttons().size(), tabs.size());
    QVERIFY(!shown.view->submitButton()->isEnabled());
    QCOMPARE(shown.view->closeButton()->isVisible(), canDismiss);
}

void PromptViewTest::tabWidths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isToday");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("nameElided");
    QTest::newRow("long name, yesterday") << u"A very long log name that cannot possibly fit"_s << false
                                          << PromptTabButton::maximumTabWidth << true;
    QTest::newRow("long name, today") << u"A very long log name that cannot possibly fit"_s << true
                                      << PromptTabButton::maximumTabWidth << true;
    QTest::newRow("short name") << u"W"_s << true << -1 << false;
}

void PromptViewTest::tabWidths()
{
    QFETCH(QString, name);
    QFETCH(bool, isToday);
    QFETCH(int, width);
    QFETCH(bool, nameElided);
    PromptTab log = tab(u"log"_s, name);
    log.day = isToday ? today() : yesterday();
    ShownView shown({log}, u"log"_s);
    const PromptTabButton *button = shown.view->tabStrip()->buttons().at(0);

    QCOMPARE(button->height(), PromptTabButton::tabHeight);
    QVERIFY(button->width() >= PromptTabButton::minimumTabWidth);
    if (width > 0)
        QCOMPARE(button->width(), width);
    QCOMPARE(button->dayText(), isToday ? u"· Today"_s : u"· Yesterday"_s);
    QCOMPARE(button->drawnName().endsWith(u'…'), nameElided);
    QCOMPARE(button->drawnName() == name, !nameElided);
    if (nameElided)
        QVERIFY(name.startsWith(button->drawnName().chopped(1)));
}

void PromptViewTest::markersAndFolderWarning()
{
    PromptTab missing = tab(u"home"_s, u"Home"_s);
    missing.folderMissing = true;
    PromptTab done = tab(u"diet"_s, u"Diet"_s);
    done.owed = false;
    ShownView shown({tab(u"work"_s, u"Work"_s), missing, done}, u"work"_s);

    QVERIFY(!shown.view->folderWarning()->isVisible());
    QTest::mouseClick(shown.view->tabStrip()->buttons().at(1), Qt::LeftButton);
    QVERIFY(shown.view->folderWarning()->isVisible());
    QCOMPARE(shown.view->folderWarning()->findChildren<QLabel *>().last()->text(),
             u"Folder not found. Choose it in Settings."_s);
    QVERIFY(!shown.view->submitButton()->isEnabled());
    const QList<PromptTabButton *> buttons = shown.view->tabStrip()->buttons();
    QCOMPARE(buttons.at(0)->accessibleDescription(), u"Entry owed"_s);
    QCOMPARE(buttons.at(1)->accessibleDescription(), u"Folder not found"_s);
    QCOMPARE(buttons.at(2)->accessibleDescription(), QString());
}

void PromptViewTest::warningStatusFadesAndGivesWayToFolderWarning()
{
    PromptTab missing = tab(u"home"_s, u"Home"_s);
    missing.folderMissing = true;
    ShownView shown({missing}, u"home"_s, {300ms, 700ms});

    shown.model.showStatus(u"Save failed: Folder not found."_s, true);

    QVERIFY(shown.view->statusRow()->isVisible());
    QVERIFY(shown.view->statusIcon()->isVisible());
    QCOMPARE(shown.view->statusLabel()->text(), u"Save failed: Folder not found."_s);
    QVERIFY2(!shown.view->folderWarning()->isVisible(), "a status message comes first");
    QCOMPARE(shown.view->statusOpacity(), 1.0);

    QTRY_VERIFY_WITH_TIMEOUT(!shown.model.statusVisible(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(shown.view->statusOpacity() < 1.0, 10000);
    QVERIFY(shown.view->statusRow()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(shown.model.status(), QString(), 10000);
    QVERIFY(!shown.view->statusRow()->isVisible());
    QVERIFY(shown.view->folderWarning()->isVisible());

    shown.model.showStatus(u"Saved today's to Work"_s, false);
    QVERIFY(shown.view->statusRow()->isVisible());
    QVERIFY(!shown.view->statusIcon()->isVisible());
    QVERIFY(!shown.view->folderWarning()->isVisible());
}

void PromptViewTest::dateLineShowsTheLongDate()
{
    PromptTab work = tab(u"work"_s, u"Work"_s);
    work.day = u"2025-03-03"_s;
    ShownView shown({work}, u"work"_s);
    QCOMPARE(shown.view->dateLine()->text(), u"Monday 3 March 2025"_s);
    QCOMPARE(shown.view->tabStrip()->buttons().at(0)->dayText(), u"· Mon 3 Mar"_s);
}

void PromptViewTest::stripIsDarkerThanThePage_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("page");
    QTest::addColumn<QColor>("strip");
    QTest::newRow("light") << QColor(0xec, 0xec, 0xec) << QColor(Qt::white) << QColor(235, 235, 235);
    QTest::newRow("dark") << QColor(0x32, 0x32, 0x32) << QColor(0x1e, 0x1e, 0x1e) << QColor(20, 20, 20);
}

void PromptViewTest::stripIsDarkerThanThePage()
{
    QFETCH(QColor, window);
    QFETCH(QColor, page);
    QFETCH(QColor, strip);
    PromptModel model;
    model.setTabs({tab(u"work"_s, u"Work"_s), tab(u"home"_s, u"Home"_s)});
    model.setSelectedID(u"work"_s);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, VellinStyle::isDark(palette) ? Qt::white : Qt::black);
    PromptView view(&model, page, window);
    view.setPalette(palette);
    view.resize(520, 320);
    const QImage image = view.grab().toImage();

    QCOMPARE(QColor(image.pixel(2, 2)), strip);
    const QRect selected = view.tabStrip()->buttons().at(0)->geometry();
    QCOMPARE(QColor(image.pixel(selected.left() + 2, 39)), page);
    const QRect other = view.tabStrip()->buttons().at(1)->geometry();
    QCOMPARE(QColor(image.pixel(other.right() - 2, 39)), strip);
}

void PromptViewTest::chromeTabShapeFlaresAtTheBottom_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");
    // The tab's rectangle is (20, 0) to (120, 32), corner 8, flare 8.
    QTest::newRow("middle") << QPointF(70, 16) << true;
    QTest::newRow("rounded top-left corner") << QPointF(20.5, 0.5) << false;
    QTest::newRow("rounded top-right corner") << QPointF(119.5, 0.5) << false;
    QTest::newRow("just inside the top edge") << QPointF(70, 0.5) << true;
    QTest::newRow("left flare at the bottom") << QPointF(17, 31.5) << true;
    QTest::newRow("right flare at the bottom") << QPointF(123, 31.5) << true;
    QTest::newRow("beside the flare, higher up") << QPointF(17, 28) << false;
    QTest::newRow("beyond the flare") << QPointF(11, 31.5) << false;
}

void PromptViewTest::chromeTabShapeFlaresAtTheBottom()
{
    QFETCH(QPointF, point);
    QFETCH(bool, inside);
    const QPainterPath path = ChromeTabShape{8, 8}.path(QRectF(20, 0, 100, 32));
    QCOMPARE(path.contains(point), inside);
    QCOMPARE(path.boundingRect(), QRectF(12, 0, 116, 32));
    QCOMPARE(path.fillRule(), Qt::WindingFill);
}

void PromptViewTest::controlsCarryAccessibleNames()
{
    ShownView shown({tab(u"work"_s, u"Work"_s)}, u"work"_s);
    QCOMPARE(shown.view->editor()->accessibleName(), u"Work entry"_s);
    QCOMPARE(shown.view->tabStrip()->buttons().at(0)->accessibleName(), u"Work · Today"_s);
    QCOMPARE(shown.view->settingsButton()->accessibleName(), u"Settings"_s);
    QCOMPARE(shown.view->submitButton()->text(), u"Submit"_s);
    QCOMPARE(shown.view->closeButton()->text(), u"Close"_s);
}

QTEST_MAIN(PromptViewTest)
#include "tst_promptview.moc"
