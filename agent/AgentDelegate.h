#pragma once

#include "AppState.h"
#include "Clock.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <variant>

class ProgramBus;
class Processes;
class SessionEvents;

// The background agent's one decision-maker: while an entry is owed it keeps the application
// running and showing its prompt, and it stands aside while enforcement is paused, an update
// is being installed or the application is gone.
class AgentDelegate : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds tickInterval{15};
    static constexpr std::chrono::milliseconds terminationDelay{500};

    AgentDelegate(ProgramBus &bus, Processes &processes, SessionEvents &sessionEvents,
                  const QString &applicationPath, Clock clock, QObject *parent = nullptr);

    void start();
    void tick(const QString &reason);
    bool appIsGone() const;
    void launchApp();

    static QString owedKey(const QList<OwedEntry> &owed);

Q_SIGNALS:
    // The session is over: its bus went away without anybody ending the agent.
    void quitRequested();

private:
    // What a decision came to: the entries owed, or why the agent stands aside.
    using Decision = std::variant<std::monostate, QString, QList<OwedEntry>>;

    void idle(const QString &token, const QString &message);
    void tickOwed(const QString &reason, const QDateTime &now);
    void observeSessionEvents();

    ProgramBus &m_bus;
    Processes &m_processes;
    SessionEvents &m_sessionEvents;
    const QString m_applicationPath;
    const QByteArray m_nativeApplicationPath;
    // Decided once: the path is fixed, and a program running from inside a trash folder
    // found that folder already there when it started.
    const bool m_applicationInTrash;
    const Clock m_clock;
    // A child, so that a test can find it and make it fire.
    QTimer *const m_timer;
    // Only a decision unlike the last is logged and acted on.
    Decision m_lastDecision;
};
