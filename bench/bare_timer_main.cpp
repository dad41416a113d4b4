#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

using namespace Qt::StringLiterals;

// The yardstick for the agent's idle footprint: QtCore and QtDBus, a bus name and the same
// 15 s timer, doing nothing when it fires.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QDBusConnection::sessionBus().registerService(u"com.quorvane.vellin.bench.bare"_s);
    QTimer timer;
    timer.setTimerType(Qt::VeryCoarseTimer);
    timer.setInterval(15000);
    QObject::connect(&timer, &QTimer::timeout, &app, [] {});
    timer.start();
    return app.exec();
}
