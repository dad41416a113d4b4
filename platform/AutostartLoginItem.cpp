/*
 * Ties the autostart entry to the running agent. Registering writes the entry and then starts the
 * agent; unregistering withdraws the entry and then kills the agent. The owner of the agent's bus
 * name tells whether one is running, and the process IDs of the last agent started and the last
 * one ended cover the moments when the name lags behind the process. A start requested while an
 * ended agent still holds the name is put off until the bus watcher reports the release.
 */
#include "AutostartLoginItem.h"

#include "AutostartEntry.h"
#include "Identifiers.h"
#include "LinuxProcesses.h"
#include "Processes.h"
#include "SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The program is a bare name, looked up in the search path before use.
struct SettingsCommand
{
    QString program;
    QStringList arguments;
};

// The startup-applications settings of the desktops that have them, best first.
QList<SettingsCommand> autostartSettingsCommands(const QString &desktop)
{
    if (desktop == u"KDE")
        return {{u"systemsettings"_s, {u"kcm_autostart"_s}},
                {u"kcmshell6"_s, {u"kcm_autostart"_s}},
                {u"kcmshell5"_s, {u"autostart"_s}}};
    if (desktop == u"GNOME" || desktop == u"Unity")
        return {{u"gnome-session-properties"_s, {}}, {u"gnome-tweaks"_s, {}}};
    if (desktop == u"XFCE")
        return {{u"xfce4-session-settings"_s, {}}};
    if (desktop == u"LXQt")
        return {{u"lxqt-config-session"_s, {}}};
    if (desktop == u"MATE")
        return {{u"mate-session-properties"_s, {}}};
    if (desktop == u"X-Cinnamon")
        return {{u"cinnamon-session-properties"_s, {}}};
    return {};
}

// Tries the desktops in the order of the variable and the commands of each in turn, until one
// starts. With ubuntu:GNOME, the first name has no commands, so the GNOME ones are tried. False
// means that nothing could be started.
bool startSettingsOfCurrentDesktop()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    for (const QString &desktop : desktops) {
        for (const SettingsCommand &command : autostartSettingsCommands(desktop)) {
            const QString program = QStandardPaths::findExecutable(command.program);
            if (!program.isEmpty() && QProcess::startDetached(program, command.arguments))
                return true;
        }
    }
    return false;
}

bool agentExists()
{
    return QFileInfo(Processes::agentPath()).isExecutable();
}

// The process that owns the agent's name, 0 for none.
uint agentNameOwner()
{
    if (!SessionBus::connected())
        return 0;
    const QDBusReply<uint> pid = SessionBus::connection().interface()->servicePid(Identifiers::agentBusName);
    // A bus error, such as the name having no owner, counts as no process.
    return pid.isValid() ? pid.value() : 0;
}

// A process ID may have been reused since it was noted, so the running executable is compared with
// the agent's resolved path. The check for an empty path keeps a missing agent from matching a
// process whose link cannot be read.
bool runsTheAgent(qint64 pid)
{
    const QString agent = QFileInfo(Processes::agentPath()).canonicalFilePath();
    return !agent.isEmpty() && QFileInfo(u"/proc/%1/exe"_s.arg(pid)).symLinkTarget() == agent;
}

void endProcess(qint64 pid)
{
    // To kill, 0 and negative numbers mean groups of processes and 1 is the init process, so none
    // of them may get through; nor may the application itself. SIGKILL gives the agent no chance
    // to clean up or refuse.
    if (pid > 1 && pid != QCoreApplication::applicationPid())
        ::kill(pid_t(pid), SIGKILL);
}

} // namespace

AutostartLoginItem::AutostartLoginItem()
{
    // Without a session bus there is no watcher, and none is needed: agentNameOwner then gives 0
    // and startAgent launches directly.
    if (!SessionBus::connected())
        return;
    m_agentWatcher = new QDBusServiceWatcher(Identifiers::agentBusName, SessionBus::connection(),
                                             QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_agentWatcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &AutostartLoginItem::onAgentNameReleased);
}

// A missing helper outranks the entry: the file may say on, but there would be nothing to start.
LoginItem::State AutostartLoginItem::state()
{
    return agentExists() ? AutostartEntry::status() : State::missing;
}

// The entry is written before the start, so when launching fails the agent stays registered and
// the error says so.
std::optional<QString> AutostartLoginItem::registerAgent()
{
    if (!agentExists())
        return QCoreApplication::translate("AutostartLoginItem",
                                           "Vellin's background helper was not found at %1")
            .arg(Processes::agentPath());
    if (const auto error = AutostartEntry::install(Processes::agentPath()))
        return error;
    return startAgent();
}

// If the entry cannot be withdrawn, the running agent is left alone and the error is returned.
std::optional<QString> AutostartLoginItem::unregisterAgent()
{
    if (const auto error = AutostartEntry::uninstall())
        return error;
    quitRunningAgents();
    return std::nullopt;
}

void AutostartLoginItem::quitRunningAgents()
{
    // Cleared first, or a start still waiting would bring the agent back as soon as the killed one
    // lets go of the name.
    m_startWhenNameReleased = false;
    if (const uint owner = agentNameOwner()) {
        endProcess(owner);
        // Remembered so that startAgent can tell this dying process from a live agent while the
        // bus still lists it.
        m_endedAgent = owner;
    }
    // Started a moment ago, it may not own its name yet.
    if (m_startedAgent && runsTheAgent(m_startedAgent))
        endProcess(m_startedAgent);
    m_startedAgent = 0;
}

void AutostartLoginItem::openSettings()
{
    if (startSettingsOfCurrentDesktop())
        return;
    const QString folder = QFileInfo(AutostartEntry::userPath()).absolutePath();
    // The folder may not exist before the first entry is written, and the file manager needs one
    // to open.
    QDir().mkpath(folder);
    QProcess::startDetached(u"xdg-open"_s, {folder});
}

// Suppose process 4120 was just killed and the agent is registered again at once. The bus may
// still name 4120 as owner, which equals m_endedAgent, so the start is deferred and none is
// returned as for success. With no owner it launches now; with another owner there is nothing to
// do.
std::optional<QString> AutostartLoginItem::startAgent()
{
    const uint owner = agentNameOwner();
    if (owner == 0)
        return launchAgent();
    // An agent ended a moment ago still holds the name, and a new one would find it taken and
    // leave: it starts once the bus reports the name free. A live agent goes on as it is.
    if (owner == m_endedAgent)
        m_startWhenNameReleased = true;
    return std::nullopt;
}

std::optional<QString> AutostartLoginItem::launchAgent()
{
    if (const auto error = LinuxProcesses::startDetached(Processes::agentPath(), &m_startedAgent,
                                                         LinuxProcesses::Streams::none))
        return QCoreApplication::translate("AutostartLoginItem",
                                           "The helper is registered but could not be started: %1")
            .arg(*error);
    return std::nullopt;
}

// The signal also comes when an agent exits by itself; without a deferred start it is ignored. The
// flag is cleared before launching, so one request starts one agent.
void AutostartLoginItem::onAgentNameReleased()
{
    if (!m_startWhenNameReleased)
        return;
    m_startWhenNameReleased = false;
    launchAgent();
}
