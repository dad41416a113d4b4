#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reads the window manager's view of the session with the usual X tools, as a
// user's own tools would see it, for tests under run-session --x.
namespace XTools {

// Runs a program to its end and returns its output; the caller's windows keep
// handling their events meanwhile (a drag only works when the press reaches a
// window before the pointer moves on).
QString run(const QString &program, const QStringList &arguments);
void xdotool(const QStringList &arguments);
QList<quint32> stackingBottomToTop();
quint32 activeWindow();
QString windowProperty(quint32 window, const QString &name);
bool isViewable(quint32 window);
// What the window manager lists in _NET_SUPPORTED.
bool wmSupports(const QString &name);

} // namespace XTools
