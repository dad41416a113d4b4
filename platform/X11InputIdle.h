#pragma once

#include "InputIdle.h"

// The X server's count of the time since the last input event, through the
// screen-saver extension on Qt's own connection. On XWayland it counts only
// the input that reaches X windows.
class X11InputIdle : public InputIdle
{
public:
    std::optional<std::chrono::milliseconds> idleTime() override;
};
