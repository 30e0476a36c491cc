/*
 * Expands a printf-like pattern: each "%[index:][-][width][.precision]type" formats the next
 * argument, or the one at the given index, by its type and the current locale. applyFormat parses
 * each specifier, formatOne converts the argument, then space padding up to the width is added. A
 * malformed specifier, a missing argument or a type that does not fit the argument gives no result
 * at all, so the caller can fall back to the plain text.
 */
#include "core/localisation/TextFormat.h"

#include <QLocale>

namespace {

struct Specifier
{
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    QChar type;
};

bool isIntegral(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// Reads a run of digits; -1 when there is none. Caps the value so that a
// pattern cannot ask for an absurd width.
int readNumber(const QString &pattern, qsizetype &pos)
{
    int value = -1;
    while (pos < pattern.size() && pattern.at(pos).isDigit()) {
        // Digits accumulate but stop at 9999, so "123456" reads as 9999.
        value = std::min((value < 0 ? 0 : value) * 10 + pattern.at(pos).digitValue(), 9999);
        ++pos;
    }
    return value;
}

// Zero-pads after any sign: "-5" with precision 3 gives "-005".
QString withMinimumDigits(QString digits, int precision)
{
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), u'0'));
    return negative ? u'-' + digits : digits;
}

std::optional<QString> formatOne(const Specifier &spec, const QVariant &arg)
{
    // Type letters are accepted in either case.
    const QChar type = spec.type.toLower();
    QLocale locale;
    if (type == u'd' || type == u'u' || type == u'x') {
        if (!isIntegral(arg))
            return std::nullopt;
        if (type == u'd')
            return withMinimumDigits(QString::number(arg.toLongLong()), spec.precision);
        if (type == u'u')
            return withMinimumDigits(QString::number(static_cast<quint32>(arg.toLongLong())), spec.precision);
        // Hexadecimal digits are upper case: 255 gives "FF".
        return withMinimumDigits(QString::number(arg.toULongLong(), 16).toUpper(), spec.precision);
    }
    if (type == u's') {
        if (arg.typeId() != QMetaType::QString && arg.typeId() != QMetaType::QByteArray)
            return std::nullopt;
        const QString text = arg.toString();
        return spec.precision >= 0 ? text.left(spec.precision) : text;
    }
    if (type == u'f' || type == u'e' || type == u'g' || type == u'n') {
        if (!isFloating(arg))
            return std::nullopt;
        const double value = arg.toDouble();
        // 'n' keeps the locale's group separators and defaults to two decimals; 1234.5 gives
        // "1,234.50" in an English locale.
        if (type == u'n')
            return locale.toString(value, 'f', spec.precision < 0 ? 2 : spec.precision);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        if (type == u'g')
            return locale.toString(value, 'g', spec.precision < 0 ? 15 : spec.precision);
        // Without a precision 'f' shows two decimals and 'e' fifteen.
        return locale.toString(
            value, type.toLatin1(), spec.precision < 0 ? (type == u'f' ? 2 : 15) : spec.precision);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> applyFormat(const QString &pattern, const QVariantList &arguments)
{
    QString out;
    qsizetype argIndex = 0;
    for (qsizetype pos = 0; pos < pattern.size(); ++pos) {
        const QChar c = pattern.at(pos);
        if (c != u'%') {
            out += c;
            continue;
        }
        if (++pos >= pattern.size())
            return std::nullopt;
        if (pattern.at(pos) == u'%') {
            out += u'%';
            continue;
        }
        Specifier spec;
        const qsizetype numberStart = pos;
        int number = readNumber(pattern, pos);
        // Digits followed by ':' choose the argument index, and later specifiers continue after
        // it: "%1:s %s" uses arguments 1 and 2.
        if (pos < pattern.size() && pattern.at(pos) == u':' && number >= 0) {
            argIndex = number;
            ++pos;
            number = -1;
        } else {
            // Otherwise the same digits are read again below as the width.
            pos = numberStart;
        }
        if (pos < pattern.size() && pattern.at(pos) == u'-') {
            spec.leftAlign = true;
            ++pos;
        }
        spec.width = readNumber(pattern, pos);
        if (pos < pattern.size() && pattern.at(pos) == u'.') {
            ++pos;
            spec.precision = readNumber(pattern, pos);
            // A '.' without digits is rejected.
            if (spec.precision < 0)
                return std::nullopt;
        }
        if (pos >= pattern.size() || argIndex >= arguments.size())
            return std::nullopt;
        spec.type = pattern.at(pos);
        std::optional<QString> text = formatOne(spec, arguments.at(argIndex++));
        if (!text)
            return std::nullopt;
        // Padding is spaces, put on the right when left-aligned; a text already as wide as the
        // width is never cut.
        if (spec.width > text->size()) {
            const QString padding(spec.width - text->size(), u' ');
            *text = spec.leftAlign ? *text + padding : padding + *text;
        }
        out += *text;
    }
    return out;
}
