#pragma once

#include <QString>
#include <QStringList>

// Writes the Store files of a user whose required logs, each with a folder under the home
// folder, have nothing written since installedOn: what both agent tests start from.
void writeRequiredLogs(const QStringList &logIDs, const QString &installedOn);
