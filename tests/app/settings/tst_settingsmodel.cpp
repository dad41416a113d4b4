/*
 * Checks the settings logic without widgets: SettingsModel loads and saves the configuration, the
 * pause marker and the missing-folder set, while SettingsViewState holds selection and message and
 * edits through the model. Most tests write a config file first, because the model reads it during
 * construction, then act and compare memory with what savedConfig() reads back. Where the question
 * is whether anything was written, the file is deleted beforehand and its existence tested
 * afterwards. Models and view states are locals, so they are gone before cleanup() drops the
 * environment they work in.
 */
#include "DataDirectory.h"
#include "EventLog.h"
#include "FakeLoginItem.h"
#include "HelperControl.h"
#include "Markers.h"
#include "SettingsFixtures.h"
#include "SettingsModel.h"
#include "SettingsViewState.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <memory>

using namespace Qt::StringLiterals;
using namespace SettingsFixtures;

namespace {

QString configPath()
{
    return dataFilePath(u"config.json"_s);
}

// Config with logs "a", "b", … in that order, written before the model reads it.
void writeConfigWithLogs(int count)
{
    AppConfig config;
    for (int index = 0; index < count; ++index) {
        // Index 0 gives "a" and index 5 gives "f", so a test can name a log by its position.
        config.logs.append(makeLog(QString(QChar(u'a' + index))));
    }
    saveConfig(config);
}

// Keeps the list order, so a comparison also catches logs that changed places.
QStringList logIDs(const AppConfig &config)
{
    QStringList ids;
    for (const LogConfig &log : config.logs) {
        ids.append(log.id);
    }
    return ids;
}

} // namespace

class TestSettingsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void constructionWritesDefaultsWhenNoFileExists();
    void constructionLeavesAnUndecodableFileForReloadToReplace();
    void assigningConfigSavesBeforeRecheckingFolders();
    void addLogRespectsTheLimit_data();
    void addLogRespectsTheLimit();
    void addedLogHasTheNewLogValues();
    void removeSelectedLog_data();
    void removeSelectedLog();
    void namesAreCutToSixteenCharacters_data();
    void namesAreCutToSixteenCharacters();
    void longNameFromDiskStaysUntilEdited();
    void chooseFolder_data();
    void chooseFolder();
    void cancelledChooserKeepsTheMessage();
    void missingFoldersFollowTheFileSystem();
    void unchangedFoldersCauseNoNotification();
    void pauseCreatesAndDeletesTheMarker();
    void pauseShowsTheRealMarkerWhenDeletingFails();
    void markerRemovedBehindTheWindowShowsAfterRefresh();
    void shutdownBlockingOnlyStoresTheNegation_data();
    void shutdownBlockingOnlyStoresTheNegation();
    void promptTimeIsStored();
    void selectInitialLogKeepsAnExistingSelection();
    void selectionOfAVanishedLogSurvivesReload();
    void paneTitlesRoundTrip();

private:
    std::unique_ptr<TestEnvironment> environment;
    // A member and not a local, since HelperControl is given a reference. init() assigns a new
    // value in place, which clears what the previous test left in it.
    FakeLoginItem loginItem;
};

void TestSettingsModel::init()
{
    // The environment comes first, so that later steps already meet the fresh folders.
    environment = std::make_unique<TestEnvironment>();
    loginItem = FakeLoginItem();
    HelperControl::install(loginItem);
}

void TestSettingsModel::cleanup()
{
    environment.reset();
}

void TestSettingsModel::constructionWritesDefaultsWhenNoFileExists()
{
    SettingsModel model;
    // Memory and disk are compared separately: construction has to write the defaults as well as
    // hold them.
    QCOMPARE(model.config(), defaultConfig());
    QCOMPARE(savedConfig(), defaultConfig());
    QCOMPARE(model.pane(), SettingsPane::general);
    QVERIFY(model.missingFolders().isEmpty());
    QVERIFY(!model.paused());
}

