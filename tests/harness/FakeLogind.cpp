/*
 * Serves a login manager with a single session over D-Bus and tracks inhibitors through pipes.
 * start creates the session, exports both objects and takes the name; stop undoes this, so
 * setLockedHint may only be called in between. For each inhibitor the read end stays here and the
 * write end goes to the caller, whose closing of it shows up here as end of file.
 */
#include "FakeLogind.h"

#include "FakeLogindSession.h"

#include <QDBusConnectionInterface>
#include <QSocketNotifier>
#include <poll.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

FakeLogind::FakeLogind(QObject *parent) : QObject(parent), bus(QDBusConnection::systemBus())
{
}

FakeLogind::FakeLogind(const QDBusConnection &connection, QObject *parent) : QObject(parent), bus(connection)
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
    // The chain stops at the first failure, and the name is taken only once both objects can
    // answer.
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
    // Destroyed only after its path is unregistered, so the bus never points at a dead object.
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

QDBusUnixFileDescriptor FakeLogind::Inhibit(const QString &what, const QString &who, const QString &why,
                                            const QString &mode)
{
    inhibitCalls.append(QStringList{what, who, why, mode}.join(u' '));
    int ends[2];
    // Without a pipe the caller gets an invalid descriptor; the call stays in the log but counts
    // as no inhibitor.
    if (::pipe(ends) != 0)
        return {};
    // QDBusUnixFileDescriptor duplicates the descriptor it is given, so the original is closed at
    // once. Left open, it would keep a writer alive in this process and the release would never be
    // noticed.
    const QDBusUnixFileDescriptor handedOut(ends[1]);
    ::close(ends[1]);
    ++heldInhibitors;
    readEnds.append(ends[0]);
    auto *watcher = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
    connect(watcher, &QSocketNotifier::activated, this, [this, watcher, readEnd = ends[0]] {
        char byte;
        // Data written into the pipe is no release; end of file, where read returns 0, is.
        if (::read(readEnd, &byte, 1) > 0)
            return;
        --heldInhibitors;
        // Switched off before the descriptor is closed, since its number may be reused. The
        // watcher is still emitting its signal here, so it can only be deleted later.
        watcher->setEnabled(false);
        watcher->deleteLater();
        readEnds.removeOne(readEnd);
        ::close(readEnd);
    });
    return handedOut;
}

int FakeLogind::inhibitorsHeldNow() const
{
    int held = 0;
    for (const int readEnd : readEnds) {
        // POLLHUP is reported without being asked for. If a caller has just closed its end and the
        // event loop has not run, heldInhibitors still says 1 while this function returns 0.
        pollfd end{readEnd, POLLIN, 0};
        // A pipe whose every writer is gone hangs up at once.
        if (::poll(&end, 1, 0) >= 0 && (end.revents & POLLHUP) == 0)
            ++held;
    }
    return held;
}
