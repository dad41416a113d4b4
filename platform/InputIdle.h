#pragma once

#include <chrono>
#include <optional>

// How long the user has left keyboard and pointer alone, anywhere on the
// desktop. An interface, so that the controller's tests can set it.
class InputIdle
{
public:
    virtual ~InputIdle() = default;

    // Nothing where the window system does not tell.
    virtual std::optional<std::chrono::milliseconds> idleTime() = 0;
};
