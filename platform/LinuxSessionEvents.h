#pragma once

#include "ScreenLockTracker.h"
#include "SessionEvents.h"

#include <QVariantMap>

// Wake from logind's PrepareForSleep on the system bus; unlock from GNOME's and freedesktop's
// screen savers on the session bus and from the LockedHint of logind's session. Without a bus,
// what it would carry is simply not observed.
class LinuxSessionEvents : public SessionEvents
{
    Q_OBJECT

public:
    void watch() override;

private:
    void watchSleep();
    void watchScreenSavers();
    void watchLogindSession();
    void onSessionPropertiesChanged(const QString &interface, const QVariantMap &changed);
    void reportScreenLocked(bool locked);

    ScreenLockTracker m_lockTracker;
};
