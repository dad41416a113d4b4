#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class FakeLogindSession;

// Stands in for systemd-logind on the private system bus of a test session: owns
// org.freedesktop.login1, so its signals pass the receivers' sender checks, and lets
// the test send the wake and unlock signals a real machine would. An inhibitor is one end of a
// pipe, held until the caller closes its end.
class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.login1");
    static inline const QString managerPath = QStringLiteral("/org/freedesktop/login1");

    explicit FakeLogind(QObject *parent = nullptr);
    // On a connection of its own, apart from the code under test.
    explicit FakeLogind(const QDBusConnection &connection, QObject *parent = nullptr);
    ~FakeLogind() override;

    // Takes the name on the system bus; false when there is no system bus or the name is taken.
    bool start();
    void stop();

    void emitPrepareForSleep(bool start);
    void setLockedHint(bool locked);
    QString sessionPath() const;

    // "what who why mode" of every Inhibit call.
    QStringList inhibitCalls;
    // Inhibitors whose pipe the caller still holds open, as the event loop has seen it.
    std::atomic<int> heldInhibitors = 0;
    // The same as the kernel tells it right now, without waiting for the event loop to look.
    int inhibitorsHeldNow() const;

public Q_SLOTS:
    // Every caller belongs to the one session of the test.
    QDBusObjectPath GetSession(const QString &sessionId);
    QDBusObjectPath GetSessionByPID(uint pid);
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why,
                                    const QString &mode);

Q_SIGNALS:
    void PrepareForSleep(bool start);

private:
    QDBusConnection bus;
    std::unique_ptr<FakeLogindSession> session;
    QList<int> readEnds;
};
