#pragma once

#include "LoginItem.h"

#include <QStringList>
#include <optional>

// A login item in memory: registering and unregistering move between the states as the desktop
// would, unless the test sets a failure; every call that changes something is recorded by name.
class FakeLoginItem : public LoginItem
{
public:
    State state() override { return current; }
    std::optional<QString> registerAgent() override;
    std::optional<QString> unregisterAgent() override;
    void quitRunningAgents() override { calls.append(QStringLiteral("quitRunningAgents")); }
    void openSettings() override { calls.append(QStringLiteral("openSettings")); }

    State current = State::off;
    // The state a successful registration leaves (needsApproval where the desktop objects).
    State afterRegistering = State::on;
    std::optional<QString> registerFailure;
    std::optional<QString> unregisterFailure;
    // Where a failed unregistering leaves the entry (unchanged when not set).
    std::optional<State> afterFailedUnregister;
    QStringList calls;
};
