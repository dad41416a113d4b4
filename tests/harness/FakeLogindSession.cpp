/*
 * Holds the lock state of the one session and announces each setting of it on the bus.
 */
#include "FakeLogindSession.h"

#include <QDBusMessage>
#include <QVariantMap>

using namespace Qt::StringLiterals;

FakeLogindSession::FakeLogindSession(const QDBusConnection &bus) : bus(bus)
{
}

void FakeLogindSession::setLockedHint(bool value)
{
    // Stored before the signal goes out, so a receiver that reads the property in response gets
    // the new value.
    locked = value;
    QDBusMessage signal =
        QDBusMessage::createSignal(objectPath, u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s);
    // The arguments are the interface, the changed values and the names of properties invalidated
    // without a value, here none.
    signal << u"org.freedesktop.login1.Session"_s << QVariantMap{{u"LockedHint"_s, value}} << QStringList();
    bus.send(signal);
}
