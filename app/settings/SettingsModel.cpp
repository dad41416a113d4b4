#include "SettingsModel.h"

#include "EntryFile.h"
#include "Markers.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>

SettingsModel::SettingsModel(QObject *parent)
    : QObject(parent), currentConfig(loadConfig()), helperState(HelperControl::currentState()),
      pausedState(killSwitchOn())
{
    refreshMissingFolders();
    folderTimer.setInterval(folderCheckIntervalMs);
    connect(&folderTimer, &QTimer::timeout, this, &SettingsModel::refreshMissingFolders);
}

// Only the settings window shows the result, so the folders are watched only while it is
// shown; it looks again as soon as it reappears.
void SettingsModel::setWatchingFolders(bool watching)
{
    if (watching) {
        refreshMissingFolders();
        folderTimer.start();
    } else {
        folderTimer.stop();
    }
}

std::optional<LogConfig> SettingsModel::log(const QString &id) const
{
    for (const LogConfig &log : currentConfig.logs) {
        if (log.id == id) {
            return log;
        }
    }
    return std::nullopt;
}

void SettingsModel::setConfig(const AppConfig &config)
{
    publishConfig(config);
    saveConfig(currentConfig);
    refreshMissingFolders();
}

void SettingsModel::setHelper(HelperControl::State state)
{
    helperState = state;
    Q_EMIT helperChanged();
}

void SettingsModel::setPane(SettingsPane pane)
{
    currentPane = pane;
    Q_EMIT paneChanged();
}

void SettingsModel::setOnUninstall(std::function<void()> action)
{
    onUninstall = std::move(action);
}

void SettingsModel::setOnCheckUpdates(std::function<void()> action)
{
    onCheckUpdates = std::move(action);
}

void SettingsModel::reload()
{
    setConfig(loadConfig());
    setHelper(HelperControl::currentState());
    publishPaused(killSwitchOn());
}

void SettingsModel::refreshStatus()
{
    setHelper(HelperControl::currentState());
    publishPaused(killSwitchOn());
}

void SettingsModel::refreshMissingFolders()
{
    QSet<QString> missing;
    for (const LogConfig &log : std::as_const(currentConfig.logs)) {
        if (log.folderPath.value_or(QString()).isEmpty()) {
            continue;
        }
        if (!folderIsDirectory(log)) {
            missing.insert(log.id);
        }
    }
    // Only a real change is published, so the window is not redrawn every two seconds.
    if (missing != missingFolderIDs) {
        missingFolderIDs = missing;
        Q_EMIT missingFoldersChanged();
    }
}

void SettingsModel::setPromptHour(int hour)
{
    AppConfig config = currentConfig;
    config.promptHour = hour;
    setConfig(config);
}

void SettingsModel::setPromptMinute(int minute)
{
    AppConfig config = currentConfig;
    config.promptMinute = minute;
    setConfig(config);
}

void SettingsModel::setPaused(bool paused)
{
    setKillSwitch(paused);
    // Shows the marker as it really is, also when creating or deleting it failed.
    publishPaused(killSwitchOn());
}

void SettingsModel::setShutdownBlockingOnly(bool shutdownBlockingOnly)
{
    AppConfig config = currentConfig;
    config.interruptLogout = !shutdownBlockingOnly;
    setConfig(config);
}

void SettingsModel::setLogName(const QString &id, const QString &name)
{
    updateLog(id, [&](LogConfig &log) { log.name = name; });
    const QString cut = cutName(name);
    if (cut != name) {
        updateLog(id, [&](LogConfig &log) { log.name = cut; });
    }
}

void SettingsModel::setLogRequired(const QString &id, bool required)
{
    updateLog(id, [&](LogConfig &log) { log.isRequired = required; });
}

void SettingsModel::setLogFormat(const QString &id, LogFormat format)
{
    updateLog(id, [&](LogConfig &log) { log.format = format; });
}

void SettingsModel::setLogTemplate(const QString &id, const QString &templateText)
{
    updateLog(id, [&](LogConfig &log) { log.templateText = templateText; });
}

void SettingsModel::setLogFolder(const QString &id, const QString &folderPath)
{
    updateLog(id, [&](LogConfig &log) { log.folderPath = folderPath; });
}

void SettingsModel::openLoginItems()
{
    HelperControl::openLoginItemsSettings();
}

void SettingsModel::runUninstall()
{
    onUninstall();
}

void SettingsModel::runCheckUpdates()
{
    onCheckUpdates();
}

QString SettingsModel::cutName(const QString &name)
{
    // Counted in user-perceived characters, so an emoji sequence or a letter with a
    // combining mark is never split.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    int characters = 0;
    while (finder.toNextBoundary() != -1) {
        if (++characters == maxNameLength) {
            return name.left(finder.position());
        }
    }
    return name;
}

QString SettingsModel::standardizedFolderPath(const QString &path)
{
    // cleanPath removes "." and "..", doubled and trailing separators without
    // resolving links.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void SettingsModel::publishConfig(const AppConfig &config)
{
    currentConfig = config;
    Q_EMIT configChanged();
}

void SettingsModel::publishPaused(bool paused)
{
    pausedState = paused;
    Q_EMIT pausedChanged();
}

void SettingsModel::updateLog(const QString &id, const std::function<void(LogConfig &)> &change)
{
    AppConfig config = currentConfig;
    for (LogConfig &log : config.logs) {
        if (log.id == id) {
            change(log);
            setConfig(config);
            return;
        }
    }
}
