/*
 * Drives the kill switch and the update marker through real files under the test environment's
 * data home. init() empties that directory before each test, so neither marker exists at the start
 * and the Vellin folder is left for the code under test to create. The tests set a marker or
 * change its file directly, then ask killSwitchOn() or isUpdating(). The switch depends on a name
 * being present, the update marker on its file's age.
 */
#include "DataDirectory.h"
#include "Markers.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TestMarkers : public QObject
{
    Q_OBJECT

private:
    TestEnvironment environment;

    QString marker(const QString &name) const { return environment.dataHome() + u"/Vellin/"_s + name; }

private Q_SLOTS:
    void init()
    {
        QDir(environment.dataHome()).removeRecursively();
        QDir().mkpath(environment.dataHome());
    }

    void killSwitchRoundTrip()
    {
        QVERIFY(!killSwitchOn());
        setKillSwitch(false);
        QVERIFY(!QFileInfo::exists(marker(u"DISABLE"_s)));
        setKillSwitch(true);
        QVERIFY(killSwitchOn());
        QCOMPARE(QFileInfo(marker(u"DISABLE"_s)).size(), 0);
        setKillSwitch(true);
        QVERIFY(killSwitchOn());
        setKillSwitch(false);
        QVERIFY(!killSwitchOn());
    }

    // A folder of that name turns the switch on too: existence counts, not a readable file.
    void anythingNamedDisableCounts()
    {
        QVERIFY(QDir().mkpath(marker(u"DISABLE"_s)));
        QVERIFY(killSwitchOn());
    }

    void updateMarkerAge_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("updating");
        QTest::newRow("fresh") << 0 << true;
        QTest::newRow("10 s") << 10 << true;
        QTest::newRow("299 s") << 299 << true;
        QTest::newRow("300 s") << 300 << false;
        QTest::newRow("an hour") << 3600 << false;
        QTest::newRow("in the future") << -600 << true;
    }

    void updateMarkerAge()
    {
        QFETCH(int, ageSeconds);
        QFETCH(bool, updating);
        markUpdating();
        // Ages are counted from the file's own time stamp, not from the clock, so time passing
        // during the test cannot turn 299 s into 300 s, where the marker expires.
        const QDateTime modified = QFileInfo(marker(u"UPDATING"_s)).lastModified();
        QCOMPARE(isUpdating(modified.addSecs(ageSeconds)), updating);
    }

    void markUpdatingRefreshesAndClearRemoves()
    {
        QVERIFY(!isUpdating(QDateTime::currentDateTime()));
        markUpdating();
        QFile file(marker(u"UPDATING"_s));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(!isUpdating(QDateTime::currentDateTime()));
        markUpdating();
        QVERIFY(isUpdating(QDateTime::currentDateTime()));
        clearUpdateMarker();
        // Clearing with no file left must do nothing.
        clearUpdateMarker();
        QVERIFY(!isUpdating(QDateTime::currentDateTime()));
    }

    void unusableDataDirectoryIsSilent()
    {
        // A plain file takes the folder's place, so no marker can be created inside it.
        QVERIFY(QFile(environment.dataHome() + u"/Vellin"_s).open(QIODevice::WriteOnly));
        setKillSwitch(true);
        markUpdating();
        QVERIFY(!killSwitchOn());
        QVERIFY(!isUpdating(QDateTime::currentDateTime()));
    }
};

QTEST_GUILESS_MAIN(TestMarkers)
#include "tst_markers.moc"
