#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// Reads the window manager's view of the session with the usual X tools, as a
// user's own tools would see it, for tests under run-session --x.
namespace XTools {

// Runs a program to its end and returns its output; the caller's windows keep
// handling their events meanwhile (a drag only works when the press reaches a
// window before the pointer moves on).
QString run(const QString &program, const QStringList &arguments);
// xdotool's output, without the line feed at its end.
QString xdotool(const QStringList &arguments);
QList<quint32> stackingBottomToTop();
quint32 activeWindow();
QString windowProperty(quint32 window, const QString &name);
bool isViewable(quint32 window);
// Where the window lies on the screen, its frame left out.
QRect windowGeometry(quint32 window);
// What the window manager lists in _NET_SUPPORTED.
bool wmSupports(const QString &name);
// The windows that `xdotool search` finds with these arguments, waiting up to ten seconds for
// one. (xdotool's own --sync looks only every half second.)
QStringList waitForWindows(const QStringList &searchArguments);
// Moves the pointer there and returns once it is there.
void movePointer(const QPoint &position);
// The visible windows titled exactly Vellin, which is the prompt panel, as xdotool's ids.
QStringList visiblePanels();
// The first visible panel, waiting up to ten seconds for one; empty when none shows.
QString waitForPanel();
// Returns once the window manager has handled every request made before the call: it handles
// them in order, and the marks this one asks for on `window` (a window it manages, not meant to
// skip the pager) can be read back. What the window manager did on its own later is not covered.
void settleWindowManager(quint32 window);
// Clicks into the middle of the panel, its editor, as the user does to write: keys typed right
// after the panel took the keyboard on its own are kept out of it until then.
void clickInto(const QString &panel);

} // namespace XTools
