/*
 * Feeds sequences of lock-state reports to a fresh tracker and adds up how many of them it answers
 * as an unlock; each data row pairs one sequence with the count it must give.
 */
#include "ScreenLockTracker.h"

#include <QTest>

// Reports from several services must give exactly one event per unlock.
class TestScreenLockTracker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsUnlocks_data();
    void countsUnlocks();
};

void TestScreenLockTracker::countsUnlocks_data()
{
    QTest::addColumn<QList<bool>>("lockedReports");
    QTest::addColumn<int>("unlockEvents");

    QTest::newRow("first report an unlock") << QList<bool>{false} << 1;
    QTest::newRow("lock then unlock") << QList<bool>{true, false} << 1;
    // The first false after the locks counts as the unlock; the two repeats after it add nothing,
    // so five reports give 1.
    QTest::newRow("three services report one unlock") << QList<bool>{true, true, false, false, false} << 1;
    // A lock report between them makes the second false a new unlock.
    QTest::newRow("interleaved lock reports") << QList<bool>{true, false, true, false} << 2;
    QTest::newRow("two unlocks") << QList<bool>{true, false, false, true, true, false, false} << 2;
    QTest::newRow("only locks") << QList<bool>{true, true} << 0;
}

void TestScreenLockTracker::countsUnlocks()
{
    QFETCH(QList<bool>, lockedReports);
    QFETCH(int, unlockEvents);

    ScreenLockTracker tracker;
    int events = 0;
    for (const bool locked : lockedReports)
        events += tracker.report(locked) ? 1 : 0;
    QCOMPARE(events, unlockEvents);
}

QTEST_GUILESS_MAIN(TestScreenLockTracker)
#include "tst_screenlocktracker.moc"
