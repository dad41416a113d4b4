/*
 * Handles the command-line options that print to a stream and open no prompt. asksForInformation()
 * tells whether printInformation() applies, and selected() tells whether run() does. run() first
 * makes the requested registration changes, then asks the login item for its state, so the status
 * line shows what the service reports and not what was requested.
 */
#include "ToolMode.h"

#include "BuildFacts.h"
#include "HelperControl.h"
#include "LoginItem.h"

#include <QCoreApplication>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString registerOption = u"--register"_s;
const QString unregisterOption = u"--unregister"_s;
const QString statusOption = u"--status"_s;
const QString helpOption = u"--help"_s;
const QString versionOption = u"--version"_s;

//: Keep "status:", "error:" and the status words in English: scripts read them.
const char usage[] = QT_TRANSLATE_NOOP(
    "ToolMode", "Usage: vellin [--register] [--unregister] [--status]\n"
                "\n"
                "Keeps your daily written logs. Started without options, Vellin runs in the desktop\n"
                "session; a second start brings the running copy forward.\n"
                "\n"
                "These options open no window and need no display:\n"
                "  --register    turn the background helper on: start it at login and now\n"
                "  --unregister  turn the background helper off\n"
                "  --status      only print the helper's status\n"
                "  --help        print this help and exit\n"
                "  --version     print the version and exit\n"
                "\n"
                "The first three print one line \"status: on\", \"status: off\",\n"
                "\"status: needs approval\" or \"status: missing\", after a line \"error: reason\"\n"
                "when a step fails.\n");

// Stable words for scripts; the manual page lists them.
QString statusWord(LoginItem::State state)
{
    switch (state) {
    case LoginItem::State::on:
        return u"on"_s;
    case LoginItem::State::needsApproval:
        return u"needs approval"_s;
    case LoginItem::State::missing:
        return u"missing"_s;
    // Leaves the switch to share the final return, which also covers a value outside the
    // enumerators.
    case LoginItem::State::off:
        break;
    }
    return u"off"_s;
}

// Registering comes first; its failure leaves unregistering undone.
std::optional<QString> registerThenUnregister(const QStringList &arguments, LoginItem &loginItem)
{
    // The order on the command line doesn't matter: with both options given, the agent is
    // registered and then unregistered.
    if (arguments.contains(registerOption)) {
        if (auto error = loginItem.registerAgent())
            return error;
    }
    if (arguments.contains(unregisterOption))
        return loginItem.unregisterAgent();
    return std::nullopt;
}

} // namespace

namespace ToolMode {

bool asksForInformation(const QStringList &arguments)
{
    return arguments.contains(helpOption) || arguments.contains(versionOption);
}

int printInformation(const QStringList &arguments, QTextStream &out)
{
    const qsizetype help = arguments.indexOf(helpOption);
    const qsizetype version = arguments.indexOf(versionOption);
    // The option given first wins. With --version at index 1 and --help at index 2, the version is
    // printed; swapped, the usage is. An absent option has index -1, so --help alone takes the
    // first test.
    if (version < 0 || (help >= 0 && help < version))
        out << QCoreApplication::translate("ToolMode", usage);
    else
        out << QCoreApplication::translate("ToolMode", "vellin %1 (build %2)")
                   .arg(BuildFacts::version, HelperControl::buildNumber())
            << '\n';
    out.flush();
    return 0;
}

bool selected(const QStringList &arguments)
{
    return arguments.contains(registerOption) || arguments.contains(unregisterOption) ||
           arguments.contains(statusOption);
}

int run(const QStringList &arguments, LoginItem &loginItem, QTextStream &out)
{
    if (const std::optional<QString> error = registerThenUnregister(arguments, loginItem))
        out << "error: " << *error << '\n';
    // Read after a failure too, so an error line is still followed by a status line.
    const LoginItem::State state = loginItem.state();
    out << "status: " << statusWord(state) << '\n';
    // Flushed first so that the status is written out before the settings are opened.
    out.flush();
    if (state == LoginItem::State::needsApproval)
        loginItem.openSettings();
    // The result is 0 even after a failed step, so a script has to look for the error line.
    return 0;
}

} // namespace ToolMode
