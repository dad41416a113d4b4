#pragma once

#include "DesktopWindow.h"

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class ScriptReports;

// A real desktop, headless, in the private session of tests/harness/run-session (its HOME, its
// session bus and, for GNOME Shell, its second bus as the system bus), with XWayland for Vellin.
// The windows are read and driven through the desktop's own interfaces: GNOME Shell's Eval,
// opened by a test-only extension, and KWin's scripts, which report back over the bus.
class DesktopSession
{
public:
    enum class Kind
    {
        gnomeShell,
        kwin
    };

    explicit DesktopSession(Kind kind);
    ~DesktopSession();

    // The kind the test runs under, from VELLIN_DESKTOP ("gnome-shell" or "kwin").
    static Kind fromEnvironment();
    // What GNOME Shell needs before it starts: the test extension, on, and windows left at the
    // size they ask for.
    static bool prepareGnomeShell();
    // The headless shell as gnome-session's desktop entry runs it.
    static QStringList gnomeShellCommand();

    // Starts the desktop and waits until XWayland takes windows; an empty string, or what failed.
    QString start();
    // For a shell that another program started and whose output goes to `log`.
    QString attachToGnomeShell(const QString &log);
    // The environment for a program of this desktop: DISPLAY, WAYLAND_DISPLAY, XAUTHORITY.
    QProcessEnvironment clientEnvironment() const;

    // The current workspace's windows, bottom to top, without the desktop's own.
    QList<DesktopWindow> windows();
    // What a click on the window does: raise it and give it the keyboard.
    void activate(const QString &title);
    // The user's "always on top" for a window, then a click on it; the windows as the desktop
    // stacked them at once, before any program could answer.
    QList<DesktopWindow> pinAboveAndClick(const QString &title);
    void switchToWorkspace(int index);
    // Shows the desktop as _NET_SHOWING_DESKTOP asks (or stops); false where that hides nothing.
    bool showDesktop(bool on);
    // Runs JavaScript in GNOME Shell and returns its value as JSON; empty on failure.
    QString evalInShell(const QString &script);

private:
    QString startGnomeShell();
    QString startKWin();
    QString waitForShell();
    QString kwinScript(const QString &body);
    QString query(const QString &gnomeScript, const QString &kwinBody);

    Kind m_kind;
    QTemporaryDir m_dir;
    QProcess m_compositor;
    QString m_display;
    QString m_xauthority;
    QString m_log;
    std::unique_ptr<ScriptReports> m_reports;
    int m_scripts = 0;
};
