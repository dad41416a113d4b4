// Stands in for vellin-agent where a test needs a process that owns the agent's bus name:
// it claims the name, exits 0 when the name is taken, and ends with its session bus.
#include "LinuxPlatform.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const auto bus = LinuxPlatform::programBus();
    if (bus->claim(ProgramBus::Program::agent) != ProgramBus::NameClaim::claimed)
        return 0;
    QTimer busCheck;
    QObject::connect(&busCheck, &QTimer::timeout, &app, [] {
        if (!QDBusConnection::sessionBus().isConnected())
            QCoreApplication::exit(0);
    });
    busCheck.start(1000);
    return app.exec();
}
