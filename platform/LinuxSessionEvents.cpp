/*
 * Turns signals from logind and the screen savers into two events, woken from sleep and screen
 * unlocked. watch() sets up the three sources independently, so one that is unavailable leaves the
 * others working. The lock reports all pass through reportScreenLocked() into a single tracker,
 * whose answer decides whether an unlock is announced.
 */
#include "LinuxSessionEvents.h"

#include "GnomeScreenSaverInterface.h"
#include "LogindManagerInterface.h"
#include "PropertiesInterface.h"
#include "ScreenSaverInterface.h"
#include "SessionBus.h"

#include <QDBusConnection>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString logindName = u"org.freedesktop.login1"_s;
const QString logindSessionInterface = u"org.freedesktop.login1.Session"_s;
constexpr int logindCallTimeoutMs = 2000;

QDBusConnection systemBus()
{
    return QDBusConnection::systemBus();
}

// The logind session this process runs in, by process, else by $XDG_SESSION_ID.
std::optional<QString> ownLogindSession(OrgFreedesktopLogin1ManagerInterface &logind)
{
    // This lookup fails for a process that logind counts to no session, for example one started by
    // the user's systemd manager; the environment variable can still name the session then.
    QDBusReply<QDBusObjectPath> byProcess = logind.GetSessionByPID(uint(getpid()));
    if (byProcess.isValid())
        return byProcess.value().path();
    const QString sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    if (sessionId.isEmpty())
        return std::nullopt;
    QDBusReply<QDBusObjectPath> byId = logind.GetSession(sessionId);
    return byId.isValid() ? std::optional(byId.value().path()) : std::nullopt;
}

} // namespace

// Call it once per object: each call creates new proxies with their own connections, so a second
// one would announce every wake twice.
void LinuxSessionEvents::watch()
{
    watchSleep();
    watchScreenSavers();
    watchLogindSession();
}

void LinuxSessionEvents::watchSleep()
{
    if (!systemBus().isConnected())
        return;
    auto *logind =
        new OrgFreedesktopLogin1ManagerInterface(logindName, u"/org/freedesktop/login1"_s, systemBus(), this);
    // logind sends true just before the machine sleeps and false after it resumes, so only false
    // is a wake.
    connect(logind, &OrgFreedesktopLogin1ManagerInterface::PrepareForSleep, this, [this](bool start) {
        if (!start)
            Q_EMIT wokeFromSleep();
    });
}

void LinuxSessionEvents::watchScreenSavers()
{
    if (!SessionBus::connected())
        return;
    // An active screen saver is taken as a locked screen and an inactive one as unlocked.
    const auto onActiveChanged = [this](bool active) { reportScreenLocked(active); };
    auto *gnome = new OrgGnomeScreenSaverInterface(u"org.gnome.ScreenSaver"_s, u"/org/gnome/ScreenSaver"_s,
                                                   SessionBus::connection(), this);
    connect(gnome, &OrgGnomeScreenSaverInterface::ActiveChanged, this, onActiveChanged);
    // KDE reports on /ScreenSaver as well as on the standard path.
    for (const QString &path : {u"/org/freedesktop/ScreenSaver"_s, u"/ScreenSaver"_s}) {
        auto *freedesktop = new OrgFreedesktopScreenSaverInterface(u"org.freedesktop.ScreenSaver"_s, path,
                                                                   SessionBus::connection(), this);
        connect(freedesktop, &OrgFreedesktopScreenSaverInterface::ActiveChanged, this, onActiveChanged);
    }
}

void LinuxSessionEvents::watchLogindSession()
{
    if (!systemBus().isConnected())
        return;
    // A local proxy is enough here, since it serves only the lookup. Its calls block, so each of
    // the two possible ones is limited to two seconds.
    OrgFreedesktopLogin1ManagerInterface logind(logindName, u"/org/freedesktop/login1"_s, systemBus());
    logind.setTimeout(logindCallTimeoutMs);
    const std::optional<QString> session = ownLogindSession(logind);
    if (!session)
        return;
    // Lives as long as this object, because it carries the signal for the session's path.
    auto *properties = new OrgFreedesktopDBusPropertiesInterface(logindName, *session, systemBus(), this);
    connect(properties, &OrgFreedesktopDBusPropertiesInterface::PropertiesChanged, this,
            [this](const QString &interface, const QVariantMap &changed, const QStringList &) {
                onSessionPropertiesChanged(interface, changed);
            });
}

void LinuxSessionEvents::onSessionPropertiesChanged(const QString &interface, const QVariantMap &changed)
{
    // The signal lists just the properties that changed, so a missing LockedHint means no news
    // about the lock, not an unlocked screen. The interface is compared too, as one path can
    // report properties of several interfaces.
    const auto lockedHint = changed.constFind(u"LockedHint"_s);
    if (interface == logindSessionInterface && lockedHint != changed.constEnd())
        reportScreenLocked(lockedHint->toBool());
}

// Several sources can report the same lock or unlock, so they must share this one tracker rather
// than emit on their own.
void LinuxSessionEvents::reportScreenLocked(bool locked)
{
    if (m_lockTracker.report(locked))
        Q_EMIT screenUnlocked();
}
