#include "FakeGnomeSessionManager.h"
#include "FakeLogind.h"
#include "LinuxSessionEnd.h"

#include <QDBusConnection>
#include <QDBusMessage>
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
    void refusesOnceWhileTheLogoutBlockStands_data();
    void refusesOnceWhileTheLogoutBlockStands();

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

// GNOME's stand-in has handled every call sent to it before this one: its connection hands calls
// to its thread one after the other, and answers this one only once that thread has.
void reachGnome()
{
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(u"org.gnome.SessionManager"_s, u"/org/gnome/SessionManager"_s,
                                       u"org.freedesktop.DBus.Introspectable"_s, u"Introspect"_s));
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
    reachGnome();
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
    // Still held once logind's stand-in has let go of its copy: the pipe's end is kept open.
    int heldNow = 0;
    runIn(inPeers, [this, &heldNow] { heldNow = logind->inhibitorsHeldNow(); });
    QCOMPARE(heldNow, 1);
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

void TestLinuxSessionEnd::refusesOnceWhileTheLogoutBlockStands_data()
{
    QTest::addColumn<bool>("blocking");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("answer");

    QTest::newRow("refused while blocking") << true << false << u"ok"_s;
    QTest::newRow("refused, no block") << false << false << u"refused: Write it first."_s;
    QTest::newRow("allowed while blocking") << true << true << u"ok"_s;
    QTest::newRow("allowed, no block") << false << true << u"ok"_s;
}

// GNOME's dialog lists the logout inhibitor and a refusing answer as two entries.
void TestLinuxSessionEnd::refusesOnceWhileTheLogoutBlockStands()
{
    QFETCH(bool, blocking);
    QFETCH(bool, ok);
    QFETCH(QString, answer);

    const int heldBefore = gnome->heldInhibitors.load();
    LinuxSessionEnd sessionEnd;
    sessionEnd.registerClient();
    sessionEnd.setBlocking(blocking, u"Write it first."_s);
    sessionEnd.answerQueryEndSession(ok, ok ? QString() : u"Write it first."_s);
    QTRY_COMPARE(gnome->client.answers, QStringList{answer});
    QCOMPARE(gnome->heldInhibitors.load(), heldBefore + (blocking ? 1 : 0));
    sessionEnd.setBlocking(false, QString());
}

QTEST_GUILESS_MAIN(TestLinuxSessionEnd)
#include "tst_linuxsessionend.moc"
