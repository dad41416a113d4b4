#pragma once

#include "LoginItem.h"

#include <QObject>

class QDBusServiceWatcher;

// The agent's login item as an XDG autostart entry. Registering starts the agent at once, and
// unregistering ends it, without waiting on the main thread: an agent that was just ended is
// replaced only once the bus reports its name free, and one that was just started is ended
// by its process even before it owns its name.
class AutostartLoginItem : public QObject, public LoginItem
{
    Q_OBJECT

public:
    AutostartLoginItem();

    State state() override;
    std::optional<QString> registerAgent() override;
    std::optional<QString> unregisterAgent() override;
    void quitRunningAgents() override;
    void openSettings() override;

private:
    std::optional<QString> startAgent();
    std::optional<QString> launchAgent();
    void onAgentNameReleased();

    QDBusServiceWatcher *m_agentWatcher = nullptr;
    // The agent this object started last, until it is ended.
    qint64 m_startedAgent = 0;
    // The agent this object ended last, which may still hold its name for a moment.
    uint m_endedAgent = 0;
    bool m_startWhenNameReleased = false;
};
