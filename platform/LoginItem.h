#pragma once

#include <QString>
#include <optional>

// The desktop's way of starting the background agent at login, for the application only.
// Start-up installs one for the whole run (see HelperControl) and tests put a fake in its place.
class LoginItem
{
public:
    enum class State
    {
        // Registered, and the desktop starts it.
        on,
        // Registered, but the desktop or the user switched it off.
        needsApproval,
        off,
        // The agent's program is not where the application expects it.
        missing
    };

    virtual ~LoginItem() = default;

    virtual State state() = 0;
    // Each returns a readable description on failure. Registering also starts the agent now,
    // unregistering also ends it; neither waits for it.
    virtual std::optional<QString> registerAgent() = 0;
    virtual std::optional<QString> unregisterAgent() = 0;
    // Ends every running agent at once; it keeps nothing that could be lost.
    virtual void quitRunningAgents() = 0;
    // The desktop's startup-applications settings, else the folder that holds the entry.
    virtual void openSettings() = 0;
};
