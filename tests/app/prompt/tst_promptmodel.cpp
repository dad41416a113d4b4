/*
 * Drives PromptModel directly, with no view attached, and checks its text, selection and day
 * labels as well as the timed life of a status message. Each test builds its own model, acts
 * through the setters and then reads state back or counts signals with QSignalSpy. Table-driven
 * tests take their rows from the slot of the same name ending in _data. The status tests need a
 * running event loop, because hiding and clearing happen in a timer owned by the model. The
 * default locale is the one thing shared between tests.
 */
#include "LogicalDay.h"
#include "PromptModel.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The arguments come as text then template, while PromptTab takes the template first, so the two
// swap places in the initialiser. The title is the id in upper case and the day is fixed, which is
// why a selection key built from this helper ends in 2025-03-03.
PromptTab tab(const QString &id, const QString &text = {}, const QString &templateText = {})
{
    return {id, id.toUpper(), u"2025-03-03"_s, templateText, text, true, false};
}

// Gives local time and needs the seconds too: a string that does not fit the format makes an
// invalid QDateTime instead of an error.
QDateTime at(const QString &moment)
{
    return QDateTime::fromString(moment, u"yyyy-MM-dd HH:mm:ss"_s);
}

} // namespace

// Qt Test finds the private slots through the meta-object, so a test that is not declared here as
// a slot does not run.
class TestPromptModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void startsEmpty();
    void settersNotifyEvenWhenUnchanged_data();
    void settersNotifyEvenWhenUnchanged();
    void nothingSelected_data();
    void nothingSelected();
    void typingReplacesSelectedTextAndReportsOnce();
    void typingGoesToFirstTabOfThatLog();
    void selectionKeyNamesLogAndDay();
    void pristine_data();
    void pristine();
    void canSubmit_data();
    void canSubmit();
    void dayLabels_data();
    void dayLabels();
    void labelsFollowTheUsersLocale();
    void showStatusSetsTextWarningThenVisibility();
    void statusFadesThenClears();
    void secondStatusRestartsTheFullDelay();
    void directlyClearedStatusLetsTheJobFinishHarmlessly();
    void pendingJobDiesWithTheModel();
};

// Runs once before the tests. Expected labels such as "Mon 3 Mar" depend on the default locale, so
// it is pinned here and not left to the machine's settings.
void TestPromptModel::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

// A new model already counts its status as visible although the text is empty, and it refuses
// dismissal until told otherwise.
void TestPromptModel::startsEmpty()
{
    PromptModel model;
    QVERIFY(model.tabs().isEmpty());
    QCOMPARE(model.selectedID(), QString());
    QCOMPARE(model.status(), QString());
    QCOMPARE(model.canDismiss(), false);
    QCOMPARE(model.statusVisible(), true);
    QCOMPARE(model.statusIsWarning(), false);
    // The default actions are there and do nothing.
    model.runSubmit();
    model.runDismiss();
    model.runSettings();
    // A tab has to be selected here, since an edit without a selection is dropped before it could
    // reach the default text callback.
    model.setTabs({tab(u"work"_s)});
    model.setSelectedID(u"work"_s);
    model.setSelectedText(u"typed"_s);
}

// Each value must be a key of the setter map in the test. An unknown key would yield an empty
// function and a null signal.
void TestPromptModel::settersNotifyEvenWhenUnchanged_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("tabs") << u"tabs"_s;
    QTest::newRow("selectedID") << u"selectedID"_s;
    QTest::newRow("status") << u"status"_s;
    QTest::newRow("canDismiss") << u"canDismiss"_s;
    QTest::newRow("statusVisible") << u"statusVisible"_s;
    QTest::newRow("statusIsWarning") << u"statusIsWarning"_s;
}

