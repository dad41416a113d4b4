/*
 * Checks the event log by its bytes on disk: line layout, rotation past a size limit, recovery
 * after a torn line, a data folder that can't be made, and two processes writing at once. Before
 * each test function and data row, init empties the data home, so no log is carried over. The
 * program is also its own helper: concurrentWritersLoseNoLine starts the same executable with an
 * environment variable set, and main then appends lines instead of running tests. The parent waits
 * for both children before it reads the files back.
 */
#include "DataDirectory.h"
#include "EventLog.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds a log of exactly size bytes from 100-byte lines and a shorter last one that takes up the
// rest: 250 gives two full lines, then 49 y and a line feed. That feed is written in any case, so
// size must not be a multiple of 100, or the size check below fails.
void fillLog(qint64 size)
{
    createDataDirectory();
    QFile file(EventLog::path());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray line(99, 'x');
    line += '\n';
    while (file.size() + line.size() <= size)
        file.write(line);
    file.write(QByteArray(size - file.size() - 1, 'y') + '\n');
    QCOMPARE(file.size(), size);
}

const char writerVariable[] = "VELLIN_TEST_LOG_WRITER";

} // namespace

class TestEventLog : public QObject
{
    Q_OBJECT

private:
    TestEnvironment environment;

private Q_SLOTS:
    void init()
    {
        QDir(environment.dataHome()).removeRecursively();
        QDir().mkpath(environment.dataHome());
    }

    void firstAppendCreatesOneLine()
    {
        EventLog::append(u"agent started, pid 42 – ünïcode"_s);
        const QString text = QString::fromUtf8(contents(EventLog::path()));
        QVERIFY2(QRegularExpression(
                     u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d agent started, pid 42 – ünïcode\\n$"_s)
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
    }

    void rotationBoundary_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("rotates");
        QTest::newRow("exactly the limit") << EventLog::maxLogSize << false;
        QTest::newRow("one byte over") << EventLog::maxLogSize + 1 << true;
    }

    // The size is judged before the new line goes in, so a log of exactly maxLogSize stays in
    // place and grows past it. With one byte more, the old log is moved aside whole and the new
    // line stands alone in a fresh file.
    void rotationBoundary()
    {
        QFETCH(qint64, size);
        QFETCH(bool, rotates);
        fillLog(size);
        EventLog::append(u"next"_s);
        const QByteArray current = contents(EventLog::path());
        QCOMPARE(QFileInfo::exists(EventLog::rotatedPath()), rotates);
        if (rotates) {
            QCOMPARE(current.count('\n'), 1);
            QVERIFY(current.endsWith(" next\n"));
            QCOMPARE(QFileInfo(EventLog::rotatedPath()).size(), size);
        } else {
            // 19 bytes of timestamp, a space, the 4 of "next" and a line feed make 25.
            QCOMPARE(current.size(), size + 25);
        }
    }

    // A writer killed inside a line leaves it without its line feed: the next line
    // starts on a line of its own.
    void nextLineIsNeverGluedToATornOne_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        QTest::newRow("whole line") << QByteArray("2024-03-05 21:00:04 posting showPrompt\n")
                                    << QByteArray("2024-03-05 21:00:04 posting showPrompt\n");
        QTest::newRow("torn line") << QByteArray("2024-03-05 21:00:04 posti")
                                   << QByteArray("2024-03-05 21:00:04 posti\n");
    }

