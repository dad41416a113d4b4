/*
 * Decides, on a repeating timer and on session events, whether the main application has to be
 * started or told to show its prompt. The triggers meet in tick(), which goes through the reasons
 * to stand aside in a fixed order and hands over to tickOwed() when none holds. idle() and
 * tickOwed() both compare their outcome with m_lastDecision, so an unchanged outcome is not logged
 * or announced again. The exception is an application that is not running while something is owed:
 * its launch is tried at each tick. Nothing happens before start(), which sets up the timer and
 * the connections.
 */
#include "AgentDelegate.h"

#include "EventLog.h"
#include "Markers.h"
#include "Processes.h"
#include "ProgramBus.h"
#include "SessionEvents.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <algorithm>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The prefix includes the dash: ".Trash-1000" matches, a folder called ".Trashcan" does not.
bool isTrashFolderName(const QString &name)
{
    return name == u".Trash"_s || name == u".Trashes"_s || name.startsWith(u".Trash-"_s);
}

QString homeTrashPath()
{
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash"_s;
    // Our own path comes symlink-free from the kernel, so compare against the trash's real path.
    const QString canonical = QFileInfo(trash).canonicalFilePath();
    // canonicalFilePath() is empty when the trash folder does not exist yet; the cleaned path then
    // stands in for it.
    return canonical.isEmpty() ? QDir::cleanPath(trash) : canonical;
}

// Trash folders of the freedesktop trash and of removable media, wherever they lie.
bool isInTrash(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QStringList components = absolute.split(u'/', Qt::SkipEmptyParts);
    // The added slash keeps a sibling such as "Trash2" next to the home trash from counting as
    // inside it.
    return std::any_of(components.cbegin(), components.cend(), isTrashFolderName) ||
           absolute.startsWith(homeTrashPath() + u'/');
}

} // namespace

AgentDelegate::AgentDelegate(ProgramBus &bus, Processes &processes, SessionEvents &sessionEvents,
                             const QString &applicationPath, Clock clock, QObject *parent)
    : QObject(parent), m_bus(bus), m_processes(processes), m_sessionEvents(sessionEvents),
      m_applicationPath(applicationPath), m_nativeApplicationPath(QFile::encodeName(applicationPath)),
      m_applicationInTrash(isInTrash(applicationPath)), m_clock(std::move(clock)), m_timer(new QTimer(this))
{
}

void AgentDelegate::start()
{
    EventLog::append(u"agent started, pid "_s + QString::number(QCoreApplication::applicationPid()));
    // Second-granular wake-ups are plenty for a 15 s check and let the system batch them.
    m_timer->setTimerType(Qt::VeryCoarseTimer);
    m_timer->setInterval(tickInterval);
    connect(m_timer, &QTimer::timeout, this, [self = QPointer(this)] {
        if (self)
            self->tick(u"timer"_s);
    });
    m_timer->start();
    // Connected before the first decision, so that an application launched by that tick is already
    // being watched.
    observeSessionEvents();
    tick(u"start"_s);
}

void AgentDelegate::observeSessionEvents()
{
    const QPointer self(this);
    connect(&m_sessionEvents, &SessionEvents::wokeFromSleep, this, [self] {
        EventLog::append(u"didWake"_s);
        if (self)
            self->tick(u"wake"_s);
    });
    connect(&m_bus, &ProgramBus::applicationTerminated, this, [self] {
        // This timer has no context object, so it fires even if the delegate goes away during the
        // delay; the check of self guards the tick.
        QTimer::singleShot(terminationDelay, [self] {
            EventLog::append(u"main app terminated"_s);
            if (self)
                self->tick(u"terminated"_s);
        });
    });
    connect(&m_sessionEvents, &SessionEvents::screenUnlocked, this, [self] {
        EventLog::append(u"screenIsUnlocked"_s);
        if (self)
            self->tick(u"unlock"_s);
    });
    connect(&m_bus, &ProgramBus::sessionBusLost, this, [this] {
        EventLog::append(u"session bus gone, exiting"_s);
        Q_EMIT quitRequested();
    });
    m_bus.watchApplication();
    m_sessionEvents.watch();
}

void AgentDelegate::tick(const QString &reason)
{
    // Read once: every reading of the local time checks the time zone again.
    const QDateTime now = m_clock();
    // The first reason that holds wins: an application file that is absent during an update counts
    // as updating, not as gone.
    if (killSwitchOn())
        idle(u"<killed>"_s, u"kill switch present, idling"_s);
    else if (isUpdating(now))
        idle(u"<updating>"_s, u"update in progress, idling"_s);
    else if (appIsGone())
        idle(u"<gone>"_s, u"app missing or in Trash, idling"_s);
    else
        tickOwed(reason, now);
}

void AgentDelegate::tickOwed(const QString &reason, const QDateTime &now)
{
    const QList<OwedEntry> owed = currentOwed(false, now);
    // Compared as a list, so that the key is spelled out only for the log.
    const Decision decision(owed);
    const bool changed = decision != m_lastDecision;
    m_lastDecision = decision;
    // With nothing owed, now or at the last decision, the bus is not even asked.
    if (!changed && owed.isEmpty())
        return;
    const bool running = m_bus.applicationRunning();
    if (changed) {
        EventLog::append(u"["_s + reason + u"] owed=["_s + owedKey(owed) + u"] appRunning="_s +
                         (running ? u"true"_s : u"false"_s));
    }
    if (owed.isEmpty())
        return;
    // A launched application shows its prompt by itself. Say one entry is owed: the first tick
    // launches, and the next one finds the application running and the list unchanged, so it posts
    // nothing.
    if (!running) {
        EventLog::append(u"main app not running, launching"_s);
        launchApp();
    } else if (changed) {
        EventLog::append(u"posting showPrompt"_s);
        m_bus.postShowPrompt();
    }
}

void AgentDelegate::idle(const QString &token, const QString &message)
{
    // A token never equals a list of entries. When the same entry is owed before and after an
    // update, the tick after the update therefore counts as changed and posts the prompt again.
    const Decision decision(token);
    if (decision == m_lastDecision)
        return;
    EventLog::append(message);
    m_lastDecision = decision;
}

bool AgentDelegate::appIsGone() const
{
    // One plain call: this runs at every decision.
    return m_applicationInTrash || ::access(m_nativeApplicationPath.constData(), F_OK) != 0;
}

void AgentDelegate::launchApp()
{
    // A failure is only logged; the next tick that finds the application not running tries again.
    if (const auto failure = m_processes.launch(m_applicationPath))
        EventLog::append(u"launch failed: "_s + *failure);
}

// Entries of the logs "a" and "b" for one day D give "a@D,b@D"; an empty list gives an empty text.
QString AgentDelegate::owedKey(const QList<OwedEntry> &owed)
{
    QStringList parts;
    for (const OwedEntry &entry : owed)
        parts.append(entry.logID + u'@' + entry.day);
    return parts.join(u',');
}
