/*
 * Exercises saving, finding, reading and removing drafts on real files below a test home. A save
 * goes to the log's folder and falls back to the Desktop when there is no folder or the write
 * there fails; the result tells which place was used and, where the system gave one, the reason.
 * The plain read, exists and remove calls look at the folder only, while Desktop copies are
 * reached through functions of their own. init() wipes the home before each row, so each starts
 * with an empty Journal folder and an empty Desktop.
 */
#include "Draft.h"
#include "EventLog.h"
#include "ReadOnlyMount.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>

using namespace Qt::StringLiterals;

// Lets LogConfig be the type of a test table column.
Q_DECLARE_METATYPE(LogConfig)

using Outcome = DraftSaveResult::Outcome;

class TestDraft : public QObject
{
    Q_OBJECT

private:
    TestEnvironment environment;
    // Serves as today; the test of earlier days saves drafts on both sides of it.
    const QString day = u"2024-03-05"_s;

    QString folder() const { return environment.home() + u"/Journal"_s; }
    // The id and folder stay the same whatever the name, so repeated calls describe one and the
    // same log.
    LogConfig log(const QString &name = u"Work"_s) const
    {
        return LogConfig{u"work"_s, name, folder(), true, QString(), LogFormat::markdown};
    }
    // A log without a folder sends its drafts straight to the Desktop, which lets the tests vary
    // id and name alone.
    static LogConfig withoutFolder(const QString &id, const QString &name)
    {
        return LogConfig{id, name, std::nullopt, true, QString(), LogFormat::markdown};
    }
    // A log file that does not exist reads as empty, so "nothing was logged" holds with or without
    // the file.
    QByteArray logContents() const
    {
        QFile file(EventLog::path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        QDir(environment.home()).removeRecursively();
        QDir().mkpath(folder());
        QDir().mkpath(environment.desktop());
    }

    void savedInFolderAndReadBack()
    {
        // Leading blanks, a final line feed and characters outside ASCII would show any trimming
        // or change of encoding on the way to disk and back.
        const QString text = u"  half a thought\n– ünïcode\n"_s;
        QCOMPARE(saveDraft(text, log(), day).outcome, Outcome::savedInFolder);
        QCOMPARE(draftPath(log(), day), folder() + u"/2024-03-05_draft.md"_s);
        QVERIFY(draftExists(log(), day));
        QCOMPARE(readDraft(log(), day), text);
        // A second save for the same day replaces the text and does not append to it.
        QCOMPARE(saveDraft(u"replaced"_s, log(), day).outcome, Outcome::savedInFolder);
        QCOMPARE(readDraft(log(), day), u"replaced"_s);
        removeDraft(log(), day);
        QVERIFY(!draftExists(log(), day));
        // No draft is nullopt, which differs from a draft whose text is empty.
        QCOMPARE(readDraft(log(), day), std::nullopt);
        QVERIFY(QDir(environment.desktop()).isEmpty());
    }

    void logWithoutFolderGoesToDesktop()
    {
        // The slash and the colon each turn into a dash in the file name: "Work/Home: 2" becomes
        // "Work-Home- 2", followed by the id "work".
        LogConfig noFolder = log(u"Work/Home: 2"_s);
        noFolder.folderPath.reset();
        QCOMPARE(saveDraft(u"text"_s, noFolder, day).outcome, Outcome::savedToDesktop);
        const QString desktopPath =
            environment.desktop() + u"/Vellin-Work-Home- 2-work-2024-03-05_draft.md"_s;
        QCOMPARE(desktopDraftPath(noFolder, day), desktopPath);
        QVERIFY(QFile::exists(desktopPath));
        QCOMPARE(draftPath(noFolder, day), std::nullopt);
        QCOMPARE(readDraft(noFolder, day), std::nullopt);
        QVERIFY(!draftExists(noFolder, day));
        // Removing works on the folder only, so the Desktop copy has to survive it.
        removeDraft(noFolder, day);
        QVERIFY(QFile::exists(desktopPath));
        // Having no folder is a normal state and not a failed write, so nothing is logged.
        QVERIFY(logContents().isEmpty());
    }

    // Names that the file system would share, or take for a path, still give each log its own draft.
    void desktopDraftsOfLogsWithLikeNamesStayApart_data()
    {
        QTest::addColumn<LogConfig>("first");
        QTest::addColumn<LogConfig>("second");
        // Both names become "Work-Home", so only the ids keep the files apart.
        QTest::newRow("slash and colon")
            << withoutFolder(u"A1"_s, u"Work/Home"_s) << withoutFolder(u"B2"_s, u"Work:Home"_s);
        QTest::newRow("the same name")
            << withoutFolder(u"A1"_s, u"Work"_s) << withoutFolder(u"B2"_s, u"Work"_s);
        // With equal names, and ids that would both turn into "a-b", replacing characters is not
        // enough; the paths still have to differ.
        QTest::newRow("hand-edited ids alike once made safe")
            << withoutFolder(u"a/b"_s, u"Work"_s) << withoutFolder(u"a:b"_s, u"Work"_s);
    }

    void desktopDraftsOfLogsWithLikeNamesStayApart()
    {
        QFETCH(LogConfig, first);
        QFETCH(LogConfig, second);
        QCOMPARE(saveDraft(u"first"_s, first, day).outcome, Outcome::savedToDesktop);
        QCOMPARE(saveDraft(u"second"_s, second, day).outcome, Outcome::savedToDesktop);
        QVERIFY(desktopDraftPath(first, day) != desktopDraftPath(second, day));
        // Read only after both saves, so that a second draft written over the first would be
        // noticed.
        QCOMPARE(readDesktopDraft(first, day), u"first"_s);
        QCOMPARE(readDesktopDraft(second, day), u"second"_s);
    }

    void desktopDraftNameIsAlwaysValid_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("readable");
        QTest::newRow("long") << QString(300, u'x') << QString(60, u'x');
        // One of these emoji takes 11 bytes in UTF-8: 4, 3 for the joiner and 4. Five take 55
        // bytes and a sixth would pass the 60 that the row above keeps, so the name is cut between
        // whole emoji and never inside one.
        QTest::newRow("many emoji") << QString(u"👩‍💻"_s).repeated(40)
                                    << QString(u"👩‍💻"_s).repeated(5);
        QTest::newRow("control characters and odd ones")
            << u"a\nb\tc\\d*e?f\"g<h>i|j"_s << u"a-b-c-d-e-f-g-h-i-j"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void desktopDraftNameIsAlwaysValid()
    {
        QFETCH(QString, name);
        QFETCH(QString, readable);
        const LogConfig target = withoutFolder(u"4F1C-77"_s, name);
        QCOMPARE(saveDraft(u"kept"_s, target, day).outcome, Outcome::savedToDesktop);
        QCOMPARE(readDesktopDraft(target, day), u"kept"_s);
        const QString fileName = QFileInfo(desktopDraftPath(target, day)).fileName();
        // An empty name also drops its dash, so the id follows the prefix directly and no double
        // dash appears.
        QCOMPARE(fileName, u"Vellin"_s + (readable.isEmpty() ? QString() : u"-"_s + readable) +
                               u"-4F1C-77-2024-03-05_draft.md"_s);
        // The usual limit for one file name on Linux counts bytes and not characters, hence the
        // conversion to UTF-8.
        QVERIFY(fileName.toUtf8().size() <= 255);
    }

    void unwritableFolderFallsBackWithTheSystemsReason()
    {
        // Has to stay alive until the save is done, since the folder is read-only through it.
        const ReadOnlyMount readOnly(folder());
        if (!readOnly.mounted())
            QSKIP("needs root to mount a read-only file system");
        QCOMPARE(saveDraft(u"text"_s, log(), day),
                 (DraftSaveResult{Outcome::savedToDesktop, qt_error_string(EROFS)}));
        QCOMPARE(readDesktopDraft(log(), day), u"text"_s);
    }

    void missingFolderHasNoReason()
    {
        // Unlike a failed write, a folder that is gone yields an empty reason.
        QDir(folder()).removeRecursively();
        QCOMPARE(saveDraft(u"text"_s, log(), day), (DraftSaveResult{Outcome::savedToDesktop, QString()}));
    }

    void findsTheDraftsOfEarlierDays()
    {
        const LogConfig work = log();
        // Taking the folder away for one save puts the draft of the 2nd on the Desktop, so the
        // search has to merge two places.
        QDir(folder()).removeRecursively();
        QCOMPARE(saveDraft(u"text"_s, work, u"2024-03-02"_s).outcome, Outcome::savedToDesktop);
        QVERIFY(QDir().mkpath(folder()));
        for (const QString &draftDay : {u"2024-03-01"_s, u"2024-03-03"_s, day, u"2024-03-06"_s})
            QCOMPARE(saveDraft(u"text"_s, work, draftDay).outcome, Outcome::savedInFolder);
        // Not drafts of this log, or not drafts at all.
        QCOMPARE(saveDraft(u"other"_s, withoutFolder(u"home"_s, u"Work"_s), u"2024-03-01"_s).outcome,
                 Outcome::savedToDesktop);
        // These two carry the right day, but one has extra text before the suffix and the other
        // has the extension of the text format.
        QFile(folder() + u"/2024-03-01 notes_draft.md"_s).open(QIODevice::WriteOnly);
        QFile(folder() + u"/2024-03-01_draft.txt"_s).open(QIODevice::WriteOnly);

        // Newest first, whichever place a draft is in. The drafts of the 5th and 6th are left out,
        // because only days before the given one count.
        const QList<DraftFile> expected{{u"2024-03-03"_s, folder() + u"/2024-03-03_draft.md"_s},
                                        {u"2024-03-02"_s, desktopDraftPath(work, u"2024-03-02"_s)},
                                        {u"2024-03-01"_s, folder() + u"/2024-03-01_draft.md"_s}};
        QCOMPARE(draftsBefore(work, day), expected);
    }

    void deletedFolderFallsBackUntilRestored()
    {
        QDir(folder()).removeRecursively();
        QCOMPARE(saveDraft(u"one"_s, log(), day).outcome, Outcome::savedToDesktop);
        QVERIFY(QDir().mkpath(folder()));
        QCOMPARE(saveDraft(u"two"_s, log(), day).outcome, Outcome::savedInFolder);
        QCOMPARE(readDraft(log(), day), u"two"_s);
        QFile desktopDraft(desktopDraftPath(log(), day));
        QVERIFY(desktopDraft.open(QIODevice::ReadOnly));
        // The copy on the Desktop is neither moved nor overwritten once the folder is back.
        QCOMPARE(desktopDraft.readAll(), QByteArray("one"));
    }

    void failedFolderWriteIsLoggedAndFallsBack()
    {
        // A directory in the way fails the write even for root, whom permissions would not stop.
        QVERIFY(QDir().mkpath(*draftPath(log(), day))); // a folder in the draft's place
        QCOMPARE(saveDraft(u"text"_s, log(), day),
                 (DraftSaveResult{Outcome::savedToDesktop, qt_error_string(EISDIR)}));
        QVERIFY(logContents().contains(" [draft] folder write failed: "));
    }

    void bothWritesFailing()
    {
        QDir(environment.desktop()).removeRecursively(); // a Desktop that does not exist
        LogConfig noFolder = log();
        noFolder.folderPath.reset();
        QCOMPARE(saveDraft(u"text"_s, noFolder, day).outcome, Outcome::failed);
        // The fallback must not create a Desktop folder by itself.
        QVERIFY(!QFileInfo::exists(environment.desktop()));
        QVERIFY(logContents().contains(" [draft] desktop write failed: "));
        // No folder was set, so none was tried. The check holds only if no line from an earlier
        // test is left in the log.
        QVERIFY(!logContents().contains("folder write failed"));

        // Now the folder is blocked as well while the Desktop is still missing, so both attempts
        // fail.
        QVERIFY(QDir().mkpath(*draftPath(log(), day)));
        QCOMPARE(saveDraft(u"text"_s, log(), day).outcome, Outcome::failed);
        QVERIFY(logContents().contains(" [draft] folder write failed: "));
    }

    void undecodableDraftReadsAsNone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("broken sequence") << QByteArray("\xc3\x28 broken");
        QTest::newRow("cut inside the last character") << QByteArray("abc\xc3");
        QTest::newRow("cut inside a four-byte character") << QByteArray("abc\xf0\x9f\x98");
        // The literal is split because a hex escape takes in every hex digit that follows, and "b"
        // is one.
        QTest::newRow("encoded surrogate") << QByteArray("a\xed\xa0\x80"
                                                         "b");
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf"
                                                      "b");
        QTest::newRow("byte never in UTF-8") << QByteArray("a\xff"
                                                           "b");
    }

    void undecodableDraftReadsAsNone()
    {
        QFETCH(QByteArray, bytes);
        QFile file(*draftPath(log(), day));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // The file counts as a draft but has no readable text, so a caller can tell damage from
        // absence and never gets altered characters.
        QVERIFY(draftExists(log(), day));
        QCOMPARE(readDraft(log(), day), std::nullopt);
    }

    // A hand-edited relative folder is the same folder in every program, wherever it was started.
    void relativeFolderIsTakenFromHome()
    {
        LogConfig relative = log();
        relative.folderPath = u"Journal"_s;
        // A folder of the same name below another working directory: a path resolved from there
        // would put the draft here, which the later isEmpty check would show.
        const QString elsewhere = environment.makeFolder(u"elsewhere/Journal"_s);
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QFileInfo(elsewhere).path()));
        QCOMPARE(draftPath(relative, day), folder() + u"/2024-03-05_draft.md"_s);
        QCOMPARE(saveDraft(u"text"_s, relative, day).outcome, Outcome::savedInFolder);
        QCOMPARE(readDraft(log(), day), u"text"_s);
        QVERIFY(QDir(elsewhere).isEmpty());
        // The working directory belongs to the whole process, so it is set back for the tests that
        // follow.
        QVERIFY(QDir::setCurrent(started));
    }

    void formatChangeHidesOldDraft()
    {
        // The draft's file name depends on the log's format, so the markdown draft is not found
        // once the log is set to text.
        QCOMPARE(saveDraft(u"text"_s, log(), day).outcome, Outcome::savedInFolder);
        LogConfig asText = log();
        asText.format = LogFormat::text;
        QCOMPARE(readDraft(asText, day), std::nullopt);
        QVERIFY(!draftExists(asText, day));
    }
};

QTEST_GUILESS_MAIN(TestDraft)
#include "tst_draft.moc"
