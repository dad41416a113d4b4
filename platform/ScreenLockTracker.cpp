#include "ScreenLockTracker.h"

bool ScreenLockTracker::report(bool nowLocked)
{
    // An empty optional also differs from false: unlocked, unlocked gives true, false.
    const bool isNewUnlock = !nowLocked && locked != false;
    locked = nowLocked;
    return isNewUnlock;
}
