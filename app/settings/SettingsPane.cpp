#include "SettingsPane.h"

using namespace Qt::StringLiterals;

QList<SettingsPane> allSettingsPanes()
{
    return {SettingsPane::general, SettingsPane::logs, SettingsPane::about};
}

QString settingsPaneTitle(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::general:
        return u"General"_s;
    case SettingsPane::logs:
        return u"Logs"_s;
    case SettingsPane::about:
        return u"About"_s;
    }
    return {};
}

std::optional<SettingsPane> settingsPaneFromTitle(const QString &title)
{
    for (const SettingsPane pane : allSettingsPanes()) {
        if (settingsPaneTitle(pane) == title) {
            return pane;
        }
    }
    return std::nullopt;
}
