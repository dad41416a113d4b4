/*
 * Builds the prompt, the settings, an alert and the autostart entry in a German process and
 * compares what they show or write with literal German text. initTestCase checks the locale and
 * installs the catalogues once, and the later slots depend on both. Widgets are mostly looked up
 * by their German text or name, so a missing translation shows as a widget that isn't found. Slots
 * with a _data partner run once per row, and cleanup resets the process-wide locale and direction
 * that the mirroring slot changes.
 */
#include "AppConfig.h"
#include "AppDelegate.h"
#include "AutostartEntry.h"
#include "DesktopEntryFile.h"
#include "FakeInputIdle.h"
#include "FakeLoginItem.h"
#include "FakeProcesses.h"
#include "FakeProgramBus.h"
#include "FakeSessionEnd.h"
#include "FakeWindowStacking.h"
#include "HelperControl.h"
#include "LogicalDay.h"
#include "PromptModel.h"
#include "PromptView.h"
#include "SettingsModel.h"
#include "SettingsView.h"
#include "TestEnvironment.h"
#include "Translations.h"
#include "WidgetLookup.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace WidgetLookup;

namespace {

const Clock systemClock = [] { return QDateTime::currentDateTime(); };
// A fixed past day, so its German spelling can be written out below: 2025-03-03 must read "Montag,
// 3. März 2025".
const QString monday = u"2025-03-03"_s;

// Goes through logicalDayStart because the logical day can differ from the calendar date.
QString today()
{
    return dayKey(logicalDayStart(QDateTime::currentDateTime()));
}

} // namespace

// The windows in a German locale (LANG=de_DE.UTF-8, set by the test's registration), with the
// catalogues found the way the application finds them: beside its bin folder in the build tree.
class TestTranslatedWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void promptSpeaksGerman();
    void savedStatusReadsAsOneSentence_data();
    void savedStatusReadsAsOneSentence();
    void settingsSpeakGerman();
    void alertSpeaksGerman();
    void standardButtonsSpeakGerman();
    void autostartEntryNamesTheHelperInGerman();
    void rightToLeftLocalesMirrorTheWindows_data();
    void rightToLeftLocalesMirrorTheWindows();
};

void TestTranslatedWindows::initTestCase()
{
    // Stops here if LANG did not arrive: when initTestCase fails, Qt Test skips the other slots
    // instead of failing each German comparison.
    QCOMPARE(QLocale().name(), u"de_DE"_s);
    Translations::install();
}

void TestTranslatedWindows::cleanup()
{
    // Runs after each row, even a failed one, so the Arabic row can't leave its locale or
    // direction to the row after it.
    QLocale::setDefault(QLocale::system());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestTranslatedWindows::promptSpeaksGerman()
{
    PromptModel model;
    model.setTabs({{u"work"_s, u"Arbeit"_s, monday, QString(), QString(), true, false},
                   {u"home"_s, u"Zuhause"_s, today(), QString(), QString(), true, true}});
    // Selects the tab with the past day, so the view has to spell out a date; the word for today
    // is checked through dayLabel.
    model.setSelectedID(u"work"_s);
    PromptView view(&model, systemClock, Qt::white, QColor(0xec, 0xec, 0xec));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QVERIFY(showing(button(&view, u"Absenden"_s)));
    // Only has to exist; unlike Absenden it isn't required to be showing.
    QVERIFY(button(&view, u"Schließen"_s));
    QVERIFY(showing(label(&view, u"Montag, 3. März 2025"_s)));
    QCOMPARE(PromptModel::dayLabel(today(), QDateTime::currentDateTime()), u"Heute"_s);
    QVERIFY(byName<QWidget>(&view, u"Einstellungen"_s));
    // The tab's title from the model is filled into the translated phrase, so this covers the
    // placeholder too.
    QVERIFY(byName<QWidget>(&view, u"Eintrag für Arbeit"_s));
}

void TestTranslatedWindows::savedStatusReadsAsOneSentence_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<bool>("appended");
    QTest::addColumn<QString>("status");

    const QDate logicalToday = logicalDayStart(QDateTime::currentDateTime());
    // Each row expects a whole sentence, because German changes more than the day: "Heutigen
    // Eintrag", "An den gestrigen Eintrag", "An den Eintrag vom".
    QTest::newRow("today") << today() << false << u"Heutigen Eintrag in Arbeit gespeichert"_s;
    QTest::newRow("yesterday, appended")
        << dayKey(logicalToday.addDays(-1)) << true << u"An den gestrigen Eintrag in Arbeit angehängt"_s;
    // Here the date has a short weekday and no year, unlike the full date in the prompt's label.
    QTest::newRow("a date, appended")
        << monday << true << u"An den Eintrag vom Mo., 3. März in Arbeit angehängt"_s;
}

