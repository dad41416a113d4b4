#include "X11WindowStacking.h"

#include <QGuiApplication>
#include <QList>
#include <QRegion>
#include <QSet>
#include <QWindow>
#include <array>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace {

constexpr quint32 allDesktops = 0xFFFFFFFF;
constexpr quint32 stateRemove = 0;
constexpr quint32 stateAdd = 1;
constexpr quint32 sourceApplication = 1;
constexpr quint32 sourcePager = 2;

struct Atoms
{
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t clientListStacking = XCB_ATOM_NONE;
    xcb_atom_t currentDesktop = XCB_ATOM_NONE;
    xcb_atom_t showingDesktop = XCB_ATOM_NONE;
    xcb_atom_t icccmState = XCB_ATOM_NONE;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    xcb_atom_t restackWindow = XCB_ATOM_NONE;
    xcb_atom_t wmDesktop = XCB_ATOM_NONE;
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t stateAbove = XCB_ATOM_NONE;
    xcb_atom_t stateHidden = XCB_ATOM_NONE;
    xcb_atom_t stateSticky = XCB_ATOM_NONE;
    xcb_atom_t stateSkipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t stateSkipPager = XCB_ATOM_NONE;
};

constexpr std::array<std::pair<xcb_atom_t Atoms::*, const char *>, 15> atomNames{{
    {&Atoms::supported, "_NET_SUPPORTED"},
    {&Atoms::clientListStacking, "_NET_CLIENT_LIST_STACKING"},
    {&Atoms::currentDesktop, "_NET_CURRENT_DESKTOP"},
    {&Atoms::showingDesktop, "_NET_SHOWING_DESKTOP"},
    {&Atoms::icccmState, "WM_STATE"},
    {&Atoms::activeWindow, "_NET_ACTIVE_WINDOW"},
    {&Atoms::restackWindow, "_NET_RESTACK_WINDOW"},
    {&Atoms::wmDesktop, "_NET_WM_DESKTOP"},
    {&Atoms::frameExtents, "_NET_FRAME_EXTENTS"},
    {&Atoms::wmState, "_NET_WM_STATE"},
    {&Atoms::stateAbove, "_NET_WM_STATE_ABOVE"},
    {&Atoms::stateHidden, "_NET_WM_STATE_HIDDEN"},
    {&Atoms::stateSticky, "_NET_WM_STATE_STICKY"},
    {&Atoms::stateSkipTaskbar, "_NET_WM_STATE_SKIP_TASKBAR"},
    {&Atoms::stateSkipPager, "_NET_WM_STATE_SKIP_PAGER"},
}};

// What every request about one window needs: Qt's connection, the names, and
// the root window that window managers listen on.
struct X11
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    Atoms atoms;
};

template <typename Reply> std::unique_ptr<Reply, decltype(&free)> owned(Reply *reply)
{
    return {reply, &free};
}

xcb_connection_t *qtConnection()
{
    const auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t xid(QWindow *window)
{
    return static_cast<xcb_window_t>(window->winId());
}

Atoms internAtoms(xcb_connection_t *connection)
{
    std::array<xcb_intern_atom_cookie_t, atomNames.size()> cookies{};
    for (size_t i = 0; i < atomNames.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, false, strlen(atomNames[i].second), atomNames[i].second);
    Atoms atoms;
    for (size_t i = 0; i < atomNames.size(); ++i) {
        const auto reply = owned(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms.*atomNames[i].first = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return atoms;
}

// Nothing where Qt does not run on X11 or the window has no X window yet.
std::optional<X11> x11For(QWindow *window)
{
    xcb_connection_t *connection = qtConnection();
    if (!connection || !window || !window->handle())
        return std::nullopt;
    const auto geometry =
        owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, xid(window)), nullptr));
    if (!geometry)
        return std::nullopt;
    return X11{connection, geometry->root, internAtoms(connection)};
}

