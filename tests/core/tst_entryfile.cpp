/*
 * Drives writeEntry and its helpers on real files, checking the returned error as well as the
 * bytes and names left in the folder. A write looks for a file of the day, appends a block if it
 * finds one and otherwise creates a file with a date header, so the tests mostly vary what the
 * folder holds beforehand. init() gives each row an empty folder, while initTestCase fixes the
 * time zone and the locale, on which the expected stamps and headers depend. Tests that mount a
 * read-only file system or write as another user need root and are skipped without it.
 */
#include "EntryFile.h"
#include "LogicalDay.h"
#include "ReadOnlyMount.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QDateTime at(const char *local)
{
    return QDateTime::fromString(QString::fromLatin1(local), u"yyyy-MM-dd HH:mm"_s);
}

// A file that cannot be opened gives a marker instead of an empty array, so it is never mistaken
// for an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Used as a bare number, so no user database is needed to look it up.
constexpr uid_t nobody = 65534;

// The error of writing as the user "nobody", since root writes wherever it likes:
// the check runs in a child that drops its privileges and sends the error back.
std::optional<StoreError> writeEntryAsNobody(const LogConfig &log)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return StoreError::fileError(u"no pipe"_s);
    // Giving up root cannot be undone, so it happens in a child and the test process keeps its
    // rights.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The order matters: groups and group id go first, because once the user id is no longer
        // root the process may not change them.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0)
            ::_exit(2);
        const auto error = writeEntry(u"Hello"_s, u"2024-03-05"_s, log, at("2024-03-05 21:05"));
        // The answer is the number of the error kind, a line feed and the reason, or the word
        // "none" for a successful write.
        const QByteArray answer =
            error ? QByteArray::number(int(error->kind)) + '\n' + error->reason.toUtf8() : QByteArray("none");
        const bool sent = ::write(channel[1], answer.constData(), answer.size()) == answer.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray answer;
    char buffer[512];
    // read() returns 0 only when every write end is closed. The parent closed its own just before,
    // so the loop ends when the child exits.
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, count);
    ::close(channel[0]);
    // Waiting comes after reading to the end, so the child can never be stuck on a full pipe while
    // the parent waits for it.
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that failed to drop its rights or to send its answer looks like a write without
    // error. The caller expects an error, so its check fails in that case too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer == "none")
        return std::nullopt;
    const qsizetype newline = answer.indexOf('\n');
    // Only kind and reason cross the pipe; unwritableFolder builds the description anew from the
    // reason.
    return StoreError{StoreError::Kind(answer.left(newline).toInt()), QString(),
                      QString::fromUtf8(answer.mid(newline + 1))};
}

} // namespace

class TestEntryFile : public QObject
{
    Q_OBJECT

private:
    TestEnvironment environment;
    QString folder;

    LogConfig log(LogFormat format) const
    {
        return LogConfig{u"work"_s, u"Work"_s, folder, true, QString(), format};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The times in the tests are parsed as local times, and the header dates follow the
        // default locale; both are pinned so that the machine's settings do not matter.
        qputenv("TZ", "Europe/Berlin");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    void init()
    {
        // "elsewhere" is cleared too, since the tests with links and with relative folders put
        // files there.
        folder = environment.home() + u"/Journal"_s;
        // rm, unlike QDir, also removes names that are not valid UTF-8.
        QCOMPARE(QProcess::execute(u"rm"_s, {u"-rf"_s, folder, environment.home() + u"/elsewhere"_s}), 0);
        QVERIFY(QDir().mkpath(folder));
    }

    void timestamps_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("evening") << "2024-03-05"
                                 << "2024-03-05 21:05"
                                 << "21:05";
        // Until 04:00 the night still belongs to the day before, and its hours count on past 24:
        // 00:10 becomes 24:10.
        QTest::newRow("after midnight") << "2024-03-05"
                                        << "2024-03-06 00:10"
                                        << "24:10";
        // The highest stamp of this form, 24 + 3 hours and 59 minutes; one minute later the new
        // day begins at 04:00.
        QTest::newRow("last minute") << "2024-03-05"
                                     << "2024-03-06 03:59"
                                     << "27:59";
        QTest::newRow("new day") << "2024-03-06"
                                 << "2024-03-06 04:00"
                                 << "04:00";
        // An entry written after its day has ended gets the full date, as a bare time would seem
        // to lie within that day.
        QTest::newRow("missed day") << "2024-03-05"
                                    << "2024-03-06 10:15"
                                    << "2024-03-06 10:15";
        // At 00:30 on the 6th the running day is the 5th, so the 4th is already missed and its
        // stamp does not count on past 24.
        QTest::newRow("missed day after midnight") << "2024-03-04"
                                                   << "2024-03-06 00:30"
                                                   << "2024-03-06 00:30";
    }