// Assigning the value a property already holds must still signal, so two equal assignments give
// two signals. A setter that returned early on equal values would give none.
void TestPromptModel::settersNotifyEvenWhenUnchanged()
{
    QFETCH(QString, field);
    PromptModel model;
    // The SIGNAL strings share one type, which lets signals of different members sit in one map
    // next to their setters.
    const QMap<QString, std::pair<std::function<void()>, const char *>> setters{
        {u"tabs"_s, {[&] { model.setTabs(model.tabs()); }, SIGNAL(tabsChanged())}},
        {u"selectedID"_s, {[&] { model.setSelectedID(model.selectedID()); }, SIGNAL(selectedIDChanged())}},
        {u"status"_s, {[&] { model.setStatus(model.status()); }, SIGNAL(statusChanged())}},
        {u"canDismiss"_s, {[&] { model.setCanDismiss(model.canDismiss()); }, SIGNAL(canDismissChanged())}},
        {u"statusVisible"_s,
         {[&] { model.setStatusVisible(model.statusVisible()); }, SIGNAL(statusVisibleChanged())}},
        {u"statusIsWarning"_s,
         {[&] { model.setStatusIsWarning(model.statusIsWarning()); }, SIGNAL(statusIsWarningChanged())}},
    };
    // The map returns the pair by value. Binding it to a const reference keeps that temporary
    // alive to the end of the function.
    const auto &[assignSame, signal] = setters.value(field);
    QSignalSpy spy(&model, signal);
    assignSame();
    assignSame();
    QCOMPARE(spy.count(), 2);
}

// The tabs in the last two rows carry text, so a model that fell back to the first tab would
// return "typed" and be caught.
void TestPromptModel::nothingSelected_data()
{
    QTest::addColumn<QList<PromptTab>>("tabs");
    QTest::addColumn<QString>("selectedID");
    QTest::newRow("no tabs") << QList<PromptTab>{} << u""_s;
    QTest::newRow("empty id") << QList<PromptTab>{tab(u"work"_s, u"typed"_s)} << u""_s;
    QTest::newRow("id of no tab") << QList<PromptTab>{tab(u"work"_s, u"typed"_s)} << u"gone"_s;
}

void TestPromptModel::nothingSelected()
{
    QFETCH(QList<PromptTab>, tabs);
    QFETCH(QString, selectedID);
    PromptModel model;
    model.setTabs(tabs);
    model.setSelectedID(selectedID);
    int reported = 0;
    model.setOnTextChanged([&](const QString &) { ++reported; });
    // Attached after setTabs, so the signal from the setup is not counted.
    QSignalSpy tabsChanged(&model, &PromptModel::tabsChanged);

    QVERIFY(!model.selectedTab());
    QCOMPARE(model.selectedText(), QString());
    // The key is built from the tab that was found, not from the stored ID: with "gone" selected
    // it is still a bare bar with an empty log and an empty day.
    QCOMPARE(model.selectionKey(), u"|"_s);
    QVERIFY(!model.canSubmit());
    model.setSelectedText(u"dropped"_s);
    QCOMPARE(model.tabs(), tabs);
    QCOMPARE(tabsChanged.count(), 0);
    QCOMPARE(reported, 0);
}

// The second tab is the selected one, so an edit that went to the first tab by position would
// show.
void TestPromptModel::typingReplacesSelectedTextAndReportsOnce()
{
    PromptModel model;
    model.setTabs({tab(u"work"_s, u"a"_s), tab(u"home"_s, u"b"_s)});
    model.setSelectedID(u"home"_s);
    QStringList reported;
    model.setOnTextChanged([&](const QString &logID) { reported.append(logID); });
    QSignalSpy tabsChanged(&model, &PromptModel::tabsChanged);

    model.setSelectedText(u"b and more"_s);

    QCOMPARE(model.selectedText(), u"b and more"_s);
    QCOMPARE(model.tabs().at(0).text, u"a"_s);
    QCOMPARE(model.tabs().at(1).text, u"b and more"_s);
    QCOMPARE(tabsChanged.count(), 1);
    // The callback receives the ID of the edited log, once per edit, and not the new text.
    QCOMPARE(reported, QStringList{u"home"_s});
}

