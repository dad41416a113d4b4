/*
 * Runs one headless desktop for the tests, GNOME Shell or KWin, and reads and drives its windows.
 * start() launches the compositor, waits until XWayland is up and records the display (for GNOME
 * Shell the authority file too) that clientEnvironment() then hands to programs. After that,
 * window operations are written as a pair of scripts, and query() runs the one that fits the
 * desktop: through Eval, or as a KWin script whose result arrives in ScriptReports. Both window
 * lists yield the same JSON keys, so windowsFromJson() serves both.
 */
#include "DesktopSession.h"

#include "ProcessGroup.h"
#include "ScriptReports.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Given to the compositor on its command line and to programs by clientEnvironment(), so that both
// mean the same socket.
const QString waylandDisplay = u"vellin-test"_s;
// Names the extension's directory as well as its entry in enabled-extensions; GNOME Shell wants
// the two to agree.
const QString extensionID = u"vellin-desktop-tests@quorvane.com"_s;
// The current workspace's windows, bottom to top, as each desktop's script sees them.
const QString gnomeWindowList =
    u"global.display.sort_windows_by_stacking(global.display.list_all_windows())"
    u".filter(w => w.get_title() != 'gnome-shell' && "
    u"w.located_on_workspace(global.workspace_manager.get_active_workspace()))"
    u".map(w => ({title: w.get_title(), focused: w.has_focus(), above: w.is_above(), "
    u"sticky: w.is_on_all_workspaces(), x11: w.get_client_type() == 1, "
    u"hidden: w.minimized || !w.showing_on_its_workspace()}))"_s;
// The keys must stay those of the GNOME list and of windowsFromJson(). Both lists are spliced into
// larger scripts as expressions, so they end without a semicolon.
const QString kwinWindowList =
    u"workspace.clientList()"
    u".filter(c => (c.normalWindow || c.utility || c.dialog) && "
    u"(c.onAllDesktops || c.desktop == workspace.currentDesktop))"
    u".sort((a, b) => a.stackingOrder - b.stackingOrder)"
    u".map(c => ({title: c.caption, focused: c.active, above: c.keepAbove, sticky: c.onAllDesktops, "
    u"x11: !!c.windowId, hidden: c.minimized || c.hidden}))"_s;
// Under load GNOME Shell has taken half a minute to come up.
constexpr int startSeconds = 90;

// Polls with the event loop running until `done` holds or the time is up.
bool waitFor(const std::function<bool()> &done, int seconds)
{
    // The deadline takes milliseconds, the callers give seconds.
    const QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        if (done())
            return true;
        // Incoming D-Bus calls are delivered here; without it a KWin script's report would never
        // reach ScriptReports while kwinScript() waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    // One last look, as the condition may have come true during the final sleep.
    return done();
}

// A file that cannot be opened reads as empty, so the polls below can start before it exists.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// True only for a normal exit with code 0 within 30 seconds; a program that cannot be started
// counts as failed too.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Makes a JavaScript string literal, quotes included. The text goes through a one-element array,
// whose brackets are then cut off: a"b becomes ["a\"b"] and then "a\"b".
QString quoted(const QString &text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

// Keeps the order of the list, which is the stacking order. Empty or invalid JSON gives no
// windows, so a failed query looks like an empty workspace.
QList<DesktopWindow> windowsFromJson(const QString &json)
{
    QList<DesktopWindow> windows;
    const QJsonArray list = QJsonDocument::fromJson(json.toUtf8()).array();
    for (const QJsonValue &value : list) {
        const QJsonObject object = value.toObject();
        // The values follow the order of DesktopWindow's members; five of them are bools, so a
        // swap would still compile.
        windows.append(DesktopWindow{object[u"title"_s].toString(), object[u"focused"_s].toBool(),
                                     object[u"above"_s].toBool(), object[u"sticky"_s].toBool(),
                                     object[u"x11"_s].toBool(), object[u"hidden"_s].toBool()});
    }
    return windows;
}

} // namespace

DesktopSession::DesktopSession(Kind kind) : m_kind(kind)
{
    // Has to come before the start, as it sets what the child does on its way up. The destructor
    // relies on it to end the whole group.
    ProcessGroup::lead(m_compositor);
    m_compositor.setProcessChannelMode(QProcess::MergedChannels);
    m_log = m_dir.filePath(u"compositor.log"_s);
    m_compositor.setStandardOutputFile(m_log);
}

