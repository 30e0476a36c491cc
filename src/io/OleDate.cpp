/*
 * Converts between QDateTime and a count of days since 1899-12-30 in local time, handling the
 * whole days and the time of day separately so that before that day the whole part counts back
 * while the fraction still counts forward.
 */
#include "io/OleDate.h"

#include <cmath>

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
// 0001-01-01 and 9999-12-31 relative to 1899-12-30.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958466.0;

QDate epoch()
{
    return QDate(1899, 12, 30);
}

} // namespace

double toOleDate(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    const qint64 days = epoch().daysTo(local.date());
    const double fraction = double(local.time().msecsSinceStartOfDay()) / kMsecsPerDay;
    // For 1899-12-29 06:00, days is -1 and fraction 0.25, so the result is -1.25.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime fromOleDate(double days)
{
    if (!std::isfinite(days) || days < kFirstDay || days >= kLastDay)
        return {};
    const double whole = std::trunc(days);
    qint64 msecs = std::llround(std::fabs(days - whole) * kMsecsPerDay);
    qint64 dayCount = qint64(whole);
    // A fraction that rounds to a full day, such as 0.9999999999, moves to 00:00 of the next day.
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        ++dayCount; // the fraction counts forward on both sides of the epoch
    }
    return QDateTime(epoch().addDays(dayCount), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}
