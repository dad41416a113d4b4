/*
 * Claims the programs' names on the session bus and carries Reopen calls and showPrompt signals
 * between application and agent. The application exports this object through the adaptor, so an
 * incoming Reopen lands in the slot and becomes reopenRequested. Whether the application runs is
 * answered from a record that watchApplication() starts and the owner-change signal keeps current.
 * Each bus operation first checks the connection, because it can be missing from the start or drop
 * later.
 */
#include "LinuxProgramBus.h"

#include "Identifiers.h"
#include "Processes.h"
#include "SessionBus.h"
#include "VellinAdaptor.h"
#include "VellinInterface.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>

using namespace Qt::StringLiterals;

namespace {

constexpr int reopenTimeoutMs = 5000;

} // namespace

LinuxProgramBus::LinuxProgramBus()
{
    SessionBus::reportIfMissing();
    if (SessionBus::connected()) {
        // The empty service name matters: this signal is raised inside the local connection and
        // has no sender on the bus to match.
        SessionBus::connection().connect(QString(), u"/org/freedesktop/DBus/Local"_s,
                                         u"org.freedesktop.DBus.Local"_s, u"Disconnected"_s, this,
                                         SLOT(noteDisconnected()));
    }
}

void LinuxProgramBus::noteDisconnected()
{
    Q_EMIT sessionBusLost();
}

ProgramBus::NameClaim LinuxProgramBus::claim(Program program)
{
    if (!SessionBus::connected())
        return NameClaim::noSessionBus;
    QDBusConnection bus = SessionBus::connection();
    const bool application = program == Program::application;
    if (application) {
        // ExportAdaptors publishes the adaptors that are children of the object, so this one must
        // exist before registerObject. The object in turn goes up before the name, so whoever sees
        // the name owned can already call Reopen.
        new VellinAdaptor(this);
        bus.registerObject(Identifiers::objectPath, this, QDBusConnection::ExportAdaptors);
    }
    const QString name = application ? Identifiers::applicationBusName : Identifiers::agentBusName;
    // Without queueing, a second copy learns at once that the name is taken, rather than being put
    // in line to inherit it when the first one quits.
    const bool claimed = bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                          QDBusConnectionInterface::DontAllowReplacement) ==
                         QDBusConnectionInterface::ServiceRegistered;
    if (!claimed && application)
        bus.unregisterObject(Identifiers::objectPath);
    return claimed ? NameClaim::claimed : NameClaim::taken;
}

void LinuxProgramBus::watchShowPrompt()
{
    if (!SessionBus::connected())
        return;
    // Bound to the agent's name: QtDBus drops the signal from any other sender.
    auto *agent = new ComQuorvaneVellinInterface(Identifiers::agentBusName, Identifiers::objectPath,
                                                 SessionBus::connection(), this);
    connect(agent, &ComQuorvaneVellinInterface::showPrompt, this, &ProgramBus::showPromptReceived);
}

bool LinuxProgramBus::callReopen()
{
    // False covers a missing bus, an absent application, an error reply and no answer within five
    // seconds; the caller cannot tell them apart.
    if (!SessionBus::connected())
        return false;
    ComQuorvaneVellinInterface application(Identifiers::applicationBusName, Identifiers::objectPath,
                                           SessionBus::connection());
    application.setTimeout(reopenTimeoutMs);
    QDBusPendingReply<> reply = application.Reopen();
    reply.waitForFinished();
    return !reply.isError();
}

void LinuxProgramBus::watchApplication()
{
    if (!SessionBus::connected() || m_applicationWatcher)
        return;
    // The watcher comes before the query below, so an owner change falling between the two is
    // still reported and corrects the record.
    m_applicationWatcher = new QDBusServiceWatcher(Identifiers::applicationBusName, SessionBus::connection(),
                                                   QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_applicationWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &oldOwner, const QString &newOwner) {
                noteApplicationOwner(oldOwner, newOwner);
            });
    // Asked once; from here on the watcher keeps the answer current without a round trip per tick.
    m_applicationOwned =
        SessionBus::connection().interface()->isServiceRegistered(Identifiers::applicationBusName);
}

void LinuxProgramBus::noteApplicationOwner(const QString &oldOwner, const QString &newOwner)
{
    // A start ("" to ":1.7") only sets the record. An end (":1.7" to "") clears it and emits the
    // signal. A direct handover (":1.7" to ":1.9") leaves it true and emits nothing.
    m_applicationOwned = !newOwner.isEmpty();
    if (!oldOwner.isEmpty() && newOwner.isEmpty())
        Q_EMIT applicationTerminated();
}

bool LinuxProgramBus::applicationRunning()
{
    if (!SessionBus::connected()) {
        // Without a bus the name cannot tell, but the processes can; otherwise every owed tick
        // would start yet another copy.
        return Processes::anyRuns(Processes::applicationPath());
    }
    // Empty until watchApplication() has run; before that each call costs a round trip to the bus.
    if (m_applicationOwned)
        return *m_applicationOwned;
    return SessionBus::connection().interface()->isServiceRegistered(Identifiers::applicationBusName);
}

void LinuxProgramBus::postShowPrompt()
{
    if (SessionBus::connected()) {
        SessionBus::connection().send(
            QDBusMessage::createSignal(Identifiers::objectPath, Identifiers::interfaceName, u"showPrompt"_s));
    }
}

void LinuxProgramBus::Reopen()
{
    Q_EMIT reopenRequested();
}
