#pragma once

#include <QDateTime>

// DISABLE pauses all enforcement; UPDATING keeps both programs out of an update's way.
inline constexpr int updateMarkerMaxAgeSeconds = 300;

bool killSwitchOn();
void setKillSwitch(bool on);
void markUpdating();
void clearUpdateMarker();
bool isUpdating(const QDateTime &now);
