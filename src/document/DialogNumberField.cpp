/*
 * Provides a line edit that takes a non-negative number up to a fixed maximum, shown and read in
 * the display locale from the settings. Keystrokes are screened before the line edit sees them.
 * Parse turns the text into a number, and Value and Problem share one range check on its result,
 * so they agree on what is valid. When the focus leaves for another widget of the same window and
 * the entry is faulty, the field raises leftWithProblem; the dialog decides how to report it.
 */
#include "document/DialogNumberField.h"

#include "platform/Settings.h"

#include <QKeyEvent>

#include <cmath>

namespace {

const QString WrongCharacter = QStringLiteral("IDS_NZFalscherBuchstabe");
const QString WrongEntry = QStringLiteral("IDS_NZFalscherEintrag");
const QString OutOfRange = QStringLiteral("IDS_NZOutOfRange");

// Enough for "297,00" and for anything pasted that is still worth parsing.
constexpr int MaxEntryLength = 12;

} // namespace

NumberField::NumberField(Kind kind, double maximum, QWidget *parent)
    : QLineEdit(parent)
    , m_kind(kind)
    , m_maximum(maximum)
{
    // The cap also limits pasted text, which reaches the line edit unscreened because its key
    // event carries no single printable character.
    setMaxLength(MaxEntryLength);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void NumberField::SetValue(double value)
{
    const QLocale locale = TNZRegIniFile::displayLocale();
    // A count is rounded to the nearest whole number, so 2.6 shows as 3.
    if (m_kind == Kind::Count) {
        setText(locale.toString(qRound(value)));
        return;
    }
    // At most two decimals, no trailing zeros.
    QString text = locale.toString(value, 'f', 2);
    const QString point = locale.decimalPoint();
    // Only text with a separator is trimmed, so a whole number such as "100" keeps its zeros.
    if (text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    setText(text);
}

std::optional<double> NumberField::Parse() const
{
    const QLocale locale = TNZRegIniFile::displayLocale();
    const QString entry = text().trimmed();
    bool ok = false;
    // A count must parse as an integer, so "2,5" in a count field is no number rather than being
    // rounded.
    const double value = m_kind == Kind::Count ? locale.toInt(entry, &ok) : locale.toDouble(entry, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> NumberField::Value() const
{
    const std::optional<double> value = Parse();
    // Both ends are inclusive: 0 and the maximum itself are valid.
    if (!value || *value < 0 || *value > m_maximum)
        return std::nullopt;
    return value;
}

QString NumberField::Problem() const
{
    const std::optional<double> value = Parse();
    if (!value)
        return WrongEntry;
    if (*value < 0 || *value > m_maximum)
        return OutOfRange;
    return QString();
}

bool NumberField::Accepts(QChar c) const
{
    if (c.isDigit())
        return true;
    // A count accepts digits only, and a length also accepts the display locale's decimal
    // separator, so a minus sign or the other separator is refused.
    return m_kind == Kind::Length && QString(c) == TNZRegIniFile::displayLocale().decimalPoint();
}

void NumberField::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // Control characters (Backspace, Ctrl+V ...) are editing, not entry.
    if (typed.size() == 1 && typed.front().isPrint() && !Accepts(typed.front())) {
        // The key is consumed, so the line edit never inserts the character.
        event->accept();
        emit refused(WrongCharacter);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumberField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window (a message box, a menu) taking the focus is no leaving.
    const bool windowChange
        = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    // The signal carries no message; the receiver asks Problem again when it reports.
    if (!windowChange && !Problem().isEmpty())
        emit leftWithProblem();
}
