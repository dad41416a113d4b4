/*
 * Lets an application and an agent writer work on the same Store, kills both at random moments,
 * and repeats this for 300 rounds without tidying up between them. One last pass then runs to its
 * end, and only after it are the files checked, so damage from any round would still show. Log
 * lines and entry blocks cut short by a kill are allowed and counted; anything else that is not
 * whole fails the test.
 */
#include "AppConfig.h"
#include "AppState.h"
#include "DataDirectory.h"
#include "EventLog.h"
#include "TestEnvironment.h"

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
    // A missing file reads as empty, which the checks on config, state and draft then refuse.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Writers killed at random moments leave the Store's files whole: decodable
// config and state, entry files of whole blocks, one event per log line, and no
// temporary file that nothing removes.
class TestCrash : public QObject
{
    Q_OBJECT

private:
    TestEnvironment environment;
    QString folder;

    QProcess *startWriter(const char *role, const QString &name, const char *mode)
    {
        auto *writer = new QProcess(this);
        // What a writer reports on stderr appears in the test's own output.
        writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer->start(QString::fromUtf8(CRASH_WRITER),
                      {QString::fromLatin1(role), name, folder, QString::fromLatin1(mode)});
        return writer;
    }

    // SIGKILL cannot be caught, so the writer gets no chance to finish or tidy up. Waiting before
    // the delete makes sure it has really gone; the pointer must not be used afterwards.
    void kill(QProcess *writer)
    {
        ::kill(pid_t(writer->processId()), SIGKILL);
        writer->waitForFinished();
        delete writer;
    }

private Q_SLOTS:
    void initTestCase() { folder = environment.makeFolder(u"Journal"_s); }

    void killedWritersLeaveWholeFiles()
    {
        // Seeded anew on each run, so the moments of the kills differ from run to run.
        QRandomGenerator random(QRandomGenerator::global()->generate());
        const int rounds = 300;
        for (int round = 0; round < rounds; ++round) {
            // Both programs at once, as in use; either dies first, the other goes on a little.
            QProcess *first = startWriter("application", u"a%1"_s.arg(round), "loop");
            QProcess *second = startWriter("agent", u"b%1"_s.arg(round), "loop");
            // The application dies first in even rounds and the agent in odd ones.
            if (round % 2)
                std::swap(first, second);
            QVERIFY(first->waitForStarted() && second->waitForStarted());
            // From 2 to just under 40 milliseconds, so a kill can come early in a writer's life or
            // after several passes.
            QThread::usleep(random.bounded(2000, 40000));
            kill(first);
            QThread::usleep(random.bounded(0, 10000));
            kill(second);
        }
        // This undisturbed pass also ends what the kills left open: temporaries are cleared by its
        // saves, and a torn last block gets a successor.
        QProcess *last = startWriter("application", u"last"_s, "once");
        QVERIFY(last->waitForFinished());
        QCOMPARE(last->exitCode(), 0);

        QVERIFY(decodeConfig(contents(dataFilePath(u"config.json"_s))));
        QVERIFY(decodeState(contents(dataFilePath(u"state.json"_s))));
        QStringList dataFiles =
            QDir(dataDirectory()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        // The rotated log exists only if the log grew long enough; removeOne() does nothing when
        // it is absent.
        dataFiles.removeOne(u"agent.log.1"_s);
        QCOMPARE(dataFiles, (QStringList{u"agent.log"_s, u"config.json"_s, u"state.json"_s}));

        const QStringList names =
            QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        // Each pass writes for the same day, so one entry file and one draft are all there may be.
        QCOMPARE(names, (QStringList{u"2024-03-05.txt"_s, u"2024-03-05_draft.txt"_s}));
        const QString entries = QString::fromUtf8(contents(folder + u"/2024-03-05.txt"_s));
        const QString header = u"Tuesday 5 March 2024\n\n"_s;
        QVERIFY(entries.startsWith(header));
        const QRegularExpression wholeBlock(u"\\[[-0-9: ]+\\]\nentry \\w+ \\d+ y{1500}\n\n"_s);
        int tornBlocks = 0;
        for (qsizetype offset = header.size(); offset < entries.size();) {
            // Anchored, so a match has to begin exactly at the offset; otherwise the search would
            // skip over damage to the next good block.
            const auto block = wholeBlock.match(entries, offset, QRegularExpression::NormalMatch,
                                                QRegularExpression::AnchorAtOffsetMatchOption);
            if (block.hasMatch()) {
                offset = block.capturedEnd();
                continue;
            }
            // SIGKILL stops a write at a page boundary: the block that was being
            // written stays cut short, and the next one follows after a separator.
            const qsizetype separator = entries.indexOf(u"\n\n["_s, offset);
            // With no separator left, indexOf() gives -1 and the check below fails: a torn block
            // may not be the last.
            const QString piece = entries.mid(offset, separator - offset);
            // A partial match means the piece ended while it still fitted the pattern, so it is a
            // true beginning of a block and not foreign text.
            const auto cut = wholeBlock.match(piece, 0, QRegularExpression::PartialPreferFirstMatch,
                                              QRegularExpression::AnchorAtOffsetMatchOption);
            QVERIFY2(separator > offset && cut.hasPartialMatch(),
                     qPrintable(u"not a block at %1: %2"_s.arg(offset).arg(
                         piece.left(60).replace(u'\n', u"\\n"_s))));
            ++tornBlocks;
            // Steps over the two newlines, so the next search starts at the opening bracket.
            offset = separator + 2;
        }
        QVERIFY(contents(folder + u"/2024-03-05_draft.txt"_s).startsWith("draft "));

        const QRegularExpression wholeLine(
            u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d writer \\w+ \\d+ x{2000}$"_s);
        const QRegularExpression lineStart(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d writer "_s);
        // The leading dot asks for a character before the stamp, so a line's own stamp does not
        // count. A match means that two events ran together.
        const QRegularExpression secondStamp(u".\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "_s);
        int whole = 0;
        int torn = 0;
        for (const QString &path : {EventLog::rotatedPath(), EventLog::path()}) {
            const QByteArray log = contents(path);
            QVERIFY(log.isEmpty() || log.endsWith('\n'));
            // The text after the final newline is an empty piece, which is skipped below.
            for (const QByteArray &bytes : log.split('\n')) {
                const QString line = QString::fromUtf8(bytes);
                if (line.isEmpty())
                    continue;
                QVERIFY2(lineStart.match(line).hasMatch() && !secondStamp.match(line).hasMatch(),
                         qPrintable(line.left(80)));
                wholeLine.match(line).hasMatch() ? ++whole : ++torn;
            }
        }
        // A single pass has the number 0, so its line and its entry must both have arrived after
        // all the kills.
        QVERIFY(contents(EventLog::path()).contains(" writer last 0 "));
        QVERIFY(entries.contains(u"\nentry last 0 "_s));
        qInfo("%d whole and %d torn log lines, %d torn entry blocks after %d rounds", whole, torn, tornBlocks,
              rounds);
    }
};

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