// Ends the compositor while m_dir, which holds its log, still exists. After attachToGnomeShell()
// m_compositor was never started, and the shell is left to whoever started it.
DesktopSession::~DesktopSession()
{
    if (m_compositor.state() != QProcess::NotRunning)
        ProcessGroup::end(m_compositor);
}

// Any value other than "kwin", or none, means GNOME Shell.
DesktopSession::Kind DesktopSession::fromEnvironment()
{
    return qEnvironmentVariable("VELLIN_DESKTOP") == u"kwin"_s ? Kind::kwin : Kind::gnomeShell;
}

bool DesktopSession::prepareGnomeShell()
{
    const QString target = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           u"/gnome-shell/extensions/"_s + extensionID;
    QDir().mkpath(target);
    for (const QString &name : {u"metadata.json"_s, u"extension.js"_s}) {
        // QFile::copy() does not overwrite, so a copy from an earlier call has to go first.
        QFile::remove(target + u'/' + name);
        if (!QFile::copy(QStringLiteral(VELLIN_GNOME_TEST_EXTENSION) + u'/' + name, target + u'/' + name))
            return false;
    }
    // The value is a whole list in GVariant text form and replaces the extensions enabled before.
    return run(u"gsettings"_s,
               {u"set"_s, u"org.gnome.shell"_s, u"enabled-extensions"_s, u"['"_s + extensionID + u"']"_s}) &&
           run(u"gsettings"_s, {u"set"_s, u"org.gnome.shell"_s, u"disable-user-extensions"_s, u"false"_s}) &&
           // mutter would otherwise maximise a window nearly as large as the screen.
           run(u"gsettings"_s, {u"set"_s, u"org.gnome.mutter"_s, u"auto-maximize"_s, u"false"_s});
}

QStringList DesktopSession::gnomeShellCommand()
{
    return {u"gnome-shell"_s, u"--headless"_s,        u"--wayland"_s, u"--virtual-monitor"_s,
            u"1280x800"_s,    u"--wayland-display"_s, waylandDisplay};
}

QString DesktopSession::start()
{
    return m_kind == Kind::gnomeShell ? startGnomeShell() : startKWin();
}

QString DesktopSession::startGnomeShell()
{
    if (!prepareGnomeShell())
        return u"the test extension could not be set up"_s;
    QStringList command = gnomeShellCommand();
    command.append(u"--sm-disable"_s);
    // start() takes the argument list by reference, so it sees the list after takeFirst() has
    // removed the program's name.
    m_compositor.start(command.takeFirst(), command);
    if (!m_compositor.waitForStarted())
        return u"gnome-shell did not start"_s;
    return waitForShell();
}

// Only the log differs from a shell started here: waitForShell() finds the display in it, so it
// must hold the shell's own output.
QString DesktopSession::attachToGnomeShell(const QString &log)
{
    m_log = log;
    return waitForShell();
}

// Waits in the order in which the shell becomes usable: the display in the log, the authority
// file, an answer from Eval, the overview closed. Each stage has its own time limit and message.
QString DesktopSession::waitForShell()
{
    // From "Using public X11 display :1" the capture is ":1", the form DISPLAY takes.
    static const QRegularExpression displayLine(u"Using public X11 display (:[0-9]+)"_s);
    if (!waitFor([this] { return displayLine.match(readAll(m_log)).hasMatch(); }, startSeconds))
        return u"XWayland did not come up:\n"_s + readAll(m_log);
    m_display = displayLine.match(readAll(m_log)).captured(1);
    // mutter writes a fresh authority file for its XWayland at each start.
    const QDir runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    // QDir::Time sorts the newest first, which passes over files left by earlier shells. The names
    // begin with a dot, hence QDir::Hidden.
    const auto newestAuthority = [&runtime] {
        const QStringList files =
            runtime.entryList({u".mutter-Xwaylandauth.*"_s}, QDir::Files | QDir::Hidden, QDir::Time);
        return files.isEmpty() ? QString() : runtime.filePath(files.first());
    };
    if (!waitFor([&] { return !newestAuthority().isEmpty(); }, 10))
        return u"no XWayland authority file"_s;
    m_xauthority = newestAuthority();
    // The answer is JSON text, so the comparison is with the string "true". Until Eval works
    // evalInShell() returns an empty string, and the poll goes on.
    if (!waitFor([this] { return evalInShell(u"!Main.layoutManager._startingUp"_s) == u"true"_s; },
                 startSeconds))
        return u"GNOME Shell's Eval does not answer:\n"_s + readAll(m_log);
    // The shell finishes starting in the Activities overview.
    if (!waitFor(
            [this] {
                // The script's value is that of its last expression. Each poll asks again to hide
                // the overview and succeeds once the closing animation is over too.
                return evalInShell(u"Main.overview.hide(); !Main.overview.visible && "
                                   u"!Main.overview.animationInProgress"_s) == u"true"_s;
            },
            30))
        return u"the overview stays open"_s;
    return QString();
}

