#include "X11WindowStacking.h"

#include <QGuiApplication>
#include <QList>
#include <QRegion>
#include <QSet>
#include <QSocketNotifier>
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

bool hasXWaylandExtension(xcb_connection_t *connection)
{
    static constexpr char name[] = "XWAYLAND";
    const auto reply = owned(
        xcb_query_extension_reply(connection, xcb_query_extension(connection, strlen(name), name), nullptr));
    return reply && reply->present;
}

// A question sent ahead of its answer: several go out before the first answer is awaited.
struct PropertyQuestion
{
    xcb_get_property_cookie_t cookie;
    xcb_atom_t type;
};

// What a coverage answer was worked out for.
struct CoverageQuestion
{
    xcb_window_t window = XCB_WINDOW_NONE;
    QSet<quint32> meantAbove;
    bool onWayland = false;

    bool operator==(const CoverageQuestion &) const = default;
};

struct CoverageAnswer
{
    CoverageQuestion question;
    WindowStacking::Coverage coverage = WindowStacking::Coverage::unknown;
};

} // namespace

// What every request needs, learnt once: Qt's connection, the names, the root
// window that window managers listen on, and whether the server is XWayland.
struct X11Display
{
    // Qt's, for every request that changes something, so that it follows Qt's own in order.
    xcb_connection_t *connection = nullptr;
    // Questions go over a connection of our own: on Qt's, the answers also woke Qt's thread
    // that reads the connection, several times for each batch. Qt's when ours cannot be had.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> ownConnection{nullptr, &xcb_disconnect};
    xcb_connection_t *asking = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    Atoms atoms;
    bool xwaylandExtension = false;
    // A window of our own for reading the server's clock, made on first use.
    xcb_window_t clockWindow = XCB_WINDOW_NONE;
    // The last coverage answer holds while the server reports no change to what it was worked
    // out from: the windows it read are watched over our own connection until then.
    std::optional<CoverageAnswer> lastCoverage;
    QList<xcb_window_t> watched;
    // Reports a change while nobody asks, so that the watch ends rather than piling up events.
    std::unique_ptr<QSocketNotifier> changes;
};

