#pragma once

#include <QStringView>

// The words both About windows share.
namespace AboutText {

inline constexpr QStringView summary = u"Keeps your daily written logs, one entry a day.";
inline constexpr QStringView licence =
    u"Vellin is free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later).";

} // namespace AboutText
