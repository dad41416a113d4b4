/*
 * Starts the background agent: it claims the agent's name on the session bus, wires the delegate
 * to the platform's services and runs the event loop.
 */
#include "AgentDelegate.h"
#include "DataDirectory.h"
#include "EventLog.h"
#include "LinuxPlatform.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

// The agent has no window: it runs until the session ends it, or its session bus goes away.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    keepDataDirectory();
    const auto bus = LinuxPlatform::programBus();
    // Claimed before the delegate exists, so that a second agent leaves without having launched or
    // announced anything.
    switch (bus->claim(ProgramBus::Program::agent)) {
    case ProgramBus::NameClaim::taken:
        EventLog::append(u"another agent is already running, exiting"_s);
        return 0;
    case ProgramBus::NameClaim::noSessionBus:
        EventLog::append(u"no session bus, going on without it"_s);
        break;
    case ProgramBus::NameClaim::claimed:
        break;
    }
    // The delegate keeps references to these objects, so they are declared before it and destroyed
    // after it.
    const auto processes = LinuxPlatform::processes();
    const auto sessionEvents = LinuxPlatform::sessionEvents();
    AgentDelegate delegate(*bus, *processes, *sessionEvents, Processes::applicationPath(), systemTime);
    QObject::connect(&delegate, &AgentDelegate::quitRequested, &app, [] { QCoreApplication::exit(0); });
    delegate.start();
    return app.exec();
}
