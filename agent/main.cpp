#include "AgentDelegate.h"
#include "EventLog.h"
#include "SessionServices.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

// The agent has no window and no exit path of its own: it runs until the session ends it.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const auto services = SessionServices::create();
    switch (services->claimBusName(SessionServices::Program::agent)) {
    case SessionServices::NameClaim::taken:
        EventLog::append(u"another agent is already running, exiting"_s);
        return 0;
    case SessionServices::NameClaim::noSessionBus:
        EventLog::append(u"no session bus, going on without it"_s);
        break;
    case SessionServices::NameClaim::claimed:
        break;
    }
    AgentDelegate delegate(*services, SessionServices::applicationPath());
    delegate.start();
    return app.exec();
}
