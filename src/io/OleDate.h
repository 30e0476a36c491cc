#pragma once

#include <QDateTime>

// Time stamps in containers are local date and time as a Double of days since
// 1899-12-30 00:00, the fraction being the time of day. Before that day the
// whole part counts back while the fraction still counts forward (-1.25 is
// 1899-12-29 06:00). Conversions round to the millisecond, so a time survives
// a round trip exactly.
double toOleDate(const QDateTime &time);
// An invalid QDateTime for values outside the years 100..9999 or not finite.
QDateTime fromOleDate(double days);
