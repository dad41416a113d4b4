#pragma once

#include "DataDirectory.h"

#include <QSettings>
#include <QString>

// The names under which the two programs find each other and keep their preferences, in one
// place for the programs, their tests and the benchmarks.
namespace Identifiers {

// The application's id on the desktop: its desktop entry, icon and software-centre metadata.
inline const QString desktopId = QStringLiteral("com.quorvane.vellin");

// Well-known session-bus names: the application's, and the background agent's.
inline const QString applicationBusName = QStringLiteral("com.quorvane.vellin");
inline const QString agentBusName = QStringLiteral("com.quorvane.vellin.agent");
// Where the application serves Reopen and the agent emits showPrompt.
inline const QString objectPath = QStringLiteral("/com/quorvane/vellin");
inline const QString interfaceName = QStringLiteral("com.quorvane.vellin");

inline const QString preferencesOrganization = QStringLiteral("com.quorvane");
inline const QString preferencesApplication = QStringLiteral("vellin");

// The keys of the application's preferences.
inline const QString agentRegisteredBuildKey = QStringLiteral("agentRegisteredBuild");
inline const QString helperPromptShownKey = QStringLiteral("helperPromptShown");
inline const QString panelFrameKey = QStringLiteral("VellinPanel");

// The agent's XDG autostart entry, in $XDG_CONFIG_HOME/autostart.
inline const QString autostartFileName = QStringLiteral("com.quorvane.vellin.agent.desktop");

// $XDG_CONFIG_HOME/com.quorvane/vellin.conf. QSettings settles its folders once per process, so
// the name is asked for once.
inline const QString &preferencesFileName()
{
    static const QString fileName = QSettings(preferencesOrganization, preferencesApplication).fileName();
    return fileName;
}

// The application's per-user preferences, read afresh at every call, so that what the other
// program wrote meanwhile is seen; what is set is written when the returned object goes.
// QSettings replaces its file keeping the mode of the one there, so the file is made private first.
inline QSettings preferences()
{
    createPrivateFile(preferencesFileName());
    return QSettings(preferencesOrganization, preferencesApplication);
}

} // namespace Identifiers
