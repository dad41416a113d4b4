#pragma once

#include <QStringList>
#include <QTextStream>

class LoginItem;

// The application as a small command-line tool that registers, unregisters or reports the
// background agent's login item, for scripts and for use without a display. It never touches
// the data folder or the event log, and always exits with status 0.
namespace ToolMode {

// Whether the arguments ask only for the usage or the version. They come before the tool's
// options, so "--register --help" changes nothing.
bool asksForInformation(const QStringList &arguments);
// Prints the usage or the version, whichever was asked first; the exit status.
int printInformation(const QStringList &arguments, QTextStream &out);

// Whether the arguments ask for the tool rather than the application.
bool selected(const QStringList &arguments);
// Prints "error: …" for a failed step and one "status: …" line; the exit status.
int run(const QStringList &arguments, LoginItem &loginItem, QTextStream &out);

} // namespace ToolMode