namespace {

PropertyQuestion askProperty(const X11Display &x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    return {xcb_get_property(x.asking, false, window, name, type, 0, 4096), type};
}

QList<quint32> answer(const X11Display &x, const PropertyQuestion &question)
{
    const auto reply = owned(xcb_get_property_reply(x.asking, question.cookie, nullptr));
    if (!reply || reply->format != 32 || reply->type != question.type)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QList<quint32>(values, values + reply->value_len);
}

QList<quint32> property(const X11Display &x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    return answer(x, askProperty(x, window, name, type));
}

bool wmSupports(const X11Display &x, xcb_atom_t feature)
{
    return property(x, x.root, x.atoms.supported, XCB_ATOM_ATOM).contains(feature);
}

void sendToWm(const X11Display &x, xcb_window_t window, xcb_atom_t type, std::array<quint32, 5> data)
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
void writeStates(const X11Display &x, xcb_window_t window, const QList<xcb_atom_t> &changed, bool present)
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

void writePanelHints(const X11Display &x, xcb_window_t window)
{
    xcb_change_property(x.connection, XCB_PROP_MODE_REPLACE, window, x.atoms.wmDesktop, XCB_ATOM_CARDINAL, 32,
                        1, &allDesktops);
    writeStates(x, window, {x.atoms.stateSticky, x.atoms.stateSkipTaskbar, x.atoms.stateSkipPager}, true);
}

constexpr quint32 rootEvents =
    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
constexpr quint32 windowEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// Events come over our own connection only: Qt would take them for its own.
bool canWatch(const X11Display &x)
{
    return x.asking == x.ownConnection.get();
}

void selectEvents(const X11Display &x, xcb_window_t window, quint32 events)
{
    // A window gone meanwhile answers with an error, which tells nothing new.
    xcb_discard_reply(
        x.asking, xcb_change_window_attributes_checked(x.asking, window, XCB_CW_EVENT_MASK, &events).sequence);
}

// Maps, moves, restacking and the properties a coverage answer reads are reported from now on.
void watch(X11Display &x, xcb_window_t window, quint32 events)
{
    if (!canWatch(x))
        return;
    selectEvents(x, window, events);
    x.watched.append(window);
}

void forgetCoverage(X11Display &x)
{
    for (const xcb_window_t window : std::as_const(x.watched))
        selectEvents(x, window, 0);
    if (!x.watched.isEmpty())
        xcb_flush(x.asking);
    x.watched.clear();
    x.lastCoverage.reset();
    if (x.changes)
        x.changes->setEnabled(false);
}

// Of property changes, only those of what a coverage answer reads count: others, such as the
// time of the user's last key in a window, change all the time.
bool reportsChange(const X11Display &x, const xcb_generic_event_t &event)
{
    if ((event.response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return true;
    const xcb_atom_t atom = reinterpret_cast<const xcb_property_notify_event_t &>(event).atom;
    const Atoms &a = x.atoms;
    return atom == a.currentDesktop || atom == a.clientListStacking || atom == a.icccmState ||
           atom == a.wmState || atom == a.wmDesktop || atom == a.frameExtents;
}

// Takes in what the server has reported without waiting for more.
bool changesReported(const X11Display &x)
{
    if (!canWatch(x))
        return false;
    bool changed = xcb_connection_has_error(x.asking);
    while (const auto event = owned(xcb_poll_for_event(x.asking)))
        changed = reportsChange(x, *event) || changed;
    return changed;
}

// The X server's clock now: window managers weigh an activation's time against
// the user's last input. A property change on a window of our own reads the
// clock; Qt would take that event off its connection, hence one of our own.
xcb_timestamp_t serverTime(X11Display &x)
{
    xcb_connection_t *connection = x.ownConnection.get();
    if (xcb_connection_has_error(connection))
        return XCB_CURRENT_TIME;
    if (x.clockWindow == XCB_WINDOW_NONE) {
        x.clockWindow = xcb_generate_id(connection);
        const quint32 events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, x.clockWindow, x.root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, x.clockWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    xcb_flush(connection);
    while (const auto event = owned(xcb_wait_for_event(connection))) {
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY && property->window == x.clockWindow)
            return property->time;
        if (reportsChange(x, *event))
            forgetCoverage(x);
    }
    return XCB_CURRENT_TIME;
}

// Qt's requests waiting in its buffer, a window just shown, go out before our questions.
void sendQtsRequests(const X11Display &x)
{
    xcb_flush(x.connection);
}

// Where a window's own area lies, in root coordinates.
struct RectQuestion
{
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
};

RectQuestion askRect(const X11Display &x, xcb_window_t window)
{
    return {xcb_get_geometry(x.asking, window), xcb_translate_coordinates(x.asking, window, x.root, 0, 0)};
}

QRect answer(const X11Display &x, const RectQuestion &question)
{
    const auto geometry = owned(xcb_get_geometry_reply(x.asking, question.geometry, nullptr));
    const auto origin = owned(xcb_translate_coordinates_reply(x.asking, question.origin, nullptr));
    if (!geometry || !origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

// What decides whether a window hides part of the screen.
struct WindowFacts
{
    bool viewable = false;
    QList<quint32> states;
    QList<quint32> desktop;
    QList<quint32> frameExtents;
    QRect client;
};

struct WindowQuestion
{
    xcb_get_window_attributes_cookie_t attributes;
    PropertyQuestion states;
    PropertyQuestion desktop;
    PropertyQuestion frameExtents;
    RectQuestion client;
};

WindowQuestion askWindow(const X11Display &x, xcb_window_t window)
{
    return {xcb_get_window_attributes(x.asking, window),
            askProperty(x, window, x.atoms.wmState, XCB_ATOM_ATOM),
            askProperty(x, window, x.atoms.wmDesktop, XCB_ATOM_CARDINAL),
            askProperty(x, window, x.atoms.frameExtents, XCB_ATOM_CARDINAL), askRect(x, window)};
}

WindowFacts answer(const X11Display &x, const WindowQuestion &question)
{
    const auto attributes = owned(xcb_get_window_attributes_reply(x.asking, question.attributes, nullptr));
    WindowFacts facts;
    facts.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    facts.states = answer(x, question.states);
    facts.desktop = answer(x, question.desktop);
    facts.frameExtents = answer(x, question.frameExtents);
    facts.client = answer(x, question.client);
    return facts;
}

// On XWayland the stacking list holds only the X windows, not the native
// Wayland windows that may cover them.
bool onWayland(const X11Display &x)
{
    return x.xwaylandExtension || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool isShown(const X11Display &x, const WindowFacts &window, const QList<quint32> &currentDesktop)
{
    if (!window.viewable || window.states.contains(x.atoms.stateHidden))
        return false;
    return window.desktop.isEmpty() || currentDesktop.isEmpty() || window.desktop[0] == allDesktops ||
           window.desktop[0] == currentDesktop[0];
}

// The screen area a window hides, its frame included: none when it is not
// shown on this workspace.
QRect hiddenArea(const X11Display &x, const WindowFacts &window, const QList<quint32> &currentDesktop)
{
    if (!isShown(x, window, currentDesktop))
        return {};
    const QList<quint32> &extents = window.frameExtents;
    if (extents.size() != 4)
        return window.client;
    const auto left = int(extents[0]), right = int(extents[1]), top = int(extents[2]),
               bottom = int(extents[3]);
    return window.client.adjusted(-left, -top, right, bottom);
}

// Nobody reads our connection between questions but this notifier, and only while an answer is kept.
void watchForChanges(X11Display &x)
{
    x.changes = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(x.asking), QSocketNotifier::Read);
    x.changes->setEnabled(false);
    QObject::connect(x.changes.get(), &QSocketNotifier::activated, x.changes.get(), [&x] {
        if (changesReported(x))
            forgetCoverage(x);
    });
}

// The server answers in order: once the answer to a question asked now is in, so is every event
// it reported before.
bool stillHolds(X11Display &x, const CoverageQuestion &question)
{
    if (!x.lastCoverage || x.lastCoverage->question != question)
        return false;
    sendQtsRequests(x);
    free(xcb_get_input_focus_reply(x.asking, xcb_get_input_focus(x.asking), nullptr));
    return !changesReported(x);
}

// Every window read is watched before it is asked about, so that no change after its answer
// goes unreported.
WindowStacking::Coverage askCoverage(X11Display &x, const CoverageQuestion &question)
{
    using Coverage = WindowStacking::Coverage;
    sendQtsRequests(x);
    const xcb_window_t id = question.window;
    watch(x, x.root, rootEvents);
    watch(x, id, windowEvents);
    const PropertyQuestion askedDesktop = askProperty(x, x.root, x.atoms.currentDesktop, XCB_ATOM_CARDINAL);
    const PropertyQuestion askedStacking = askProperty(x, x.root, x.atoms.clientListStacking, XCB_ATOM_WINDOW);
    const PropertyQuestion askedManaged = askProperty(x, id, x.atoms.icccmState, x.atoms.icccmState);
    const WindowQuestion askedWindow = askWindow(x, id);
    const xcb_get_geometry_cookie_t askedScreen = xcb_get_geometry(x.asking, x.root);
    const QList<quint32> currentDesktop = answer(x, askedDesktop);
    const QList<quint32> stacking = answer(x, askedStacking);
    // A window manager marks the windows it manages with WM_STATE, and keeps it while it hides them.
    const bool managed = !answer(x, askedManaged).isEmpty();
    const WindowFacts facts = answer(x, askedWindow);
    const auto rootGeometry = owned(xcb_get_geometry_reply(x.asking, askedScreen, nullptr));
    const QRect screen = rootGeometry ? QRect(0, 0, rootGeometry->width, rootGeometry->height) : QRect();
    // The map state and the workspaces tell on XWayland too, where stacking does not.
    if (managed && !isShown(x, facts, currentDesktop))
        return Coverage::hidden;
    if (question.onWayland)
        return Coverage::unknown;
    const qsizetype position = stacking.indexOf(id);
    // Not managed yet, or a window manager without the list.
    if (position < 0)
        return Coverage::unknown;
    QList<WindowQuestion> askedAbove;
    for (qsizetype above = position + 1; above < stacking.size(); ++above) {
        if (question.meantAbove.contains(stacking[above]))
            continue;
        watch(x, stacking[above], windowEvents);
        askedAbove.append(askWindow(x, stacking[above]));
    }
    QRegion uncovered = QRegion(facts.client) & QRegion(screen);
    for (const WindowQuestion &above : std::as_const(askedAbove))
        uncovered -= hiddenArea(x, answer(x, above), currentDesktop);
    return uncovered.isEmpty() ? Coverage::covered : Coverage::visible;
}

} // namespace

X11WindowStacking::X11WindowStacking() = default;

X11WindowStacking::~X11WindowStacking() = default;

X11Display *X11WindowStacking::displayFor(QWindow *window)
{
    if (!window || !window->handle())
        return nullptr;
    if (m_display)
        return m_display.get();
    xcb_connection_t *connection = qtConnection();
    if (!connection)
        return nullptr;
    const auto geometry =
        owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, xid(window)), nullptr));
    if (!geometry)
        return nullptr;
    m_display = std::make_unique<X11Display>();
    m_display->connection = connection;
    m_display->ownConnection.reset(xcb_connect(nullptr, nullptr));
    const bool ownConnected = !xcb_connection_has_error(m_display->ownConnection.get());
    m_display->asking = ownConnected ? m_display->ownConnection.get() : connection;
    m_display->root = geometry->root;
    if (ownConnected)
        watchForChanges(*m_display);
    m_display->atoms = internAtoms(connection);
    m_display->xwaylandExtension = hasXWaylandExtension(connection);
    return m_display.get();
}

// A mapped window's desktop and states change only through requests to the window manager.
void X11WindowStacking::requestPanelHints(QWindow *window)
{
    const X11Display *x = displayFor(window);
    if (!x)
        return;
    const xcb_window_t id = xid(window);
    sendToWm(*x, id, x->atoms.wmDesktop, {allDesktops, sourceApplication, 0, 0, 0});
    sendToWm(*x, id, x->atoms.wmState,
             {stateAdd, x->atoms.stateSticky, x->atoms.stateSkipTaskbar, sourceApplication, 0});
    sendToWm(*x, id, x->atoms.wmState,
             {stateAdd, x->atoms.stateSkipPager, XCB_ATOM_NONE, sourceApplication, 0});
}

void X11WindowStacking::setPanelHints(QWindow *window)
{
    if (!window || !qtConnection())
        return;
    window->create();
    if (window->isVisible()) {
        requestPanelHints(window);
        return;
    }
    if (const X11Display *x = displayFor(window))
        writePanelHints(*x, xid(window));
    // Qt maps the window right after its show event; a request queued behind
    // the map reaches the window manager once it manages the window.
    QMetaObject::invokeMethod(
        window, [this, window] { requestPanelHints(window); }, Qt::QueuedConnection);
}

void X11WindowStacking::raise(QWindow *window)
{
    raiseAbove(window, nullptr);
}

void X11WindowStacking::activate(QWindow *window)
{
    if (!window)
        return;
    X11Display *x = displayFor(window);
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
             {sourcePager, serverTime(*x), focused ? xid(focused) : xcb_window_t(XCB_WINDOW_NONE), 0, 0});
}

