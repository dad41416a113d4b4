#pragma once

#include "AppState.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

class SessionServices;

// The background agent's one decision-maker: while an entry is owed it keeps the application
// running and showing its prompt, and it stands aside while enforcement is paused, an update
// is being installed or the application is gone.
class AgentDelegate : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds tickInterval{15};
    static constexpr std::chrono::milliseconds terminationDelay{500};

    AgentDelegate(SessionServices &services, const QString &applicationPath, QObject *parent = nullptr);

    void start();
    void tick(const QString &reason);
    bool appIsGone() const;
    void launchApp();

    static QString owedKey(const QList<OwedEntry> &owed);

private:
    void idle(const QString &token, const QString &message);
    void tickOwed(const QString &reason);
    void observeSessionEvents();

    SessionServices &services;
    const QString applicationPath;
    QTimer timer;
    QString lastKey;
};
