#pragma once

#include <QObject>

// What the desktop session tells the agent about the user coming back: the machine woke from
// sleep, or the screen was unlocked. Signals arrive on the main thread.
class SessionEvents : public QObject
{
    Q_OBJECT

public:
    // Starts observing; the signals come from then on.
    virtual void watch() = 0;

Q_SIGNALS:
    void wokeFromSleep();
    // One per unlock, whichever of the desktop's services reported it.
    void screenUnlocked();
};
