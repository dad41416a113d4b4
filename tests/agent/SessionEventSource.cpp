/*
 * Plays the desktop's part in session events: it takes two screen saver names on the session bus,
 * starts the fake logind and then sends lock, unlock and sleep signals on demand. start() must
 * come first, so that the signals leave from the connection that owns the names. Locking goes
 * through setLocked(), which picks the service for a Locker.
 */
#include "SessionEventSource.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

using namespace Qt::StringLiterals;

namespace {

const QString gnomeScreenSaver = u"org.gnome.ScreenSaver"_s;
const QString freedesktopScreenSaver = u"org.freedesktop.ScreenSaver"_s;

void sendActiveChanged(const QString &service, const QString &path, bool active)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, service, u"ActiveChanged"_s);
    signal << active;
    QDBusConnection::sessionBus().send(signal);
}

} // namespace

bool SessionEventSource::start()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // interface() is null without a session bus. Being queued behind another owner of a name
    // counts as failure too.
    return bus &&
           bus->registerService(gnomeScreenSaver).value() == QDBusConnectionInterface::ServiceRegistered &&
           bus->registerService(freedesktopScreenSaver).value() ==
               QDBusConnectionInterface::ServiceRegistered &&
           logind.start();
}

void SessionEventSource::setLocked(Locker locker, bool locked)
{
    switch (locker) {
    case Locker::gnomeScreenSaver:
        sendActiveChanged(gnomeScreenSaver, u"/org/gnome/ScreenSaver"_s, locked);
        break;
    case Locker::freedesktopScreenSaver:
        sendActiveChanged(freedesktopScreenSaver, u"/org/freedesktop/ScreenSaver"_s, locked);
        break;
    case Locker::logind:
        logind.setLockedHint(locked);
        break;
    }
}

void SessionEventSource::lockAndUnlock(Locker locker)
{
    setLocked(locker, true);
    setLocked(locker, false);
}

void SessionEventSource::sleepAndWake()
{
    logind.emitPrepareForSleep(true);
    logind.emitPrepareForSleep(false);
}
