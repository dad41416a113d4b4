#pragma once

#include "AppConfig.h"

#include <QString>
#include <optional>

// Small builders shared by the settings tests.
namespace SettingsFixtures {

// What config.json holds right now, as the model saved it.
AppConfig savedConfig();
// An optional log whose name is its id.
LogConfig makeLog(const QString &id, const std::optional<QString> &folder = std::nullopt);

} // namespace SettingsFixtures
