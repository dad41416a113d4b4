/*
 * Saves a configuration with one log per ID, which also serves as its name and folder name, and a
 * state without any entries.
 */
#include "RequiredLogs.h"

#include "AppConfig.h"
#include "AppState.h"

#include <QDir>

using namespace Qt::StringLiterals;

void writeRequiredLogs(const QStringList &logIDs, const QString &installedOn)
{
    AppConfig config;
    for (const QString &id : logIDs) {
        LogConfig log;
        log.id = id;
        log.name = id;
        log.folderPath = QDir::homePath() + u"/logs/"_s + id;
        config.logs.append(log);
    }
    saveConfig(config);
    saveState(AppState{2, installedOn, {}});
}
