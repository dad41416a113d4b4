/*
 * Offers the session's services in one object: bus names and messages between application and
 * agent, sleep and lock events, and the agent's autostart entry with its process. Incoming bus
 * signals reach private slots that filter them and emit the interface's own signals. Registering
 * and unregistering the login item change the entry first and the process second, then wait on the
 * agent's bus name so that a following call finds a settled state. Methods that need the session
 * bus check for it and otherwise return early or use a fallback.
 */
#include "LinuxSessionServices.h"

#include "AutostartEntry.h"
#include "VellinAdaptor.h"
#include "VellinInterface.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString applicationName = u"com.quorvane.vellin"_s;
const QString agentName = u"com.quorvane.vellin.agent"_s;
const QString vellinPath = u"/com/quorvane/vellin"_s;
const QString vellinInterface = u"com.quorvane.vellin"_s;
const QString logindName = u"org.freedesktop.login1"_s;
const QString logindPath = u"/org/freedesktop/login1"_s;
const QString logindManager = u"org.freedesktop.login1.Manager"_s;
const QString logindSession = u"org.freedesktop.login1.Session"_s;
constexpr int logindCallTimeoutMs = 2000;
constexpr int reopenTimeoutMs = 5000;
constexpr int agentEndWaitMs = 2000;
constexpr int agentStartWaitMs = 3000;
constexpr int fileManagerTimeoutMs = 5000;

QDBusConnection sessionBus()
{
    return QDBusConnection::sessionBus();
}

QDBusConnection systemBus()
{
    return QDBusConnection::systemBus();
}

// Polls every 10 ms until the agent name's state differs from `owned` or the time is up, blocking
// the calling thread meanwhile. With true it waits for the name to be released, with false for it
// to appear. It returns nothing, so a timeout looks the same as success. Callers must have checked
// the session bus first, since the interface pointer is used directly.
void waitWhileAgentNameOwned(bool owned, int timeoutMs)
{
    QDBusConnectionInterface *bus = sessionBus().interface();
    const QDeadlineTimer deadline(timeoutMs);
    while (bus->isServiceRegistered(agentName).value() == owned && !deadline.hasExpired())
        QThread::msleep(10);
}

// The flag is static, so the message appears once per process however many service objects are
// created.
void reportMissingSessionBusOnce()
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    std::fprintf(stderr, "vellin: no session bus (%s); running without its services\n",
                 qPrintable(sessionBus().lastError().message()));
}

struct SettingsCommand
{
    // A bare command name; it is looked up in PATH before use, so an uninstalled tool is passed
    // over.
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
    // An unknown desktop yields an empty list, which makes the caller's loop move on to the next
    // name.
    return {};
}

// XDG_CURRENT_DESKTOP may hold several names. For "ubuntu:GNOME", "ubuntu" offers no commands,
// then "GNOME" tries gnome-session-properties and after it gnome-tweaks. The first command that is
// both found and started ends the search; false tells the caller to use its own fallback.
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

// Blocks for at most two seconds. An error reply, a timeout and a reply without arguments all give
// nothing, so the caller can go on to its next way of finding the session.
std::optional<QDBusObjectPath> callForSessionPath(const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(logindName, logindPath, logindManager, method);
    call.setArguments(arguments);
    const QDBusMessage reply = systemBus().call(call, QDBus::Block, logindCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return qdbus_cast<QDBusObjectPath>(reply.arguments().constFirst());
}

// The logind session this process runs in, by process, else by $XDG_SESSION_ID.
std::optional<QDBusObjectPath> ownLogindSession()
{
    // The pid is passed as uint because QtDBus derives the argument's D-Bus type from the variant,
    // and the method takes an unsigned 32-bit number.
    if (auto path = callForSessionPath(u"GetSessionByPID"_s, {QVariant::fromValue(uint(getpid()))}))
        return path;
    const QString sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    if (sessionId.isEmpty())
        return std::nullopt;
    return callForSessionPath(u"GetSession"_s, {sessionId});
}

// Without a session bus the application's name cannot tell whether it runs, but its
// processes can; otherwise every owed tick would start yet another copy.
bool anyProcessRuns(const QString &executable)
{
    // The links in /proc lead to the resolved file, so the path has to be resolved the same way
    // before comparing. A missing file resolves to an empty string and must stop here: entries of
    // /proc that are no processes have no exe link and give an empty target too, which would count
    // as a match.
    const QString target = QFileInfo(executable).canonicalFilePath();
    if (target.isEmpty())
        return false;
    const QStringList processes = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(processes.cbegin(), processes.cend(), [&target](const QString &process) {
        return QFileInfo(u"/proc/"_s + process + u"/exe"_s).symLinkTarget() == target;
    });
}

} // namespace

