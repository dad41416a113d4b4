/*
 * Checks that an answer about owed entries worked out from config.json and state.json never
 * outlives a change to either file or to the clock. Each table row makes one decision, applies one
 * change, makes a second decision and compares both answers as short text. A second test counts
 * log lines to show that a damaged file is reported at each decision. The folders are all written
 * in initTestCase and left to age there, since the rows only mean something once the files' stamps
 * have stopped being racy. XDG_DATA_HOME is shared by the whole process, so each test points it at
 * its own folder before reading anything.
 */
#include "AppConfig.h"
#include "AppState.h"
#include "DataDirectory.h"
#include "EventLog.h"
#include "FileStamp.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What happens between the two decisions. With clockOnly both files stay untouched and just the
// time passed to the second decision differs.
enum class Change
{
    configRewrittenInPlace,
    configReplaced,
    stateRewrittenInPlace,
    stateReplaced,
    stateRemoved,
    logAdded,
    clockOnly
};

// One decision, a change, a second decision. Each case has its own data folder, written
// before the first case runs, so that all of them are old enough to be reused by the time
// the first decision is made.
struct Case
{
    const char *name;
    Change change;
    QStringList completedDays; // of every log
    QDateTime first;
    QDateTime second;
    // Both expectations have the form that describe() gives, such as work@2024-03-04; a null
    // string means that nothing is owed.
    QString firstOwed;
    QString secondOwed;
};

QDateTime at(const char *local)
{
    return QDateTime::fromString(QString::fromLatin1(local), u"yyyy-MM-dd HH:mm"_s);
}

// The table is built on the first call, which comes from initTestCase after it has set TZ, so the
// local times in it belong to that zone.
const QList<Case> &cases()
{
    static const QList<Case> all{
        {"config rewritten in place, same size",
         Change::configRewrittenInPlace,
         {u"2024-03-03"_s},
         at("2024-03-04 21:30"),
         at("2024-03-04 21:30"),
         u"work@2024-03-04"_s,
         QString()},
        {"config replaced by rename",
         Change::configReplaced,
         {u"2024-03-03"_s},
         at("2024-03-04 21:30"),
         at("2024-03-04 21:30"),
         u"work@2024-03-04"_s,
         QString()},
        {"state rewritten in place, same size",
         Change::stateRewrittenInPlace,
         {u"2024-03-03"_s},
         at("2024-03-04 21:30"),
         at("2024-03-04 21:30"),
         u"work@2024-03-04"_s,
         u"work@2024-03-03"_s},
        {"state replaced by rename",
         Change::stateReplaced,
         {u"2024-03-03"_s},
         at("2024-03-04 21:30"),
         at("2024-03-04 21:30"),
         u"work@2024-03-04"_s,
         QString()},
        {"state removed",
         Change::stateRemoved,
         {u"2024-03-03"_s},
         at("2024-03-04 21:30"),
         at("2024-03-04 21:30"),
         u"work@2024-03-04"_s,
         u"work@2024-03-04"_s},
        {"a log added",
         Change::logAdded,
         {u"2024-03-03"_s, u"2024-03-04"_s},
         at("2024-03-04 21:30"),
         at("2024-03-04 21:30"),
         QString(),
         QString()},
        {"clock a day ahead",
         Change::clockOnly,
         {u"2024-03-03"_s, u"2024-03-04"_s, u"2024-03-05"_s},
         at("2024-03-04 21:30"),
         at("2024-03-05 21:30"),
         QString(),
         QString()},
        {"clock a day back",
         Change::clockOnly,
         {u"2024-03-03"_s, u"2024-03-04"_s, u"2024-03-05"_s},
         at("2024-03-05 21:30"),
         at("2024-03-04 21:30"),
         QString(),
         QString()},
    };
    return all;
}

AppConfig configWith(const QStringList &logIDs, int promptHour)
{
    AppConfig config = defaultConfig();
    config.promptHour = promptHour;
    config.logs.clear();
    for (const QString &id : logIDs)
        config.logs.append(LogConfig{id, id, u"/logs/"_s + id, true, QString(), LogFormat::markdown});
    return config;
}

// Every id gets the same list of days, so rows differ by what is configured and when, not by log.
AppState stateWith(const QStringList &logIDs, const QStringList &days)
{
    AppState state{2, u"2024-03-03"_s, {}};
    for (const QString &id : logIDs)
        state.completed.insert(id, days);
    return state;
}

// Same size, same file: only the times tell the new bytes from the old.
void rewriteInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ReadWrite does not truncate, so the file keeps its inode and its old length, which the next
    // check compares with the new bytes before they are laid over the old ones.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QCOMPARE(file.size(), bytes.size());
    QCOMPARE(file.write(bytes), bytes.size());
}

// An empty list gives an empty string, which compares equal to the null string in the table.
QString describe(const QList<OwedEntry> &owed)
{
    QStringList parts;
    for (const OwedEntry &entry : owed)
        parts.append(entry.logID + u'@' + entry.day);
    return parts.join(u',');
}

// The line feed is part of the search, so the message has to end its line, while anything before
// it on the line is ignored. A log that cannot be opened counts as zero lines.
int linesOf(const QString &message)
{
    QFile file(EventLog::path());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count((message + u'\n').toUtf8()));
}

// A file for which no stamp can be taken counts as not settled, so waiting on it runs into the
// timeout instead of passing.
bool settled(const QString &path)
{
    const auto stamp = FileStamp::of(QFile::encodeName(path));
    return stamp && !stamp->isRacy();
}

} // namespace

