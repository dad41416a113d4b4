#include "HelperControl.h"

#include "SessionServices.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

QSettings preferences()
{
    return QSettings(u"com.quorvane"_s, u"vellin"_s);
}

} // namespace

HelperControl::State HelperControl::currentState()
{
    switch (SessionServices::create()->loginItemStatus()) {
    case SessionServices::LoginItemStatus::enabled:
        return State::on;
    case SessionServices::LoginItemStatus::requiresApproval:
        return State::needsApproval;
    case SessionServices::LoginItemStatus::notFound:
        return State::missing;
    case SessionServices::LoginItemStatus::notRegistered:
        break;
    }
    return State::off;
}

std::optional<QString> HelperControl::turnOn()
{
    if (auto error = SessionServices::create()->registerLoginItem())
        return error;
    preferences().setValue(u"agentRegisteredBuild"_s, buildNumber());
    return std::nullopt;
}

std::optional<QString> HelperControl::turnOff()
{
    return SessionServices::create()->unregisterLoginItem();
}

void HelperControl::quitRunningAgents()
{
    SessionServices::create()->forceEndAgent();
}

void HelperControl::openLoginItemsSettings()
{
    SessionServices::create()->openLoginItemsSettings();
}

QString HelperControl::buildNumber()
{
    const QString build = QStringLiteral(VELLIN_BUILD_NUMBER);
    return build.isEmpty() ? u"?"_s : build;
}
