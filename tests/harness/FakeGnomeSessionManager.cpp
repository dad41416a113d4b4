/*
 * Answers registration and inhibitor calls on a bus connection opened under its own name. The
 * slots log to one list in order of arrival, and a counter follows the inhibitors. Callers can
 * reach it only after start has succeeded.
 */
#include "FakeGnomeSessionManager.h"

using namespace Qt::StringLiterals;

FakeGnomeSessionManager::FakeGnomeSessionManager()
    : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-gnome-session"_s))
{
}

FakeGnomeSessionManager::~FakeGnomeSessionManager()
{
    QDBusConnection::disconnectFromBus(u"fake-gnome-session"_s);
}

bool FakeGnomeSessionManager::start()
{
    // The name comes last, so whoever sees it appear finds both objects already exported.
    return bus.isConnected() &&
           bus.registerObject(u"/org/gnome/SessionManager"_s, this, QDBusConnection::ExportAllSlots) &&
           bus.registerObject(FakeGnomeSessionClient::objectPath, &client,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
           bus.registerService(u"org.gnome.SessionManager"_s);
}

QDBusObjectPath FakeGnomeSessionManager::RegisterClient(const QString &appId, const QString &)
{
    // Every registration gets the same client object, whatever the application id.
    calls.append(u"RegisterClient "_s + appId);
    return QDBusObjectPath(FakeGnomeSessionClient::objectPath);
}

uint FakeGnomeSessionManager::Inhibit(const QString &appId, uint, const QString &reason, uint flags)
{
    calls.append(u"Inhibit %1 %2 %3"_s.arg(appId).arg(flags).arg(reason));
    ++heldInhibitors;
    // Cookies count up from 1, so 0 is not the first one handed out.
    return nextCookie++;
}

void FakeGnomeSessionManager::Uninhibit(uint)
{
    // The cookie is not looked up; the count relies on each inhibitor being given back once.
    calls.append(u"Uninhibit"_s);
    --heldInhibitors;
}