void TestSettingsModel::constructionLeavesAnUndecodableFileForReloadToReplace()
{
    // Opening a file for writing does not create its folder.
    createDataDirectory();
    QFile file(configPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    // Closing flushes the text; otherwise the model could find an empty file.
    file.close();

    SettingsModel model;
    QCOMPARE(model.config(), defaultConfig());
    // The unreadable bytes are still there after construction, so a hand-edited file with a typo
    // can be rescued until the next reload.
    QCOMPARE(readWholeFile(configPath()).value(), QByteArray("{ not json"));
    // A log that cannot be read becomes an empty array and fails the check, where value() would
    // throw.
    QVERIFY(readWholeFile(EventLog::path())
                .value_or(QByteArray())
                .contains("config.json unreadable, using defaults"));

    // Unlike construction, a reload does replace the file with the defaults.
    model.reload();
    QCOMPARE(savedConfig(), defaultConfig());
}

void TestSettingsModel::assigningConfigSavesBeforeRecheckingFolders()
{
    SettingsModel model;
    AppConfig config = model.config();
    // This folder does not exist, so the missing set goes from empty to {"work"} and the signal is
    // sent.
    config.logs.first().folderPath = environment->home() + u"/gone"_s;
    AppConfig savedWhenRechecked;
    // Reads the file from inside the signal and so records what was on disk at that moment. If the
    // save came later, the copy would hold the old folder; without a signal it would stay a bare
    // AppConfig with no logs.
    connect(&model, &SettingsModel::missingFoldersChanged, this, [&] { savedWhenRechecked = savedConfig(); });

    model.setConfig(config);
    QCOMPARE(savedWhenRechecked, config);
    QCOMPARE(model.missingFolders(), QSet<QString>{u"work"_s});
}

void TestSettingsModel::addLogRespectsTheLimit_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // The rows sit on both sides of the limit of six: 5 may grow to 6, while 6 stays 6.
    QTest::newRow("one log") << 1 << 2;
    QTest::newRow("five logs") << 5 << 6;
    QTest::newRow("six logs") << 6 << 6;
}

void TestSettingsModel::addLogRespectsTheLimit()
{
    QFETCH(int, before);
    QFETCH(int, after);
    writeConfigWithLogs(before);
    SettingsModel model;
    SettingsViewState state(&model);
    state.setMessage(u"old"_s);
    // With the file gone, its presence after addLog() shows whether a save took place.
    QFile::remove(configPath());

    // One comparison drives three expectations. For 5 to 6 it is true: the button is enabled, the
    // file written, the message cleared. For 6 to 6 it is false in each.
    QCOMPARE(state.canAddLog(), after > before);
    state.addLog();
    QCOMPARE(model.config().logs.size(), after);
    // A refused add writes nothing and leaves the message.
    QCOMPARE(QFile::exists(configPath()), after > before);
    QCOMPARE(state.message().isEmpty(), after > before);
}

void TestSettingsModel::addedLogHasTheNewLogValues()
{
    SettingsModel model;
    SettingsViewState state(&model);
    state.addLog();
    const LogConfig added = model.config().logs.last();
    QCOMPARE(state.selectedID(), added.id);
    // 32 hex digits and 4 hyphens make 36 characters, so the id is stored without braces.
    QCOMPARE(added.id.size(), 36);
    QCOMPARE(added.id, added.id.toUpper());
    // QUuid gives a null id for text it cannot parse, so this checks the form that length and case
    // leave open.
    QVERIFY(!QUuid::fromString(added.id).isNull());
    QCOMPARE(added.name, u"New log"_s);
    // No folder is nullopt, which is distinct from an empty path.
    QCOMPARE(added.folderPath, std::nullopt);
    QCOMPARE(added.isRequired, false);
    QCOMPARE(added.templateText, QString());
    QCOMPARE(added.format, LogFormat::markdown);
    QCOMPARE(savedConfig(), model.config());

    // A second log with the same values still needs its own id, as logs are looked up by it.
    state.addLog();
    QVERIFY(model.config().logs.last().id != added.id);
}

