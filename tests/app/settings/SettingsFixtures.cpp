/*
 * Reads the saved settings back from disk and builds plain logs; a config.json that can't be read
 * or decoded gives a default AppConfig, not an error.
 */
#include "SettingsFixtures.h"

#include "DataDirectory.h"

using namespace Qt::StringLiterals;

namespace SettingsFixtures {

AppConfig savedConfig()
{
    return decodeConfig(readWholeFile(dataFilePath(u"config.json"_s)).value_or(QByteArray()))
        .value_or(AppConfig{});
}

LogConfig makeLog(const QString &id, const std::optional<QString> &folder)
{
    LogConfig log;
    log.id = id;
    log.name = id;
    log.folderPath = folder;
    log.isRequired = false;
    return log;
}

} // namespace SettingsFixtures
