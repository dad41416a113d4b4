#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

// The desktop session and process services both programs need, behind one interface so that
// core/, agent/ and app/ never depend on how a desktop provides them. Everything, including the
// signals, runs on the main thread. A QCoreApplication must exist before create() is called.
//
// Without a session bus the bus-based services do nothing (one line goes to stderr); without a
// system bus, wake and the login manager's unlock are simply not observed.
class SessionServices : public QObject
{
    Q_OBJECT

public:
    enum class Program
    {
        application,
        agent
    };
    enum class NameClaim
    {
        claimed,
        taken,
        noSessionBus
    };
    // The login-item service's own view of the agent's registration.
    enum class LoginItemStatus
    {
        notRegistered,
        enabled,
        requiresApproval,
        notFound
    };

    // The implementation for the platform this build runs on.
    static std::unique_ptr<SessionServices> create();

    // The installed layout: <prefix>/bin/vellin and <prefix>/libexec/vellin-agent, each found
    // from the running executable's own folder.
    static QString applicationPath();
    static QString agentPath();

    // Takes the program's well-known name (no queueing, no replacement). The application also
    // starts serving Reopen before it asks for the name.
    virtual NameClaim claimBusName(Program program) = 0;

    // Application side: showPromptReceived for every showPrompt from the agent's name owner.
    virtual void watchShowPrompt() = 0;
    // Agent side: wokeFromSleep, screenUnlocked and applicationTerminated.
    virtual void watchSessionEvents() = 0;

    // Asks the running application to come forward; false when nobody answered.
    virtual bool callReopen() = 0;
    virtual void postShowPrompt() = 0;
    // 0 or 1: whether the application's name has an owner.
    virtual int runningApplicationCount() = 0;
    // Starts the program in the background, without focus; a readable description on failure.
    virtual std::optional<QString> launchApplication(const QString &path) = 0;
    // Ends the agent at once (it keeps nothing that could be lost); no error is reported.
    virtual void forceEndAgent() = 0;
    // Shows the file selected in the file manager, else opens the folder that holds it.
    virtual void revealFile(const QString &path) = 0;

    // The agent's login item. register also starts the agent now, unregister also ends it.
    virtual LoginItemStatus loginItemStatus() = 0;
    virtual std::optional<QString> registerLoginItem() = 0;
    virtual std::optional<QString> unregisterLoginItem() = 0;
    virtual void openLoginItemsSettings() = 0;

Q_SIGNALS:
    void showPromptReceived();
    void reopenRequested();
    // Only for the application's own name; other programs going away are not reported.
    void applicationTerminated();
    void wokeFromSleep();
    // One per unlock, whichever of the desktop's services reported it.
    void screenUnlocked();
};
