#pragma once

#include <QDBusConnection>

// The session bus as the platform services use it: a program without one starts all the same,
// says so once, and goes on without the bus-based services.
namespace SessionBus {

QDBusConnection connection();
bool connected();
// One line on stderr, the first time a service finds no session bus.
void reportIfMissing();

} // namespace SessionBus