void TestSettingsModel::removeSelectedLog_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<std::optional<QString>>("selected");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<bool>("written");
    QTest::addColumn<std::optional<QString>>("selectedAfter");

    // Qt Test compares the type of a value with that of its column, so plain strings have to be
    // wrapped as optionals first.
    const std::optional<QString> none;
    const auto id = [](const QString &text) { return std::optional<QString>(text); };
    QTest::newRow("last log stays") << 1 << id(u"a"_s) << QStringList{u"a"_s} << false << id(u"a"_s);
    QTest::newRow("no selection") << 3 << none << QStringList{u"a"_s, u"b"_s, u"c"_s} << false << none;
    QTest::newRow("first of two") << 2 << id(u"a"_s) << QStringList{u"b"_s} << true << id(u"b"_s);
    // Removing "b" from a, b, c selects "a", the first log left, and not the neighbour "c".
    QTest::newRow("middle keeps order")
        << 3 << id(u"b"_s) << QStringList{u"a"_s, u"c"_s} << true << id(u"a"_s);
    // "x" matches no log, so the list stays whole, yet the config is written and the selection
    // moves to "a".
    QTest::newRow("vanished selection")
        << 2 << id(u"x"_s) << QStringList{u"a"_s, u"b"_s} << true << id(u"a"_s);
}

void TestSettingsModel::removeSelectedLog()
{
    QFETCH(int, count);
    QFETCH(std::optional<QString>, selected);
    QFETCH(QStringList, remaining);
    QFETCH(bool, written);
    QFETCH(std::optional<QString>, selectedAfter);
    writeConfigWithLogs(count);
    SettingsModel model;
    SettingsViewState state(&model);
    state.setSelectedID(selected);
    state.setMessage(u"old"_s);
    const QString entryFolder = environment->makeFolder(u"entries"_s);
    // Removing a log must leave files already written alone; this one is looked for at the end.
    QFile entry(entryFolder + u"/2024-03-04.md"_s);
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.close();
    QFile::remove(configPath());

    state.removeSelectedLog();
    QCOMPARE(logIDs(model.config()), remaining);
    QCOMPARE(QFile::exists(configPath()), written);
    // A refused removal leaves no file to read back, so these checks apply only to the rows that
    // write.
    if (written) {
        QCOMPARE(savedConfig(), model.config());
        QVERIFY(state.message().isEmpty());
    }
    QCOMPARE(state.selectedID(), selectedAfter);
    QVERIFY(entry.exists());
}

void TestSettingsModel::namesAreCutToSixteenCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    // One visible character can span many UTF-16 units: the family takes 11 (four pairs and three
    // joiners), the flag 4, the accented letter 2. A cut by QString::size() would split them.
    const QString family = u"👨‍👩‍👧‍👦"_s;
    const QString flag = u"🇩🇪"_s;
    const QString accented = u"e\u0301"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("exactly 16") << u"abcdefghijklmnop"_s << u"abcdefghijklmnop"_s;
    QTest::newRow("17 characters") << u"abcdefghijklmnopq"_s << u"abcdefghijklmnop"_s;
    QTest::newRow("20 pasted") << u"abcdefghijklmnopqrst"_s << u"abcdefghijklmnop"_s;
    // 15 letters and the family make 16 characters, so just the "x" is dropped.
    QTest::newRow("family emoji counts once")
        << u"abcdefghijklmno"_s + family + u"x"_s << u"abcdefghijklmno"_s + family;
    // The result is 16 × 11 = 176 units long and still counts as 16 characters.
    QTest::newRow("16 families") << family.repeated(17) << family.repeated(16);
    QTest::newRow("flags") << flag.repeated(20) << flag.repeated(16);
    QTest::newRow("combining marks") << accented.repeated(17) << accented.repeated(16);
    // The "e" is the 16th unit and its accent the 17th; a cut by units would keep a bare "e".
    QTest::newRow("combining mark at the cut stays whole")
        << u"abcdefghijklmno"_s + accented + u"z"_s << u"abcdefghijklmno"_s + accented;
}

