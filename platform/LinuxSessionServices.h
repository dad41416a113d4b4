#pragma once

#include "ScreenLockTracker.h"
#include "SessionServices.h"

#include <QVariantMap>

class QDBusServiceWatcher;

// The session services on a freedesktop desktop: well-known names and signals on the session
// bus, logind on the system bus, XDG autostart for the login item.
class LinuxSessionServices : public SessionServices
{
    Q_OBJECT

public:
    LinuxSessionServices();

    NameClaim claimBusName(Program program) override;
    void watchShowPrompt() override;
    void watchSessionEvents() override;
    bool callReopen() override;
    void postShowPrompt() override;
    int runningApplicationCount() override;
    std::optional<QString> launchApplication(const QString &path) override;
    void forceEndAgent() override;
    void revealFile(const QString &path) override;

    LoginItemStatus loginItemStatus() override;
    std::optional<QString> registerLoginItem() override;
    std::optional<QString> unregisterLoginItem() override;
    void openLoginItemsSettings() override;

public Q_SLOTS:
    // Served on the bus as com.quorvane.vellin.Reopen (through the generated adaptor).
    void Reopen();

private Q_SLOTS:
    void onPrepareForSleep(bool start);
    void onScreenSaverActiveChanged(bool active);
    void onSessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                    const QStringList &invalidated);

private:
    void watchApplicationTerminations();
    void watchSleep();
    void watchScreenSavers();
    void watchLogindSession();
    void reportScreenLocked(bool locked);
    bool hasSessionBus() const;

    QDBusServiceWatcher *applicationWatcher = nullptr;
    ScreenLockTracker lockTracker;
};
