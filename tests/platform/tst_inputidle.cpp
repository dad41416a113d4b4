#include "X11InputIdle.h"
#include "XTools.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Idle = std::optional<std::chrono::milliseconds>;

Q_DECLARE_METATYPE(Idle)

// Runs under a private X server with openbox (tests/harness/run-session --x); xdotool's input
// counts as the user's.
namespace {

// GNOME's idle monitor, as the compositor of a Wayland session offers it on the session bus.
class IdleMonitor : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")

public:
    explicit IdleMonitor(qulonglong idleMs) : idleMs(idleMs)
    {
        // The object is registered before the name, so a caller that finds the name also finds the
        // object.
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.registerObject(u"/org/gnome/Mutter/IdleMonitor/Core"_s, this, QDBusConnection::ExportAllSlots);
        bus.registerService(u"org.gnome.Mutter.IdleMonitor"_s);
    }
    ~IdleMonitor() override
    {
        // Freed again so that a later row without a monitor really finds none.
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(u"org.gnome.Mutter.IdleMonitor"_s);
        bus.unregisterObject(u"/org/gnome/Mutter/IdleMonitor/Core"_s);
    }

public Q_SLOTS:
    // The slot's name is the D-Bus method's name, hence its spelling.
    qulonglong GetIdletime() const { return idleMs; }

private:
    qulonglong idleMs;
};

void userInput()
{
    // Shift counts as input but types no character into a window.
    XTools::xdotool({u"key"_s, u"shift"_s});
}

} // namespace

class TestInputIdle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsFromTheLastInput();
    void onXWaylandTheCompositorCountsToo_data();
    void onXWaylandTheCompositorCountsToo();

private:
    X11InputIdle idle;
};

void TestInputIdle::countsFromTheLastInput()
{
    userInput();
    const Idle justNow = idle.idleTime();
    QVERIFY(justNow);
    QVERIFY2(*justNow < 1s, qPrintable(QString::number(justNow->count())));
    // A missing count is read as 0 ms here and as one hour below, so in both places it fails the
    // check instead of passing it.
    QTRY_VERIFY_WITH_TIMEOUT(idle.idleTime().value_or(0ms) >= 1s, 10000);
    userInput();
    QVERIFY(idle.idleTime().value_or(1h) < 1s);
}

void TestInputIdle::onXWaylandTheCompositorCountsToo_data()
{
    QTest::addColumn<bool>("monitor");
    QTest::addColumn<qulonglong>("compositorMs");
    QTest::addColumn<bool>("xInputJustNow");
    QTest::addColumn<Idle>("expected");
    // Typing into a native window: the X server sees nothing of it.
    QTest::newRow("typing elsewhere") << true << qulonglong(0) << false << Idle(0ms);
    // Typing into an X window: the compositor sees nothing of it.
    QTest::newRow("typing into an X window") << true << qulonglong(3600000) << true << Idle(0ms);
    // The X server's count alone could miss typing in native windows, so without the compositor's
    // count there must be no result at all, although X has one.
    QTest::newRow("no count from the compositor") << false << qulonglong(0) << false << Idle();
}

void TestInputIdle::onXWaylandTheCompositorCountsToo()
{
    QFETCH(bool, monitor);
    QFETCH(qulonglong, compositorMs);
    QFETCH(bool, xInputJustNow);
    QFETCH(Idle, expected);
    // Destroyed on each way out of the function, also after a failed check, so the monitor does
    // not reach into the next row.
    std::unique_ptr<IdleMonitor> compositor;
    if (monitor)
        compositor = std::make_unique<IdleMonitor>(compositorMs);
    // Without fresh X input the X count is at least a second, so a result under a second in the
    // first row can come just from the compositor's 0 ms.
    if (xInputJustNow)
        userInput();
    else
        QTRY_VERIFY_WITH_TIMEOUT(idle.idleTime().value_or(0ms) >= 1s, 10000);

    // Set after the wait above, which needs the plain X count, and removed before the checks,
    // because a failing check returns at once and would leave it set for later tests.
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    const Idle measured = idle.idleTime();
    qunsetenv("WAYLAND_DISPLAY");

    QCOMPARE(measured.has_value(), expected.has_value());
    // The expected 0 ms means recent input: some time passes between the key and the measurement,
    // so the check allows anything under a second.
    if (expected)
        QVERIFY2(*measured < 1s, qPrintable(QString::number(measured->count())));
}

QTEST_MAIN(TestInputIdle)
#include "tst_inputidle.moc"
