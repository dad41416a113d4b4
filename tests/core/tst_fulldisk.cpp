#include "AppState.h"
#include "DataDirectory.h"
#include "Draft.h"
#include "EntryFile.h"
#include "SmallDisk.h"
#include "Submission.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString day = u"2024-03-05"_s;
const QDateTime evening(QDate(2024, 3, 5), QTime(21, 5));

// A long history: state.json takes a few pages, the record of a submit one.
AppState longHistory()
{
    AppState state{2, u"2020-01-01"_s, {}};
    for (int number = 0; number < 1000; ++number)
        markCompleted(state, u"work"_s, QDate(2020, 1, 1).addDays(number).toString(Qt::ISODate));
    return state;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Submits that run into a really full disk (a small tmpfs; needs root, as in CI).
class TestFullDisk : public QObject
{
    Q_OBJECT

private:
    TestEnvironment environment;

    LogConfig logIn(const QString &folder) const
    {
        return LogConfig{u"work"_s, u"Work"_s, folder, true, QString(), LogFormat::text};
    }

private Q_SLOTS:
    // A block cut short by the full disk is taken back out, so the retry once there is room
    // leaves one whole block after the earlier ones, not a torn one before it.
    void failedAppendLeavesTheDayFileAsItWas()
    {
        const QString folder = environment.makeFolder(u"Journal"_s);
        SmallDisk disk(folder, 64 * 1024);
        if (!disk.mounted())
            QSKIP("mounting a tmpfs needs root");
        const LogConfig log = logIn(folder);
        QCOMPARE(writeEntry(u"first"_s, day, log, evening), std::nullopt);
        const QString path = folder + u'/' + day + u".txt"_s;
        const QByteArray before = contents(path);
        disk.fillLeaving(4096);

        const QString text = u"second "_s + QString(10000, u'y');
        const std::optional<StoreError> error = writeEntry(text, day, log, evening);
        QVERIFY(error);
        QCOMPARE(error->description, u"Couldn't write “2024-03-05.txt”: No space left on device"_s);
        QCOMPARE(contents(path), before);

        disk.makeRoom();
        QCOMPARE(writeEntry(text, day, log, evening), std::nullopt);
        QCOMPARE(contents(path), before + "[21:05]\n" + text.toUtf8() + "\n\n");
    }

    // Without room to record the submit first, nothing is written.
    void fullDataFolderHoldsTheSubmitBack()
    {
        const QString folder = environment.makeFolder(u"Diary"_s);
        SmallDisk disk(dataDirectory(), 64 * 1024);
        if (!disk.mounted())
            QSKIP("mounting a tmpfs needs root");
        const LogConfig log = logIn(folder);
        QCOMPARE(saveState(longHistory()), std::nullopt);
        saveDraft(u"words"_s, log, day);
        disk.fillLeaving(0);

        QCOMPARE(
            submitEntry(u"words"_s, day, log, evening),
            (SubmitResult{SubmitResult::Outcome::notWritten, false,
                          u"Couldn't record the entry in Vellin's data folder: No space left on device"_s}));
        QVERIFY(!findEntryFile(folder, day, u"txt"_s));
        QCOMPARE(readDraft(log, day), u"words"_s);
    }

    // The entry is in its file but state.json has no room for its completion: the submit
    // says so, holds the next one back, and is recorded once there is room.
    void completionWithoutRoomIsRecordedOnceThereIsRoom()
    {
        const QString folder = environment.makeFolder(u"Notebook"_s);
        SmallDisk disk(dataDirectory(), 64 * 1024);
        if (!disk.mounted())
            QSKIP("mounting a tmpfs needs root");
        const LogConfig log = logIn(folder);
        QCOMPARE(saveState(longHistory()), std::nullopt);
        saveDraft(u"words"_s, log, day);
        disk.fillLeaving(4096);

        QCOMPARE(submitEntry(u"words"_s, day, log, evening),
                 (SubmitResult{SubmitResult::Outcome::notRecorded, false, u"No space left on device"_s}));
        const QString path = folder + u'/' + day + u".txt"_s;
        const QByteArray written = contents(path);
        QVERIFY(written.endsWith("[21:05]\nwords\n\n"));
        QVERIFY(!isCompleted(loadState(evening), u"work"_s, day));
        QVERIFY(!draftExists(log, day));

        QCOMPARE(submitEntry(u"more words"_s, day, log, evening),
                 (SubmitResult{SubmitResult::Outcome::notWritten, false,
                               u"The last entry is not recorded yet: No space left on device"_s}));
        QCOMPARE(contents(path), written);

        disk.makeRoom();
        QVERIFY(finishPendingEntry(evening).finished);
        QVERIFY(isCompleted(loadState(evening), u"work"_s, day));
        QCOMPARE(contents(path), written);
        QVERIFY(!QFile::exists(dataFilePath(u"pending.json"_s)));
    }
};

QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