void TestSettingsModel::namesAreCutToSixteenCharacters()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    SettingsModel model;
    model.setLogName(u"work"_s, typed);
    QCOMPARE(model.config().logs.first().name, stored);
    // The cut is made before saving, so the file holds the short name too.
    QCOMPARE(savedConfig().logs.first().name, stored);
}

void TestSettingsModel::longNameFromDiskStaysUntilEdited()
{
    AppConfig config = defaultConfig();
    // This name has 20 characters. Loading leaves it alone, so opening the settings does not alter
    // a hand-edited file.
    config.logs.first().name = u"a name of twenty chr"_s;
    saveConfig(config);
    SettingsModel model;
    QCOMPARE(model.config().logs.first().name, u"a name of twenty chr"_s);

    // The edit has 19 characters and is cut to the first 16, "a name of twenty".
    model.setLogName(u"work"_s, u"a name of twenty ch"_s);
    QCOMPARE(model.config().logs.first().name, u"a name of twenty"_s);
}

void TestSettingsModel::chooseFolder_data()
{
    QTest::addColumn<QString>("otherFolder");
    QTest::addColumn<QString>("chosen");
    // An empty "stored" means the choice is refused as a duplicate.
    QTest::addColumn<QString>("stored");

    QTest::newRow("free folder") << u"/x/Other"_s << u"/x/Logs"_s << u"/x/Logs"_s;
    // Paths are compared in normalized form: trailing separators are dropped and "/x/a/../Logs"
    // counts as "/x/Logs".
    QTest::newRow("other has trailing separator") << u"/x/Logs/"_s << u"/x/Logs"_s << QString();
    QTest::newRow("chosen has trailing separator") << u"/x/Logs"_s << u"/x/Logs/"_s << QString();
    QTest::newRow("dot-dot in the other") << u"/x/a/../Logs"_s << u"/x/Logs"_s << QString();
    // The normalized path is also what gets stored, here "/x/Logs".
    QTest::newRow("dot components standardized") << u"/x/Other"_s << u"/x/./a/../Logs/"_s << u"/x/Logs"_s;
    // Folder names are compared by case, so "/x/logs" is a different folder.
    QTest::newRow("case differs") << u"/x/Logs"_s << u"/x/logs"_s << u"/x/logs"_s;
    // An empty path names no folder, so it never collides.
    QTest::newRow("other has empty path") << QString() << QDir::currentPath() << QDir::currentPath();
    // A hand-edited relative path names a folder in the home folder ("~" stands for it here).
    QTest::newRow("other is relative to home") << u"Logs"_s << u"~/Logs"_s << QString();
    // The other log's "Logs" means home/Logs, so the folder of that name under the working
    // directory is free.
    QTest::newRow("other is not relative to the working directory")
        << u"Logs"_s << QDir::currentPath() + u"/Logs"_s << QDir::currentPath() + u"/Logs"_s;
}

void TestSettingsModel::chooseFolder()
{
    QFETCH(QString, otherFolder);
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    // The home folder changes with the environment and is unknown when the rows are built.
    chosen.replace(u"~"_s, environment->home());
    AppConfig config;
    // "mine" comes first because the checks below read logs.first().
    config.logs = {makeLog(u"mine"_s, u"/x/Before"_s), makeLog(u"other"_s, otherFolder)};
    saveConfig(config);
    SettingsModel model;
    SettingsViewState state(&model);
    state.setMessage(u"old"_s);

    state.chooseFolder(u"mine"_s, chosen);
    if (stored.isEmpty()) {
        QCOMPARE(state.message(), u"Another log already uses that folder. Each log needs its own folder."_s);
        // A refusal leaves file and model exactly as they were, including the old folder
        // "/x/Before".
        QCOMPARE(savedConfig(), config);
        QCOMPARE(model.config(), config);
    } else {
        QCOMPARE(state.message(), QString());
        QCOMPARE(model.config().logs.first().folderPath, stored);
        QCOMPARE(savedConfig().logs.first().folderPath, stored);
        QCOMPARE(model.config().logs.first().isRequired, false);
    }
}

