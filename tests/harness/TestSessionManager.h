#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class QSocketNotifier;

// An X session manager for tests, on libSM: clients find it through the address it gives for
// SESSION_MANAGER; it asks them to save themselves for a shutdown and records what they answer
// ("Interact", "InteractDone cancel=1", "SaveYourselfDone success=1", "closed"). libSM serves
// one manager per process: make one for the whole test program.
class TestSessionManager : public QObject
{
    Q_OBJECT

public:
    TestSessionManager();
    ~TestSessionManager() override;

    // Empty when libSM could not listen.
    QString address() const { return m_address; }
    bool hasClient() const { return m_client != nullptr; }
    // interactStyle is SmInteractStyleAny or SmInteractStyleErrors; a save that is not for a
    // shutdown is a checkpoint.
    void saveYourself(bool shutdown, int interactStyle);
    // After a save: tells the client that the shutdown is off, or that it must leave now.
    void cancelShutdown();
    void die();

    QStringList answers;
    // The SmRestartStyleHint the client set last, -1 before it sets one.
    int restartStyleHint = -1;

    // For libSM's callbacks.
    void accept(void *listenObject);
    void adoptClient(void *client);
    void dropClient(void *client);

private:
    void watch(void *iceConnection);

    QString m_address;
    int m_listenCount = 0;
    void **m_listenObjects = nullptr;
    std::vector<std::unique_ptr<QSocketNotifier>> m_notifiers;
    void *m_client = nullptr;
};
