#include "EntryFile.h"
#include "SmallDisk.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString day = u"2024-03-05"_s;
const QDateTime evening(QDate(2024, 3, 5), QTime(21, 5));

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Submits that run into a really full disk (a small tmpfs; needs root, as in CI).
class TestFullDisk : public QObject
{
    Q_OBJECT

private:
    TestEnvironment environment;

    LogConfig logIn(const QString &folder) const
    {
        return LogConfig{u"work"_s, u"Work"_s, folder, true, QString(), LogFormat::text};
    }

private Q_SLOTS:
    // A block cut short by the full disk is taken back out, so the retry once there is room
    // leaves one whole block after the earlier ones, not a torn one before it.
    void failedAppendLeavesTheDayFileAsItWas()
    {
        const QString folder = environment.makeFolder(u"Journal"_s);
        SmallDisk disk(folder, 64 * 1024);
        if (!disk.mounted())
            QSKIP("mounting a tmpfs needs root");
        const LogConfig log = logIn(folder);
        QCOMPARE(writeEntry(u"first"_s, day, log, evening), std::nullopt);
        const QString path = folder + u'/' + day + u".txt"_s;
        const QByteArray before = contents(path);
        disk.fillLeaving(4096);

        const QString text = u"second "_s + QString(10000, u'y');
        const std::optional<StoreError> error = writeEntry(text, day, log, evening);
        QVERIFY(error);
        QCOMPARE(error->description, u"Couldn't write “2024-03-05.txt”: No space left on device"_s);
        QCOMPARE(contents(path), before);

        disk.makeRoom();
        QCOMPARE(writeEntry(text, day, log, evening), std::nullopt);
        QCOMPARE(contents(path), before + "[21:05]\n" + text.toUtf8() + "\n\n");
    }
};

QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
