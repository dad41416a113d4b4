#pragma once

#include "AppConfig.h"
#include "HelperControl.h"
#include "SettingsPane.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>

// The observable state behind the settings window. Every change to the configuration
// is written to config.json at once, so the agent and the controller always read the
// settings the user sees.
class SettingsModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxLogs = 6;
    static constexpr int minLogs = 1;
    static constexpr int maxNameLength = 16;
    static constexpr int folderCheckIntervalMs = 2000;

    explicit SettingsModel(QObject *parent = nullptr);

    const AppConfig &config() const { return m_config; }
    HelperControl::State helper() const { return m_helper; }
    bool paused() const { return m_paused; }
    const QSet<QString> &missingFolders() const { return m_missingFolders; }
    SettingsPane pane() const { return m_pane; }
    std::optional<LogConfig> log(const QString &id) const;

    // Saves, then rechecks the folders.
    void setConfig(const AppConfig &config);
    void setHelper(HelperControl::State state);
    void setPane(SettingsPane pane);
    void setOnUninstall(std::function<void()> action);
    void setOnCheckUpdates(std::function<void()> action);

    void reload();
    void refreshMissingFolders();
    // Rechecks the folders every two seconds while on.
    void setWatchingFolders(bool watching);
    bool watchingFolders() const { return m_folderTimer.isActive(); }

    void setPromptHour(int hour);
    void setPromptMinute(int minute);
    void setPaused(bool paused);
    void setShutdownBlockingOnly(bool shutdownBlockingOnly);
    void setLogName(const QString &id, const QString &name);
    void setLogRequired(const QString &id, bool required);
    void setLogFormat(const QString &id, LogFormat format);
    void setLogTemplate(const QString &id, const QString &templateText);
    void setLogFolder(const QString &id, const QString &folderPath);
    // Turns the helper on and shows its new state, opening the startup settings when the
    // desktop still has it switched off; the failure's description, if it failed.
    std::optional<QString> turnHelperOn();
    void openLoginItems();
    void runUninstall();
    void runCheckUpdates();

    static QString cutName(const QString &name);
    static QString standardizedFolderPath(const QString &path);

public Q_SLOTS:
    // Run whenever the application becomes active: the user may have changed the
    // startup entry or the pause marker elsewhere.
    void refreshStatus();

Q_SIGNALS:
    void configChanged();
    void helperChanged();
    void pausedChanged();
    void missingFoldersChanged();
    void paneChanged();

private:
    void publishConfig(const AppConfig &config);
    void publishPaused(bool paused);
    void updateLog(const QString &id, const std::function<void(LogConfig &)> &change);

    AppConfig m_config;
    HelperControl::State m_helper = HelperControl::State::off;
    bool m_paused = false;
    QSet<QString> m_missingFolders;
    SettingsPane m_pane = SettingsPane::general;
    std::function<void()> m_onUninstall = [] {};
    std::function<void()> m_onCheckUpdates = [] {};
    QTimer m_folderTimer;
};
