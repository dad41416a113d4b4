#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <memory>

class FakeLogindSession;

// Stands in for systemd-logind on the private system bus of a test session: owns
// org.freedesktop.login1, so its signals pass the receivers' sender checks, and lets
// the test send the wake and unlock signals a real machine would.
class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.login1");
    static inline const QString managerPath = QStringLiteral("/org/freedesktop/login1");

    explicit FakeLogind(QObject *parent = nullptr);
    ~FakeLogind() override;

    // Takes the name on the system bus; false when there is no system bus or the name is taken.
    bool start();
    void stop();

    void emitPrepareForSleep(bool start);
    void setLockedHint(bool locked);
    QString sessionPath() const;

public Q_SLOTS:
    // Every caller belongs to the one session of the test.
    QDBusObjectPath GetSession(const QString &sessionId);
    QDBusObjectPath GetSessionByPID(uint pid);

Q_SIGNALS:
    void PrepareForSleep(bool start);

private:
    QDBusConnection bus;
    std::unique_ptr<FakeLogindSession> session;
};
