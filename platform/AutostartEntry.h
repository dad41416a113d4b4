#pragma once

#include "LoginItem.h"

#include <QString>
#include <optional>

// The agent's XDG autostart entry: the user's file in $XDG_CONFIG_HOME/autostart, which
// shadows a system-wide file of the same name in $XDG_CONFIG_DIRS/autostart.
class AutostartEntry
{
public:
    static QString userPath();
    // The system-wide entry of the same name that would be in force without the user's file.
    static std::optional<QString> systemPath();

    // Judged for the desktop named in $XDG_CURRENT_DESKTOP: on, needsApproval (an entry in
    // force that the desktop or the user switched off) or off (none in force, or the one
    // Vellin's turn-off wrote).
    static LoginItem::State status();
    // Each returns a readable description on failure.
    static std::optional<QString> install(const QString &agentPath);
    static std::optional<QString> uninstall();

    // The Exec value that starts exactly this program, quoted and escaped for a desktop file.
    static QString execValue(const QString &programPath);
};