void TestTranslatedWindows::savedStatusReadsAsOneSentence()
{
    QFETCH(QString, day);
    QFETCH(bool, appended);
    QFETCH(QString, status);
    QCOMPARE(PromptModel::savedStatus(day, QDateTime::currentDateTime(), u"Arbeit"_s, appended), status);
}

void TestTranslatedWindows::settingsSpeakGerman()
{
    // Declared first and so destroyed last, after the model and view that work with the config
    // saved below.
    const TestEnvironment environment;
    FakeLoginItem loginItem;
    HelperControl::install(loginItem);
    saveConfig(defaultConfig());
    SettingsModel model;
    // With the helper off, the view has to offer "Einschalten", which is looked for at the end.
    model.setHelper(HelperControl::State::off);
    SettingsView view(&model, u"1.2.3"_s);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QCOMPARE(view.windowTitle(), u"Vellin-Einstellungen"_s);
    for (const QString &pane : {u"Allgemein"_s, u"Journale"_s, u"Über"_s})
        QVERIFY2(showing(button(&view, pane)), qPrintable(pane));
    QVERIFY(showing(label(&view, u"Abfragezeit"_s)));
    QVERIFY(showing(button(&view, u"Durchsetzung ganz pausieren"_s)));
    QVERIFY(showing(button(&view, u"Einschalten"_s)));
}

// "Check for Updates…" where no software centre takes the address explains in an alert.
void TestTranslatedWindows::alertSpeaksGerman()
{
    const TestEnvironment environment;
    FakeLoginItem loginItem;
    HelperControl::install(loginItem);
    FakeProgramBus bus;
    FakeProcesses processes;
    FakeWindowStacking stacking;
    FakeInputIdle idle;
    FakeSessionEnd sessionEnd;
    AppDelegate delegate(bus, processes, stacking, idle, sessionEnd,
                         [] { return QDateTime::currentDateTime(); });

    QString title;
    QStringList buttons;
    // The alert keeps checkForUpdates from returning until it is answered, so the answer comes
    // from a timer that fires in the alert's own event loop.
    QTimer answering;
    connect(&answering, &QTimer::timeout, this, [&] {
        // Null until the alert is up; that tick does nothing and the next one, 20 ms later, looks
        // again.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->text();
        for (const QAbstractButton *button : box->buttons())
            buttons.append(button->text());
        // Comes last, since the click closes the box and its texts must be recorded by then.
        box->buttons().constFirst()->click();
    });
    answering.start(20);
    delegate.checkForUpdates();

    QCOMPARE(title, u"Vellin wird von Ihrem System aktualisiert"_s);
    QCOMPARE(buttons, QStringList{u"OK"_s});
}

// Qt's own catalogue, for the buttons Vellin leaves to Qt.
void TestTranslatedWindows::standardButtonsSpeakGerman()
{
    QMessageBox box(QMessageBox::Warning, u"Vellin"_s, QString(), QMessageBox::Cancel | QMessageBox::Save);
    // Button texts may carry an & for their shortcut; it is removed so that only the word is
    // compared.
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), u"Abbrechen"_s);
    QCOMPARE(box.button(QMessageBox::Save)->text().remove(u'&'), u"Speichern"_s);
}

