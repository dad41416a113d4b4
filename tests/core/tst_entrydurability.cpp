#include "EntryFile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What a sync call saw: the synced file's type and size, and whether the day's
// file already had its name at that moment.
struct Sync
{
    bool isFolder = false;
    qint64 size = 0;
    bool dayFileNamed = false;
};

QList<Sync> syncs;
QByteArray dayFilePath;

void record(int fd)
{
    struct stat status = {};
    ::fstat(fd, &status);
    struct stat named = {};
    syncs.append(
        Sync{S_ISDIR(status.st_mode), qint64(status.st_size), ::stat(dayFilePath.constData(), &named) == 0});
}

} // namespace

// This program's own sync calls stand in for the C library's, so that the test
// sees what reached the disk before each step.
extern "C" int fsync(int fd)
{
    record(fd);
    return int(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    record(fd);
    return int(::syscall(SYS_fdatasync, fd));
}

class TestEntryDurability : public QObject
{
    Q_OBJECT

private:
    TestEnvironment environment;
    QString folder;

    LogConfig log() const
    {
        return LogConfig{u"work"_s, u"Work"_s, folder, true, QString(), LogFormat::text};
    }
    qint64 daySize() const { return QFileInfo(QFile::decodeName(dayFilePath)).size(); }

private Q_SLOTS:
    void init()
    {
        folder = environment.makeFolder(u"Journal"_s);
        dayFilePath = QFile::encodeName(folder + u"/2024-03-05.txt"_s);
        QFile::remove(QFile::decodeName(dayFilePath));
        syncs.clear();
    }

    // After a power cut the new file is either absent or whole: its data is synced
    // before it gets its name, and the name is synced before the caller records the
    // completion.
    void newFileIsSyncedBeforeItIsNamed()
    {
        const QDateTime now = QDateTime::fromString(u"2024-03-05 21:05"_s, u"yyyy-MM-dd HH:mm"_s);
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, log(), now), std::nullopt);
        QCOMPARE(syncs.size(), 2);
        QVERIFY(!syncs.at(0).isFolder);
        QCOMPARE(syncs.at(0).size, daySize());
        QVERIFY(!syncs.at(0).dayFileNamed);
        QVERIFY(syncs.at(1).isFolder);
        QVERIFY(syncs.at(1).dayFileNamed);
    }

    void appendedBlockIsSyncedBeforeReturning()
    {
        const QDateTime now = QDateTime::fromString(u"2024-03-05 21:05"_s, u"yyyy-MM-dd HH:mm"_s);
        QCOMPARE(writeEntry(u"Hello"_s, u"2024-03-05"_s, log(), now), std::nullopt);
        syncs.clear();
        QCOMPARE(writeEntry(u"Again"_s, u"2024-03-05"_s, log(), now), std::nullopt);
        QCOMPARE(syncs.size(), 1);
        QCOMPARE(syncs.at(0).size, daySize());
    }
};

QTEST_GUILESS_MAIN(TestEntryDurability)
#include "tst_entrydurability.moc"
