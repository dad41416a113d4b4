#pragma once

#include <QObject>

// How the two programs find and signal each other: each holds a well-known name, the agent
// asks the application to show its prompt, and a second application start hands over to the
// first. Everything, including the signals, runs on the main thread.
class ProgramBus : public QObject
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

    // Takes the program's name (no queueing, no replacement). The application also starts
    // serving Reopen before it asks for the name.
    virtual NameClaim claim(Program program) = 0;

    // Application side: showPromptReceived for every showPrompt from the agent's name owner.
    virtual void watchShowPrompt() = 0;
    // Asks the running application to come forward; false when nobody answered.
    virtual bool callReopen() = 0;

    // Agent side: follows the application's name from now on (applicationTerminated).
    virtual void watchApplication() = 0;
    virtual bool applicationRunning() = 0;
    virtual void postShowPrompt() = 0;

Q_SIGNALS:
    void showPromptReceived();
    void reopenRequested();
    // Only for the application's own name; other programs going away are not reported.
    void applicationTerminated();
    // The session bus the program had went away: the session ended without asking the
    // programs to leave. Never sent to a program that started without a bus.
    void sessionBusLost();
};