// The desktop's list of login programs shows the entry's name in the user's language; the English
// one stays for everyone else.
void TestTranslatedWindows::autostartEntryNamesTheHelperInGerman()
{
    const TestEnvironment environment;
    QCOMPARE(AutostartEntry::install(u"/usr/libexec/vellin-agent"_s), std::nullopt);

    const std::optional<DesktopEntryFile> entry = DesktopEntryFile::read(AutostartEntry::userPath());
    QVERIFY(entry);
    // The keys without a locale suffix must stay English although this process runs in German.
    QCOMPARE(entry->string(u"Name"_s), u"Vellin background helper"_s);
    QCOMPARE(entry->string(u"Name[de]"_s), u"Vellin-Hintergrunddienst"_s);
    QCOMPARE(entry->string(u"Comment"_s), u"Brings back Vellin's prompt while a log entry is owed"_s);
    QCOMPARE(entry->string(u"Comment[de]"_s),
             u"Holt Vellins Abfrage zurück, solange ein Journaleintrag fällig ist"_s);

    QProcess validate;
    validate.start(u"desktop-file-validate"_s, {AutostartEntry::userPath()});
    // Also fails when desktop-file-validate can't be started, so the test needs it installed.
    QVERIFY(validate.waitForFinished());
    QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
}

void TestTranslatedWindows::rightToLeftLocalesMirrorTheWindows_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Qt::LayoutDirection>("direction");

    QTest::newRow("Hebrew") << u"he_IL"_s << Qt::RightToLeft;
    QTest::newRow("Arabic") << u"ar_EG"_s << Qt::RightToLeft;
    // The control row: the same steps must leave a left-to-right locale unmirrored.
    QTest::newRow("German") << u"de_DE"_s << Qt::LeftToRight;
}

// Even without a catalogue in the locale's language the windows follow its direction: the
// footer's settings button and Submit swap sides.
void TestTranslatedWindows::rightToLeftLocalesMirrorTheWindows()
{
    QFETCH(QString, locale);
    QFETCH(Qt::LayoutDirection, direction);

    // Set before followTextDirection and before the views are built. The catalogues aren't
    // reinstalled, so widgets are still looked up by German names in the Hebrew and Arabic rows.
    QLocale::setDefault(QLocale(locale));
    Translations::followTextDirection();
    QCOMPARE(QGuiApplication::layoutDirection(), direction);

    PromptModel prompt;
    prompt.setTabs({{u"work"_s, u"Work"_s, today(), QString(), QString(), true, false}});
    prompt.setSelectedID(u"work"_s);
    PromptView view(&prompt, systemClock, Qt::white, QColor(0xec, 0xec, 0xec));
    view.resize(520, 320);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QWidget *submit = button(&view, u"Absenden"_s);
    const QWidget *settings = byName<QWidget>(&view, u"Einstellungen"_s);
    QVERIFY(showing(submit) && showing(settings));
    // Both positions are mapped to the view, as x() alone is relative to a widget's parent. With
    // Submit at 400 and settings at 10, say, this is true, which only German may give.
    const bool submitOnTheRight = submit->mapTo(&view, QPoint()).x() > settings->mapTo(&view, QPoint()).x();
    QCOMPARE(submitOnTheRight, direction == Qt::LeftToRight);

    // The sidebar swaps sides; the prompt time still reads hours, then minutes.
    const TestEnvironment environment;
    FakeLoginItem loginItem;
    HelperControl::install(loginItem);
    SettingsModel model;
    SettingsView settingsView(&model, u"1.2.3"_s);
    settingsView.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settingsView));
    const auto left = [&settingsView](const QWidget *widget) {
        return widget->mapTo(&settingsView, QPoint()).x();
    };
    const QWidget *general = button(&settingsView, u"Allgemein"_s);
    const QWidget *hour = byName<QWidget>(&settingsView, u"Stunde"_s);
    const QWidget *minute = byName<QWidget>(&settingsView, u"Minute"_s);
    QVERIFY(showing(general) && showing(hour) && showing(minute));
    // In a window 600 wide, a sidebar button at 20 is not beyond 300, so the direction must be
    // left to right.
    QCOMPARE(left(general) > settingsView.width() / 2, direction == Qt::RightToLeft);
    // Holds in every row, mirrored or not.
    QVERIFY(left(hour) < left(minute));
}

// Creates the QApplication that widgets need before running the slots.
QTEST_MAIN(TestTranslatedWindows)
#include "tst_translatedwindows.moc"
