#include "ProcessGroup.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <unistd.h>

void ProcessGroup::lead(QProcess &process)
{
    process.setChildProcessModifier([] { setsid(); });
}

void ProcessGroup::end(QProcess &leader)
{
    const pid_t group = pid_t(leader.processId());
    ::kill(-group, SIGTERM);
    leader.waitForFinished(10000);
    // The leader gone, its children may still be on their way out.
    const QDeadlineTimer deadline(10000);
    while (::kill(-group, 0) == 0 && !deadline.hasExpired())
        QThread::msleep(50);
    ::kill(-group, SIGKILL);
    leader.waitForFinished();
}
