#pragma once

#include "SessionServices.h"

// Session services that answer at once, so that a benchmark of the agent's tick measures the
// agent and the Store rather than a bus round trip.
class StubSessionServices : public SessionServices
{
public:
    NameClaim claimBusName(Program) override { return NameClaim::claimed; }
    void watchShowPrompt() override {}
    void watchSessionEvents() override {}
    bool callReopen() override { return true; }
    void postShowPrompt() override {}
    int runningApplicationCount() override { return 1; }
    std::optional<QString> launchApplication(const QString &) override { return std::nullopt; }
    void forceEndAgent() override {}
    LoginItemStatus loginItemStatus() override { return LoginItemStatus::enabled; }
    std::optional<QString> registerLoginItem() override { return std::nullopt; }
    std::optional<QString> unregisterLoginItem() override { return std::nullopt; }
    void openLoginItemsSettings() override {}
};
