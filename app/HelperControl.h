#pragma once

#include <QString>
#include <optional>

// The application's only access to the background agent's login item (an XDG
// autostart entry); every call looks at the entry afresh. Needs a QCoreApplication.
class HelperControl
{
public:
    enum class State
    {
        on,
        needsApproval,
        off,
        missing
    };

    static State currentState();
    // Each returns a readable description on failure, nothing on success.
    static std::optional<QString> turnOn();
    static std::optional<QString> turnOff();
    static void quitRunningAgents();
    static void openLoginItemsSettings();
    static QString buildNumber();
};
