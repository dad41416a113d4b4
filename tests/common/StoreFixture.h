#pragma once

#include "AppConfig.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The Store files most tests start from: logs whose folders sit under the home folder, and the
// state of a user who installed Vellin on a given day and wrote on some days since.
namespace StoreFixture {

// <home>/logs/<id>
QString folderOf(const QString &id);
// A required log named after its id; with a folder, that folder is made.
LogConfig requiredLog(const QString &id, bool withFolder = true);
// The config as given, and the state file.
void write(const AppConfig &config, const QString &installedOn,
           const QMap<QString, QStringList> &completed = {});
// Required logs with folders; everything else as a new user has it.
void writeRequiredLogs(const QStringList &logIDs, const QString &installedOn,
                       const QMap<QString, QStringList> &completed = {});

} // namespace StoreFixture
