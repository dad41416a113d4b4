#pragma once

#include <QString>

// One window as the desktop itself sees it.
struct DesktopWindow
{
    QString title;
    bool focused = false;
    bool keptAbove = false;
    bool onAllWorkspaces = false;
    bool x11 = false;
    // Minimised or hidden by the desktop (show-desktop): not on the screen.
    bool hidden = false;

    bool operator==(const DesktopWindow &) const = default;
};
