/*
 * Checks how log entries become owed, from the day a moment belongs to up to reading the files on
 * disk. The first tests cover day keys, the 04:00 boundary and day texts; owedEntries() is then
 * tested on states built in memory, and the state's JSON through encodeState(), decodeState() and
 * the file. The last tests save a configuration, mostly with a state, and let currentOwed()
 * combine them. The tests share the process's TZ variable and the data home, both of which
 * cleanup() resets, so no test sees another's zone or files.
 */
#include "AppState.h"
#include "DataDirectory.h"
#include "EventLog.h"
#include "LogicalDay.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimeZone>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A state whose one completed log has this key, as written in the file.
QByteArray withKey(const char *key)
{
    return "{\"completed\":{\"" + QByteArray(key) +
           "\":[\"2024-03-04\"]},\"installedOn\":\"2024-03-04\",\"schemaVersion\":2}";
}

// Reads the text as local time in the zone that TZ names at the time of the call, so the zone has
// to be set first.
QDateTime at(const char *local)
{
    return QDateTime::fromString(QString::fromLatin1(local), u"yyyy-MM-dd HH:mm"_s);
}

// A log that can owe: required and with a folder path. No test creates the folder, since a path
// that is set is enough for owing.
LogConfig requiredLog(const QString &id)
{
    return LogConfig{id, id, u"/logs/"_s + id, true, QString(), LogFormat::markdown};
}

// Writes entries as work@2024-03-04, joined in list order, so one comparison checks logs, days and
// their order. No entries give an empty string.
QString describe(const QList<OwedEntry> &owed)
{
    QStringList parts;
    for (const OwedEntry &entry : owed)
        parts.append(entry.logID + u'@' + entry.day);
    return parts.join(u',');
}

} // namespace

class TestOwed : public QObject
{
    Q_OBJECT

private:
    TestEnvironment environment;