LinuxSessionServices::LinuxSessionServices()
{
    // As a child of this object the adaptor is picked up by ExportAdaptors in claimBusName(), and
    // Qt deletes it together with its parent.
    new VellinAdaptor(this);
    if (!hasSessionBus())
        reportMissingSessionBusOnce();
}

SessionServices::NameClaim LinuxSessionServices::claimBusName(Program program)
{
    if (!hasSessionBus())
        return NameClaim::noSessionBus;
    // Only the application serves calls. Its object is registered ahead of the name, so a caller
    // that finds the name owned also finds the object behind it.
    if (program == Program::application)
        sessionBus().registerObject(vellinPath, this, QDBusConnection::ExportAdaptors);
    const QString name = program == Program::application ? applicationName : agentName;
    const bool claimed =
        sessionBus().interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                  QDBusConnectionInterface::DontAllowReplacement) ==
        QDBusConnectionInterface::ServiceRegistered;
    // A copy that lost the name withdraws its object again; the agent has none to withdraw.
    if (!claimed && program == Program::application)
        sessionBus().unregisterObject(vellinPath);
    return claimed ? NameClaim::claimed : NameClaim::taken;
}

void LinuxSessionServices::watchShowPrompt()
{
    if (!hasSessionBus())
        return;
    // Bound to the agent's name: QtDBus drops the signal from any other sender.
    auto *agent = new ComQuorvaneVellinInterface(agentName, vellinPath, sessionBus(), this);
    connect(agent, &ComQuorvaneVellinInterface::showPrompt, this, &SessionServices::showPromptReceived);
}

// The four sources are set up independently, so a missing system bus still leaves the session bus
// ones working, and the other way round.
void LinuxSessionServices::watchSessionEvents()
{
    watchApplicationTerminations();
    watchSleep();
    watchScreenSavers();
    watchLogindSession();
}

bool LinuxSessionServices::callReopen()
{
    if (!hasSessionBus())
        return false;
    ComQuorvaneVellinInterface application(applicationName, vellinPath, sessionBus());
    // Limits the wait below to five seconds; running out of time is an error like any other and
    // returns false.
    application.setTimeout(reopenTimeoutMs);
    QDBusPendingReply<> reply = application.Reopen();
    reply.waitForFinished();
    return !reply.isError();
}

void LinuxSessionServices::postShowPrompt()
{
    if (hasSessionBus())
        sessionBus().send(QDBusMessage::createSignal(vellinPath, vellinInterface, u"showPrompt"_s));
}

// The result is 0 or 1 even if several copies run: a bus name has at most one owner, and the
// process search stops at its first match.
int LinuxSessionServices::runningApplicationCount()
{
    if (!hasSessionBus())
        return anyProcessRuns(applicationPath()) ? 1 : 0;
    return sessionBus().interface()->isServiceRegistered(applicationName).value() ? 1 : 0;
}

std::optional<QString> LinuxSessionServices::launchApplication(const QString &path)
{
    QProcess process;
    process.setProgram(path);
    // The started program must not keep the caller's folder busy.
    process.setWorkingDirectory(QDir::homePath());
    // Nothing means the program was started, a text is the reason it was not; registerLoginItem()
    // builds its own message from that text.
    if (process.startDetached())
        return std::nullopt;
    return process.errorString();
}

void LinuxSessionServices::forceEndAgent()
{
    if (!hasSessionBus())
        return;
    QDBusConnectionInterface *bus = sessionBus().interface();
    const QDBusReply<uint> pid = bus->servicePid(agentName);
    // An invalid reply means nobody owns the name. The other checks guard the kill below: pid 0
    // would address the caller's whole process group, 1 is the init process, and the process's own
    // pid would end the caller itself.
    if (!pid.isValid() || pid.value() <= 1 || pid.value() == uint(getpid()))
        return;
    ::kill(pid_t(pid.value()), SIGKILL);
    // A helper started right after this must find the name free.
    waitWhileAgentNameOwned(true, agentEndWaitMs);
}

void LinuxSessionServices::revealFile(const QString &path)
{
    if (hasSessionBus()) {
        QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s,
                                                           u"/org/freedesktop/FileManager1"_s,
                                                           u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
        call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
        // Only a proper reply ends the method here. An error or five seconds of silence falls
        // through to opening the folder, where the file is not selected.
        if (sessionBus().call(call, QDBus::Block, fileManagerTimeoutMs).type() == QDBusMessage::ReplyMessage)
            return;
    }
    QProcess::startDetached(u"xdg-open"_s, {QFileInfo(path).absolutePath()});
}

SessionServices::LoginItemStatus LinuxSessionServices::loginItemStatus()
{
    // Checked before the entry, so a missing helper reports notFound even while an enabled
    // autostart entry still exists.
    if (!QFileInfo(agentPath()).isExecutable())
        return LoginItemStatus::notFound;
    switch (AutostartEntry::status()) {
    case AutostartEntry::Status::enabled:
        return LoginItemStatus::enabled;
    case AutostartEntry::Status::switchedOff:
        // The entry exists but has been switched off, which is kept apart from having no entry at
        // all.
        return LoginItemStatus::requiresApproval;
    case AutostartEntry::Status::absent:
        break;
    }
    return LoginItemStatus::notRegistered;
}