// With duplicate IDs the first match takes the edit and later tabs keep their text.
void TestPromptModel::typingGoesToFirstTabOfThatLog()
{
    PromptModel model;
    model.setTabs({tab(u"work"_s, u"first"_s), tab(u"work"_s, u"second"_s)});
    model.setSelectedID(u"work"_s);
    model.setSelectedText(u"typed"_s);
    QCOMPARE(model.tabs().at(0).text, u"typed"_s);
    QCOMPARE(model.tabs().at(1).text, u"second"_s);
}

// Selecting through a tab goes by its ID and signals once. The key adds the day, so the same log
// on another day has a different key.
void TestPromptModel::selectionKeyNamesLogAndDay()
{
    PromptModel model;
    const PromptTab home = tab(u"home"_s);
    model.setTabs({tab(u"work"_s), home});
    QSignalSpy selectionChanged(&model, &PromptModel::selectedIDChanged);
    model.selectTab(home);
    QCOMPARE(selectionChanged.count(), 1);
    QCOMPARE(model.selectedID(), u"home"_s);
    QCOMPARE(model.selectionKey(), u"home|2025-03-03"_s);
}

// A text is pristine if nothing remains after trimming, whatever the template, or if it equals the
// trimmed template under Unicode canonical equivalence. White space inside the text and letter
// case still count as changes.
void TestPromptModel::pristine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<bool>("pristine");
    const QString heading = u"## Done\n- \n\n## Next\n- "_s;
    QTest::newRow("empty") << u""_s << heading << true;
    QTest::newRow("only spaces and newlines") << u"  \n\t\r\n  "_s << heading << true;
    QTest::newRow("unicode white space only") << u"\u3000\u00a0\u2028\u0085"_s << u""_s << true;
    QTest::newRow("template as given") << heading << heading << true;
    QTest::newRow("template inside white space") << u"\n\n  "_s + heading + u"   \n"_s << heading << true;
    // Both sides are trimmed: the template "\n ## Done \n" becomes "## Done" before the
    // comparison.
    QTest::newRow("template with white space, text without") << u"## Done"_s << u"\n ## Done \n"_s << true;
    QTest::newRow("one character added inside") << u"## Done\n- x\n\n## Next\n- "_s << heading << false;
    QTest::newRow("case differs") << u"## done\n- \n\n## Next\n- "_s << heading << false;
    QTest::newRow("inner white space differs") << u"## Done\n-  \n\n## Next\n- "_s << heading << false;
    // One side has 4 code units and the other 5, so neither equal length nor equal code units can
    // be demanded.
    QTest::newRow("canonically equivalent") << u"Caf\u00e9"_s << u"Cafe\u0301"_s << true;
    QTest::newRow("text without template") << u"Wrote code."_s << u""_s << false;
    // Long texts are decomposed a stretch at a time; equivalence holds across the stretches.
    const QString composed = u"D\u00e9j\u00e0 \u00e9t\u00e9 "_s.repeated(300);
    // Nine code units per repeat on the composed side become thirteen here, 2700 against 3900 in
    // total, so equal offsets in the two strings do not hold the same letters.
    const QString decomposed = u"De\u0301ja\u0300 e\u0301te\u0301 "_s.repeated(300);
    QTest::newRow("long, composed against decomposed") << composed << decomposed << true;
    QTest::newRow("long, decomposed against composed") << decomposed << composed << true;
    // The difference, an acute against a grave accent, comes after the long equal part, so a
    // comparison that stopped early would wrongly report a match.
    QTest::newRow("long, one mark differs at the end")
        << composed + u"e\u0301"_s << decomposed + u"e\u0300"_s << false;
    // The composed side offers no space or ASCII letter at which a stretch could conveniently end.
    const QString unspaced = u"\u00e9"_s.repeated(1000);
    QTest::newRow("long, without a space") << unspaced << u"e\u0301"_s.repeated(1000) << true;
    // Marks in either order around a character are the same text, wherever a stretch ends.
    const QString marksOneWay = u"q\u0323\u0307"_s.repeated(500);
    // U+0323 sorts before U+0307 in canonical order, so both spellings normalise to q, U+0323,
    // U+0307. Cutting between the two marks would lose that reordering.
    const QString marksOtherWay = u"q\u0307\u0323"_s.repeated(500);
    QTest::newRow("long, combining marks reordered") << marksOneWay << marksOtherWay << true;
    // U+00E9 splits into e and U+0301, and U+0344 into U+0308 and U+0301. Moving U+0323 ahead of
    // the other marks then gives e, 0323, 0301, 0308, 0301, which is the right-hand side.
    QTest::newRow("long, marks after composed letters, without ASCII")
        << u"\u00e9\u0323\u0344"_s.repeated(500) << u"e\u0323\u0301\u0308\u0301"_s.repeated(500) << true;
    // The text begins with the whole template and then repeats it, so matching a prefix is not
    // enough.
    QTest::newRow("far longer than its template") << composed + composed << composed << false;
}