    QString statePath() const { return environment.dataHome() + u"/Vellin/state.json"_s; }

private Q_SLOTS:
    // cleanup() runs only after a test, so the first one needs the zone set here.
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }

    void cleanup()
    {
        QDir(environment.dataHome()).removeRecursively();
        QDir().mkpath(environment.dataHome());
        qputenv("TZ", "Europe/Berlin");
    }

    void dayKeyPadsEveryField_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("key");
        QTest::newRow("2024-03-05") << QDate(2024, 3, 5) << u"2024-03-05"_s;
        QTest::newRow("2024-12-31") << QDate(2024, 12, 31) << u"2024-12-31"_s;
        QTest::newRow("year 7") << QDate(7, 10, 1) << u"0007-10-01"_s;
        QTest::newRow("year 9999") << QDate(9999, 1, 19) << u"9999-01-19"_s;
        QTest::newRow("year 10000") << QDate(10000, 2, 29) << u"10000-02-29"_s;
        // The sign takes one of the four places, so -44 becomes -044.
        QTest::newRow("before year 1") << QDate(-44, 3, 15) << u"-044-03-15"_s;
        // An invalid QDate has year, month and day 0, which are padded like other numbers.
        QTest::newRow("invalid") << QDate() << u"0000-00-00"_s;
    }

    void dayKeyPadsEveryField()
    {
        QFETCH(QDate, date);
        QFETCH(QString, key);
        QCOMPARE(dayKey(date), key);
    }

    // Minutes run from 04:00 to the next 04:00, so 21:00 gives 21 * 60 - 240 = 1020, while 00:30
    // gives 30 - 240 = -210 and needs a whole day of 1440 added: 1230. Valid times thus sort in
    // the order in which they pass within one logical day.
    void minutesSinceBoundary_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("expected");
        QTest::newRow("04:00") << 4 << 0 << 0;
        QTest::newRow("21:00") << 21 << 0 << 1020;
        QTest::newRow("00:30") << 0 << 30 << 1230;
        QTest::newRow("03:59") << 3 << 59 << 1439;
        QTest::newRow("00:00") << 0 << 0 << 1200;
        // Only a hand-edited file holds these; the remainder keeps the dividend's sign.
        const int most = std::numeric_limits<int>::max();
        const int least = std::numeric_limits<int>::min();
        // 2147483647 leaves 7 when divided by 24 and 127 when divided by 1440, so hour and minute
        // add 420 + 127 and the boundary takes off 240: 307. The hour times 60 does not fit in an
        // int; arithmetic that wrapped at 32 bits would give another result.
        QTest::newRow("largest hour and minute") << most << most << 307;
        QTest::newRow("smallest hour and minute") << least << least << -848;
        QTest::newRow("largest hour") << most << 0 << 180;
        QTest::newRow("smallest hour") << least << 0 << -720;
        QTest::newRow("largest minute") << 0 << most << 1327;
        // Here 1260 - 128 - 240 = 892 is the distance from a whole day, but the sum itself is far
        // below zero, so the remainder is 892 - 1440 = -548.
        QTest::newRow("smallest minute") << 21 << least << -548;
    }

    void minutesSinceBoundary()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, expected);
        QCOMPARE(minutesSinceDayBoundary(hour, minute), expected);
    }

    // The day turns at 04:00 on the wall clock, also when the clocks change or
    // when local midnight does not exist.
    void logicalDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("day");
        QTest::newRow("02:30 belongs to the evening before")
            << QByteArray("Europe/Berlin") << "2024-03-05 02:30"
            << "2024-03-04";
        QTest::newRow("03:59") << QByteArray("Europe/Berlin") << "2024-03-05 03:59"
                               << "2024-03-04";
        QTest::newRow("04:00") << QByteArray("Europe/Berlin") << "2024-03-05 04:00"
                               << "2024-03-05";
        // The clocks jump from 02:00 to 03:00 that night, so 04:30 is only three and a half hours
        // after midnight. Taking four elapsed hours off would land on 30 March; the wall clock
        // decides instead.
        QTest::newRow("spring forward, 04:30") << QByteArray("Europe/Berlin") << "2024-03-31 04:30"
                                               << "2024-03-31";
        QTest::newRow("spring forward, 03:30") << QByteArray("Europe/Berlin") << "2024-03-31 03:30"
                                               << "2024-03-30";
        QTest::newRow("fall back, 04:00") << QByteArray("Europe/Berlin") << "2024-10-27 04:00"
                                          << "2024-10-27";
        // Here an hour repeats: 03:59 is almost five hours after midnight, yet still before 04:00
        // on the clock, so the day is the 26th.
        QTest::newRow("fall back, 03:59") << QByteArray("Europe/Berlin") << "2024-10-27 03:59"
                                          << "2024-10-26";
        // Midnight was skipped: the clocks went from 00:00 to 01:00 on 4 November 2018, so a day
        // start at 00:00 would name a time that does not exist.
        QTest::newRow("no midnight, 01:30") << QByteArray("America/Sao_Paulo") << "2018-11-04 01:30"
                                            << "2018-11-03";
        QTest::newRow("no midnight, 04:00") << QByteArray("America/Sao_Paulo") << "2018-11-04 04:00"
                                            << "2018-11-04";
        QTest::newRow("day after no midnight, 03:00") << QByteArray("America/Sao_Paulo") << "2018-11-05 03:00"
                                                      << "2018-11-04";
    }

    void logicalDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, moment);
        QFETCH(QString, day);
        // Set before the text is parsed, because parsing gives local time and the expected day is
        // meant in this zone.
        qputenv("TZ", zone);
        const QDateTime now = QDateTime::fromString(moment, u"yyyy-MM-dd HH:mm"_s);
        QVERIFY(now.isValid());
        QCOMPARE(dayKey(logicalDayStart(now)), day);
        // The same instant in UTC has to give the same day. 04:00 in Berlin on 5 March is 03:00
        // UTC, which would fall to 4 March if the hour were read without converting to local time.
        QCOMPARE(dayKey(logicalDayStart(now.toUTC())), day);
    }

    // Text that is not an existing date written exactly as yyyy-MM-dd comes back unchanged from
    // both functions.
    void dayTexts_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("longText");
        QTest::addColumn<QString>("shortText");
        QTest::newRow("a day") << u"2025-03-03"_s << u"Monday 3 March 2025"_s << u"Mon 3 Mar"_s;
        QTest::newRow("leap day") << u"2024-02-29"_s << u"Thursday 29 February 2024"_s << u"Thu 29 Feb"_s;
        QTest::newRow("no such date") << u"2025-02-30"_s << u"2025-02-30"_s << u"2025-02-30"_s;
        QTest::newRow("without leading zeros") << u"2025-3-3"_s << u"2025-3-3"_s << u"2025-3-3"_s;
        QTest::newRow("other order") << u"03-03-2025"_s << u"03-03-2025"_s << u"03-03-2025"_s;
        QTest::newRow("trailing text") << u"2025-03-03x"_s << u"2025-03-03x"_s << u"2025-03-03x"_s;
        QTest::newRow("empty") << u""_s << u""_s << u""_s;
    }

    void dayTexts()
    {
        QFETCH(QString, day);
        QFETCH(QString, longText);
        QFETCH(QString, shortText);
        const QLocale before;
        // Day and month names can depend on the default locale, so it is pinned to British
        // English.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        const QString longResult = longDayText(day);
        const QString shortResult = shortDayText(day);
        // Restored before comparing, because a failing QCOMPARE returns from the function and
        // would leave the locale changed for later tests.
        QLocale::setDefault(before);
        QCOMPARE(longResult, longText);
        QCOMPARE(shortResult, shortText);
    }

    // The state is installed on 4 March and the prompt has its default of 21:00. Yesterday's entry
    // is owed all day, today's only from the prompt time on unless today is included early, and 3
    // March, before the installation, is not owed.
    void workedTimeline_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("owed");
        QTest::addColumn<QString>("owedIncludingToday");
        QTest::newRow("4 Mar 10:00") << "2024-03-04 10:00"
                                     << ""
                                     << "work@2024-03-04";
        QTest::newRow("4 Mar 20:59") << "2024-03-04 20:59"
                                     << ""
                                     << "work@2024-03-04";
        QTest::newRow("4 Mar 21:00") << "2024-03-04 21:00"
                                     << "work@2024-03-04"
                                     << "work@2024-03-04";
        // 01:30 still belongs to 4 March, 1290 minutes after its boundary and so past the prompt
        // at 1020.
        QTest::newRow("5 Mar 01:30") << "2024-03-05 01:30"
                                     << "work@2024-03-04"
                                     << "work@2024-03-04";
        QTest::newRow("5 Mar 04:00") << "2024-03-05 04:00"
                                     << "work@2024-03-04"
                                     << "work@2024-03-04,work@2024-03-05";
        QTest::newRow("5 Mar 21:00") << "2024-03-05 21:00"
                                     << "work@2024-03-04,work@2024-03-05"
                                     << "work@2024-03-04,work@2024-03-05";
        QTest::newRow("6 Mar 03:59") << "2024-03-06 03:59"
                                     << "work@2024-03-04,work@2024-03-05"
                                     << "work@2024-03-04,work@2024-03-05";
        // At the boundary 5 March becomes yesterday, and 4 March drops out although it was not
        // completed: nothing older than yesterday is owed.
        QTest::newRow("6 Mar 04:00") << "2024-03-06 04:00"
                                     << "work@2024-03-05"
                                     << "work@2024-03-05,work@2024-03-06";
    }

    void workedTimeline()
    {
        QFETCH(QString, moment);
        QFETCH(QString, owed);
        QFETCH(QString, owedIncludingToday);
        AppConfig config = defaultConfig();
        config.logs = {requiredLog(u"work"_s)};
        const AppState state = freshState(at("2024-03-04 10:00"));
        QCOMPARE(state.installedOn, u"2024-03-04"_s);
        const QDateTime now = QDateTime::fromString(moment, u"yyyy-MM-dd HH:mm"_s);
        QCOMPARE(describe(owedEntries(config, state, now, false)), owed);
        QCOMPARE(describe(owedEntries(config, state, now, true)), owedIncludingToday);
    }

    void ordersYesterdayFirstThenConfigurationOrder()
    {
        AppConfig config = defaultConfig();
        config.logs = {requiredLog(u"A"_s), requiredLog(u"B"_s)};
        const AppState state{2, u"2024-01-01"_s, {}};
        QCOMPARE(describe(owedEntries(config, state, at("2024-03-05 22:00"), false)),
                 u"A@2024-03-04,B@2024-03-04,A@2024-03-05,B@2024-03-05"_s);
    }

    void logsThatNeverOwe_data()
    {
        QTest::addColumn<LogConfig>("log");
        LogConfig optional = requiredLog(u"x"_s);
        optional.isRequired = false;
        LogConfig noFolder = requiredLog(u"x"_s);
        noFolder.folderPath.reset();
        LogConfig emptyFolder = requiredLog(u"x"_s);
        // No path at all and an empty path are different values of folderPath, and both mean that
        // the log has no folder.
        emptyFolder.folderPath = QString();
        QTest::newRow("not required") << optional;
        QTest::newRow("no folder") << noFolder;
        QTest::newRow("empty folder") << emptyFolder;
    }

    void logsThatNeverOwe()
    {
        QFETCH(LogConfig, log);
        AppConfig config = defaultConfig();
        config.logs = {log};
        const AppState state{2, u"2024-01-01"_s, {}};
        // 23:00 with today included would make a usable log owe two days, so the empty list comes
        // from the log itself.
        QVERIFY(owedEntries(config, state, at("2024-03-05 23:00"), true).isEmpty());
    }

    void completionsAndPromptTimes()
    {
        AppConfig config = defaultConfig();
        config.logs = {requiredLog(u"work"_s)};
        AppState state{2, u"2024-01-01"_s, {}};
        markCompleted(state, u"work"_s, u"2024-03-04"_s);
        markCompleted(state, u"work"_s, u"2024-03-04"_s);
        QCOMPARE(state.completed.value(u"work"_s), QStringList{u"2024-03-04"_s});
        QVERIFY(owedEntries(config, state, at("2024-03-05 10:00"), false).isEmpty());
        QCOMPARE(describe(owedEntries(config, state, at("2024-03-05 21:00"), false)), u"work@2024-03-05"_s);

        config.promptHour = 4;
        QCOMPARE(describe(owedEntries(config, state, at("2024-03-05 04:00"), false)), u"work@2024-03-05"_s);

        // A prompt at 01:00 lies near the end of the logical day, at minute 1260. 23:59 is minute
        // 1199 and too early; 01:00 on 6 March still belongs to 5 March and reaches it.
        config.promptHour = 1;
        QVERIFY(owedEntries(config, state, at("2024-03-05 23:59"), false).isEmpty());
        QCOMPARE(describe(owedEntries(config, state, at("2024-03-06 01:00"), false)), u"work@2024-03-05"_s);
    }

    void yesterdayAcrossDaylightSavingIsOneCalendarDay()
    {
        AppConfig config = defaultConfig();
        config.logs = {requiredLog(u"work"_s)};
        const AppState state{2, u"2024-01-01"_s, {}};
        // Yesterday has to be the previous calendar date. 24 elapsed hours before 04:00 on 31
        // March is 03:00 on 30 March, which belongs to 29 March.
        QCOMPARE(describe(owedEntries(config, state, at("2024-03-31 05:00"), false)), u"work@2024-03-30"_s);
        QCOMPARE(describe(owedEntries(config, state, at("2024-10-28 04:00"), false)), u"work@2024-10-27"_s);
    }

    void stateFileLifecycle()
    {
        const QDateTime now = at("2024-03-04 10:00");
        // With no state.json, loadState() returns a fresh state and also writes it, which the read
        // below depends on.
        const AppState fresh = loadState(now);
        QCOMPARE(fresh, freshState(now));
        QFile file(statePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(
            file.readAll(),
            QByteArray(
                "{\n  \"completed\" : {},\n  \"installedOn\" : \"2024-03-04\",\n  \"schemaVersion\" : 2\n}"));
        file.close();

        AppState state = fresh;
        markCompleted(state, u"work"_s, u"2024-03-04"_s);
        markCompleted(state, u"work"_s, u"2024-03-05"_s);
        // The Ü sorts after work and stays plain UTF-8 in the file, while the slash is written
        // with a backslash.
        markCompleted(state, u"Ü/2"_s, u"2024-03-05"_s);
        saveState(state);
        // The later moment must not matter: it sets the installation date only when there is no
        // usable state on disk.
        QCOMPARE(loadState(at("2030-01-01 10:00")), state);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(R"({
  "completed" : {
    "work" : [
      "2024-03-04",
      "2024-03-05"
    ],
    "Ü\/2" : [
      "2024-03-05"
    ]
  },
  "installedOn" : "2024-03-04",
  "schemaVersion" : 2
})"));
    }

    // Whatever the reader accepts is written back so that it reads back the same,
    // and saved again gives the same bytes.
    void storedTextReadsBackEqual_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("escaped pair becomes UTF-8")
            << withKey("\\ud83d\\ude00") << u"😀"_s << QByteArray("\"\xf0\x9f\x98\x80\" : [");
        // The literal operator passes the length along, so the zero character stays part of the
        // key instead of ending it.
        QTest::newRow("escaped control characters")
            << withKey("\\u0000\\u001f") << QString(u"\x00\x1f"_s) << QByteArray("\"\\u0000\\u001f\" : [");
        QTest::newRow("last character of the plane")
            << withKey("\\uffff") << QString(u"\xffff"_s) << QByteArray("\"\xef\xbf\xbf\" : [");
    }

    void storedTextReadsBackEqual()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        QFETCH(QByteArray, written);
        const auto state = decodeState(json);
        QVERIFY(state);
        QCOMPARE(state->completed.keys(), QStringList{key});
        const QByteArray saved = encodeState(*state);
        QVERIFY2(saved.contains(written), saved.constData());
        QCOMPARE(decodeState(saved), state);
        QCOMPARE(encodeState(*decodeState(saved)), saved);
    }

    // A lone surrogate escape (a hand-edited file) names no character: the file is refused
    // like any other undecodable one, and left as it is.
    void loneSurrogateEscapesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("lone low surrogate") << withKey("a\\ude00b");
        QTest::newRow("lone high surrogate at the end") << withKey("a\\ud83d");
        QTest::newRow("pair in the wrong order") << withKey("\\ude00\\ud83d");
    }

    void loneSurrogateEscapesAreRefused()
    {
        QFETCH(QByteArray, json);
        QCOMPARE(decodeState(json), std::nullopt);
    }

    // Text that UTF-8 cannot carry is saved as U+FFFD, so Vellin never writes a file that
    // it would refuse to read.
    void unpairedSurrogatesAreSavedReadably()
    {
        AppState state = freshState(at("2024-03-04 10:00"));
        // The literal is split because a hexadecimal escape takes in the hex digits that follow,
        // and b is one. The expected bytes below are split for the same reason.
        markCompleted(state, QString(u"a\xde00"_s) + u"b"_s, u"2024-03-04"_s);
        const QByteArray saved = encodeState(state);
        QVERIFY2(saved.contains("\"a\xef\xbf\xbd"
                                "b\" : ["),
                 saved.constData());
        const auto loaded = decodeState(saved);
        QVERIFY(loaded);
        QCOMPARE(loaded->completed.keys(), QStringList{u"a\ufffdb"_s});
    }

    // Keys are ordered by their code points, as their UTF-8 bytes would order them
    // (UTF-16 would put the emoji before U+E000).
    void keysInCodePointOrder()
    {
        AppState state = freshState(at("2024-03-04 10:00"));
        for (const QString &id : {u"\xffff"_s, u"😀"_s, QString(u"\xe000"_s), u"z"_s})
            markCompleted(state, id, u"2024-03-04"_s);
        const QByteArray saved = encodeState(state);
        QVERIFY(saved.indexOf("\"z\"") < saved.indexOf("\"\xee\x80\x80\""));
        QVERIFY(saved.indexOf("\"\xee\x80\x80\"") < saved.indexOf("\"\xef\xbf\xbf\""));
        QVERIFY(saved.indexOf("\"\xef\xbf\xbf\"") < saved.indexOf("\"\xf0\x9f\x98\x80\""));
        // indexOf gives -1 for a missing key, which would pass as coming first; equality shows
        // that none was lost.
        QCOMPARE(decodeState(saved), state);
    }

    void undecodableStateIsLoggedAndLeftInPlace_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("state");
        QTest::newRow("installedOn missing") << QByteArray(R"({"completed":{},"schemaVersion":2})");
        QTest::newRow("day not a string") << QByteArray(
            R"({"completed":{"work":[20240304]},"installedOn":"2024-03-04","schemaVersion":2})");
        QTest::newRow("days not a list") << QByteArray(
            R"({"completed":{"work":"2024-03-04"},"installedOn":"2024-03-04","schemaVersion":2})");
    }

    void undecodableStateIsLoggedAndLeftInPlace()
    {
        QFETCH(QByteArray, json);
        createDataDirectory();
        QFile file(statePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
        file.close();

        const QDateTime now = at("2024-03-09 10:00");
        QCOMPARE(loadState(now), freshState(now));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), json);
        QFile log(EventLog::path());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().endsWith(" state.json unreadable, using empty state\n"));
    }

    // The owed-only decoding keeps just the asked logs and days, and refuses exactly what
    // the whole decoding refuses, even in lists it does not keep.
    void stateDecodersAgree_data()
    {
        QTest::addColumn<QByteArray>("completed");
        QTest::newRow("plain") << QByteArray(
            R"({"a":["2024-03-03","2024-03-04","2024-03-05"],"b":["2024-03-05"]})");
        QTest::newRow("nothing completed") << QByteArray("{}");
        QTest::newRow("empty list") << QByteArray(R"({"a":[]})");
        QTest::newRow("only another log") << QByteArray(R"({"c":["2024-03-04"]})");
        // Names and days have to be compared after unescaping: the log is a and the day
        // 2024-03-04.
        QTest::newRow("escaped log and day") << QByteArray(R"({"\u0061":["2024\u002d03-04"]})");
        // With a repeated name the later list replaces the earlier one, so 2024-03-04 no longer
        // counts.
        QTest::newRow("the last of two lists counts")
            << QByteArray(R"({"a":["2024-03-04"],"a":["2024-03-05"]})");
        QTest::newRow("a bad earlier list is dropped") << QByteArray(R"({"a":[1],"a":["2024-03-05"]})");
        QTest::newRow("day not a string in another log")
            << QByteArray(R"({"a":["2024-03-04"],"c":[20240304]})");
        QTest::newRow("days not a list in another log")
            << QByteArray(R"({"a":["2024-03-04"],"c":"2024-03-04"})");
        QTest::newRow("invalid UTF-8 in another log")
            << QByteArray("{\"a\":[\"2024-03-04\"],\"c\":[\"\xff\"]}");
        QTest::newRow("completed not an object") << QByteArray(R"([["a","2024-03-04"]])");
    }

    void stateDecodersAgree()
    {
        QFETCH(QByteArray, completed);
        const QByteArray json =
            R"({"installedOn":"2024-03-01","schemaVersion":2,"completed":)" + completed + "}";
        const QStringList logs{u"a"_s, u"b"_s};
        const QStringList days{u"2024-03-04"_s, u"2024-03-05"_s};
        const auto whole = decodeState(json);
        const auto owedOnly = decodeStateFor(json, logs, days);
        // The rows state no expected result; the whole decoding is the measure. Where it refuses,
        // the test ends after checking that the other refuses too.
        QCOMPARE(owedOnly.has_value(), whole.has_value());
        if (!whole)
            return;
        QCOMPARE(owedOnly->installedOn, whole->installedOn);
        QCOMPARE(owedOnly->schemaVersion, whole->schemaVersion);
        for (const QString &log : logs) {
            for (const QString &day : days)
                QCOMPARE(isCompleted(*owedOnly, log, day), isCompleted(*whole, log, day));
        }
        // c is not among the asked logs and 2024-03-03 not among the asked days, so neither may
        // appear even where the JSON has them.
        QVERIFY(!owedOnly->completed.contains(u"c"_s));
        QVERIFY(!isCompleted(*owedOnly, u"a"_s, u"2024-03-03"_s));
    }

    void currentOwedReadsTheFilesAfresh()
    {
        QVERIFY(currentOwed(true, systemTime).isEmpty()); // the default log has no folder
        AppConfig config = defaultConfig();
        config.logs.first().folderPath = environment.home();
        saveConfig(config);
        AppState state = loadState(QDateTime::currentDateTime());
        // A fresh state is installed today, which would leave yesterday out. With the date moved
        // back, the default log owes yesterday and today, whatever the hour, since today is
        // included.
        state.installedOn = u"2000-01-01"_s;
        saveState(state);
        QCOMPARE(currentOwed(true, systemTime).size(), 2);
    }

    // The calls read the saved files but take their time from the argument, so the results do not
    // depend on when the test runs. The last call goes back to 10:00 and asks for today before its
    // prompt.
    void currentOwedDecidesAtTheGivenMoment()
    {
        AppConfig config = defaultConfig();
        config.logs = {requiredLog(u"work"_s)};
        saveConfig(config);
        saveState(AppState{2, u"2024-03-04"_s, {}});
        QCOMPARE(describe(currentOwed(false, at("2024-03-04 20:59"))), QString());
        QCOMPARE(describe(currentOwed(false, at("2024-03-04 21:00"))), u"work@2024-03-04"_s);
        QCOMPARE(describe(currentOwed(true, at("2024-03-04 10:00"))), u"work@2024-03-04"_s);
    }

    // With no required log that has a folder, state.json is not even read: a damaged
    // one is left alone and not logged, a missing one is still created that day.
    void nothingToOweLeavesTheStateUnread_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("stateFile");
        QTest::newRow("damaged") << std::optional<QByteArray>("state");
        QTest::newRow("missing") << std::optional<QByteArray>();
    }

    void nothingToOweLeavesTheStateUnread()
    {
        QFETCH(std::optional<QByteArray>, stateFile);
        AppConfig config = defaultConfig();
        // Each of the three logs fails a condition: the default one has no folder, the second is
        // not required, and the third has an empty path.
        config.logs.append(
            LogConfig{u"optional"_s, u"Optional"_s, u"/logs"_s, false, QString(), LogFormat::text});
        config.logs.append(LogConfig{u"empty"_s, u"Empty"_s, QString(), true, QString(), LogFormat::text});
        saveConfig(config);
        if (stateFile) {
            QFile file(statePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*stateFile);
        }

        const QDateTime now = at("2024-03-09 22:00");
        QVERIFY(currentOwed(true, now).isEmpty());
        // Checked before loadState() below, which does read a damaged file and would log it.
        QVERIFY(!QFileInfo::exists(EventLog::path()));
        // Asking five days later tells the cases apart: if currentOwed() created the file, it
        // holds 9 March as the installation date; the damaged one still cannot be read and gives a
        // fresh state of 14 March.
        QCOMPARE(loadState(now.addDays(5)), stateFile ? freshState(now.addDays(5)) : freshState(now));
    }
};

QTEST_GUILESS_MAIN(TestOwed)
#include "tst_owed.moc"
