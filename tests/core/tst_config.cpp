/*
 * Runs the Store's configuration code against real files in a temporary home and checks what
 * loading returns, what saving leaves on disk and what is logged. A slot ending in _data() fills a
 * table, and the slot of the same name runs once per row; some rows carry a std::function, so that
 * one body serves many operations. writeConfig() and logContents() go round the code under test by
 * planting raw bytes and reading the log file directly. cleanup() empties the data home after each
 * run, so no row sees the files another left there.
 */
#include "AppConfig.h"
#include "AppState.h"
#include "DataDirectory.h"
#include "Draft.h"
#include "EventLog.h"
#include "Markers.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class TestConfig : public QObject
{
    Q_OBJECT

private:
    // As a member it is built with the test object, so the variables are set before the first slot
    // runs, and the folder lasts until the last one is done.
    TestEnvironment environment;

    QString configPath() const { return environment.dataHome() + u"/Vellin/config.json"_s; }
    QByteArray logContents() const
    {
        // A log that was never created reads as empty, so isEmpty() on the result means that
        // nothing was logged.
        QFile log(EventLog::path());
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }
    void writeConfig(const QByteArray &bytes) const
    {
        // The folder has to be made first, because cleanup() removed it and opening a file does
        // not create its parents.
        QDir().mkpath(QFileInfo(configPath()).path());
        QFile file(configPath());
        // QVERIFY in a helper returns from the helper alone: the test is marked as failed, but its
        // slot carries on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private Q_SLOTS:
    void cleanup()
    {
        // This also removes files that the test did not mean to leave, such as a log or a marker.
        // The data home itself is put back empty, without the Vellin folder in it.
        QDir(environment.dataHome()).removeRecursively();
        QDir().mkpath(environment.dataHome());
    }

    // An empty writtenFile marks an operation that must not create the data directory; otherwise
    // it names the file the operation has to leave there.
    void dataDirectoryIsCreatedOnlyByWriters_data()
    {
        QTest::addColumn<std::function<void()>>("operation");
        QTest::addColumn<QString>("writtenFile");
        QTest::newRow("dataDirectory") << std::function<void()>([] { dataDirectory(); }) << QString();
        QTest::newRow("killSwitchOn") << std::function<void()>([] { killSwitchOn(); }) << QString();
        QTest::newRow("isUpdating") << std::function<void()>([] { isUpdating(QDateTime::currentDateTime()); })
                                    << QString();
        QTest::newRow("setKillSwitch(false)")
            << std::function<void()>([] { setKillSwitch(false); }) << QString();
        QTest::newRow("clearUpdateMarker") << std::function<void()>([] { clearUpdateMarker(); }) << QString();
        QTest::newRow("saveConfig") << std::function<void()>([] { saveConfig(defaultConfig()); })
                                    << u"config.json"_s;
        // Loading counts as writing here: with no file present, loadConfig() saves the defaults.
        QTest::newRow("loadConfig") << std::function<void()>([] { loadConfig(); }) << u"config.json"_s;
        QTest::newRow("saveState") << std::function<void()>([] {
            saveState(freshState(QDateTime::currentDateTime()));
        }) << u"state.json"_s;
        // Asking what is owed also writes on first use, since state.json has to exist afterwards.
        QTest::newRow("currentOwed") << std::function<void()>([] { currentOwed(false, systemTime); })
                                     << u"state.json"_s;
        QTest::newRow("setKillSwitch(true)")
            << std::function<void()>([] { setKillSwitch(true); }) << u"DISABLE"_s;
        QTest::newRow("markUpdating") << std::function<void()>([] { markUpdating(); }) << u"UPDATING"_s;
        QTest::newRow("EventLog::append")
            << std::function<void()>([] { EventLog::append(u"line"_s); }) << u"agent.log"_s;
    }

    void dataDirectoryIsCreatedOnlyByWriters()
    {
        QFETCH(std::function<void()>, operation);
        QFETCH(QString, writtenFile);
        const QString path = environment.dataHome() + u"/Vellin"_s;
        QCOMPARE(dataDirectory(), path);
        // Even the parent goes, so a writing operation must create the whole path, and a reading
        // one must cope without it.
        QDir(environment.dataHome()).removeRecursively();

        operation();
        // Checks both directions: the directory exists exactly when the row names a file.
        QCOMPARE(QFileInfo(path).isDir(), !writtenFile.isEmpty());
        if (!writtenFile.isEmpty())
            QVERIFY(QFileInfo::exists(path + u'/' + writtenFile));
    }

    void dataDirectoryFollowsTheEnvironment()
    {
        const QString elsewhere = environment.makeFolder(u"elsewhere"_s);
        qputenv("XDG_DATA_HOME", elsewhere.toUtf8());
        // The result is kept and the variable put back before any comparison. A failing QCOMPARE
        // leaves the slot at once, and the later tests would then run with the wrong data home.
        const QString moved = dataDirectory();
        qputenv("XDG_DATA_HOME", environment.dataHome().toUtf8());
        QCOMPARE(moved, elsewhere + u"/Vellin"_s);
        QCOMPARE(dataDirectory(), environment.dataHome() + u"/Vellin"_s);
    }

    void missingFileWritesDefaultsByteForByte()
    {
        // This one call has two effects to check: it returns the defaults and writes them to disk.
        QCOMPARE(loadConfig(), defaultConfig());
        QFile file(configPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Pins the layout as well as the values: members in alphabetical order, a space on both
        // sides of the colon, no folderPath for a log without a folder and no newline at the end.
        QCOMPARE(file.readAll(), QByteArray(R"({
  "interruptLogout" : true,
  "logs" : [
    {
      "format" : "markdown",
      "id" : "work",
      "isRequired" : true,
      "name" : "Work",
      "template" : ""
    }
  ],
  "promptHour" : 21,
  "promptMinute" : 0,
  "schemaVersion" : 1
})"));
        // A missing file is the normal first start, so unlike an undecodable one it is not logged.
        QVERIFY(logContents().isEmpty());
    }

    void roundTripKeepsEveryField()
    {
        AppConfig config = defaultConfig();
        config.promptHour = 1;
        config.promptMinute = 30;
        config.interruptLogout = false;
        // The values mix quotes, accents, an emoji, a newline, a tab, a backslash and a control
        // character, so each kind of escaping has to survive the round trip.
        config.logs.append(LogConfig{u"7F3A"_s, u"Tagebuch \"ü\" ✍️"_s, u"/home/ann/Jöurnal/ü/ñ"_s,
                                     false, u"## Heute\n\t- \\ \x01"_s, LogFormat::text});
        saveConfig(config);
        QCOMPARE(loadConfig(), config);

        QFile file(configPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains(R"("folderPath" : "\/home\/ann\/Jöurnal\/ü\/ñ")"));
        QVERIFY(bytes.contains(R"("template" : "## Heute\n\t- \\ \u0001")"));
        QVERIFY(!bytes.endsWith('\n'));
        QVERIFY(logContents().isEmpty());
    }

    // Text that UTF-8 cannot carry (a template pasted with half a character) is saved as
    // U+FFFD, so the file stays readable; the rest of the text is kept as it is.
    void unpairedSurrogatesAreSavedReadably()
    {
        AppConfig config = defaultConfig();
        // 0xDFFF is the second half of a surrogate pair without its first; 0xD83D in the name
        // below is a first half without its second.
        config.logs.first().templateText = QString(u"x\xdfff"_s) + u"y"_s;
        config.logs.first().name = QString(u"\xd83d"_s);
        saveConfig(config);
        QFile file(configPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        // EF BF BD is U+FFFD in UTF-8; the x and y around it must be untouched.
        QVERIFY2(saved.contains("\"template\" : \"x\xef\xbf\xbdy\""), saved.constData());
        const AppConfig loaded = loadConfig();
        QCOMPARE(loaded.logs.first().templateText, u"x\ufffdy"_s);
        QCOMPARE(loaded.logs.first().name, u"\ufffd"_s);
        QVERIFY(logContents().isEmpty());
    }

    // U+FEFF is also a zero-width no-break space, and text may begin with it: it is kept.
    void leadingByteOrderMarkReadsBack_data()
    {
        // Static, because the lambdas below use it without capturing it and run only after this
        // function has returned.
        static const QString text = u"\ufeffWork"_s;
        const QDateTime now(QDate(2024, 3, 5), QTime(21, 0));
        // Takes a function that returns a reference to one string of a log, so the same save, load
        // and compare serves every such field.
        const auto configKeeps = [](auto field) {
            return std::function<bool()>([field] {
                AppConfig config = defaultConfig();
                field(config.logs.first()) = text;
                saveConfig(config);
                return loadConfig() == config;
            });
        };
        QTest::addColumn<std::function<bool()>>("keepsIt");
        QTest::newRow("log id") << configKeeps([](LogConfig &log) -> QString & { return log.id; });
        QTest::newRow("log name") << configKeeps([](LogConfig &log) -> QString & { return log.name; });
        QTest::newRow("template") << configKeeps(
            [](LogConfig &log) -> QString & { return log.templateText; });
        // The default log has no folder, so emplace() first creates an empty string in the
        // optional and then hands out a reference to it.
        QTest::newRow("folder") << configKeeps(
            [](LogConfig &log) -> QString & { return log.folderPath.emplace(); });
        QTest::newRow("state") << std::function<bool()>([now] {
            const AppState state{2, text, {{text, {text, u"2024-03-04"_s}}}};
            saveState(state);
            return loadState(now) == state;
        });
        QTest::newRow("completion of an owed log") << std::function<bool()>([now] {
            AppConfig config = defaultConfig();
            config.logs.first().id = text;
            config.logs.first().folderPath = u"/logs"_s;
            // The log's id comes straight from memory, while the completions pass through
            // state.json. If the mark were lost on the way, the two ids would differ and 4 and 5
            // March would count as not done, so the list would not be empty.
            saveState(AppState{2, u"2024-03-04"_s, {{text, {u"2024-03-04"_s, u"2024-03-05"_s}}}});
            return currentOwed(config, true, now).isEmpty();
        });
        // The draft goes to the home folder itself, which cleanup() does not empty.
        QTest::newRow("draft") << std::function<bool()>([] {
            const LogConfig log{u"work"_s, u"Work"_s, QDir::homePath(), true, QString(), LogFormat::markdown};
            return saveDraft(text, log, u"2024-03-05"_s).outcome == DraftSaveResult::Outcome::savedInFolder &&
                   readDraft(log, u"2024-03-05"_s) == text;
        });
    }

    void leadingByteOrderMarkReadsBack()
    {
        QFETCH(std::function<bool()>, keepsIt);
        QVERIFY(keepsIt());
        QVERIFY(logContents().isEmpty());
    }

    // A save killed part-way leaves its temporary file; the next save removes it.
    void nextSaveRemovesTheTemporaryOfAKilledSave()
    {
        // The child exists only to supply the id of a process that has certainly ended. _exit()
        // leaves without running exit handlers or flushing output buffers copied from the parent.
        const pid_t killed = ::fork();
        if (killed == 0)
            ::_exit(0);
        // Until it is waited for, the dead child stays as a zombie and its id still counts as
        // taken.
        QCOMPARE(::waitpid(killed, nullptr, 0), killed);
        const QString leftover = dataDirectory() + u"/.config.json.%1.vellin-tmp"_s.arg(killed);
        // Besides planting a config, this creates the data directory, which opening the leftover
        // below depends on.
        writeConfig("{}");
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ half");
        file.close();
        saveConfig(defaultConfig());
        QVERIFY(!QFileInfo::exists(leftover));
        // The temporary's name begins with a dot, so without QDir::Hidden a survivor would not be
        // listed.
        QCOMPARE(QDir(dataDirectory()).entryList(QDir::Files | QDir::Hidden), QStringList{u"config.json"_s});
        QCOMPARE(loadConfig(), defaultConfig());
    }

    void saveLeavesOutAbsentFolderAndWritesEmptyLogsAsBrackets()
    {
        AppConfig config = defaultConfig();
        config.logs.clear();
        saveConfig(config);
        QFile file(configPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An empty list stays on one line, although lists with members are spread over several.
        QVERIFY(file.readAll().contains("\"logs\" : [],"));
    }

    // The format and folder columns count only for readable rows, because decoding() returns
    // before comparing them for the others.
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("folder");

        // Wraps one log in a config that is otherwise complete, so whatever makes a row unreadable
        // lies in the log alone.
        const auto withLog = [](const char *log) {
            return QByteArray(
                       R"({"interruptLogout":true,"promptHour":21,"promptMinute":0,"schemaVersion":1,"logs":[)") +
                   log + "]}";
        };
        QTest::newRow("complete")
            << withLog(
                   R"({"id":"a","name":"A","isRequired":true,"template":"","format":"markdown","folderPath":"/x"})")
            << true << "markdown"
            << "/x";
        QTest::newRow("format missing reads as text")
            << withLog(R"({"id":"a","name":"A","isRequired":true,"template":""})") << true << "text"
            << "";
        QTest::newRow("format null reads as text")
            << withLog(R"({"id":"a","name":"A","isRequired":true,"template":"","format":null})") << true
            << "text"
            << "";
        QTest::newRow("folder null is none")
            << withLog(R"({"id":"a","name":"A","isRequired":true,"template":"","folderPath":null})") << true
            << "text"
            << "";
        QTest::newRow("escaped and plain slashes")
            << withLog(R"({"id":"a","name":"A","isRequired":true,"template":"","folderPath":"\/a/b"})")
            << true << "text"
            << "/a/b";
        // Puts one unknown key inside the log and, by way of the replacement, another at the top
        // level.
        QTest::newRow("extra keys ignored")
            << withLog(R"({"id":"a","name":"A","isRequired":true,"template":"","colour":"red"})")
                   .replace("{\"interruptLogout\"", "{\"theme\":[1],\"interruptLogout\"")
            << true << "text"
            << "";
        // Format names are case-sensitive, and one unknown name makes the whole config unreadable.
        // Only a missing or null format falls back to text.
        QTest::newRow("unknown format")
            << withLog(R"({"id":"a","name":"A","isRequired":true,"template":"","format":"Markdown"})")
            << false << ""
            << "";
        QTest::newRow("format not a string")
            << withLog(R"({"id":"a","name":"A","isRequired":true,"template":"","format":1})") << false << ""
            << "";
        QTest::newRow("folder not a string")
            << withLog(R"({"id":"a","name":"A","isRequired":true,"template":"","folderPath":5})") << false
            << ""
            << "";
        QTest::newRow("log without template")
            << withLog(R"({"id":"a","name":"A","isRequired":true})") << false << ""
            << "";
        QTest::newRow("isRequired as string")
            << withLog(R"({"id":"a","name":"A","isRequired":"yes","template":""})") << false << ""
            << "";
        QTest::newRow("log not an object") << withLog(R"("a")") << false << ""
                                           << "";
        QTest::newRow("empty object") << QByteArray("{}") << false << ""
                                      << "";
        QTest::newRow("hour as fraction")
            << QByteArray(
                   R"({"interruptLogout":true,"promptHour":21.5,"promptMinute":0,"schemaVersion":1,"logs":[]})")
            << false << ""
            << "";
        QTest::newRow("hour as string")
            << QByteArray(
                   R"({"interruptLogout":true,"promptHour":"21","promptMinute":0,"schemaVersion":1,"logs":[]})")
            << false << ""
            << "";
        QTest::newRow("schemaVersion missing")
            << QByteArray(R"({"interruptLogout":true,"promptHour":21,"promptMinute":0,"logs":[]})") << false
            << ""
            << "";
        QTest::newRow("top level array") << QByteArray("[]") << false << ""
                                         << "";
        QTest::newRow("truncated") << QByteArray(R"({"interruptLogout":true,)") << false << ""
                                   << "";
        // The explicit length is needed because the first byte is zero; a plain C string would end
        // there and give an empty array.
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe\x89PNG\r\n", 8) << false << ""
                                        << "";
        // C3 opens a two-byte sequence, but 28 is an ordinary parenthesis and cannot continue it.
        QTest::newRow("invalid UTF-8")
            << withLog("{\"id\":\"a\",\"name\":\"\xc3\x28\",\"isRequired\":true,\"template\":\"\"}") << false
            << ""
            << "";
        // A parser that calls itself for each bracket without a limit would run out of stack here;
        // the file has to be refused instead.
        QTest::newRow("deeply nested") << QByteArray("[").repeated(100000) << false << ""
                                       << "";
    }

    void decoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QString, format);
        QFETCH(QString, folder);

        writeConfig(json);
        const AppConfig config = loadConfig();
        QFile file(configPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Loading must leave an existing file exactly as it is, readable or not, so a damaged
        // config is still there for its user to repair.
        QCOMPARE(file.readAll(), json);
        if (!readable) {
            QCOMPARE(config, defaultConfig());
            // One load gives exactly one log line.
            QCOMPARE(logContents().count("config.json unreadable, using defaults\n"), 1);
            return;
        }
        QVERIFY(logContents().isEmpty());
        QCOMPARE(config.logs.size(), 1);
        QCOMPARE(formatName(config.logs.first().format), format);
        QCOMPARE(config.logs.first().folderPath.value_or(QString()), folder);
    }

    // Numbers, repeated members and the document as a whole; -1 stands for undecodable.
    void documentAndNumberRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("promptHour");

        // The hour comes last in the object, so a row can cut it short, or use extra to add a
        // member after it.
        const auto withHour = [](const char *hour, const char *extra = "") {
            return QByteArray(
                       R"({"interruptLogout":true,"logs":[],"promptMinute":0,"schemaVersion":1,"promptHour":)") +
                   hour + extra + "}";
        };
        QTest::newRow("21.0 is 21") << withHour("21.0") << 21;
        // The value counts and not the spelling: 2.1e1 is 2.1 times 10, a whole 21.
        QTest::newRow("2.1e1 is 21") << withHour("2.1e1") << 21;
        QTest::newRow("-0 is 0") << withHour("-0") << 0;
        // Decoding checks that the number fits an int, not that it is an hour of the day. The next
        // row, 2147483648, is one more than the largest int.
        QTest::newRow("smallest int") << withHour("-2147483648") << std::numeric_limits<int>::min();
        QTest::newRow("beyond int") << withHour("2147483648") << -1;
        QTest::newRow("beyond int64") << withHour("18446744073709551616") << -1;
        // The largest double is about 1.8e308, so this number cannot be held even as a fraction.
        QTest::newRow("beyond double") << withHour("1e400") << -1;
        QTest::newRow("21.5") << withHour("21.5") << -1;
        QTest::newRow("true") << withHour("true") << -1;
        QTest::newRow("null") << withHour("null") << -1;
        QTest::newRow("the last of two members counts") << withHour("1", R"(,"promptHour":5)") << 5;
        QTest::newRow("a bad last member fails") << withHour("1", R"(,"promptHour":"5")") << -1;
        // mid(1) drops the opening brace of the complete config, and the new start supplies
        // another. The object then has promptHour twice, first as "x" and last as 21, and the
        // later one wins.
        QTest::newRow("a bad earlier member is dropped")
            << QByteArray(R"({"promptHour":"x",)") + withHour("21").mid(1) << 21;
        QTest::newRow("escaped member name")
            << withHour("21").replace("promptMinute", "prompt\\u004dinute") << 21;
        QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + withHour("21") << 21;
        QTest::newRow("white space around") << " \n\t" + withHour("21") + "\r\n " << 21;
        QTest::newRow("text after the object") << withHour("21") + "x" << -1;
        QTest::newRow("two objects") << withHour("21") + withHour("21") << -1;
        // FF never occurs in UTF-8. The text has to be valid throughout, even in a member that
        // nobody reads.
        QTest::newRow("invalid UTF-8 in an unread member") << withHour("21", ",\"x\":\"\xff\"") << -1;
        // C1 81 would spell the letter A (41) in two bytes, and UTF-8 allows only the shortest
        // form.
        QTest::newRow("overlong UTF-8") << withHour("21", ",\"x\":\"\xc1\x81\"") << -1;
        // ED A0 80 would be U+D800, half of a surrogate pair, which UTF-8 must not encode.
        QTest::newRow("UTF-8 encoded surrogate") << withHour("21", ",\"x\":\"\xed\xa0\x80\"") << -1;
        QTest::newRow("lone surrogate escape") << withHour("21", R"(,"x":"\ud800")") << -1;
        // The two halves combine to the one character U+1F600, while the single half in the row
        // above is refused.
        QTest::newRow("surrogate pair escape") << withHour("21", R"(,"x":"\ud83d\ude00")") << 21;
        QTest::newRow("unknown escape") << withHour("21", R"(,"x":"\x")") << -1;
        // C++ turns \t into a real tab here, and JSON accepts a tab inside a string only in
        // escaped form.
        QTest::newRow("raw control character in a string") << withHour("21", ",\"x\":\"a\tb\"") << -1;
        QTest::newRow("number ending in a dot") << withHour("21.") << -1;
        QTest::newRow("leading zero") << withHour("021") << -1;
    }

    void documentAndNumberRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, promptHour);
        // Decodes the bytes directly, so neither files nor the fallback to defaults can hide a
        // refusal.
        const auto config = decodeConfig(json);
        QCOMPARE(config.has_value(), promptHour != -1);
        if (config)
            QCOMPARE(config->promptHour, promptHour);
    }

    // Loading does not repair the file, so two loads give two log lines. Saving replaces it, and
    // the load after that adds no third.
    void undecodableFileIsLoggedOnEveryLoadUntilSaved()
    {
        writeConfig("{}");
        loadConfig();
        loadConfig();
        QCOMPARE(logContents().count("config.json unreadable, using defaults"), 2);
        saveConfig(defaultConfig());
        QCOMPARE(loadConfig(), defaultConfig());
        QCOMPARE(logContents().count("config.json unreadable, using defaults"), 2);
    }

    void nullFolderDisappearsOnNextSave()
    {
        writeConfig(
            R"({"interruptLogout":true,"promptHour":21,"promptMinute":0,"schemaVersion":1,"logs":[{"id":"a","name":"A","isRequired":true,"template":"","folderPath":null,"extra":1}]})");
        // Loading and saving brings a file to its normal form: a null folder and unknown keys go,
        // and the missing format is written out as text.
        saveConfig(loadConfig());
        QFile file(configPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains("folderPath"));
        QVERIFY(!bytes.contains("extra"));
        QVERIFY(bytes.contains(R"("format" : "text")"));
    }

    void hugeFileFallsBackWithoutHanging()
    {
        QByteArray json = "{\"logs\":[],\"padding\":\"";
        // 40 MiB of one string that never ends, so the parser has to read to the very end before
        // it can give up.
        json += QByteArray(40 * 1024 * 1024, 'x');
        writeConfig(json); // unterminated string: undecodable
        QCOMPARE(loadConfig(), defaultConfig());
    }

    void faultsInPlaceOfFilesFallBackToDefaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("config.json is a directory") << u"configDirectory"_s;
        QTest::newRow("data directory is a regular file") << u"dataDirectoryFile"_s;
    }

    void faultsInPlaceOfFilesFallBackToDefaults()
    {
        QFETCH(QString, fault);
        // mkpath() makes config.json itself a directory. In the other row, opening the temporary
        // QFile leaves an empty file where the data directory belongs.
        if (fault == u"configDirectory")
            QVERIFY(QDir().mkpath(configPath()));
        else
            QVERIFY(QFile(environment.dataHome() + u"/Vellin"_s).open(QIODevice::WriteOnly));

        QCOMPARE(loadConfig(), defaultConfig());
        saveConfig(defaultConfig());
        // Saving must not replace the directory with a file. In the other row nothing can exist
        // below a regular file, so both sides are false.
        QCOMPARE(fault == u"configDirectory", QFileInfo(configPath()).isDir());
        QVERIFY(logContents().isEmpty());
    }
};

// Runs with a QCoreApplication, so the tests need no display. The moc file has to be included
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
