#include "FakeGnomeSessionManager.h"
#include "FakeLogind.h"
#include "LinuxSessionEnd.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// The session-end services against stand-ins for GNOME's session manager and logind, each on a
// bus connection of its own in the test's private session, served by a thread of their own
// because the services' calls block.
class TestLinuxSessionEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void joinsGnomesSessionAndAnswersIt();
    void staysOutWhereXSessionManagementAsks();
    void holdsAndReleasesTheBlocks();

private:
    std::unique_ptr<FakeGnomeSessionManager> gnome;
    std::unique_ptr<FakeLogind> logind;
    QThread peers;
    QObject inPeers;
};

namespace {

// Runs the work in the thread the object lives in, and waits for it.
void runIn(QObject &context, const std::function<void()> &work)
{
    QMetaObject::invokeMethod(&context, work, Qt::BlockingQueuedConnection);
}

} // namespace

void TestLinuxSessionEnd::initTestCase()
{
    gnome = std::make_unique<FakeGnomeSessionManager>();
    QVERIFY(gnome->start());
    logind = std::make_unique<FakeLogind>(
        QDBusConnection::connectToBus(QDBusConnection::SystemBus, u"fake-logind"_s));
    QVERIFY(logind->start());
    gnome->moveToThread(&peers);
    gnome->client.moveToThread(&peers);
    logind->moveToThread(&peers);
    inPeers.moveToThread(&peers);
    peers.start();
}

void TestLinuxSessionEnd::cleanupTestCase()
{
    runIn(inPeers, [this] {
        gnome.reset();
        logind.reset();
    });
    peers.quit();
    peers.wait();
}

void TestLinuxSessionEnd::init()
{
    qunsetenv("SESSION_MANAGER");
    gnome->calls.clear();
    gnome->client.answers.clear();
    logind->inhibitCalls.clear();
}

void TestLinuxSessionEnd::joinsGnomesSessionAndAnswersIt()
{
    LinuxSessionEnd sessionEnd;
    sessionEnd.registerClient();
    QCOMPARE(gnome->calls, QStringList{u"RegisterClient com.quorvane.vellin"_s});

    QSignalSpy asked(&sessionEnd, &SessionEnd::queryEndSession);
    QSignalSpy ending(&sessionEnd, &SessionEnd::endSession);
    QSignalSpy stopping(&sessionEnd, &SessionEnd::stopRequested);
    runIn(inPeers, [this] { Q_EMIT gnome->client.QueryEndSession(0); });
    QTRY_COMPARE(asked.size(), 1);
    sessionEnd.answerQueryEndSession(false, u"An entry is owed."_s);
    sessionEnd.answerQueryEndSession(true, QString());
    QTRY_COMPARE(gnome->client.answers, (QStringList{u"refused: An entry is owed."_s, u"ok"_s}));

    runIn(inPeers, [this] { Q_EMIT gnome->client.EndSession(0); });
    QTRY_COMPARE(ending.size(), 1);
    runIn(inPeers, [this] { Q_EMIT gnome->client.Stop(); });
    QTRY_COMPARE(stopping.size(), 1);
}

void TestLinuxSessionEnd::staysOutWhereXSessionManagementAsks()
{
    qputenv("SESSION_MANAGER", "local/host:/tmp/.ICE-unix/1");
    LinuxSessionEnd sessionEnd;
    sessionEnd.registerClient();
    sessionEnd.answerQueryEndSession(false, u"unasked"_s);
    QTest::qWait(200);
    QCOMPARE(gnome->calls, QStringList());
    QCOMPARE(gnome->client.answers, QStringList());
}

void TestLinuxSessionEnd::holdsAndReleasesTheBlocks()
{
    auto sessionEnd = std::make_unique<LinuxSessionEnd>();
    sessionEnd->setBlocking(true, u"Write it first."_s);
    sessionEnd->setBlocking(true, u"Write it first."_s);
    QCOMPARE(gnome->calls, QStringList{u"Inhibit com.quorvane.vellin 1 Write it first."_s});
    QCOMPARE(gnome->heldInhibitors.load(), 1);
    QCOMPARE(logind->inhibitCalls, QStringList{u"shutdown Vellin Write it first. block"_s});
    // Still held a while later: the pipe's end is kept open.
    QTest::qWait(200);
    QCOMPARE(logind->heldInhibitors.load(), 1);

    sessionEnd->setBlocking(false, QString());
    QCOMPARE(gnome->heldInhibitors.load(), 0);
    QTRY_COMPARE(logind->heldInhibitors.load(), 0);

    // Taken again, and let go when the application ends.
    sessionEnd->setBlocking(true, u"Write it first."_s);
    QCOMPARE(logind->heldInhibitors.load(), 1);
    sessionEnd.reset();
    QTRY_COMPARE(logind->heldInhibitors.load(), 0);
}

QTEST_GUILESS_MAIN(TestLinuxSessionEnd)
#include "tst_linuxsessionend.moc"