    void timestamps()
    {
        QFETCH(QString, day);
        QFETCH(QString, now);
        QFETCH(QString, stamp);
        QCOMPARE(entryTimestamp(day, QDateTime::fromString(now, u"yyyy-MM-dd HH:mm"_s)), stamp);
    }

    void headerDateFollowsLocale()
    {
        QCOMPARE(longDayText(u"2024-03-05"_s), u"Tuesday 5 March 2024"_s);
        // Text that is not a date comes back unchanged instead of failing.
        QCOMPARE(longDayText(u"someday"_s), u"someday"_s);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(longDayText(u"2024-03-05"_s), u"Dienstag 5 März 2024"_s);
        // The default locale is process-wide and init() does not reset it, while later tests
        // expect English headers.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    void newFileThenAppend_data()
    {
        QTest::addColumn<LogFormat>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        // The header appears once, at creation; every block ends with a blank line, so the next
        // one can follow directly.
        QTest::newRow("markdown")
            << LogFormat::markdown << "2024-03-05.md"
            << QByteArray(
                   "# Tuesday 5 March 2024\n\n## 21:05\n\nFirst line\nsecond\n\n## 23:40\n\nLater\n\n");
        QTest::newRow("text")
            << LogFormat::text << "2024-03-05.txt"
            << QByteArray("Tuesday 5 March 2024\n\n[21:05]\nFirst line\nsecond\n\n[23:40]\nLater\n\n");
    }

    void newFileThenAppend()
    {
        QFETCH(LogFormat, format);
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        QCOMPARE(writeEntry(u"First line\nsecond"_s, u"2024-03-05"_s, log(format), at("2024-03-05 21:05")),
                 std::nullopt);
        QCOMPARE(writeEntry(u"Later"_s, u"2024-03-05"_s, log(format), at("2024-03-05 23:40")), std::nullopt);
        QCOMPARE(contents(folder + u'/' + name), expected);
        // Hidden files are listed as well, so a temporary file left behind would fail the
        // comparison.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void existingFiles_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("after");
        // What one markdown write appends; the rows differ in what comes before it.
        const QByteArray block = "## 21:05\n\nHello\n\n";
        QTest::newRow("ends with a line feed")
            << QStringList{u"2024-03-05.md"_s} << QByteArray("mine\n") << "2024-03-05.md"
            << "mine\n" + block;
        // Two line feeds are added here, one to end the user's last line and one to leave a blank
        // line, whereas text that already ends its line gets none.
        QTest::newRow("no trailing line feed")
            << QStringList{u"2024-03-05.md"_s} << QByteArray("mine") << "2024-03-05.md"
            << "mine\n\n" + block;
        // The header belongs to files that the write creates itself; an empty file that was
        // already there gets only the block.
        QTest::newRow("empty file gets no header")
            << QStringList{u"2024-03-05.md"_s} << QByteArray() << "2024-03-05.md" << block;
        QTest::newRow("hand-named file")
            << QStringList{u"2024-03-05 Notes.md"_s} << QByteArray("x\n") << "2024-03-05 Notes.md"
            << "x\n" + block;
        QTest::newRow("dash suffix") << QStringList{u"2024-03-05-b.md"_s} << QByteArray("x\n")
                                     << "2024-03-05-b.md"
                                     << "x\n" + block;
        QTest::newRow("upper-case extension")
            << QStringList{u"2024-03-05.MD"_s} << QByteArray("x\n") << "2024-03-05.MD"
            << "x\n" + block;
        // Listed with "b" first, so that taking the first name made would pick the wrong file.
        QTest::newRow("lowest name wins") << QStringList{u"2024-03-05 b.md"_s, u"2024-03-05 a.md"_s}
                                          << QByteArray("x\n") << "2024-03-05 a.md"
                                          << "x\n" + block;
        // A blank sorts before a dot, so "2024-03-05 a.md" would win by order alone; the exact
        // name has to be preferred first.
        QTest::newRow("exact name beats lower names")
            << QStringList{u"2024-03-05 a.md"_s, u"2024-03-05.md"_s} << QByteArray("x\n") << "2024-03-05.md"
            << "x\n" + block;
    }

    void existingFiles()
    {
        QFETCH(QStringList, names);
        QFETCH(QByteArray, before);
        QFETCH(QString, target);
        QFETCH(QByteArray, after);
        for (const QString &name : names)
            writeFile(folder + u'/' + name, before);
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, log(LogFormat::markdown), at("2024-03-05 21:05")),
                 std::nullopt);
        QCOMPARE(contents(folder + u'/' + target), after);
        for (const QString &name : names) {
            // The files that were not chosen must keep their bytes, and the count below shows that
            // no further file was made beside them.
            if (name != target)
                QCOMPARE(contents(folder + u'/' + name), before);
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), names.size());
    }

    // The user saves the day's file between Vellin's look for it and its new file's rename.
    void fileMadeMeanwhileIsAppendedTo()
    {
        const QString path = folder + u"/2024-03-05.md"_s;
        QList<qint64> offsets;
        // Called with each planned append before it is carried out; returning nullopt lets the
        // write go on. The first call makes the user's file appear at the very name that the write
        // is about to create.
        const auto userSavesFirst = [&](const EntryAppend &append) -> std::optional<StoreError> {
            if (offsets.isEmpty())
                writeFile(path, "mine\n");
            offsets.append(append.offset);
            return std::nullopt;
        };
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, log(LogFormat::markdown), at("2024-03-05 21:05"),
                            userSavesFirst),
                 std::nullopt);
        QCOMPARE(contents(path), QByteArray("mine\n## 21:05\n\nHello\n\n"));
        // The first try saw no file and started at 0. It then found the name taken, looked again
        // and planned to append behind the 5 bytes of "mine\n".
        QCOMPARE(offsets, (QList<qint64>{0, 5}));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"2024-03-05.md"_s});
    }

    void namesThatAreNotTheDaysFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("draft") << "2024-03-05_draft.md";
        // A digit right after the key would make it part of a longer number, so it rules the name
        // out, in other scripts as well. A blank or a dash there is fine, as existingFiles shows.
        QTest::newRow("digit after the key") << "2024-03-051.md";
        QTest::newRow("Arabic-Indic digit after the key") << "2024-03-05٣.md";
        QTest::newRow("other extension") << "2024-03-05.txt";
        QTest::newRow("other day") << "2024-03-06.md";
        QTest::newRow("no extension") << "2024-03-05";
        QTest::newRow("key not at the start") << "x2024-03-05.md";
    }

    void namesThatAreNotTheDaysFile()
    {
        QFETCH(QString, name);
        writeFile(folder + u'/' + name, "keep\n");
        // The search must pass over the name, so the write below has to create the exact name with
        // a header and leave the other file as it was.
        QCOMPARE(findEntryFile(folder, u"2024-03-05"_s, u"md"_s), std::nullopt);
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, log(LogFormat::markdown), at("2024-03-05 21:05")),
                 std::nullopt);
        QCOMPARE(contents(folder + u'/' + name), QByteArray("keep\n"));
        QVERIFY(contents(folder + u"/2024-03-05.md"_s).startsWith("# Tuesday 5 March 2024\n\n"));
    }

    // Nothing but a regular file (or a link to one) is the day's file: a FIFO would
    // swallow the entry or block, a dangling link would be created through.
    void oddThingsNamedLikeTheDaysFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        // Whether the entry still gets written. An odd thing under the exact name blocks the
        // write, while under another name it is passed over and a new file is made.
        QTest::addColumn<bool>("written");
        QTest::newRow("FIFO with the day's name") << "fifo"
                                                  << "2024-03-05.md" << false;
        QTest::newRow("FIFO with another name of the day") << "fifo"
                                                           << "2024-03-05 notes.md" << true;
        QTest::newRow("dangling link with the day's name") << "dangling"
                                                           << "2024-03-05.md" << false;
        QTest::newRow("dangling link with another name") << "dangling"
                                                         << "2024-03-05 notes.md" << true;
        QTest::newRow("folder with another name") << "folder"
                                                  << "2024-03-05 notes.md" << true;
    }

    void oddThingsNamedLikeTheDaysFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(bool, written);
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        const QString linkTarget = environment.home() + u"/nowhere.md"_s;
        if (kind == u"fifo")
            QCOMPARE(::mkfifo(path.constData(), 0644), 0);
        else if (kind == u"dangling")
            QVERIFY(QFile::link(linkTarget, QFile::decodeName(path)));
        else
            QVERIFY(QDir(folder).mkdir(name));

        // 100000 bytes are more than the 65536 that a Linux pipe holds by default, so an entry
        // going into the FIFO could not vanish there unnoticed.
        const auto error = writeEntry(QString(100000, u'x'), u"2024-03-05"_s, log(LogFormat::markdown),
                                      at("2024-03-05 21:05"));
        QCOMPARE(!error, written);
        if (error)
            QCOMPARE(error->kind, StoreError::Kind::fileError);
        // lstat looks at the link itself and not at its target, so this shows that the odd thing
        // is still in place and was not replaced by a regular file.
        struct stat odd = {};
        QCOMPARE(::lstat(path.constData(), &odd), 0);
        QCOMPARE(S_ISREG(odd.st_mode), false);
        if (written)
            QVERIFY(contents(folder + u"/2024-03-05.md"_s)
                        .startsWith("# Tuesday 5 March 2024\n\n## 21:05\n\nxxx"));
        // Writing through the dangling link would have created its target.
        QVERIFY(!QFileInfo::exists(linkTarget));
        QCOMPARE(findEntryFile(folder, u"2024-03-05"_s, u"md"_s).has_value(), written);
    }

    void linkToARegularFileIsTheDaysFile()
    {
        const QString real = environment.makeFolder(u"elsewhere"_s) + u"/real.md"_s;
        writeFile(real, "mine\n");
        QVERIFY(QFile::link(real, folder + u"/2024-03-05.md"_s));
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, log(LogFormat::markdown), at("2024-03-05 21:05")),
                 std::nullopt);
        // The block lands in the target while the name in the folder stays a link; renaming a new
        // file over it would have replaced the link.
        QCOMPARE(contents(real), QByteArray("mine\n## 21:05\n\nHello\n\n"));
        QVERIFY(QFileInfo(folder + u"/2024-03-05.md"_s).isSymLink());
    }

    // QDir does not list names that are not valid UTF-8; the user's file may have one.
    void namesThatAreNotValidUtf8_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("Latin-1 after a blank") << QByteArray("2024-03-05 caf\xe9.md");
        QTest::newRow("stray byte right after the day") << QByteArray("2024-03-05\xff.md");
    }

    void namesThatAreNotValidUtf8()
    {
        QFETCH(QByteArray, name);
        // Put together as bytes, because these names would not survive a trip through QString.
        const QByteArray path = QFile::encodeName(folder) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "x\n", 2), 2);
        ::close(fd);
        QCOMPARE(findEntryFile(folder, u"2024-03-05"_s, u"md"_s), path);
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, log(LogFormat::markdown), at("2024-03-05 21:05")),
                 std::nullopt);
        // The user's file was found, so no second one with the exact name may appear.
        QVERIFY(!QFileInfo::exists(folder + u"/2024-03-05.md"_s));
        const int reading = ::open(path.constData(), O_RDONLY);
        QVERIFY(reading >= 0);
        // Large enough for the 19 bytes expected, with room for an unwanted addition to show up.
        char bytes[64] = {};
        const ssize_t size = ::read(reading, bytes, sizeof bytes);
        ::close(reading);
        QCOMPARE(QByteArray(bytes, size), QByteArray("x\n## 21:05\n\nHello\n\n"));
    }

    // A hand-edited relative folder names the same folder in both programs, whatever
    // their working directories: it is taken from the home folder.
    void relativeFolderIsTakenFromHome()
    {
        const QString elsewhere = environment.makeFolder(u"elsewhere/Journal"_s);
        const QString started = QDir::currentPath();
        // From here the relative name "Journal" would also match a folder below the working
        // directory; that one has to stay empty.
        QVERIFY(QDir::setCurrent(QFileInfo(elsewhere).path()));
        LogConfig relative = log(LogFormat::markdown);
        relative.folderPath = u"Journal"_s;
        QVERIFY(folderIsDirectory(relative));
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, relative, at("2024-03-05 21:05")), std::nullopt);
        QVERIFY(QFileInfo::exists(folder + u"/2024-03-05.md"_s));
        QVERIFY(QDir(elsewhere).isEmpty());
        relative.folderPath = u"Missing"_s;
        QVERIFY(QDir().mkpath(u"Missing"_s)); // present only in the working directory
        // The home has no such folder, so the one in the working directory must not be used
        // instead.
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, relative, at("2024-03-05 21:05"))->kind,
                 StoreError::Kind::folderMissing);
        QVERIFY(QDir::setCurrent(started));
    }

    // A temporary file of a writer that was killed is removed by the next new file;
    // one of a writer still running is left alone.
    void temporaryFilesOfKilledWritersAreRemoved()
    {
        // Forking a child that exits at once gives a process id that was real but is no longer
        // running.
        const pid_t gone = ::fork();
        if (gone == 0)
            ::_exit(0);
        // The child has to be reaped first: until then it is a zombie, and its id still counts as
        // a process.
        QCOMPARE(::waitpid(gone, nullptr, 0), gone);
        const QString leftover = folder + u"/.2024-03-04.md.%1.vellin-tmp"_s.arg(gone);
        // Process 1 runs as long as the system does, so it stands for a writer still at work.
        const QString running = folder + u"/.2024-03-04.md.1.vellin-tmp"_s;
        // Hidden and numbered too, but without the program's own suffix, so it is the user's and
        // must stay.
        const QString users = folder + u"/.notes.1234567.tmp"_s;
        for (const QString &path : {leftover, running, users})
            writeFile(path, "partial");
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, log(LogFormat::markdown), at("2024-03-05 21:05")),
                 std::nullopt);
        QVERIFY(!QFileInfo::exists(leftover));
        QVERIFY(QFileInfo::exists(running));
        QVERIFY(QFileInfo::exists(users));
    }

    void folderErrors_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kind");
        // A missing path and an empty one both mean that no folder was chosen; a path that leads
        // to nothing or to a file means that the folder is missing.
        QTest::newRow("no folder") << "none" << int(StoreError::Kind::noFolder);
        QTest::newRow("empty folder path") << "empty" << int(StoreError::Kind::noFolder);
        QTest::newRow("folder deleted") << "deleted" << int(StoreError::Kind::folderMissing);
        QTest::newRow("folder is a regular file") << "file" << int(StoreError::Kind::folderMissing);
    }

    void folderErrors()
    {
        QFETCH(QString, fault);
        QFETCH(int, kind);
        LogConfig target = log(LogFormat::markdown);
        if (fault == u"none")
            target.folderPath.reset();
        else if (fault == u"empty")
            target.folderPath = QString();
        else if (fault == u"deleted")
            QDir(folder).removeRecursively();
        else {
            QDir(folder).removeRecursively();
            writeFile(folder, "not a folder");
        }
        const auto error = writeEntry(u"Hello"_s, u"2024-03-05"_s, target, at("2024-03-05 21:05"));
        QVERIFY(error);
        QCOMPARE(int(error->kind), kind);
        // The quick check has to agree with the write in all four cases.
        QVERIFY(!folderIsDirectory(target));
    }

    // A folder that is there but cannot be written is no missing folder: the user is told why.
    void unwritableFolder_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("error");
        QTest::newRow("read-only file system") << u"read-only"_s << EROFS;
        QTest::newRow("another user's folder") << u"not ours"_s << EACCES;
        // The folder itself would be out of sight here, as its parent may not be passed. That must
        // still be reported as unwritable and not as missing.
        QTest::newRow("behind a locked folder") << u"locked"_s << EACCES;
    }

    void unwritableFolder()
    {
        QFETCH(QString, fault);
        QFETCH(int, error);
        const LogConfig target = log(LogFormat::markdown);
        std::optional<StoreError> problem;
        if (fault == u"read-only") {
            // Lives only within this block, so the write has to happen inside it.
            const ReadOnlyMount readOnly(folder);
            if (!readOnly.mounted())
                QSKIP("needs root to mount a read-only file system");
            problem = writeEntry(u"Hello"_s, u"2024-03-05"_s, target, at("2024-03-05 21:05"));
        } else {
            // Only root may take on another user's id in the child.
            if (::geteuid() != 0)
                QSKIP("needs root to act as another user");
            // Every folder on the way can be passed by others, unless it is the locked one.
            for (QString path = folder; path.startsWith(environment.home()); path = QFileInfo(path).path())
                QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0755), 0);
            // Closes the home again after the loop opened it, so the way to the folder is barred
            // and not just the folder.
            if (fault == u"locked")
                QVERIFY(::chmod(QFile::encodeName(environment.home()).constData(), 0700) == 0);
            problem = writeEntryAsNobody(target);
        }
        QVERIFY(problem);
        QCOMPARE(problem->kind, StoreError::Kind::folderUnwritable);
        // The reason is the system's own text for the expected error number, which tells a
        // read-only file system from lacking permission.
        QCOMPARE(problem->reason, qt_error_string(error));
        QCOMPARE(StoreError::folderUnwritable(problem->reason).description,
                 u"Can't write to the folder: "_s + qt_error_string(error) +
                     u". Choose another in Settings (Ctrl+,)."_s);
        QVERIFY(QDir(folder).isEmpty());
        // The loop above set the home to 0755; this closes it to others again for the tests that
        // follow.
        QVERIFY(::chmod(QFile::encodeName(environment.home()).constData(), 0700) == 0);
    }

    void errorTexts()
    {
        QCOMPARE(StoreError::noFolder().description,
                 u"No folder chosen for this log yet. Choose one in Settings (Ctrl+,)."_s);
        QCOMPARE(StoreError::folderMissing().description,
                 u"Folder not found. Choose it again in Settings (Ctrl+,)."_s);
    }

    void unwritableEntryIsAFileError()
    {
        QVERIFY(QDir(folder).mkdir(u"2024-03-05.md"_s)); // a folder where the day's file should be
        const auto error =
            writeEntry(u"Hello"_s, u"2024-03-05"_s, log(LogFormat::markdown), at("2024-03-05 21:05"));
        QVERIFY(error);
        // The folder itself is fine here, so the error concerns the file, and its description has
        // to name it.
        QCOMPARE(error->kind, StoreError::Kind::fileError);
        QVERIFY(error->description.contains(u"2024-03-05.md"_s));
    }

    void newFileIsPrivateAndLeavesNoTemporaryFile()
    {
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, log(LogFormat::text), at("2024-03-05 21:05")),
                 std::nullopt);
        const QFileInfo info(folder + u"/2024-03-05.txt"_s);
        QVERIFY(info.permissions().testFlag(QFileDevice::ReadOwner));
        // An entry is private text, so neither the group nor others may read a newly created file.
        QVERIFY(!(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
        // With hidden and system entries listed too, the day's file has to be the only one there.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestEntryFile)
#include "tst_entryfile.moc"
