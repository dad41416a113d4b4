#pragma once

#include "FakeGnomeSessionClient.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <atomic>

// Stands in for GNOME's session manager on the private session bus of a test, on a connection of
// its own: records registrations and inhibitors, and lets the test ask the registered client.
class FakeGnomeSessionManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")

public:
    FakeGnomeSessionManager();
    ~FakeGnomeSessionManager() override;

    // Takes the name; false when there is no session bus or the name is taken.
    bool start();

    FakeGnomeSessionClient client;
    // "RegisterClient <app id>", "Inhibit <app id> <flags> <reason>", "Uninhibit".
    QStringList calls;
    // Inhibitors taken and not yet given back.
    std::atomic<int> heldInhibitors = 0;

public Q_SLOTS:
    QDBusObjectPath RegisterClient(const QString &appId, const QString &startupId);
    uint Inhibit(const QString &appId, uint toplevelXid, const QString &reason, uint flags);
    void Uninhibit(uint cookie);

private:
    QDBusConnection bus;
    uint nextCookie = 1;
};
