/*
 * Checks the permission bits of what the program's own save functions put on disk. Each data row
 * pairs a Writer with the expected octal mode; write runs the matching save function and returns
 * the resulting path, which createsPrivateFiles then passes to stat. The umask is set once for the
 * process before the first row, and init puts the folders that the rows write into back in place
 * before each one.
 */
#include "AppConfig.h"
#include "AppState.h"
#include "DataDirectory.h"
#include "Draft.h"
#include "EntryFile.h"
#include "EventLog.h"
#include "Identifiers.h"
#include "Markers.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Each value needs a case in write and a row in createsPrivateFiles_data.
enum class Writer
{
    dataFolder,
    config,
    state,
    eventLog,
    rotatedEventLog,
    killSwitch,
    updateMarker,
    newDayFile,
    existingDayFile,
    folderDraft,
    desktopDraft,
    preferences,
    preferencesFolder
};

} // namespace

Q_DECLARE_METATYPE(Writer)

// Every file and folder Vellin creates is its user's alone, whatever the umask lets through.
class TestFileModes : public QObject
{
    Q_OBJECT

private:
    TestEnvironment environment;
    const QString day = u"2024-03-05"_s;

    QString folder() const { return environment.home() + u"/Journal"_s; }
    LogConfig log() const
    {
        return LogConfig{u"work"_s, u"Work"_s, folder(), true, QString(), LogFormat::markdown};
    }
    QString write(Writer writer);

private Q_SLOTS:
    void initTestCase();
    void init();

    void createsPrivateFiles_data();
    void createsPrivateFiles();
};

// With this umask a plain create gives 644 for a file and 755 for a folder, so code that sets no
// mode of its own fails the 600 and 700 rows. Under an inherited 077 it would pass unnoticed.
void TestFileModes::initTestCase()
{
    // The usual umask, which lets everybody read what is created with the default modes.
    ::umask(022);
}

void TestFileModes::init()
{
    // The Journal folder has to go between rows, because the new and the existing day file share
    // one path. A 600 file left by the first would keep its mode when the second opens it, and the
    // expected 644 would not come out.
    for (const QString &name : QDir(environment.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name != u".config"_s)
            QDir(environment.home() + u'/' + name).removeRecursively();
    }
    QDir(environment.dataHome()).mkpath(u"."_s);
    QDir().mkpath(folder());
    QDir().mkpath(environment.desktop());
}

// Writes through the Store's own writer and returns the path of what it created.
QString TestFileModes::write(Writer writer)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(21, 5));
    const QString dayFile = folder() + u"/2024-03-05.md"_s;
    switch (writer) {
    case Writer::dataFolder:
        saveConfig(defaultConfig());
        return dataDirectory();
    case Writer::config:
        saveConfig(defaultConfig());
        return dataFilePath(u"config.json"_s);
    case Writer::state:
        saveState(freshState(now));
        return dataFilePath(u"state.json"_s);
    case Writer::eventLog:
        EventLog::append(u"a line"_s);
        return EventLog::path();
    case Writer::rotatedEventLog:
        // This one line is already over the limit, so the next append has to rotate.
        EventLog::append(QString(EventLog::maxLogSize + 1, u'x'));
        EventLog::append(u"after the rotation"_s);
        return EventLog::rotatedPath();
    case Writer::killSwitch:
        setKillSwitch(true);
        return dataFilePath(u"DISABLE"_s);
    case Writer::updateMarker:
        markUpdating();
        return dataFilePath(u"UPDATING"_s);
    case Writer::newDayFile:
        writeEntry(u"words"_s, day, log(), now);
        return dayFile;
    case Writer::existingDayFile: {
        QFile existing(dayFile);
        // The modes add up to 644, which the umask of 022 leaves as it is. They count only when
        // open creates the file.
        existing.open(QIODevice::WriteOnly,
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        existing.close();
        writeEntry(u"words"_s, day, log(), now);
        return dayFile;
    }
    case Writer::folderDraft:
        saveDraft(u"half a thought"_s, log(), day);
        return *draftPath(log(), day);
    case Writer::desktopDraft: {
        LogConfig withoutFolder = log();
        // Without a folder in the log's configuration the draft belongs on the Desktop.
        withoutFolder.folderPath.reset();
        saveDraft(u"half a thought"_s, withoutFolder, day);
        return desktopDraftPath(withoutFolder, day);
    }
    case Writer::preferences:
    case Writer::preferencesFolder: {
        // With the folder gone, the one setValue has to create both it and the file, so both rows
        // can share this case and differ only in the path they return.
        QDir(environment.configHome()).removeRecursively();
        Identifiers::preferences().setValue(Identifiers::helperPromptShownKey, true);
        const QString path = Identifiers::preferences().fileName();
        return writer == Writer::preferences ? path : QFileInfo(path).absolutePath();
    }
    }
    // Reached only by a value without a case; stat then fails on the empty path, and so does the
    // row.
    return {};
}

void TestFileModes::createsPrivateFiles_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("mode");

    QTest::newRow("data folder") << Writer::dataFolder << u"700"_s;
    QTest::newRow("config.json") << Writer::config << u"600"_s;
    QTest::newRow("state.json") << Writer::state << u"600"_s;
    QTest::newRow("event log") << Writer::eventLog << u"600"_s;
    QTest::newRow("rotated event log") << Writer::rotatedEventLog << u"600"_s;
    QTest::newRow("kill switch") << Writer::killSwitch << u"600"_s;
    QTest::newRow("update marker") << Writer::updateMarker << u"600"_s;
    QTest::newRow("new day file") << Writer::newDayFile << u"600"_s;
    // The one file here that exists before the save: writeEntry must add to it without tightening
    // the mode its owner chose.
    QTest::newRow("the user's day file keeps its mode") << Writer::existingDayFile << u"644"_s;
    QTest::newRow("draft") << Writer::folderDraft << u"600"_s;
    QTest::newRow("Desktop draft") << Writer::desktopDraft << u"600"_s;
    QTest::newRow("preferences") << Writer::preferences << u"600"_s;
    QTest::newRow("preferences folder") << Writer::preferencesFolder << u"700"_s;
}

void TestFileModes::createsPrivateFiles()
{
    QFETCH(Writer, writer);
    QFETCH(QString, mode);

    const QString path = write(writer);
    struct stat status = {};
    QVERIFY2(::stat(QFile::encodeName(path).constData(), &status) == 0, qPrintable(path));
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits: a
    // regular file's 0100600 becomes "600".
    QCOMPARE(QString::number(status.st_mode & 07777, 8), mode);
}

QTEST_GUILESS_MAIN(TestFileModes)
#include "tst_filemodes.moc"
