#pragma once

#include "InputIdle.h"

// The time since the user's last input, from the X server's screen-saver extension on Qt's own
// connection. On XWayland the X server sees only the input that reaches X windows: typing into a
// native Wayland window would pass for a pause. There the compositor's own count is taken too
// (GNOME's idle monitor on the session bus), the shorter of the two; without it the time cannot
// be told.
class X11InputIdle : public InputIdle
{
public:
    std::optional<std::chrono::milliseconds> idleTime() override;
};
