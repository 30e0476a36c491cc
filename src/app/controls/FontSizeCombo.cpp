/*
 * Lists the standard sizes, each with its size as item data, and sends list picks and typed
 * entries through Commit. Commit parses the text with the C locale and either stores and announces
 * the size or refuses it. Refuse puts the last accepted size back, shows the localised reason as a
 * tool tip when the combo is visible, and emits it.
 */
#include "app/controls/FontSizeCombo.h"

#include "core/localisation/Localizer.h"

#include <QLineEdit>
#include <QLocale>
#include <QToolTip>

FontSizeCombo::FontSizeCombo(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(16);
    lineEdit()->setMaxLength(6);
    for (int size : StandardSizes)
        addItem(QString::number(size), size);
    setMinimumContentsLength(3);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Shows the initial 10 points; SetFontSize never emits, so construction announces nothing.
    SetFontSize(m_size);

    connect(this, &QComboBox::activated, this, [this](int index) { Commit(itemText(index)); });
    // Return and leaving the field both finish an entry; a size picked from
    // the list has been taken by then.
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // The stored size is compared as text, so a second editingFinished for the same entry is
        // not committed twice.
        if (currentText().trimmed() != QString::number(m_size))
            Commit(currentText());
    });
}

void FontSizeCombo::SetFontSize(int points)
{
    if (points < MinimumSize || points > MaximumSize)
        return;
    m_size = points;
    // A size without a row, such as 13, leaves the index as it was and appears only as edit text.
    const int index = findData(points);
    if (index >= 0)
        setCurrentIndex(index);
    setEditText(QString::number(points));
}

void FontSizeCombo::Commit(const QString &text)
{
    bool isNumber = false;
    // With the C locale, digits parse the same in every interface language; "12.5" is no whole
    // number and is refused.
    const int points = QLocale::c().toInt(text.trimmed(), &isNumber);
    if (!isNumber) {
        Refuse(QStringLiteral("IDS_NZFalscherEintrag"));
        return;
    }
    if (points < MinimumSize || points > MaximumSize) {
        Refuse(QStringLiteral("IDS_NZOutOfRange"));
        return;
    }
    SetFontSize(points);
    emit fontSizeSelected(points);
}

void FontSizeCombo::Refuse(const QString &messageKey)
{
    const QString message = GetText(messageKey);
    setEditText(QString::number(m_size));
    if (isVisible())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), message, this);
    emit entryRefused(message);
}

void FontSizeCombo::hidePopup()
{
    QComboBox::hidePopup();
    emit popupClosed();
}
