#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// A logical day runs from 04:00 to 04:00 local wall-clock time, so writing after
// midnight still counts for the evening before.
inline constexpr int dayBoundaryHour = 4;

QDate logicalDayStart(const QDateTime &moment);
QString dayKey(QDate date);
QDate dateFromDayKey(const QString &key);
// The day a key names as the user reads it, in the user's locale: "Monday 3 March 2025"
// and "Mon 3 Mar". A key that names no date reads as it is.
QString longDayText(const QString &key);
QString shortDayText(const QString &key);
int minutesSinceDayBoundary(int hour, int minute);
int minutesSinceDayBoundary(const QDateTime &moment);
