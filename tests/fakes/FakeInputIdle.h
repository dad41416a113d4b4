#pragma once

#include "InputIdle.h"

// The user's idle time as the test sets it: zero while "typing", long by default.
class FakeInputIdle : public InputIdle
{
public:
    std::optional<std::chrono::milliseconds> idleTime() override
    {
        ++reads;
        return idle;
    }

    std::optional<std::chrono::milliseconds> idle = std::chrono::minutes(1);
    // How often the idle time was asked for: each time the prompt looked whether the user paused.
    int reads = 0;
};
