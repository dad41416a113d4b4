#include "Draft.h"
#include "EventLog.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDraft : public QObject
{
    Q_OBJECT

private:
    TestEnvironment environment;
    const QString day = u"2024-03-05"_s;

    QString folder() const { return environment.home() + u"/Journal"_s; }
    LogConfig log(const QString &name = u"Work"_s) const
    {
        return LogConfig{u"work"_s, name, folder(), true, QString(), LogFormat::markdown};
    }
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
        const QString text = u"  half a thought\n– ünïcode\n"_s;
        QCOMPARE(saveDraft(text, log(), day), DraftSaveResult::savedInFolder);
        QCOMPARE(draftPath(log(), day), folder() + u"/2024-03-05_draft.md"_s);
        QVERIFY(draftExists(log(), day));
        QCOMPARE(readDraft(log(), day), text);
        QCOMPARE(saveDraft(u"replaced"_s, log(), day), DraftSaveResult::savedInFolder);
        QCOMPARE(readDraft(log(), day), u"replaced"_s);
        removeDraft(log(), day);
        QVERIFY(!draftExists(log(), day));
        QCOMPARE(readDraft(log(), day), std::nullopt);
        QVERIFY(QDir(environment.desktop()).isEmpty());
    }

    void logWithoutFolderGoesToDesktop()
    {
        LogConfig noFolder = log(u"Work/Home: 2"_s);
        noFolder.folderPath.reset();
        QCOMPARE(saveDraft(u"text"_s, noFolder, day), DraftSaveResult::savedToDesktop);
        const QString desktopPath = environment.desktop() + u"/Vellin-Work-Home- 2-2024-03-05_draft.md"_s;
        QCOMPARE(desktopDraftPath(noFolder, day), desktopPath);
        QVERIFY(QFile::exists(desktopPath));
        QCOMPARE(draftPath(noFolder, day), std::nullopt);
        QCOMPARE(readDraft(noFolder, day), std::nullopt);
        QVERIFY(!draftExists(noFolder, day));
        removeDraft(noFolder, day);
        QVERIFY(QFile::exists(desktopPath));
        QVERIFY(logContents().isEmpty());
    }

    void deletedFolderFallsBackUntilRestored()
    {
        QDir(folder()).removeRecursively();
        QCOMPARE(saveDraft(u"one"_s, log(), day), DraftSaveResult::savedToDesktop);
        QVERIFY(QDir().mkpath(folder()));
        QCOMPARE(saveDraft(u"two"_s, log(), day), DraftSaveResult::savedInFolder);
        QCOMPARE(readDraft(log(), day), u"two"_s);
        QFile desktopDraft(desktopDraftPath(log(), day));
        QVERIFY(desktopDraft.open(QIODevice::ReadOnly));
        QCOMPARE(desktopDraft.readAll(), QByteArray("one"));
    }

    void failedFolderWriteIsLoggedAndFallsBack()
    {
        QVERIFY(QDir().mkpath(*draftPath(log(), day))); // a folder in the draft's place
        QCOMPARE(saveDraft(u"text"_s, log(), day), DraftSaveResult::savedToDesktop);
        QVERIFY(logContents().contains(" [draft] folder write failed: "));
    }

    void bothWritesFailing()
    {
        QDir(environment.desktop()).removeRecursively(); // a Desktop that does not exist
        LogConfig noFolder = log();
        noFolder.folderPath.reset();
        QCOMPARE(saveDraft(u"text"_s, noFolder, day), DraftSaveResult::failed);
        QVERIFY(!QFileInfo::exists(environment.desktop()));
        QVERIFY(logContents().contains(" [draft] desktop write failed: "));
        QVERIFY(!logContents().contains("folder write failed"));

        QVERIFY(QDir().mkpath(*draftPath(log(), day)));
        QCOMPARE(saveDraft(u"text"_s, log(), day), DraftSaveResult::failed);
        QVERIFY(logContents().contains(" [draft] folder write failed: "));
    }

    void undecodableDraftReadsAsNone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("broken sequence") << QByteArray("\xc3\x28 broken");
        QTest::newRow("cut inside the last character") << QByteArray("abc\xc3");
        QTest::newRow("cut inside a four-byte character") << QByteArray("abc\xf0\x9f\x98");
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
        QVERIFY(draftExists(log(), day));
        QCOMPARE(readDraft(log(), day), std::nullopt);
    }

    // A hand-edited relative folder is the same folder in every program, wherever it was started.
    void relativeFolderIsTakenFromHome()
    {
        LogConfig relative = log();
        relative.folderPath = u"Journal"_s;
        const QString elsewhere = environment.makeFolder(u"elsewhere/Journal"_s);
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QFileInfo(elsewhere).path()));
        QCOMPARE(draftPath(relative, day), folder() + u"/2024-03-05_draft.md"_s);
        QCOMPARE(saveDraft(u"text"_s, relative, day), DraftSaveResult::savedInFolder);
        QCOMPARE(readDraft(log(), day), u"text"_s);
        QVERIFY(QDir(elsewhere).isEmpty());
        QVERIFY(QDir::setCurrent(started));
    }

    void formatChangeHidesOldDraft()
    {
        QCOMPARE(saveDraft(u"text"_s, log(), day), DraftSaveResult::savedInFolder);
        LogConfig asText = log();
        asText.format = LogFormat::text;
        QCOMPARE(readDraft(asText, day), std::nullopt);
        QVERIFY(!draftExists(asText, day));
    }
};

QTEST_GUILESS_MAIN(TestDraft)
#include "tst_draft.moc"