void TestSettingsModel::cancelledChooserKeepsTheMessage()
{
    SettingsModel model;
    SettingsViewState state(&model);
    state.chooseFolder(u"work"_s, environment->home());
    QCOMPARE(state.message(), QString());
    state.setMessage(u"earlier"_s);
    // nullopt stands for a cancelled dialog: neither message nor folder changes.
    state.chooseFolder(u"work"_s, std::nullopt);
    QCOMPARE(state.message(), u"earlier"_s);
    QCOMPARE(model.config().logs.first().folderPath, environment->home());

    // Choosing the folder the log already has is no collision, as a log is not compared with
    // itself.
    state.chooseFolder(u"work"_s, environment->home());
    QCOMPARE(state.message(), QString());
    QCOMPARE(model.config().logs.first().folderPath, environment->home());
}

void TestSettingsModel::missingFoldersFollowTheFileSystem()
{
    const QString folder = environment->makeFolder(u"journal"_s);
    const QString regularFile = environment->home() + u"/a-file"_s;
    QFile file(regularFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    AppConfig config;
    // Four cases: an existing folder, a regular file in its place, no folder and an empty path.
    // Just the regular file counts as missing; the last two name no folder to look for.
    config.logs = {makeLog(u"folder"_s, folder), makeLog(u"file"_s, regularFile), makeLog(u"none"_s),
                   makeLog(u"empty"_s, QString())};
    saveConfig(config);
    SettingsModel model;
    QCOMPARE(model.missingFolders(), QSet<QString>{u"file"_s});
    // A new model does not watch, so the timer has to be switched on before it can notice
    // anything.
    QVERIFY(!model.watchingFolders());

    // Noticed by the two-second timer alone while watching, no action involved.
    model.setWatchingFolders(true);
    QVERIFY(QDir(folder).removeRecursively());
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    QTRY_COMPARE_WITH_TIMEOUT(model.missingFolders(), (QSet<QString>{u"file"_s, u"folder"_s}), 15000);
    QVERIFY(QDir().mkpath(folder));
    QTRY_COMPARE_WITH_TIMEOUT(model.missingFolders(), QSet<QString>{u"file"_s}, 15000);
}

void TestSettingsModel::unchangedFoldersCauseNoNotification()
{
    AppConfig config;
    config.logs = {makeLog(u"gone"_s, environment->home() + u"/gone"_s)};
    saveConfig(config);
    SettingsModel model;
    // Connected after construction, when "gone" is already in the set, so that first finding is
    // not counted.
    QSignalSpy changes(&model, &SettingsModel::missingFoldersChanged);
    model.refreshMissingFolders();
    // Another edit may repeat the folder check; the set comes out the same, so no signal may
    // follow.
    model.setLogTemplate(u"gone"_s, u"text"_s);
    QCOMPARE(changes.count(), 0);
}

void TestSettingsModel::pauseCreatesAndDeletesTheMarker()
{
    SettingsModel model;
    const QString marker = dataFilePath(u"DISABLE"_s);
    model.setPaused(true);
    QVERIFY(model.paused());
    QCOMPARE(QFileInfo(marker).size(), 0);
    // QFileInfo reports size 0 for an absent file too, so the size alone would not prove the
    // marker exists.
    QVERIFY(QFileInfo(marker).isFile());
    // Pausing lives in the marker file and leaves the configuration as it was.
    QCOMPARE(savedConfig(), defaultConfig());

    model.setPaused(false);
    QVERIFY(!model.paused());
    QVERIFY(!QFile::exists(marker));
}

void TestSettingsModel::pauseShowsTheRealMarkerWhenDeletingFails()
{
    // A non-empty folder where the marker file should be cannot be deleted as a file.
    QVERIFY(QDir().mkpath(dataFilePath(u"DISABLE/inside"_s)));
    SettingsModel model;
    QVERIFY(model.paused());
    QSignalSpy changes(&model, &SettingsModel::pausedChanged);
    model.setPaused(false);
    // The signal is sent although the value is still true, so that a control already showing "off"
    // can be set back.
    QCOMPARE(changes.count(), 1);
    QVERIFY(model.paused());
}

void TestSettingsModel::markerRemovedBehindTheWindowShowsAfterRefresh()
{
    SettingsModel model;
    model.setPaused(true);
    QVERIFY(QFile::remove(dataFilePath(u"DISABLE"_s)));
    // The model keeps its last reading; the marker is looked at again in refreshStatus().
    QVERIFY(model.paused());
    model.refreshStatus();
    QVERIFY(!model.paused());
}

void TestSettingsModel::shutdownBlockingOnlyStoresTheNegation_data()
{
    QTest::addColumn<bool>("blockingOnly");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestSettingsModel::shutdownBlockingOnlyStoresTheNegation()
{
    QFETCH(bool, blockingOnly);
    SettingsModel model;
    model.setShutdownBlockingOnly(blockingOnly);
    // The setting is stored inverted: blockingOnly true is saved as interruptLogout false.
    QCOMPARE(savedConfig().interruptLogout, !blockingOnly);
    // Pausing just the shutdown blocking must not create the marker that pauses everything.
    QVERIFY(!killSwitchOn());
}

void TestSettingsModel::promptTimeIsStored()
{
    SettingsModel model;
    // 0 and 59 are the ends of their ranges, and the second save has to keep the hour from the
    // first.
    model.setPromptHour(0);
    model.setPromptMinute(59);
    QCOMPARE(savedConfig().promptHour, 0);
    QCOMPARE(savedConfig().promptMinute, 59);
    QCOMPARE(savedConfig().logs, defaultConfig().logs);
}

void TestSettingsModel::selectInitialLogKeepsAnExistingSelection()
{
    writeConfigWithLogs(2);
    SettingsModel model;
    SettingsViewState state(&model);
    state.selectInitialLog();
    QCOMPARE(state.selectedID(), u"a"_s);
    // A selection whose log does not exist is still a selection: selectInitialLog() fills in a
    // value only where there is none.
    state.setSelectedID(u"gone"_s);
    state.selectInitialLog();
    QCOMPARE(state.selectedID(), u"gone"_s);
    QCOMPARE(state.selectedLog(), std::nullopt);

    AppConfig empty = model.config();
    empty.logs.clear();
    model.setConfig(empty);
    // A fresh state is needed, since the other one still holds "gone" and would keep it.
    SettingsViewState fresh(&model);
    fresh.selectInitialLog();
    QCOMPARE(fresh.selectedID(), std::nullopt);
}

void TestSettingsModel::selectionOfAVanishedLogSurvivesReload()
{
    writeConfigWithLogs(2);
    SettingsModel model;
    SettingsViewState state(&model);
    state.setSelectedID(u"b"_s);
    AppConfig onDisk = model.config();
    onDisk.logs.removeLast();
    // Written past the model, which still holds both logs until reload().
    saveConfig(onDisk);

    model.reload();
    state.selectInitialLog();
    QCOMPARE(state.selectedID(), u"b"_s);
    QCOMPARE(state.selectedLog(), std::nullopt);
    // One log is left, and the last log cannot be removed.
    QVERIFY(!state.canRemoveLog());
}

void TestSettingsModel::paneTitlesRoundTrip()
{
    for (const SettingsPane pane : allSettingsPanes()) {
        // The way back works only if no two panes share a title.
        QCOMPARE(settingsPaneFromTitle(settingsPaneTitle(pane)), pane);
    }
    QCOMPARE(settingsPaneTitle(SettingsPane::logs), u"Logs"_s);
    // Titles are matched by case, so "general" names no pane.
    QCOMPARE(settingsPaneFromTitle(u"general"_s), std::nullopt);
}

// No widget is used; a core application is enough for the event loop that the folder timer needs.
QTEST_GUILESS_MAIN(TestSettingsModel)
#include "tst_settingsmodel.moc"