QString DesktopSession::startKWin()
{
    // The packaged binary carries a file capability that a sandbox may refuse to run; a copy has none.
    const QString copy = m_dir.filePath(u"kwin_wayland"_s);
    if (!QFile::copy(QStandardPaths::findExecutable(u"kwin_wayland"_s), copy))
        return u"kwin_wayland not found"_s;
    QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner);
    const QString displayFile = m_dir.filePath(u"display"_s);
    // The last argument is a program that KWin starts in its session; the shell there writes the
    // DISPLAY it was given to a file, where the test can read it.
    m_compositor.start(copy, {u"--virtual"_s, u"--xwayland"_s, u"--width"_s, u"1280"_s, u"--height"_s,
                              u"800"_s, u"--socket"_s, waylandDisplay, u"--no-lockscreen"_s,
                              u"--no-global-shortcuts"_s, u"--no-kactivities"_s,
                              u"sh -c 'echo $DISPLAY > "_s + displayFile + u"; exec sleep infinity'"_s});
    if (!m_compositor.waitForStarted())
        return u"kwin_wayland did not start"_s;
    // The shell creates the file before echo fills it, so its mere existence is not enough; the
    // colon shows that the display is there.
    if (!waitFor([&] { return readAll(displayFile).trimmed().startsWith(u':'); }, startSeconds))
        return u"XWayland did not come up:\n"_s + readAll(m_log);
    m_display = readAll(displayFile).trimmed();
    // kwinScript() reads m_reports, so the object and its bus name must be in place before the
    // first script runs.
    m_reports = std::make_unique<ScriptReports>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerService(QLatin1String(ScriptReports::service)) ||
        !bus.registerObject(u"/"_s, m_reports.get(), QDBusConnection::ExportAllSlots))
        return u"the test's bus name is taken"_s;
    // A second workspace, as a user has.
    QDBusMessage create =
        QDBusMessage::createMethodCall(u"org.kde.KWin"_s, u"/VirtualDesktopManager"_s,
                                       u"org.kde.KWin.VirtualDesktopManager"_s, u"createDesktop"_s);
    // D-Bus takes the argument's type from the C++ type, so the position has to be unsigned.
    create << 1u << u"Two"_s;
    if (bus.call(create).type() == QDBusMessage::ErrorMessage)
        return u"KWin made no second workspace"_s;
    return QString();
}

QProcessEnvironment DesktopSession::clientEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_display);
    environment.insert(u"WAYLAND_DISPLAY"_s, waylandDisplay);
    // Only waitForShell() sets this; under KWin it stays empty and the variable is left as
    // inherited.
    if (!m_xauthority.isEmpty())
        environment.insert(u"XAUTHORITY"_s, m_xauthority);
    // The program chooses its own platform; a test that wants a certain one inserts it afterwards.
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"SESSION_MANAGER"_s);
    return environment;
}

QString DesktopSession::evalInShell(const QString &script)
{
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.gnome.Shell"_s, u"/org/gnome/Shell"_s,
                                                       u"org.gnome.Shell"_s, u"Eval"_s);
    call << script;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    // Eval answers with a success flag and the result. A bus error, a timeout after five seconds
    // or a script that threw all end as an empty string.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2 ||
        !reply.arguments().at(0).toBool())
        return QString();
    return reply.arguments().at(1).toString();
}

