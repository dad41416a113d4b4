#include "LogicalDay.h"

#include <QCoreApplication>
#include <QLocale>

using namespace Qt::StringLiterals;

// Decided on the local wall clock rather than by subtracting four elapsed hours,
// so that on the days the clocks change the day still turns at 04:00 sharp.
QDate logicalDayStart(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    const QDate date = local.date();
    return local.time().hour() < dayBoundaryHour ? date.addDays(-1) : date;
}

// Written digit by digit: formatting through asprintf costs several times as much, and
// both programs write the key of today and yesterday at every decision.
QString dayKey(QDate date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // One calendar conversion for all three, where year(), month() and day() make one each.
    date.getDate(&year, &month, &day);
    if (year < 0 || year > 9999)
        return QString::asprintf("%04d-%02d-%02d", year, month, day);
    const auto digit = [](int value) { return QChar(char16_t(u'0' + value % 10)); };
    const QChar key[] = {digit(year / 1000), digit(year / 100), digit(year / 10), digit(year),
                         QChar(u'-'),        digit(month / 10), digit(month),     QChar(u'-'),
                         digit(day / 10),    digit(day)};
    return QString(key, std::size(key));
}

QDate dateFromDayKey(const QString &key)
{
    if (key.size() != 10)
        return {};
    return QDate::fromString(key, u"yyyy-MM-dd"_s);
}

namespace {

QString dayText(const QString &key, const QString &format)
{
    const QDate date = dateFromDayKey(key);
    return date.isValid() ? QLocale().toString(date, format) : key;
}

} // namespace

QString longDayText(const QString &key)
{
    //: The date above a day's entries, as a QLocale date format: weekday, day, month, year.
    return dayText(key, QCoreApplication::translate("LogicalDay", "dddd d MMMM yyyy"));
}

QString shortDayText(const QString &key)
{
    //: A short date in the prompt's tabs and notices, as a QLocale date format.
    return dayText(key, QCoreApplication::translate("LogicalDay", "ddd d MMM"));
}

// Counted in 64 bits: a hand-edited file may hold any int, and the sum must not overflow.
int minutesSinceDayBoundary(int hour, int minute)
{
    const qint64 minutes = qint64(hour) * 60 + minute;
    return int((minutes - dayBoundaryHour * 60 + 1440) % 1440);
}

int minutesSinceDayBoundary(const QDateTime &moment)
{
    const QTime time = moment.toLocalTime().time();
    return minutesSinceDayBoundary(time.hour(), time.minute());
}
