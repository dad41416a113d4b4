/*
 * Forwards login-item requests to the one service that install() stored, and records the build
 * number after a successful registration.
 */
#include "HelperControl.h"

#include "BuildFacts.h"
#include "Identifiers.h"

using namespace Qt::StringLiterals;

namespace {

LoginItem *installedService = nullptr;

} // namespace

void HelperControl::install(LoginItem &service)
{
    installedService = &service;
}

LoginItem &HelperControl::service()
{
    // install() must have run before any call that gets here, because the pointer starts out null.
    Q_ASSERT_X(installedService, "HelperControl", "no login-item service installed");
    return *installedService;
}

HelperControl::State HelperControl::currentState()
{
    return service().state();
}

std::optional<QString> HelperControl::turnOn()
{
    if (auto error = service().registerAgent())
        return error;
    // Reached only when registration succeeded, so a failed attempt leaves the previously recorded
    // build number untouched.
    Identifiers::preferences().setValue(Identifiers::agentRegisteredBuildKey, buildNumber());
    return std::nullopt;
}

std::optional<QString> HelperControl::turnOff()
{
    return service().unregisterAgent();
}

void HelperControl::quitRunningAgents()
{
    service().quitRunningAgents();
}

void HelperControl::openLoginItemsSettings()
{
    service().openSettings();
}

QString HelperControl::buildNumber()
{
    return BuildFacts::buildNumber.isEmpty() ? u"?"_s : BuildFacts::buildNumber.toString();
}
