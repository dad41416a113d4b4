#include "X11InputIdle.h"

#include <QGuiApplication>
#include <memory>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

std::optional<std::chrono::milliseconds> X11InputIdle::idleTime()
{
    const auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_screensaver_id);
    if (!extension || !extension->present)
        return std::nullopt;
    // The server counts one idle time for all its screens.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::unique_ptr<xcb_screensaver_query_info_reply_t, decltype(&free)> info(
        xcb_screensaver_query_info_reply(connection, xcb_screensaver_query_info(connection, screen->root),
                                         nullptr),
        &free);
    if (!info)
        return std::nullopt;
    return std::chrono::milliseconds(info->ms_since_user_input);
}
