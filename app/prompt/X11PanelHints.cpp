/*
 * Asks an X11 window manager to show a window on all desktops and keep it out of the taskbar and
 * pager. The same wishes go out in two ways, as the EWMH convention expects: setBeforeMap writes
 * them as properties, which are read when the window is mapped, and requestAfterMap sends them as
 * messages to the root window, since a mapped window's state is the window manager's to change.
 * Both do nothing without an X11 connection or a window.
 */
#include "X11PanelHints.h"

#include <QGuiApplication>
#include <QList>
#include <QWindow>
#include <array>
#include <memory>
#include <xcb/xcb.h>

namespace X11PanelHints {

namespace {

constexpr quint32 allDesktops = 0xFFFFFFFF;
constexpr quint32 stateAdd = 1;
constexpr quint32 sourceApplication = 1;

xcb_connection_t *connection()
{
    // Null when Qt runs on another platform, such as Wayland.
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The false asks the server to create the atom if it does not exist yet. Waiting for the reply
    // costs a round trip; a failed one gives XCB_ATOM_NONE.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, false, strlen(name), name);
    // xcb allocates replies with malloc, so they are released with free, not delete.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &free);
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

std::array<xcb_atom_t, 3> panelStates(xcb_connection_t *connection)
{
    // The order counts: requestAfterMap picks these by index.
    return {atom(connection, "_NET_WM_STATE_STICKY"), atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
            atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
}

QList<xcb_atom_t> currentAtoms(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, false, window, property, XCB_ATOM_ATOM, 0, 64);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &free);
    // A property that is not set comes back with format 0 and no type, and so yields an empty
    // list.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    return QList<xcb_atom_t>(atoms, atoms + reply->value_len);
}

void sendToRoot(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
                std::array<quint32, 5> data)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    // The event goes to the root window with both substructure masks, because that is where a
    // window manager listens for such requests.
    xcb_send_event(connection, false, rootOf(connection, window),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

} // namespace

void setBeforeMap(QWindow *window)
{
    xcb_connection_t *x = connection();
    if (!x || !window)
        return;
    // winId creates the native window if there is none yet, so the properties have something to be
    // set on.
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, atom(x, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    // Merged, not replaced: Qt merges its own states into this property as it maps the window.
    const xcb_atom_t wmState = atom(x, "_NET_WM_STATE");
    QList<xcb_atom_t> states = currentAtoms(x, id, wmState);
    // With sticky already present, only the two skip states are added, and no state is listed
    // twice.
    for (const xcb_atom_t state : panelStates(x)) {
        if (!states.contains(state))
            states.append(state);
    }
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, wmState, XCB_ATOM_ATOM, 32, states.size(),
                        states.constData());
    // xcb buffers requests; without the flush they could sit unsent.
    xcb_flush(x);
}

void requestAfterMap(QWindow *window)
{
    xcb_connection_t *x = connection();
    if (!x || !window)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    sendToRoot(x, id, atom(x, "_NET_WM_DESKTOP"), {allDesktops, sourceApplication, 0, 0, 0});
    const std::array<xcb_atom_t, 3> states = panelStates(x);
    const xcb_atom_t wmState = atom(x, "_NET_WM_STATE");
    // One message has room for two states, so the third goes in a second message with its other
    // slot left at none.
    sendToRoot(x, id, wmState, {stateAdd, states[0], states[1], sourceApplication, 0});
    sendToRoot(x, id, wmState, {stateAdd, states[2], XCB_ATOM_NONE, sourceApplication, 0});
    xcb_flush(x);
}

} // namespace X11PanelHints