void TestPromptModel::pristine()
{
    QFETCH(QString, text);
    QFETCH(QString, templateText);
    QFETCH(bool, pristine);
    QCOMPARE(PromptModel::isPristine(tab(u"work"_s, text, templateText)), pristine);
}

// Submitting needs both a text that differs from the template and a folder that is there; the last
// row shows the missing folder overruling written text.
void TestPromptModel::canSubmit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("folderMissing");
    QTest::addColumn<bool>("canSubmit");
    QTest::newRow("template only") << u"Template"_s << false << false;
    QTest::newRow("written") << u"Template and more"_s << false << true;
    QTest::newRow("written, folder missing") << u"Template and more"_s << true << false;
}

void TestPromptModel::canSubmit()
{
    QFETCH(QString, text);
    QFETCH(bool, folderMissing);
    QFETCH(bool, canSubmit);
    PromptTab work = tab(u"work"_s, text, u"Template"_s);
    // Set on the local tab before setTabs, because the helper leaves this flag false.
    work.folderMissing = folderMissing;
    PromptModel model;
    model.setTabs({work});
    model.setSelectedID(u"work"_s);
    QCOMPARE(model.canSubmit(), canSubmit);
}

// The logical day starts at 04:00, so before that hour the previous calendar date is still
// "Today". Days other than today and yesterday get a short date without a year.
void TestPromptModel::dayLabels_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("possessive");
    QTest::newRow("today at noon") << u"2025-03-04"_s << u"2025-03-04 12:00:00"_s << u"Today"_s
                                   << u"today's"_s;
    QTest::newRow("yesterday at noon")
        << u"2025-03-03"_s << u"2025-03-04 12:00:00"_s << u"Yesterday"_s << u"yesterday's"_s;
    QTest::newRow("two days back") << u"2025-03-03"_s << u"2025-03-05 12:00:00"_s << u"Mon 3 Mar"_s
                                   << u"Mon 3 Mar's"_s;
    // At 01:30 on 5 March the logical day is still 4 March, which makes 4 March today.
    QTest::newRow("previous date is today at 01:30")
        << u"2025-03-04"_s << u"2025-03-05 01:30:00"_s << u"Today"_s << u"today's"_s;
    QTest::newRow("the day before is yesterday at 01:30")
        << u"2025-03-03"_s << u"2025-03-05 01:30:00"_s << u"Yesterday"_s << u"yesterday's"_s;
    // One second before the change, 5 March still lies ahead and is shown as a date. The next row,
    // one second later, calls it today.
    QTest::newRow("calendar date is not yet today at 03:59")
        << u"2025-03-05"_s << u"2025-03-05 03:59:59"_s << u"Wed 5 Mar"_s << u"Wed 5 Mar's"_s;
    QTest::newRow("calendar date is today at 04:00")
        << u"2025-03-05"_s << u"2025-03-05 04:00:00"_s << u"Today"_s << u"today's"_s;
    QTest::newRow("the evening before is yesterday at 04:00")
        << u"2025-03-04"_s << u"2025-03-05 04:00:00"_s << u"Yesterday"_s << u"yesterday's"_s;
    QTest::newRow("future day") << u"2025-03-06"_s << u"2025-03-05 12:00:00"_s << u"Thu 6 Mar"_s
                                << u"Thu 6 Mar's"_s;
    QTest::newRow("across a year") << u"2024-12-31"_s << u"2025-01-01 02:00:00"_s << u"Today"_s
                                   << u"today's"_s;
    // A string that is no date passes through as its own label, and the possessive ending is still
    // added.
    QTest::newRow("not a day") << u"someday"_s << u"2025-03-05 12:00:00"_s << u"someday"_s << u"someday's"_s;
}

