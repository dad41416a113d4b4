#pragma once

#include "LoginItem.h"

#include <QString>
#include <optional>

// The application's only access to the background agent's login item. Start-up installs the
// login-item service once; tests install a fake. Every call asks the service afresh.
class HelperControl
{
public:
    using State = LoginItem::State;

    // Not owned; it must outlive every call made after this.
    static void install(LoginItem &service);

    static State currentState();
    // Each returns a readable description on failure, nothing on success. A successful
    // turn-on records this build as the registered one.
    static std::optional<QString> turnOn();
    static std::optional<QString> turnOff();
    static void quitRunningAgents();
    static void openLoginItemsSettings();
    // This build's number, "?" when the build has none.
    static QString buildNumber();

private:
    static LoginItem &service();
};
