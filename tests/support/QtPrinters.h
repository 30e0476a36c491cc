/*
 * Supplies PrintTo overloads so failed comparisons of Qt values print readable text instead of raw
 * bytes, e.g. a QRect at 10,20 sized 30x40 prints as QRect(10, 20 30x40).
 */
#pragma once

// Lets GoogleTest print Qt values in failure messages. Include it in any test
// that compares Qt types.
#include <QByteArray>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// Bytes print as hex pairs split by spaces, which keeps control bytes visible.
inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << "hex " << b.toHex(' ').toStdString(); }
inline void PrintTo(const QPoint &p, std::ostream *os) { *os << '(' << p.x() << ", " << p.y() << ')'; }
inline void PrintTo(const QPointF &p, std::ostream *os) { *os << '(' << p.x() << ", " << p.y() << ')'; }
inline void PrintTo(const QSize &s, std::ostream *os) { *os << s.width() << 'x' << s.height(); }
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}
inline void PrintTo(const QRectF &r, std::ostream *os)
{
    *os << "QRectF(" << r.x() << ", " << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}
