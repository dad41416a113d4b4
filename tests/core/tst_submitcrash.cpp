#include "AppState.h"
#include "DataDirectory.h"
#include "PendingEntry.h"
#include "TestEnvironment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <signal.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString dayOf(int number)
{
    return QDate(2000, 1, 1).addDays(number).toString(Qt::ISODate);
}

// The whole blocks of the entry in a day's file. A block cut short by the kill (the write
// stops at a page boundary) may stand before them; tst_crash checks the shape of such pieces.
int wholeBlocks(const QString &entries, int number)
{
    const QRegularExpression wholeBlock(u"\\[[-0-9: ]+\\]\nentry %1 y{6000}\n\n"_s.arg(number));
    int whole = 0;
    for (auto match = wholeBlock.globalMatch(entries); match.hasNext(); match.next())
        ++whole;
    return whole;
}

} // namespace

// The application's submit killed at random moments, then started again as the user would
// start it: every entry ends up in its day's file exactly once and recorded, whatever moment
// the kill hit.
class TestSubmitCrash : public QObject
{
    Q_OBJECT

private:
    TestEnvironment environment;
    QString folder;

    QProcess *startWriter(const char *mode)
    {
        auto *writer = new QProcess(this);
        writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer->start(QString::fromUtf8(SUBMIT_WRITER), {folder, QString::fromLatin1(mode)});
        return writer;
    }

    // A kill between the append and the saved completion leaves a block in its file that
    // state.json does not know.
    static bool cutAfterTheAppend()
    {
        const auto bytes = readWholeFile(dataFilePath(u"pending.json"_s));
        const auto pending = bytes ? decodePendingEntry(*bytes) : std::nullopt;
        const auto state = decodeState(contents(dataFilePath(u"state.json"_s)));
        return pending && isAppended(*pending) &&
               !(state && isCompleted(*state, pending->logID, pending->day));
    }

private Q_SLOTS:
    void initTestCase() { folder = environment.makeFolder(u"Journal"_s); }

    void everyEntryLandsOnceWhateverMomentTheKillHits()
    {
        QRandomGenerator random(QRandomGenerator::global()->generate());
        const int rounds = 300;
        int cutAfterAppend = 0;
        for (int round = 0; round < rounds; ++round) {
            QProcess *writer = startWriter("loop");
            QVERIFY(writer->waitForStarted());
            QThread::usleep(random.bounded(2000, 80000));
            ::kill(pid_t(writer->processId()), SIGKILL);
            writer->waitForFinished();
            QCOMPARE(writer->exitStatus(), QProcess::CrashExit);
            delete writer;
            if (cutAfterTheAppend())
                ++cutAfterAppend;
        }
        QProcess *last = startWriter("finish");
        QVERIFY(last->waitForFinished());
        QCOMPARE(last->exitCode(), 0);

        QVERIFY(!QFile::exists(dataFilePath(u"pending.json"_s)));
        const auto state = decodeState(contents(dataFilePath(u"state.json"_s)));
        QVERIFY(state);
        const QStringList completed = state->completed.value(u"work"_s);
        QVERIFY(!completed.isEmpty());
        int duplicated = 0;
        int lost = 0;
        for (int number = 0; number < completed.size(); ++number) {
            QCOMPARE(completed.at(number), dayOf(number));
            const int whole =
                wholeBlocks(QString::fromUtf8(contents(folder + u'/' + dayOf(number) + u".txt"_s)), number);
            duplicated += whole > 1 ? 1 : 0;
            lost += whole == 0 ? 1 : 0;
        }
        qInfo("%lld entries, %d kills of %d after the append and before the completion was saved",
              qint64(completed.size()), cutAfterAppend, rounds);
        QCOMPARE(duplicated, 0);
        QCOMPARE(lost, 0);
        // A file for every recorded day only, and no draft left. (A temporary file of the last
        // killed writer may stay: the next write into the folder removes it.)
        QCOMPARE(QDir(folder).entryList({u"*-[0-9][0-9].txt"_s}, QDir::Files).size(), completed.size());
        QCOMPARE(QDir(folder).entryList({u"*_draft.txt"_s}, QDir::Files), QStringList());
        // Else the kills never hit the moment this is about.
        QVERIFY(cutAfterAppend > 0);
    }
};

QTEST_GUILESS_MAIN(TestSubmitCrash)
#include "tst_submitcrash.moc"
