#include "FixtureApplication.h"

#include "Identifiers.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>

using namespace Qt::StringLiterals;

bool FixtureApplication::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Runs on as an application without a bus would, but never outlives a test.
        QTimer::singleShot(busLessLifetime, qApp, &QCoreApplication::quit);
        return true;
    }
    if (!bus.registerService(Identifiers::applicationBusName))
        return false;
    // Only the agent's name owner may ask for the prompt, as in the application.
    bus.connect(Identifiers::agentBusName, Identifiers::objectPath, Identifiers::interfaceName,
                u"showPrompt"_s, this, SLOT(recordShowPrompt()));
    bus.registerObject(syncPath, this, QDBusConnection::ExportScriptableSlots);
    // A detached fixture must not outlive the private session it was started in.
    connect(&busCheck, &QTimer::timeout, this, &FixtureApplication::quitWhenBusIsGone);
    busCheck.start(1000);
    return true;
}

void FixtureApplication::recordShowPrompt()
{
    const QString path = qEnvironmentVariable(recordVariable);
    if (path.isEmpty())
        return;
    QFile record(path);
    if (record.open(QIODevice::WriteOnly | QIODevice::Append))
        record.write("showPrompt\n");
}

void FixtureApplication::quitWhenBusIsGone()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QCoreApplication::exit(0);
}
