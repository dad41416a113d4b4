/*
 * Lists the panes in display order and maps each one to its translated title and back.
 */
#include "SettingsPane.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

QList<SettingsPane> allSettingsPanes()
{
    return {SettingsPane::general, SettingsPane::logs, SettingsPane::about};
}

QString settingsPaneTitle(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::general:
        return QCoreApplication::translate("SettingsPane", "General");
    case SettingsPane::logs:
        return QCoreApplication::translate("SettingsPane", "Logs");
    case SettingsPane::about:
        return QCoreApplication::translate("SettingsPane", "About");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<SettingsPane> settingsPaneFromTitle(const QString &title)
{
    for (const SettingsPane pane : allSettingsPanes()) {
        // Matches the title in the current language exactly, so a title kept from before a
        // language change finds no pane.
        if (settingsPaneTitle(pane) == title) {
            return pane;
        }
    }
    return std::nullopt;
}