// Checks the helper, writes the entry, starts the helper and waits for its name, in that order.
// Nothing means success and a text is the error. If only the start fails, the entry stays in
// place, as the message says, so the item is registered although no helper runs yet.
std::optional<QString> LinuxSessionServices::registerLoginItem()
{
    const QString agent = agentPath();
    if (!QFileInfo(agent).isExecutable())
        return u"Vellin's background helper was not found at %1."_s.arg(agent);
    if (const auto error = AutostartEntry::install(agent))
        return error;
    if (const auto error = launchApplication(agent))
        return u"The helper is registered but could not be started: %1"_s.arg(*error);
    // A turn-off right after this must find the new helper to end it.
    if (hasSessionBus())
        waitWhileAgentNameOwned(false, agentStartWaitMs);
    return std::nullopt;
}

std::optional<QString> LinuxSessionServices::unregisterLoginItem()
{
    // The entry goes first: if it cannot be removed, the running helper is left alone and the
    // state stays as it was. Once it is gone, ending the process completes the turn-off.
    if (const auto error = AutostartEntry::uninstall())
        return error;
    forceEndAgent();
    return std::nullopt;
}

void LinuxSessionServices::openLoginItemsSettings()
{
    if (startSettingsOfCurrentDesktop())
        return;
    const QString folder = QFileInfo(AutostartEntry::userPath()).absolutePath();
    // The autostart folder may not exist before a first entry is written, and xdg-open can only
    // open one that does.
    QDir().mkpath(folder);
    QProcess::startDetached(u"xdg-open"_s, {folder});
}

void LinuxSessionServices::Reopen()
{
    Q_EMIT reopenRequested();
}

void LinuxSessionServices::onPrepareForSleep(bool start)
{
    // False marks the end of the sleep; the true sent beforehand is ignored.
    if (!start)
        Q_EMIT wokeFromSleep();
}

void LinuxSessionServices::onScreenSaverActiveChanged(bool active)
{
    reportScreenLocked(active);
}

void LinuxSessionServices::onSessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                                      const QStringList &)
{
    // Most property changes do not concern the lock; without this key the tracker must not be told
    // anything, since a default of false would read as an unlock.
    const auto lockedHint = changed.constFind(u"LockedHint"_s);
    if (interface == logindSession && lockedHint != changed.constEnd())
        reportScreenLocked(lockedHint->toBool());
}

void LinuxSessionServices::watchApplicationTerminations()
{
    // The pointer doubles as a mark that watching has begun, so repeated calls do not report one
    // termination twice.
    if (!hasSessionBus() || applicationWatcher)
        return;
    applicationWatcher = new QDBusServiceWatcher(applicationName, sessionBus(),
                                                 QDBusServiceWatcher::WatchForUnregistration, this);
    connect(applicationWatcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &SessionServices::applicationTerminated);
}

void LinuxSessionServices::watchSleep()
{
    // The SLOT text must match the slot's declared signature, as Qt resolves it by name at run
    // time, not while compiling.
    systemBus().connect(logindName, logindPath, logindManager, u"PrepareForSleep"_s, this,
                        SLOT(onPrepareForSleep(bool)));
}

void LinuxSessionServices::watchScreenSavers()
{
    if (!hasSessionBus())
        return;
    // Any object path: KDE reports on /ScreenSaver as well as on /org/freedesktop/ScreenSaver.
    for (const QString &name : {u"org.gnome.ScreenSaver"_s, u"org.freedesktop.ScreenSaver"_s})
        sessionBus().connect(name, QString(), name, u"ActiveChanged"_s, this,
                             SLOT(onScreenSaverActiveChanged(bool)));
}

void LinuxSessionServices::watchLogindSession()
{
    if (!systemBus().isConnected())
        return;
    const std::optional<QDBusObjectPath> session = ownLogindSession();
    if (!session)
        return;
    // Bound to the path of this session, so locks of other users' sessions are not reported here.
    systemBus().connect(logindName, session->path(), u"org.freedesktop.DBus.Properties"_s,
                        u"PropertiesChanged"_s, this,
                        SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
}

// Screen savers and logind may both report one lock, so all reports meet in the one tracker, and
// its answer alone decides whether the unlock is announced.
void LinuxSessionServices::reportScreenLocked(bool locked)
{
    if (lockTracker.report(locked))
        Q_EMIT screenUnlocked();
}

bool LinuxSessionServices::hasSessionBus() const
{
    // Asked anew on each call rather than remembered, so a connection lost while running is
    // noticed by the next method that needs it.
    return sessionBus().isConnected();
}
