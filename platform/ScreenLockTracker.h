#pragma once

#include <optional>

// Several services report the same unlock (GNOME's and freedesktop's screen savers, logind's
// LockedHint, some on two object paths); this turns their reports into one event per unlock.
class ScreenLockTracker
{
public:
    // True when this report is the unlock event to pass on.
    bool report(bool locked);

private:
    // Unknown until the first report, so that the first unlock after start counts.
    std::optional<bool> locked;
};
