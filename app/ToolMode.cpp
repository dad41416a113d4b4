#include "ToolMode.h"

#include "LoginItem.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString registerOption = u"--register"_s;
const QString unregisterOption = u"--unregister"_s;
const QString statusOption = u"--status"_s;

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
    case LoginItem::State::off:
        break;
    }
    return u"off"_s;
}

// Registering comes first; its failure leaves unregistering undone.
std::optional<QString> registerThenUnregister(const QStringList &arguments, LoginItem &loginItem)
{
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

bool selected(const QStringList &arguments)
{
    return arguments.contains(registerOption) || arguments.contains(unregisterOption) ||
           arguments.contains(statusOption);
}

int run(const QStringList &arguments, LoginItem &loginItem, QTextStream &out)
{
    if (const std::optional<QString> error = registerThenUnregister(arguments, loginItem))
        out << "error: " << *error << '\n';
    const LoginItem::State state = loginItem.state();
    out << "status: " << statusWord(state) << '\n';
    out.flush();
    if (state == LoginItem::State::needsApproval)
        loginItem.openSettings();
    return 0;
}

} // namespace ToolMode
