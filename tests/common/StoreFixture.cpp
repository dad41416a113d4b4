/*
 * Builds logs and writes them through the application's own saveConfig() and saveState(), so tests
 * start from files in the format the Store itself produces.
 */
#include "StoreFixture.h"

#include "AppState.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace StoreFixture {

QString folderOf(const QString &id)
{
    return QDir::homePath() + u"/logs/"_s + id;
}

LogConfig requiredLog(const QString &id, bool withFolder)
{
    LogConfig log;
    log.id = id;
    log.name = id;
    if (withFolder) {
        log.folderPath = folderOf(id);
        // homePath() follows HOME, so a TestEnvironment has to exist first; without one the folder
        // lands in the real home.
        QDir().mkpath(*log.folderPath);
    }
    return log;
}

void write(const AppConfig &config, const QString &installedOn, const QMap<QString, QStringList> &completed)
{
    saveConfig(config);
    saveState(AppState{2, installedOn, completed});
}

void writeRequiredLogs(const QStringList &logIDs, const QString &installedOn,
                       const QMap<QString, QStringList> &completed)
{
    AppConfig config;
    for (const QString &id : logIDs)
        config.logs.append(requiredLog(id));
    write(config, installedOn, completed);
}

} // namespace StoreFixture
