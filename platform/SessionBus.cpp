/*
 * Wraps Qt's shared session bus connection and reports its absence once per process.
 */
#include "SessionBus.h"

#include <QDBusError>
#include <cstdio>

namespace SessionBus {

QDBusConnection connection()
{
    return QDBusConnection::sessionBus();
}

bool connected()
{
    return connection().isConnected();
}

void reportIfMissing()
{
    static bool reported = false;
    // A connected bus leaves the flag unset, so a later loss can still be reported.
    if (reported || connected())
        return;
    reported = true;
    std::fprintf(stderr, "vellin: no session bus (%s); running without its services\n",
                 qPrintable(connection().lastError().message()));
}

} // namespace SessionBus
