#pragma once

#include "FakeLogind.h"

#include <QObject>

// Sends the session events a desktop would: screen savers on the session bus, logind on the
// system bus, each from the owner of the service's well-known name as receivers require.
class SessionEventSource : public QObject
{
    Q_OBJECT

public:
    enum class Locker
    {
        gnomeScreenSaver,
        freedesktopScreenSaver,
        logind
    };

    bool start();
    void setLocked(Locker locker, bool locked);
    void lockAndUnlock(Locker locker);
    void sleepAndWake();

private:
    FakeLogind logind;
};
