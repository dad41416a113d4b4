/*
 * Keeps the configuration, helper state, pause marker, shown pane and set of missing folders in
 * memory and signals listeners as it publishes them. An edit to a single setting copies the
 * configuration, changes the copy and hands it to setConfig, which publishes, saves and rechecks
 * folders in that order. Log edits take the same route through updateLog, which finds the log by
 * id. Helper and pause state are read back from the system after a change, so what is shown is
 * what really took effect.
 */
#include "SettingsModel.h"

#include "EntryFile.h"
#include "Markers.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>

SettingsModel::SettingsModel(QObject *parent)
    : QObject(parent), m_config(loadConfig()), m_helper(HelperControl::currentState()),
      m_paused(killSwitchOn())
{
    // Fills the set once at construction; the timer is only prepared here and does not run until
    // setWatchingFolders(true).
    refreshMissingFolders();
    m_folderTimer.setInterval(folderCheckIntervalMs);
    connect(&m_folderTimer, &QTimer::timeout, this, &SettingsModel::refreshMissingFolders);
}

// Only the settings window shows the result, so the folders are watched only while it is
// shown; it looks again as soon as it reappears.
void SettingsModel::setWatchingFolders(bool watching)
{
    if (watching) {
        refreshMissingFolders();
        m_folderTimer.start();
    } else {
        m_folderTimer.stop();
    }
}

std::optional<LogConfig> SettingsModel::log(const QString &id) const
{
    for (const LogConfig &log : m_config.logs) {
        if (log.id == id) {
            // A copy, so changing it does not touch the stored configuration.
            return log;
        }
    }
    return std::nullopt;
}

void SettingsModel::setConfig(const AppConfig &config)
{
    // Listeners hear of the change before it is on disk. Saving m_config instead of the argument
    // means that a slot which changes the configuration again during the signal has its newer
    // version saved, not overwritten by this one.
    publishConfig(config);
    saveConfig(m_config);
    refreshMissingFolders();
}

void SettingsModel::setHelper(HelperControl::State state)
{
    m_helper = state;
    Q_EMIT helperChanged();
}

void SettingsModel::setPane(SettingsPane pane)
{
    // Emitted even when the pane stays the same, so listeners must cope with a repeat.
    m_pane = pane;
    Q_EMIT paneChanged();
}

void SettingsModel::setOnUninstall(std::function<void()> action)
{
    // The default action does nothing, so runUninstall works before one is set. An empty
    // std::function must not be passed, because it is called without a check.
    m_onUninstall = std::move(action);
}

void SettingsModel::setOnCheckUpdates(std::function<void()> action)
{
    m_onCheckUpdates = std::move(action);
}

void SettingsModel::reload()
{
    // Going through setConfig also writes the loaded configuration straight back and rechecks the
    // folders.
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
    // Built from scratch each time, so the id of a removed log drops out by itself. A log with no
    // folder chosen does not count as missing.
    QSet<QString> missing;
    for (const LogConfig &log : std::as_const(m_config.logs)) {
        if (!log.hasFolder()) {
            continue;
        }
        if (!folderIsDirectory(log)) {
            missing.insert(log.id);
        }
    }
    // Only a real change is published, so the window is not redrawn every two seconds.
    if (missing != m_missingFolders) {
        m_missingFolders = missing;
        Q_EMIT missingFoldersChanged();
    }
}

void SettingsModel::setPromptHour(int hour)
{
    AppConfig config = m_config;
    config.promptHour = hour;
    setConfig(config);
}

void SettingsModel::setPromptMinute(int minute)
{
    AppConfig config = m_config;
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
    AppConfig config = m_config;
    // Stored the other way round: true here writes interruptLogout as false.
    config.interruptLogout = !shutdownBlockingOnly;
    setConfig(config);
}

void SettingsModel::setLogName(const QString &id, const QString &name)
{
    // The name is stored as typed first and cut second, so a name of 20 letters is saved and
    // signalled twice, ending with its first 16. A name within the limit is stored once.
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

std::optional<QString> SettingsModel::turnHelperOn()
{
    const std::optional<QString> error = HelperControl::turnOn();
    // The state is read again whether or not turning on failed, so the check below sees the
    // current one; the error is kept from before.
    refreshStatus();
    if (m_helper == HelperControl::State::needsApproval) {
        openLoginItems();
    }
    return error;
}

void SettingsModel::openLoginItems()
{
    HelperControl::openLoginItemsSettings();
}

void SettingsModel::runUninstall()
{
    m_onUninstall();
}

void SettingsModel::runCheckUpdates()
{
    m_onCheckUpdates();
}

QString SettingsModel::cutName(const QString &name)
{
    // Counted in user-perceived characters, so an emoji sequence or a letter with a
    // combining mark is never split.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    int characters = 0;
    while (finder.toNextBoundary() != -1) {
        // Returns at the boundary after the sixteenth character. position() counts UTF-16 units,
        // so with sixteen or more emoji of two units each the cut falls at 32, not 16. Shorter and
        // empty names run out of boundaries and come back whole.
        if (++characters == maxNameLength) {
            return name.left(finder.position());
        }
    }
    return name;
}

// A relative path is first made absolute against the current working directory.
QString SettingsModel::standardizedFolderPath(const QString &path)
{
    // cleanPath removes "." and "..", doubled and trailing separators without
    // resolving links.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void SettingsModel::publishConfig(const AppConfig &config)
{
    m_config = config;
    Q_EMIT configChanged();
}

void SettingsModel::publishPaused(bool paused)
{
    m_paused = paused;
    Q_EMIT pausedChanged();
}

void SettingsModel::updateLog(const QString &id, const std::function<void(LogConfig &)> &change)
{
    // The change is made on a copy, so m_config is replaced only inside setConfig. An unknown id
    // changes nothing: no save and no signal.
    AppConfig config = m_config;
    for (LogConfig &log : config.logs) {
        if (log.id == id) {
            change(log);
            setConfig(config);
            return;
        }
    }
}