// The last argument of savedStatus chooses the wording: for today, false gives "Saved today's to
// Work" and true gives "Appended to today's Work".
void TestPromptModel::dayLabels()
{
    QFETCH(QString, day);
    QFETCH(QString, now);
    QFETCH(QString, label);
    QFETCH(QString, possessive);
    QCOMPARE(PromptModel::dayLabel(day, at(now)), label);
    QCOMPARE(PromptModel::savedStatus(day, at(now), u"Work"_s, false),
             u"Saved "_s + possessive + u" to Work"_s);
    QCOMPARE(PromptModel::savedStatus(day, at(now), u"Work"_s, true),
             u"Appended to "_s + possessive + u" Work"_s);
}

void TestPromptModel::labelsFollowTheUsersLocale()
{
    // Kept so the locale can be put back before the comparisons. QCOMPARE returns from the
    // function on failure, which would otherwise leave later tests running in German.
    const QLocale english = QLocale();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString longLabel = longDayText(u"2025-03-03"_s);
    // A week later, so the label has to be a date and not one of the relative words.
    const QString shortLabel = PromptModel::dayLabel(u"2025-03-03"_s, at(u"2025-03-10 12:00:00"_s));
    QLocale::setDefault(english);
    QCOMPARE(longLabel, u"Montag 3 März 2025"_s);
    QCOMPARE(shortLabel, u"Mo. 3 März"_s);
}

// Visibility comes last so that whoever reacts to it already finds the new text and the new
// warning flag.
void TestPromptModel::showStatusSetsTextWarningThenVisibility()
{
    PromptModel model;
    model.setStatusVisible(false);
    QStringList order;
    connect(&model, &PromptModel::statusChanged, this, [&] { order.append(u"status"_s); });
    connect(&model, &PromptModel::statusIsWarningChanged, this, [&] { order.append(u"warning"_s); });
    connect(&model, &PromptModel::statusVisibleChanged, this, [&] { order.append(u"visible"_s); });

    model.showStatus(u"Save failed: disk full"_s, true);

    QCOMPARE(order, (QStringList{u"status"_s, u"warning"_s, u"visible"_s}));
    QCOMPARE(model.status(), u"Save failed: disk full"_s);
    QVERIFY(model.statusIsWarning());
    QVERIFY(model.statusVisible());
}

// The first delay runs from showing to hiding, the second from hiding to clearing: at about 200 ms
// the status hides with its text intact, and about 100 ms later the text goes.
void TestPromptModel::statusFadesThenClears()
{
    PromptModel model({200ms, 100ms});
    QElapsedTimer clock;
    qint64 hiddenAt = -1;
    qint64 clearedAt = -1;
    connect(&model, &PromptModel::statusVisibleChanged, this, [&] {
        // showStatus also signals visibility when it turns the status on, so just the change to
        // hidden is timed.
        if (!model.statusVisible())
            hiddenAt = clock.elapsed();
    });
    connect(&model, &PromptModel::statusChanged, this, [&] {
        if (model.status().isEmpty())
            clearedAt = clock.elapsed();
    });
    clock.start();
    model.showStatus(u"Saved today's to Work"_s, true);

    QTRY_VERIFY_WITH_TIMEOUT(hiddenAt >= 0, 10000);
    QCOMPARE(model.status(), u"Saved today's to Work"_s);
    QTRY_VERIFY_WITH_TIMEOUT(clearedAt >= 0, 10000);
    // The delays are checked from below and not from above, since a busy machine may run timers
    // late.
    QVERIFY2(hiddenAt >= 200, qPrintable(QString::number(hiddenAt)));
    QVERIFY2(clearedAt - hiddenAt >= 100, qPrintable(QString::number(clearedAt - hiddenAt)));
    QVERIFY2(model.statusIsWarning(), "the warning flag stays until the next message");
}

