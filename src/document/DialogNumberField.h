#pragma once

#include <QLineEdit>

#include <optional>

// A line edit for a number from 0 to a maximum: a length in millimetres with
// the user's decimal separator, or a whole count. A typed character that
// cannot belong to such a number is refused (IDS_NZFalscherBuchstabe); an
// entry that is no number (IDS_NZFalscherEintrag) or lies outside the range
// (IDS_NZOutOfRange) is reported by Problem, which the dialog checks when the
// field is left and when it closes.
class NumberField : public QLineEdit
{
    Q_OBJECT

public:
    enum class Kind { Length, Count };

    NumberField(Kind kind, double maximum, QWidget *parent = nullptr);

    Kind NumberKind() const { return m_kind; }
    double Maximum() const { return m_maximum; }

    // Shows |value|: a length with at most two decimals, a count whole.
    void SetValue(double value);
    // The entry as a number within the range; nothing otherwise.
    std::optional<double> Value() const;
    // The message key of what is wrong with the entry; empty when nothing is.
    QString Problem() const;

    // Whether |c| may be typed into the field.
    bool Accepts(QChar c) const;

signals:
    // A typed character was refused; |messageKey| names the message.
    void refused(const QString &messageKey);
    // The field lost the focus while its entry has a problem.
    void leftWithProblem();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    std::optional<double> Parse() const;

    Kind m_kind;
    double m_maximum;
};