// Runs the body as a function, so it needs a return to give a value, and waits for the report that
// the script sends over the bus.
QString DesktopSession::kwinScript(const QString &body)
{
    const QString name = u"vellin-test-"_s + QString::number(++m_scripts);
    const QString path = m_dir.filePath(name + u".js"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // Both values go in through one arg() call, so a %1 or %2 inside the body is not replaced.
    // JSON.stringify(undefined) gives no string to send, hence the null.
    file.write(
        u"const result = (function() { %1 })();\n"
        u"callDBus(\"%2\", \"/\", \"%2\", \"report\", JSON.stringify(result === undefined ? null : result));\n"_s
            .arg(body, QLatin1String(ScriptReports::service))
            .toUtf8());
    // Flushes the script to disk before KWin is told to load it.
    file.close();
    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto scripting = [&bus](const QString &method, const QVariantList &arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(u"org.kde.KWin"_s, u"/Scripting"_s,
                                                           u"org.kde.kwin.Scripting"_s, method);
        call.setArguments(arguments);
        return bus.call(call, QDBus::Block, 5000);
    };
    // Taken before the script is loaded, so that only a newer report ends the wait and an earlier
    // result is not taken for this one.
    const int before = m_reports->count;
    scripting(u"loadScript"_s, {path, name});
    scripting(u"start"_s, {});
    const bool reported = waitFor([&] { return m_reports->count > before; }, 10);
    // Done after a timeout as well, so that no script stays loaded.
    scripting(u"unloadScript"_s, {name});
    return reported ? m_reports->last : QString();
}

// The GNOME script is an expression whose value is the result; the KWin text is a function body
// with statements.
QString DesktopSession::query(const QString &gnomeScript, const QString &kwinBody)
{
    return m_kind == Kind::gnomeShell ? evalInShell(gnomeScript) : kwinScript(kwinBody);
}

QList<DesktopWindow> DesktopSession::windows()
{
    return windowsFromJson(query(gnomeWindowList, u"return "_s + kwinWindowList + u';'));
}

// Takes the first window with this title. The result is dropped, so a caller that must know
// whether it worked looks at windows() afterwards.
void DesktopSession::activate(const QString &title)
{
    query(
        u"global.display.list_all_windows().find(w => w.get_title() == %1).activate(global.get_current_time())"_s
            .arg(quoted(title)),
        u"workspace.activeClient = workspace.clientList().find(c => c.caption == %1);"_s.arg(quoted(title)));
}

// Pinning, activating and listing share one script: with separate queries Vellin could raise
// itself in between, and the covered state would be missed.
QList<DesktopWindow> DesktopSession::pinAboveAndClick(const QString &title)
{
    return windowsFromJson(
        query(u"(() => { const w = global.display.list_all_windows().find(w => w.get_title() == %1); "
              u"w.make_above(); w.activate(global.get_current_time()); return %2; })()"_s.arg(
                  quoted(title), gnomeWindowList),
              u"const c = workspace.clientList().find(c => c.caption == %1); c.keepAbove = true; "
              u"workspace.activeClient = c; return %2;"_s.arg(quoted(title), kwinWindowList)));
}

// Indexes count from 0 as in GNOME Shell, while KWin numbers its desktops from 1: index 1 is
// KWin's desktop 2.
void DesktopSession::switchToWorkspace(int index)
{
    query(u"global.workspace_manager.get_workspace_by_index(%1).activate(global.get_current_time())"_s.arg(
              index),
          u"workspace.currentDesktop = %1;"_s.arg(index + 1));
}

bool DesktopSession::showDesktop(bool on)
{
    // KWin 5.27 shows the desktop by lifting the desktop window above the others, and a headless
    // KWin has none: nothing would change. GNOME Shell offers no show-desktop of its own, but
    // mutter hides the windows when a program (a dock, a shortcut tool) asks as X11 has it.
    if (m_kind != Kind::gnomeShell)
        return false;
    QProcess wmctrl;
    // wmctrl is an X11 program and needs the display and authority of this desktop's XWayland.
    wmctrl.setProcessEnvironment(clientEnvironment());
    wmctrl.start(u"wmctrl"_s, {u"-k"_s, on ? u"on"_s : u"off"_s});
    // Success means that the request was sent; whether the windows are hidden yet has to be read
    // from windows().
    return wmctrl.waitForFinished() && wmctrl.exitCode() == 0;
}