// A second message arriving when most of the first one's time has passed.
void TestPromptModel::secondStatusRestartsTheFullDelay()
{
    const StatusDelays delays{1000ms, 100ms};
    PromptModel model(delays);
    QElapsedTimer clock;
    QList<std::pair<qint64, QString>> changes;
    connect(&model, &PromptModel::statusVisibleChanged, this, [&] {
        changes.append({clock.elapsed(), model.statusVisible() ? u"shown"_s : u"hidden"_s});
    });
    connect(&model, &PromptModel::statusChanged, this, [&] {
        changes.append({clock.elapsed(), u"status:"_s + model.status()});
    });

    model.showStatus(u"first"_s, false);
    // The pending hide and clear live in a QTimer that is a child of the model, which is how the
    // test reaches it.
    const QPointer<QTimer> firstJob = model.findChild<QTimer *>();
    QVERIFY(firstJob);
    // Waits until at least 600 of the 1000 ms have passed. If the second message kept the old
    // timer, it would hide after 400 ms or less and fail the check below.
    QTRY_VERIFY_WITH_TIMEOUT(firstJob->remainingTime() <= 400, 10000);
    QVERIFY2(model.statusVisible(), "the first message went before the second came");
    changes.clear();
    clock.start();
    model.showStatus(u"second"_s, true);

    QTRY_COMPARE_WITH_TIMEOUT(model.status(), QString(), 20000);
    // New text, shown, hidden, cleared. A first job that was still running would add changes of
    // its own.
    QCOMPARE(changes.size(), 4);
    QCOMPARE(changes.at(0).second, u"status:second"_s);
    QCOMPARE(changes.at(1).second, u"shown"_s);
    QCOMPARE(changes.at(2).second, u"hidden"_s);
    QCOMPARE(changes.at(3).second, u"status:"_s);
    QVERIFY2(changes.at(2).first >= delays.hide.count(), qPrintable(QString::number(changes.at(2).first)));
    QVERIFY2(changes.at(3).first - changes.at(2).first >= delays.clear.count(),
             qPrintable(QString::number(changes.at(3).first - changes.at(2).first)));
}

// Setting an empty status does not cancel the job. It still hides and clears once, then its timer
// is deleted.
void TestPromptModel::directlyClearedStatusLetsTheJobFinishHarmlessly()
{
    PromptModel model({100ms, 50ms});
    model.showStatus(u"Saved"_s, false);
    const QPointer<QTimer> job = model.findChild<QTimer *>();
    model.setStatus(QString());
    // The spies start after the direct clear, so what they count comes from the job.
    QSignalSpy hidden(&model, &PromptModel::statusVisibleChanged);
    QSignalSpy cleared(&model, &PromptModel::statusChanged);
    QTRY_COMPARE_WITH_TIMEOUT(hidden.count(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(cleared.count(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(job.isNull(), 10000);
    QCOMPARE(model.status(), QString());
    QCOMPARE(model.statusVisible(), false);
}

void TestPromptModel::pendingJobDiesWithTheModel()
{
    auto *model = new PromptModel({50ms, 50ms});
    model->showStatus(u"Saved"_s, false);
    // A job left behind would fire into the deleted model.
    const QPointer<QTimer> job = model->findChild<QTimer *>();
    // The job must exist and be running at this point, or the null check after the delete would
    // prove nothing.
    QVERIFY(job && job->isActive());
    delete model;
    QVERIFY(job.isNull());
}

// Runs on a core application, which provides the event loop for the timers without needing a
// display.
QTEST_GUILESS_MAIN(TestPromptModel)
#include "tst_promptmodel.moc"
