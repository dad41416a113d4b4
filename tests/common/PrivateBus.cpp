/*
 * Starts a dbus-daemon, keeps its address and pid, and stops it on end or destruction.
 */
#include "PrivateBus.h"

#include <QProcess>
#include <csignal>

using namespace Qt::StringLiterals;

PrivateBus::PrivateBus()
{
    QProcess daemon;
    // With --fork the started process exits once the daemon runs, so waitForFinished returns.
    daemon.start(u"dbus-daemon"_s,
                 {u"--session"_s, u"--fork"_s, u"--nosyslog"_s, u"--print-address=1"_s, u"--print-pid=1"_s});
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0)
        return;
    const QStringList lines = QString::fromUtf8(daemon.readAllStandardOutput()).split(u'\n');
    if (lines.size() < 2)
        return;
    m_address = lines.at(0);
    m_pid = lines.at(1).toLongLong();
}

PrivateBus::~PrivateBus()
{
    end();
}

QString PrivateBus::address() const
{
    return m_address;
}

void PrivateBus::end()
{
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGTERM);
    // Keeps the destructor from signalling the pid again after end.
    m_pid = 0;
}
