#include "EntryFile.h"
#include "LogicalDay.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QDateTime at(const char *local)
{
    return QDateTime::fromString(QString::fromLatin1(local), u"yyyy-MM-dd HH:mm"_s);
}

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
        qputenv("TZ", "Europe/Berlin");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    void init()
    {
        folder = environment.home() + u"/Journal"_s;
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
    }

    void timestamps_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("evening") << "2024-03-05" << "2024-03-05 21:05" << "21:05";
        QTest::newRow("after midnight") << "2024-03-05" << "2024-03-06 00:10" << "24:10";
        QTest::newRow("last minute") << "2024-03-05" << "2024-03-06 03:59" << "27:59";
        QTest::newRow("new day") << "2024-03-06" << "2024-03-06 04:00" << "04:00";
        QTest::newRow("missed day") << "2024-03-05" << "2024-03-06 10:15" << "2024-03-06 10:15";
        QTest::newRow("missed day after midnight") << "2024-03-04" << "2024-03-06 00:30" << "2024-03-06 00:30";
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
        QCOMPARE(longDayText(u"someday"_s), u"someday"_s);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(longDayText(u"2024-03-05"_s), u"Dienstag 5 März 2024"_s);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    void newFileThenAppend_data()
    {
        QTest::addColumn<LogFormat>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("markdown") << LogFormat::markdown << "2024-03-05.md"
                                  << QByteArray("# Tuesday 5 March 2024\n\n## 21:05\n\nFirst line\nsecond\n\n## 23:40\n\nLater\n\n");
        QTest::newRow("text") << LogFormat::text << "2024-03-05.txt"
                              << QByteArray("Tuesday 5 March 2024\n\n[21:05]\nFirst line\nsecond\n\n[23:40]\nLater\n\n");
    }

    void newFileThenAppend()
    {
        QFETCH(LogFormat, format);
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        QCOMPARE(writeEntry(u"First line\nsecond"_s, u"2024-03-05"_s, log(format), at("2024-03-05 21:05")), std::nullopt);
        QCOMPARE(writeEntry(u"Later"_s, u"2024-03-05"_s, log(format), at("2024-03-05 23:40")), std::nullopt);
        QCOMPARE(contents(folder + u'/' + name), expected);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void existingFiles_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("after");
        const QByteArray block = "## 21:05\n\nHello\n\n";
        QTest::newRow("ends with a line feed") << QStringList{u"2024-03-05.md"_s} << QByteArray("mine\n") << "2024-03-05.md" << "mine\n" + block;
        QTest::newRow("no trailing line feed") << QStringList{u"2024-03-05.md"_s} << QByteArray("mine") << "2024-03-05.md" << "mine\n\n" + block;
        QTest::newRow("empty file gets no header") << QStringList{u"2024-03-05.md"_s} << QByteArray() << "2024-03-05.md" << block;
        QTest::newRow("hand-named file") << QStringList{u"2024-03-05 Notes.md"_s} << QByteArray("x\n") << "2024-03-05 Notes.md" << "x\n" + block;
        QTest::newRow("dash suffix") << QStringList{u"2024-03-05-b.md"_s} << QByteArray("x\n") << "2024-03-05-b.md" << "x\n" + block;
        QTest::newRow("upper-case extension") << QStringList{u"2024-03-05.MD"_s} << QByteArray("x\n") << "2024-03-05.MD" << "x\n" + block;
        QTest::newRow("lowest name wins") << QStringList{u"2024-03-05 b.md"_s, u"2024-03-05 a.md"_s} << QByteArray("x\n") << "2024-03-05 a.md" << "x\n" + block;
        QTest::newRow("exact name beats lower names") << QStringList{u"2024-03-05 a.md"_s, u"2024-03-05.md"_s} << QByteArray("x\n") << "2024-03-05.md" << "x\n" + block;
    }

    void existingFiles()
    {
        QFETCH(QStringList, names);
        QFETCH(QByteArray, before);
        QFETCH(QString, target);
        QFETCH(QByteArray, after);
        for (const QString &name : names)
            writeFile(folder + u'/' + name, before);
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, log(LogFormat::markdown), at("2024-03-05 21:05")), std::nullopt);
        QCOMPARE(contents(folder + u'/' + target), after);
        for (const QString &name : names) {
            if (name != target)
                QCOMPARE(contents(folder + u'/' + name), before);
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), names.size());
    }

    void namesThatAreNotTheDaysFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("draft") << "2024-03-05_draft.md";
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
        QCOMPARE(findEntryFile(folder, u"2024-03-05"_s, u"md"_s), std::nullopt);
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, log(LogFormat::markdown), at("2024-03-05 21:05")), std::nullopt);
        QCOMPARE(contents(folder + u'/' + name), QByteArray("keep\n"));
        QVERIFY(contents(folder + u"/2024-03-05.md"_s).startsWith("# Tuesday 5 March 2024\n\n"));
    }

    void folderErrors_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kind");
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
        QVERIFY(!folderIsDirectory(target));
    }

    void errorTexts()
    {
        QCOMPARE(StoreError::noFolder().description, u"No folder chosen for this log yet. Choose one in Settings (Ctrl+,)."_s);
        QCOMPARE(StoreError::folderMissing().description, u"Folder not found. Choose it again in Settings (Ctrl+,)."_s);
    }

    void unwritableEntryIsAFileError()
    {
        QVERIFY(QDir(folder).mkdir(u"2024-03-05.md"_s)); // a folder where the day's file should be
        const auto error = writeEntry(u"Hello"_s, u"2024-03-05"_s, log(LogFormat::markdown), at("2024-03-05 21:05"));
        QVERIFY(error);
        QCOMPARE(error->kind, StoreError::Kind::fileError);
        QVERIFY(error->description.contains(u"2024-03-05.md"_s));
    }

    void newFileRespectsUmaskAndLeavesNoTemporaryFile()
    {
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, log(LogFormat::text), at("2024-03-05 21:05")), std::nullopt);
        const QFileInfo info(folder + u"/2024-03-05.txt"_s);
        QVERIFY(info.permissions().testFlag(QFileDevice::ReadOther));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestEntryFile)
#include "tst_entryfile.moc"
