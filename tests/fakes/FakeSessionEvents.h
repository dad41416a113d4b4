#pragma once

#include "SessionEvents.h"

// Session events that the test emits itself (wokeFromSleep, screenUnlocked).
class FakeSessionEvents : public SessionEvents
{
    Q_OBJECT

public:
    void watch() override { watching = true; }

    bool watching = false;
};
