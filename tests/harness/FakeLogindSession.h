#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// The test's login session, exported at its logind object path with the properties a
// desktop program reads.
class FakeLogindSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(bool Active READ active)
    Q_PROPERTY(bool LockedHint READ lockedHint)

public:
    static inline const QString sessionId = QStringLiteral("1");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/login1/session/_31");

    explicit FakeLogindSession(const QDBusConnection &bus);

    QString id() const { return sessionId; }
    bool active() const { return true; }
    bool lockedHint() const { return locked; }
    // Sends PropertiesChanged as logind does, also when the value stays the same.
    void setLockedHint(bool value);

private:
    QDBusConnection bus;
    bool locked = false;
};