    void nextLineIsNeverGluedToATornOne()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, kept);
        createDataDirectory();
        QFile file(EventLog::path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        EventLog::append(u"next"_s);
        const QByteArray after = contents(EventLog::path());
        QVERIFY2(after.startsWith(kept), after.constData());
        // The torn row has 25 bytes and its kept text 26, so the cut falls after the added line
        // feed. In the empty row the whole file is checked, and a leading blank line would fail.
        const QByteArray added = after.mid(kept.size());
        QVERIFY2(QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d next\\n$"_s)
                     .match(QString::fromUtf8(added))
                     .hasMatch(),
                 added.constData());
    }

    void onlyOneOldGeneration()
    {
        fillLog(EventLog::maxLogSize + 1);
        EventLog::append(u"first rotation"_s);
        // A size other than the first one's, so that the check of the rotated file shows which
        // generation it holds.
        fillLog(EventLog::maxLogSize + 10);
        EventLog::append(u"second rotation"_s);
        QCOMPARE(QFileInfo(EventLog::rotatedPath()).size(), EventLog::maxLogSize + 10);
        QVERIFY(!contents(EventLog::rotatedPath()).contains("first rotation"));
        QVERIFY(contents(EventLog::path()).endsWith(" second rotation\n"));
        QCOMPARE(QDir(dataDirectory()).entryList(QDir::Files).size(), 2);
    }

    void unusableDataDirectoryIsSilent()
    {
        QVERIFY(QFile(environment.dataHome() + u"/Vellin"_s).open(QIODevice::WriteOnly));
        EventLog::append(u"lost"_s);
        QVERIFY(QFileInfo(environment.dataHome() + u"/Vellin"_s).isFile());
    }

    // Two programs append (and rotate) at once: every line arrives whole, exactly once.
    void concurrentWritersLoseNoLine()
    {
        // Must be enough for one rotation but too few for two: with none the rotated file is
        // missing, and a second would drop the oldest lines. A line with a four-digit number takes
        // 65 bytes, so both writers together produce about 908,000.
        const int linesPerWriter = 7000;
        QList<QProcess *> writers;
        for (const QString &name : {u"A"_s, u"B"_s}) {
            auto *writer = new QProcess(this);
            QProcessEnvironment processEnvironment = QProcessEnvironment::systemEnvironment();
            processEnvironment.insert(QString::fromLatin1(writerVariable),
                                      name + u',' + QString::number(linesPerWriter));
            writer->setProcessEnvironment(processEnvironment);
            writer->start(QCoreApplication::applicationFilePath(), {});
            writers.append(writer);
        }
        // Waiting starts only once both writers run; otherwise they would write one after the
        // other and never compete.
        for (QProcess *writer : writers) {
            QVERIFY(writer->waitForFinished(120000));
            QCOMPARE(writer->exitCode(), 0);
        }

        // The rotated file holds the older lines, so it goes first to keep each writer's numbers
        // ascending.
        const QByteArray all = contents(EventLog::rotatedPath()) + contents(EventLog::path());
        QVERIFY(QFileInfo::exists(EventLog::rotatedPath()));
        const QRegularExpression layout(
            u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d writer (A|B) (\\d+) x{30}$"_s);
        QHash<QString, int> nextNumber{{u"A"_s, 0}, {u"B"_s, 0}};
        const QList<QByteArray> lines = all.split('\n');
        QVERIFY(lines.last().isEmpty());
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const auto match = layout.match(QString::fromUtf8(lines.at(i)));
            QVERIFY2(match.hasMatch(), lines.at(i).constData());
            // Counted per writer, as the two may interleave freely: A 0, B 0, A 1 passes, while A
            // 0, A 2 fails at the missing 1, and a repeated A 0 fails too.
            QCOMPARE(match.captured(2).toInt(), nextNumber[match.captured(1)]++);
        }
        QCOMPARE(nextNumber.value(u"A"_s), linesPerWriter);
        QCOMPARE(nextNumber.value(u"B"_s), linesPerWriter);
    }
};

// Takes a job such as "A,7000" and numbers its lines from 0 to 6999, the order the parent counts
// in.
static int runWriter(const QByteArray &job)
{
    const QList<QByteArray> parts = job.split(',');
    const QString name = QString::fromLatin1(parts.at(0));
    const int count = parts.at(1).toInt();
    for (int i = 0; i < count; ++i)
        EventLog::append(u"writer %1 %2 %3"_s.arg(name).arg(i).arg(QString(30, u'x')));
    return 0;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(writerVariable))
        return runWriter(qgetenv(writerVariable));
    QCoreApplication app(argc, argv);
    TestEventLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_eventlog.moc"
