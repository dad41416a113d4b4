/*
 * Reads the idle time from the X server and, on XWayland, combines it with the compositor's. An
 * empty result means the time is unknown, which callers must keep apart from zero, meaning input
 * just now.
 */
#include "X11InputIdle.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <algorithm>
#include <memory>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

// The D-Bus call blocks the calling thread, so this bounds how long an unresponsive compositor can
// hold it up.
constexpr int compositorTimeoutMs = 250;

// XCB allocates replies with malloc and leaves them to the caller to free. A null reply gives an
// empty pointer, so a failed request can be tested like a missing one.
template <typename Reply> std::unique_ptr<Reply, decltype(&free)> owned(Reply *reply)
{
    return {reply, &free};
}

std::optional<std::chrono::milliseconds> xServerIdle(xcb_connection_t *connection)
{
    // XCB caches this and keeps ownership, hence no owned() here.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_screensaver_id);
    if (!extension || !extension->present)
        return std::nullopt;
    // The server counts one idle time for all its screens.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const auto info = owned(xcb_screensaver_query_info_reply(
        connection, xcb_screensaver_query_info(connection, screen->root), nullptr));
    if (!info)
        return std::nullopt;
    return std::chrono::milliseconds(info->ms_since_user_input);
}

bool onXWayland(xcb_connection_t *connection)
{
    // The environment answers without a round trip to the server; the extension query below covers
    // a process started without the variable.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    static constexpr char name[] = "XWAYLAND";
    const auto reply = owned(
        xcb_query_extension_reply(connection, xcb_query_extension(connection, strlen(name), name), nullptr));
    return reply && reply->present;
}

std::optional<std::chrono::milliseconds> compositorIdle()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.gnome.Mutter.IdleMonitor"_s, u"/org/gnome/Mutter/IdleMonitor/Core"_s,
        u"org.gnome.Mutter.IdleMonitor"_s, u"GetIdletime"_s);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, compositorTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    bool ok = false;
    const qulonglong idle = reply.arguments().constFirst().toULongLong(&ok);
    // An argument that does not convert to a number counts as no answer, not as zero idle time.
    return ok ? std::optional(std::chrono::milliseconds(idle)) : std::nullopt;
}

} // namespace

std::optional<std::chrono::milliseconds> X11InputIdle::idleTime()
{
    const auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const std::optional<std::chrono::milliseconds> server = xServerIdle(connection);
    // Without a server time there is nothing to combine, and on a plain X server its count is
    // enough.
    if (!server || !onXWayland(connection))
        return server;
    const std::optional<std::chrono::milliseconds> compositor = compositorIdle();
    if (!compositor)
        return std::nullopt;
    // The latest input on either side counts: 90000 ms from the server and 2000 ms from the
    // compositor give 2000 ms.
    return std::min(*server, *compositor);
}