bool X11WindowStacking::hasKeyboard(QWindow *window)
{
    return window && QGuiApplication::focusWindow() == window;
}

WindowStacking::Coverage X11WindowStacking::coverage(QWindow *window, const QList<QWindow *> &meantAbove)
{
    if (!window || !window->handle() || !window->isVisible())
        return Coverage::covered;
    X11Display *x = displayFor(window);
    if (!x)
        return Coverage::unknown;
    CoverageQuestion question{xid(window), {}, onWayland(*x)};
    for (QWindow *above : meantAbove) {
        if (above && above->handle())
            question.meantAbove.insert(xid(above));
    }
    if (stillHolds(*x, question))
        return x->lastCoverage->coverage;
    forgetCoverage(*x);
    const Coverage coverage = askCoverage(*x, question);
    // A change while the questions were out may not show in their answers.
    if (canWatch(*x) && !changesReported(*x)) {
        x->lastCoverage = CoverageAnswer{question, coverage};
        x->changes->setEnabled(true);
    } else {
        forgetCoverage(*x);
    }
    return coverage;
}

void X11WindowStacking::restore(QWindow *window)
{
    if (!window || !window->isVisible())
        return;
    const X11Display *x = displayFor(window);
    if (!x)
        return;
    sendQtsRequests(*x);
    const xcb_window_t id = xid(window);
    const PropertyQuestion askedShowingDesktop =
        askProperty(*x, x->root, x->atoms.showingDesktop, XCB_ATOM_CARDINAL);
    const PropertyQuestion askedCurrentDesktop =
        askProperty(*x, x->root, x->atoms.currentDesktop, XCB_ATOM_CARDINAL);
    const PropertyQuestion askedDesktop = askProperty(*x, id, x->atoms.wmDesktop, XCB_ATOM_CARDINAL);
    const PropertyQuestion askedIcccmState = askProperty(*x, id, x->atoms.icccmState, x->atoms.icccmState);
    const PropertyQuestion askedStates = askProperty(*x, id, x->atoms.wmState, XCB_ATOM_ATOM);
    const bool showingDesktop = answer(*x, askedShowingDesktop).value(0) == 1;
    const QList<quint32> currentDesktop = answer(*x, askedCurrentDesktop);
    const QList<quint32> desktop = answer(*x, askedDesktop);
    constexpr quint32 iconicState = 3;
    const bool iconicByIcccm = answer(*x, askedIcccmState).value(0) == iconicState;
    const bool iconic = answer(*x, askedStates).contains(x->atoms.stateHidden) || iconicByIcccm;
    if (showingDesktop)
        sendToWm(*x, x->root, x->atoms.showingDesktop, {0, 0, 0, 0, 0});
    if (!desktop.isEmpty() && !currentDesktop.isEmpty() && desktop[0] != allDesktops &&
        desktop[0] != currentDesktop[0])
        sendToWm(*x, id, x->atoms.wmDesktop, {currentDesktop[0], sourcePager, 0, 0, 0});
    if (!iconic)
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
    const X11Display *x = displayFor(window);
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
    const X11Display *x = displayFor(upper);
    if (!x || !wmSupports(*x, x->atoms.restackWindow)) {
        upper->raise();
        return;
    }
    const xcb_window_t sibling = lower && lower->handle() ? xid(lower) : xcb_window_t(XCB_WINDOW_NONE);
    sendToWm(*x, xid(upper), x->atoms.restackWindow, {sourcePager, sibling, XCB_STACK_MODE_ABOVE, 0, 0});
}
