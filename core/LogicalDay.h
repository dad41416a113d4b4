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
int minutesSinceDayBoundary(int hour, int minute);
int minutesSinceDayBoundary(const QDateTime &moment);
