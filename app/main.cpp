/*
 * Chooses one of three ways to run, then carries it out. Requests for information and the login
 * item tool finish with a QCoreApplication and need no display. The prompt application first
 * settles the display platform, then makes sure it is the only copy, and only then builds the
 * platform services, the delegate that uses them and the signal connections. The delegate's launch
 * step waits for the event loop, and its closing step hangs on aboutToQuit.
 */
#include "AppDelegate.h"
#include "DataDirectory.h"
#include "HelperControl.h"
#include "Identifiers.h"
#include "LinuxPlatform.h"
#include "QuitSignals.h"
#include "ToolMode.h"
#include "Translations.h"
#include "WidgetStyle.h"
#include "X11InputIdle.h"
#include "X11WindowStacking.h"
#include "XSessionClient.h"

#include <QApplication>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    // Starts at 1 to leave out the program's own name.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int printInformation(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Translations::install();
    QTextStream out(stdout);
    return ToolMode::printInformation(argumentsOf(argc, argv), out);
}

int runTool(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Translations::install();
    const auto loginItem = LinuxPlatform::loginItem();
    QTextStream out(stdout);
    return ToolMode::run(argumentsOf(argc, argv), *loginItem, out);
}

// Keep-above, placement, all workspaces and session management need X11: under Wayland the
// application runs on XWayland. An explicit choice (tests use offscreen) is respected. False
// when the chosen platform has no display to connect to.
bool chooseDisplayPlatform()
{
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && x11)
        qputenv("QT_QPA_PLATFORM", "xcb");
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Still empty means DISPLAY is unset and nothing was chosen: Qt picks the platform itself,
    // which can only work with a Wayland display.
    if (platform.isEmpty())
        return wayland;
    // Compared by prefix because the value may carry more, such as "wayland-egl" or options after
    // a colon.
    if (platform.startsWith(u"xcb"))
        return x11;
    if (platform.startsWith(u"wayland"))
        return wayland;
    // Other platforms, offscreen among them, need neither variable.
    return true;
}

int refuseWithoutDisplay(int argc, char *argv[])
{
    // A QApplication would abort the process without a display; the core application is enough to
    // translate the message.
    QCoreApplication app(argc, argv);
    Translations::install();
    QTextStream(stderr)
        << QCoreApplication::translate(
               "main", "vellin: no display to show the prompt on (DISPLAY and WAYLAND_DISPLAY are unset); "
                       "start Vellin inside a desktop session, or use --status")
        << '\n';
    return 1;
}

// Without a session bus the bus name cannot keep a second copy out; a lock file can.
QString lockFilePath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString folder = runtime.isEmpty() ? dataDirectory() : runtime;
    // QLockFile does not create missing folders, so this has to come before the lock is tried.
    createPrivateFolder(folder);
    return folder + u"/vellin.lock"_s;
}

} // namespace

int main(int argc, char *argv[])
{
    // Each early branch makes its own application object and returns, since a process may hold
    // only one at a time.
    if (ToolMode::asksForInformation(argumentsOf(argc, argv)))
        return printInformation(argc, argv);
    if (ToolMode::selected(argumentsOf(argc, argv)))
        return runTool(argc, argv);
    if (!chooseDisplayPlatform())
        return refuseWithoutDisplay(argc, argv);
    QApplication app(argc, argv);
    QApplication::setStyle(new WidgetStyle);
    // The prompt is hidden between uses, which must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName(Identifiers::desktopId);
    Translations::install();
    Translations::followTextDirection();
    keepDataDirectory();

    const auto bus = LinuxPlatform::programBus();
    // Constructing it locks nothing; only the case without a session bus does. It lives until
    // main() returns, and the lock with it.
    QLockFile lock(lockFilePath());
    switch (bus->claim(ProgramBus::Program::application)) {
    case ProgramBus::NameClaim::taken:
        bus->callReopen();
        return 0;
    case ProgramBus::NameClaim::noSessionBus:
        if (!lock.tryLock())
            return 0;
        // QLockFile leaves the mode to the umask.
        QFile::setPermissions(lock.fileName(), QFile::ReadOwner | QFile::WriteOwner);
        break;
    case ProgramBus::NameClaim::claimed:
        break;
    }

    const auto loginItem = LinuxPlatform::loginItem();
    HelperControl::install(*loginItem);
    const auto processes = LinuxPlatform::processes();
    X11WindowStacking stacking;
    X11InputIdle idle;
    const auto sessionEnd = LinuxPlatform::sessionEnd();
    // The delegate takes references to the objects above. Locals are destroyed in reverse order,
    // so it goes before them; keep it declared after.
    AppDelegate delegate(*bus, *processes, stacking, idle, *sessionEnd);
    XSessionClient sessionClient(delegate);
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &delegate, &AppDelegate::quit);
    // exit() ends the loop without the quit event that would ask every window to close;
    // aboutToQuit is still emitted, so the delegate's closing step runs.
    QObject::connect(&delegate, &AppDelegate::quitRequested, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    // Runs once exec() is processing events; an exit() called before that would have no effect.
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return app.exec();
}
