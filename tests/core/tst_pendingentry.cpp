/*
 * Checks recovery from a submit that stopped after its text reached the day file but before the
 * day was marked completed. leaveCutShort() builds that situation by hand: the day file, the draft
 * and the record in pending.json. Then finishPendingEntry() is called directly, or submitEntry()
 * has to deal with the record, and the tests look at the day file, the completion, the draft and
 * whether pending.json is left. init() empties the data home and the journal folder, so leftovers
 * of one test cannot be finished in the next.
 */
#include "AppState.h"
#include "DataDirectory.h"
#include "Draft.h"
#include "PendingEntry.h"
#include "Submission.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString day = u"2024-03-05"_s;
const QDateTime evening(QDate(2024, 3, 5), QTime(21, 5));
const QByteArray header = "Tuesday 5 March 2024\n\n";
const QByteArray usersNotes = "my own notes\n";
const QByteArray block = "[21:05]\nwords\n\n";

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// A submit cut short between its block and its completion is finished from its record,
// once, and only when the block stands where it was written.
class TestPendingEntry : public QObject
{
    Q_OBJECT

private:
    TestEnvironment environment;
    QString folder;

    LogConfig log() const
    {
        return LogConfig{u"work"_s, u"Work"_s, folder, true, QString(), LogFormat::text};
    }
    QString dayFile() const { return folder + u'/' + day + u".txt"_s; }

    // What a submit of "words" killed after its append leaves: the block after what the file
    // held, its record, and the draft it began with.
    PendingEntry leaveCutShort(const QByteArray &before)
    {
        write(dayFile(), before + block);
        saveDraft(u"words"_s, log(), day);
        // Position and length are in bytes, and the block's hash covers the block alone. After the
        // 13 bytes of usersNotes the record says 13 and 15, so text added later behind the block
        // plays no part in the check.
        const PendingEntry pending{u"work"_s,
                                   day,
                                   QFile::encodeName(dayFile()),
                                   before.size(),
                                   block.size(),
                                   sha256(block),
                                   sha256("words"),
                                   *draftPath(log(), day),
                                   sha256("words")};
        // A failing QCOMPARE returns without a value, which would not compile in this function;
        // the lambda gives it a void one to return from.
        [&] { QCOMPARE(savePendingEntry(pending), std::nullopt); }();
        return pending;
    }

    bool recorded() const { return isCompleted(loadState(evening), u"work"_s, day); }
    bool pendingLeft() const { return QFile::exists(dataFilePath(u"pending.json"_s)); }

private Q_SLOTS:
    void init()
    {
        QDir(environment.dataHome()).removeRecursively();
        QDir().mkpath(environment.dataHome());
        folder = environment.makeFolder(u"Journal"_s);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }

    void finishesOnlyABlockThatStandsInItsFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("afterwards");
        QTest::addColumn<bool>("finished");

        QTest::newRow("new file") << QByteArray() << u"as written"_s << true;
        QTest::newRow("appended") << usersNotes << u"as written"_s << true;
        QTest::newRow("written to since") << usersNotes << u"more notes"_s << true;
        QTest::newRow("cut short") << usersNotes << u"cut short"_s << false;
        QTest::newRow("edited since") << usersNotes << u"edited"_s << false;
        QTest::newRow("file gone") << usersNotes << u"removed"_s << false;
    }

    void finishesOnlyABlockThatStandsInItsFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, afterwards);
        QFETCH(bool, finished);

        // A new file begins with the 22-byte date header, so its block starts there and not at 0.
        const PendingEntry pending = leaveCutShort(before.isEmpty() ? header : before);
        if (afterwards == u"more notes")
            write(dayFile(), contents(dayFile()) + "later\n");
        // After usersNotes the block should end at byte 28, but the file now ends at 25.
        if (afterwards == u"cut short")
            write(dayFile(), contents(dayFile()).chopped(3));
        // The length stays the same, so the hash alone reveals the change.
        if (afterwards == u"edited")
            write(dayFile(), contents(dayFile()).replace("words", "Words"));
        if (afterwards == u"removed")
            QFile::remove(dayFile());

        const PendingFinish finish = finishPendingEntry(evening);
        QCOMPARE(finish.finished, finished ? std::optional(pending) : std::nullopt);
        QCOMPARE(finish.draftRemoved, finished);
        QCOMPARE(finish.unrecordedReason, std::nullopt);
        QCOMPARE(recorded(), finished);
        // An unfinished submit keeps its draft, so the typed text is not lost.
        QCOMPARE(draftExists(log(), day), !finished);
        // The record goes in either case; one that does not match is not tried again.
        QVERIFY(!pendingLeft());
    }

    void removesOnlyTheDraftTheSubmitBeganWith()
    {
        leaveCutShort(usersNotes);
        // The draft no longer has the hash in the record, so it has to stay although the entry is
        // finished.
        saveDraft(u"words, and more typed since"_s, log(), day);

        const PendingFinish finish = finishPendingEntry(evening);
        QVERIFY(finish.finished);
        QVERIFY(!finish.draftRemoved);
        QCOMPARE(readDraft(log(), day), u"words, and more typed since"_s);
        QVERIFY(recorded());
    }

    // The user presses Submit again on the text that came back after the crash.
    void theSameSubmitAgainIsFinishedNotWrittenAgain()
    {
        leaveCutShort(usersNotes);

        // The text has the hash kept in the record, so finishing the old entry also answers this
        // submit and the file gets no second block.
        QCOMPARE(submitEntry(u"words"_s, day, log(), evening), (SubmitResult{}));
        QCOMPARE(contents(dayFile()), usersNotes + block);
        QVERIFY(recorded());
        QVERIFY(!draftExists(log(), day));
        QVERIFY(!pendingLeft());
    }

    void anotherSubmitIsWrittenAfterTheFinishedOne()
    {
        leaveCutShort(usersNotes);

        // A different text is a new entry: the pending one is completed, and a block of its own
        // follows.
        const SubmitResult result = submitEntry(u"other words"_s, day, log(), evening);
        QCOMPARE(result, (SubmitResult{SubmitResult::Outcome::recorded, false, {}}));
        QCOMPARE(contents(dayFile()), usersNotes + block + "[21:05]\nother words\n\n");
        QVERIFY(recorded());
        QVERIFY(!pendingLeft());
    }

    void submitLeavesNoRecordBehind()
    {
        QCOMPARE(submitEntry(u"words"_s, day, log(), evening), (SubmitResult{}));
        QCOMPARE(submitEntry(u"more"_s, day, log(), evening),
                 (SubmitResult{SubmitResult::Outcome::recorded, true, {}}));
        QCOMPARE(contents(dayFile()), header + block + "[21:05]\nmore\n\n");
        QVERIFY(!pendingLeft());
    }

    void recordKeepsEveryByteOfItsPath()
    {
        // The byte 0xFF is not valid UTF-8, and a literal %41 must not come back as A, so the path
        // has to survive encoding and decoding byte for byte.
        const PendingEntry pending{u"work"_s, day, "/home/a\xff b/%41/2024-03-05.md", 12, 34, "ab", "cd",
                                   u"/d"_s,   "ef"};
        QCOMPARE(decodePendingEntry(encodePendingEntry(pending)), pending);
        QCOMPARE(decodePendingEntry("{\"day\":\"2024-03-05\"}"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestPendingEntry)
#include "tst_pendingentry.moc"
