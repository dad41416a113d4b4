#pragma once

#include <QList>
#include <QString>
#include <optional>

// The panes of the settings window, in sidebar order; a pane's title is also its identity.
enum class SettingsPane
{
    general,
    logs,
    about
};

QList<SettingsPane> allSettingsPanes();
QString settingsPaneTitle(SettingsPane pane);
std::optional<SettingsPane> settingsPaneFromTitle(const QString &title);
