#pragma once

#include "DataDirectory.h"

#include <QSettings>
#include <QString>

// The names under which the two programs find each other and keep their preferences, in one
// place for the programs, their tests and the benchmarks.
namespace Identifiers {

// Well-known session-bus names: the application's, and the background agent's.
inline const QString applicationBusName = QStringLiteral("com.quorvane.vellin");
inline const QString agentBusName = QStringLiteral("com.quorvane.vellin.agent");
// Where the application serves Reopen and the agent emits showPrompt.
inline const QString objectPath = QStringLiteral("/com/quorvane/vellin");
inline const QString interfaceName = QStringLiteral("com.quorvane.vellin");

inline const QString preferencesOrganization = QStringLiteral("com.quorvane");
inline const QString preferencesApplication = QStringLiteral("vellin");

// The agent's XDG autostart entry, in $XDG_CONFIG_HOME/autostart.
inline const QString autostartFileName = QStringLiteral("com.quorvane.vellin.agent.desktop");

// The application's per-user preferences: $XDG_CONFIG_HOME/com.quorvane/vellin.conf. QSettings
// replaces its file keeping the mode of the one there, so the file is made private first.
inline QSettings preferences()
{
    createPrivateFile(QSettings(preferencesOrganization, preferencesApplication).fileName());
    return QSettings(preferencesOrganization, preferencesApplication);
}

} // namespace Identifiers
