#include "FakeLogind.h"

#include "FakeLogindSession.h"

#include <QDBusConnectionInterface>

using namespace Qt::StringLiterals;

FakeLogind::FakeLogind(QObject *parent) : QObject(parent), bus(QDBusConnection::systemBus())
{
}

FakeLogind::~FakeLogind()
{
    stop();
}

bool FakeLogind::start()
{
    if (!bus.isConnected())
        return false;
    session = std::make_unique<FakeLogindSession>(bus);
    const auto exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals;
    return bus.registerObject(managerPath, this, exported) &&
           bus.registerObject(FakeLogindSession::objectPath, session.get(),
                              QDBusConnection::ExportAllProperties) &&
           bus.registerService(serviceName);
}

void FakeLogind::stop()
{
    if (!bus.isConnected())
        return;
    bus.unregisterService(serviceName);
    bus.unregisterObject(FakeLogindSession::objectPath);
    bus.unregisterObject(managerPath);
    session.reset();
}

void FakeLogind::emitPrepareForSleep(bool start)
{
    Q_EMIT PrepareForSleep(start);
}

void FakeLogind::setLockedHint(bool locked)
{
    session->setLockedHint(locked);
}

QString FakeLogind::sessionPath() const
{
    return FakeLogindSession::objectPath;
}

QDBusObjectPath FakeLogind::GetSession(const QString &)
{
    return QDBusObjectPath(FakeLogindSession::objectPath);
}

QDBusObjectPath FakeLogind::GetSessionByPID(uint)
{
    return QDBusObjectPath(FakeLogindSession::objectPath);
}