QList<quint32> property(const X11 &x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(x.connection, false, window, name, type, 0, 4096);
    const auto reply = owned(xcb_get_property_reply(x.connection, cookie, nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QList<quint32>(values, values + reply->value_len);
}

bool wmSupports(const X11 &x, xcb_atom_t feature)
{
    return property(x, x.root, x.atoms.supported, XCB_ATOM_ATOM).contains(feature);
}

void sendToWm(const X11 &x, xcb_window_t window, xcb_atom_t type, std::array<quint32, 5> data)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(x.connection, false, x.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(x.connection);
}

// Before mapping, a window's states are its own property; Qt merges its own
// into it as it maps the window, so ours are merged too, never replaced.
void writeStates(const X11 &x, xcb_window_t window, const QList<xcb_atom_t> &changed, bool present)
{
    QList<xcb_atom_t> states = property(x, window, x.atoms.wmState, XCB_ATOM_ATOM);
    for (const xcb_atom_t state : changed) {
        states.removeAll(state);
        if (present)
            states.append(state);
    }
    xcb_change_property(x.connection, XCB_PROP_MODE_REPLACE, window, x.atoms.wmState, XCB_ATOM_ATOM, 32,
                        states.size(), states.constData());
    xcb_flush(x.connection);
}

void writePanelHints(const X11 &x, xcb_window_t window)
{
    xcb_change_property(x.connection, XCB_PROP_MODE_REPLACE, window, x.atoms.wmDesktop, XCB_ATOM_CARDINAL, 32,
                        1, &allDesktops);
    writeStates(x, window, {x.atoms.stateSticky, x.atoms.stateSkipTaskbar, x.atoms.stateSkipPager}, true);
}

// A mapped window's desktop and states change only through requests to the window manager.
void requestPanelHints(QWindow *window)
{
    const std::optional<X11> x = x11For(window);
    if (!x)
        return;
    const xcb_window_t id = xid(window);
    sendToWm(*x, id, x->atoms.wmDesktop, {allDesktops, sourceApplication, 0, 0, 0});
    sendToWm(*x, id, x->atoms.wmState,
             {stateAdd, x->atoms.stateSticky, x->atoms.stateSkipTaskbar, sourceApplication, 0});
    sendToWm(*x, id, x->atoms.wmState,
             {stateAdd, x->atoms.stateSkipPager, XCB_ATOM_NONE, sourceApplication, 0});
}

// The X server's clock now: window managers weigh an activation's time against
// the user's last input. A property change on a window of our own reads the
// clock; Qt would take that event off its connection, hence a short-lived one.
xcb_timestamp_t serverTime()
{
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return XCB_CURRENT_TIME;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t window = xcb_generate_id(connection.get());
    const quint32 events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection.get(), XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(connection.get(), XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    xcb_flush(connection.get());
    while (const auto event = owned(xcb_wait_for_event(connection.get()))) {
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY)
            return reinterpret_cast<const xcb_property_notify_event_t *>(event.get())->time;
    }
    return XCB_CURRENT_TIME;
}

// On XWayland the stacking list holds only the X windows, not the native
// Wayland windows that may cover them.
bool onWayland(const X11 &x)
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    static constexpr char name[] = "XWAYLAND";
    const auto reply = owned(xcb_query_extension_reply(
        x.connection, xcb_query_extension(x.connection, strlen(name), name), nullptr));
    return reply && reply->present;
}

bool isViewable(const X11 &x, xcb_window_t window)
{
    const auto attributes = owned(xcb_get_window_attributes_reply(
        x.connection, xcb_get_window_attributes(x.connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Where a window's own area lies, in root coordinates.
QRect clientRect(const X11 &x, xcb_window_t window)
{
    const auto geometry =
        owned(xcb_get_geometry_reply(x.connection, xcb_get_geometry(x.connection, window), nullptr));
    const auto origin = owned(xcb_translate_coordinates_reply(
        x.connection, xcb_translate_coordinates(x.connection, window, x.root, 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

bool isShown(const X11 &x, xcb_window_t window, const QList<quint32> &currentDesktop)
{
    if (!isViewable(x, window))
        return false;
    if (property(x, window, x.atoms.wmState, XCB_ATOM_ATOM).contains(x.atoms.stateHidden))
        return false;
    const QList<quint32> desktop = property(x, window, x.atoms.wmDesktop, XCB_ATOM_CARDINAL);
    return desktop.isEmpty() || currentDesktop.isEmpty() || desktop[0] == allDesktops ||
           desktop[0] == currentDesktop[0];
}

// A window manager marks the windows it manages with WM_STATE, and keeps it while it hides them.
bool isManaged(const X11 &x, xcb_window_t window)
{
    return !property(x, window, x.atoms.icccmState, x.atoms.icccmState).isEmpty();
}

bool isIconic(const X11 &x, xcb_window_t window)
{
    constexpr quint32 iconicState = 3;
    return property(x, window, x.atoms.icccmState, x.atoms.icccmState).value(0) == iconicState ||
           property(x, window, x.atoms.wmState, XCB_ATOM_ATOM).contains(x.atoms.stateHidden);
}

// The screen area a window hides, its frame included: none when it is not
// shown on this workspace.
QRect hiddenArea(const X11 &x, xcb_window_t window, const QList<quint32> &currentDesktop)
{
    if (!isShown(x, window, currentDesktop))
        return {};
    const QList<quint32> extents = property(x, window, x.atoms.frameExtents, XCB_ATOM_CARDINAL);
    const QRect client = clientRect(x, window);
    if (extents.size() != 4)
        return client;
    const auto left = int(extents[0]), right = int(extents[1]), top = int(extents[2]),
               bottom = int(extents[3]);
    return client.adjusted(-left, -top, right, bottom);
}

} // namespace

void X11WindowStacking::setPanelHints(QWindow *window)
{
    if (!window || !qtConnection())
        return;
    window->create();
    if (window->isVisible()) {
        requestPanelHints(window);
        return;
    }
    if (const std::optional<X11> x = x11For(window))
        writePanelHints(*x, xid(window));
    // Qt maps the window right after its show event; a request queued behind
    // the map reaches the window manager once it manages the window.
    QMetaObject::invokeMethod(
        window, [window] { requestPanelHints(window); }, Qt::QueuedConnection);
}

void X11WindowStacking::raise(QWindow *window)
{
    raiseAbove(window, nullptr);
}

void X11WindowStacking::activate(QWindow *window)
{
    if (!window)
        return;
    const std::optional<X11> x = x11For(window);
    if (!x || !wmSupports(*x, x->atoms.activeWindow)) {
        window->raise();
        window->requestActivate();
        return;
    }
    // Qt's own request says it comes from the application, with the time of
    // its last input: window managers that prevent focus stealing may refuse
    // that while the user works in another program. A pager's request with
    // the current time stands for the user.
    QWindow *focused = QGuiApplication::focusWindow();
    sendToWm(*x, xid(window), x->atoms.activeWindow,
             {sourcePager, serverTime(), focused ? xid(focused) : xcb_window_t(XCB_WINDOW_NONE), 0, 0});
}

bool X11WindowStacking::hasKeyboard(QWindow *window)
{
    return window && QGuiApplication::focusWindow() == window;
}

WindowStacking::Coverage X11WindowStacking::coverage(QWindow *window, const QList<QWindow *> &meantAbove)
{
    if (!window || !window->handle() || !window->isVisible())
        return Coverage::covered;
    const std::optional<X11> x = x11For(window);
    if (!x)
        return Coverage::unknown;
    const xcb_window_t id = xid(window);
    const QList<quint32> currentDesktop = property(*x, x->root, x->atoms.currentDesktop, XCB_ATOM_CARDINAL);
    // The map state and the workspaces tell on XWayland too, where stacking does not.
    if (isManaged(*x, id) && !isShown(*x, id, currentDesktop))
        return Coverage::hidden;
    if (onWayland(*x))
        return Coverage::unknown;
    const QList<quint32> stacking = property(*x, x->root, x->atoms.clientListStacking, XCB_ATOM_WINDOW);
    const qsizetype position = stacking.indexOf(id);
    // Not managed yet, or a window manager without the list.
    if (position < 0)
        return Coverage::unknown;
    QSet<quint32> ignored;
    for (QWindow *above : meantAbove) {
        if (above && above->handle())
            ignored.insert(xid(above));
    }
    QRegion uncovered = QRegion(clientRect(*x, id)) & QRegion(clientRect(*x, x->root));
    for (qsizetype above = position + 1; above < stacking.size() && !uncovered.isEmpty(); ++above) {
        if (!ignored.contains(stacking[above]))
            uncovered -= hiddenArea(*x, stacking[above], currentDesktop);
    }
    return uncovered.isEmpty() ? Coverage::covered : Coverage::visible;
}

void X11WindowStacking::restore(QWindow *window)
{
    if (!window || !window->isVisible())
        return;
    const std::optional<X11> x = x11For(window);
    if (!x)
        return;
    const xcb_window_t id = xid(window);
    if (property(*x, x->root, x->atoms.showingDesktop, XCB_ATOM_CARDINAL).value(0) == 1)
        sendToWm(*x, x->root, x->atoms.showingDesktop, {0, 0, 0, 0, 0});
    const QList<quint32> currentDesktop = property(*x, x->root, x->atoms.currentDesktop, XCB_ATOM_CARDINAL);
    const QList<quint32> desktop = property(*x, id, x->atoms.wmDesktop, XCB_ATOM_CARDINAL);
    if (!desktop.isEmpty() && !currentDesktop.isEmpty() && desktop[0] != allDesktops &&
        desktop[0] != currentDesktop[0])
        sendToWm(*x, id, x->atoms.wmDesktop, {currentDesktop[0], sourcePager, 0, 0, 0});
    if (!isIconic(*x, id))
        return;
    // Some window managers give a minimised window back on a state change, others on a new map,
    // which openbox answers by handing the window the keyboard; after the state change it
    // ignores the map.
    sendToWm(*x, id, x->atoms.wmState, {stateRemove, x->atoms.stateHidden, XCB_ATOM_NONE, sourcePager, 0});
    xcb_map_window(x->connection, id);
    xcb_flush(x->connection);
}

void X11WindowStacking::setKeepAbove(QWindow *window, bool keep)
{
    if (!window || !qtConnection())
        return;
    window->create();
    const std::optional<X11> x = x11For(window);
    if (!x)
        return;
    if (!window->isVisible()) {
        writeStates(*x, xid(window), {x->atoms.stateAbove}, keep);
        return;
    }
    sendToWm(*x, xid(window), x->atoms.wmState,
             {keep ? stateAdd : stateRemove, x->atoms.stateAbove, XCB_ATOM_NONE, sourceApplication, 0});
}

void X11WindowStacking::raiseAbove(QWindow *upper, QWindow *lower)
{
    if (!upper)
        return;
    const std::optional<X11> x = x11For(upper);
    if (!x || !wmSupports(*x, x->atoms.restackWindow)) {
        upper->raise();
        return;
    }
    const xcb_window_t sibling = lower && lower->handle() ? xid(lower) : xcb_window_t(XCB_WINDOW_NONE);
    sendToWm(*x, xid(upper), x->atoms.restackWindow, {sourcePager, sibling, XCB_STACK_MODE_ABOVE, 0, 0});
}