// What a decision decoded from config.json and state.json is reused only while both files
// stay the same, and only for the same question.
class TestDecisionReuse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void aChangeCountsAtTheNextDecision_data();
    void aChangeCountsAtTheNextDecision();
    void aDamagedFileLogsAtEveryDecision_data();
    void aDamagedFileLogsAtEveryDecision();

private:
    void useFolderOf(const QString &caseName);
    // Both paths are worked out at each call, because useFolderOf moves the data folder from row
    // to row.
    QString configPath() const { return dataFilePath(u"config.json"_s); }
    QString statePath() const { return dataFilePath(u"state.json"_s); }

    TestEnvironment environment;
};

void TestDecisionReuse::useFolderOf(const QString &caseName)
{
    qputenv("XDG_DATA_HOME", environment.makeFolder(u"cases/"_s + caseName).toUtf8());
}

void TestDecisionReuse::initTestCase()
{
    // Must come before the first call of cases(), which parses local times.
    qputenv("TZ", "Europe/Berlin");
    for (const Case &test : cases()) {
        useFolderOf(QString::fromLatin1(test.name));
        saveConfig(configWith({u"work"_s}, 21));
        // The state already knows "home" although the config names just "work". The row that adds
        // a log relies on it: "home" then has the same completed days and must not show up as
        // owed.
        saveState(stateWith({u"work"_s, u"home"_s}, test.completedDays));
    }
    for (const char *damaged : {"config.json", "state.json"}) {
        useFolderOf(u"damaged "_s + QString::fromLatin1(damaged));
        // Both files start out valid and then one of them is cut short, so each damaged folder has
        // a single cause for its message.
        saveConfig(configWith({u"work"_s}, 21));
        saveState(stateWith({u"work"_s}, {}));
        QFile file(dataFilePath(QString::fromLatin1(damaged)));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{\"schemaVersion\":");
    }
    // The last file written is the youngest: once it has settled, they all have.
    QTRY_VERIFY_WITH_TIMEOUT(settled(dataFilePath(u"state.json"_s)), 10000);
}

void TestDecisionReuse::cleanupTestCase()
{
    // The variable is process-wide, so it is set back to the environment's own data folder.
    qputenv("XDG_DATA_HOME", environment.dataHome().toUtf8());
}

void TestDecisionReuse::aChangeCountsAtTheNextDecision_data()
{
    QTest::addColumn<int>("index");
    // A row carries only its index; the test takes the case itself from the same static table.
    for (qsizetype index = 0; index < cases().size(); ++index)
        QTest::newRow(cases().at(index).name) << int(index);
}

void TestDecisionReuse::aChangeCountsAtTheNextDecision()
{
    QFETCH(int, index);
    const Case &test = cases().at(index);
    useFolderOf(QString::fromLatin1(test.name));
    // Guards the premise of the row: a file that is still racy would not be reused, and the second
    // decision would come out right without testing anything.
    QVERIFY(settled(configPath()) && settled(statePath()));

    QCOMPARE(describe(currentOwed(false, test.first)), test.firstOwed);
    switch (test.change) {
    case Change::configRewrittenInPlace:
        // The prompt hour goes from 21 to 22, two digits each, so the encoded size stays the same.
        // At 21:30 the prompt for 2024-03-04 was due before the change and is not due after it.
        rewriteInPlace(configPath(), encodeConfig(configWith({u"work"_s}, 22)));
        break;
    case Change::configReplaced:
        saveConfig(configWith({u"work"_s}, 22));
        break;
    case Change::stateRewrittenInPlace:
        // One ten-character day takes the place of another, again keeping the size. With
        // 2024-03-04 completed and 2024-03-03 no longer, the owed day moves from the 4th to the
        // 3rd.
        rewriteInPlace(statePath(), encodeState(stateWith({u"work"_s, u"home"_s}, {u"2024-03-04"_s})));
        break;
    case Change::stateReplaced:
        // Both days are now completed, so the owed 2024-03-04 disappears.
        saveState(stateWith({u"work"_s, u"home"_s}, {u"2024-03-03"_s, u"2024-03-04"_s}));
        break;
    case Change::stateRemoved:
        QVERIFY(QFile::remove(statePath()));
        break;
    case Change::logAdded:
        saveConfig(configWith({u"work"_s, u"home"_s}, 21));
        break;
    case Change::clockOnly:
        break;
    }
    QCOMPARE(describe(currentOwed(false, test.second)), test.secondOwed);
    // Created again as today, as at the first decision ever.
    if (test.change == Change::stateRemoved) {
        QVERIFY(QFile::exists(statePath()));
        QCOMPARE(loadState(test.second), freshState(test.second));
    }
}

void TestDecisionReuse::aDamagedFileLogsAtEveryDecision_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("message");
    QTest::newRow("config.json") << u"config.json"_s << u"config.json unreadable, using defaults"_s;
    QTest::newRow("state.json") << u"state.json"_s << u"state.json unreadable, using empty state"_s;
}

void TestDecisionReuse::aDamagedFileLogsAtEveryDecision()
{
    QFETCH(QString, fileName);
    QFETCH(QString, message);
    useFolderOf(u"damaged "_s + fileName);
    // Rules out the file's young age as the reason for reading it again.
    QVERIFY(settled(dataFilePath(fileName)));

    const QDateTime now = at("2024-03-04 21:30");
    // The question is the same each time, so a reused answer would leave the count at 1; it has to
    // go 1, 2, 3.
    for (int decision = 1; decision <= 3; ++decision) {
        currentOwed(false, now);
        QCOMPARE(linesOf(message), decision);
    }
}

QTEST_GUILESS_MAIN(TestDecisionReuse)
#include "tst_decisionreuse.moc"
