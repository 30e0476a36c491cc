/*
 * Builds a flat, unfocusable tool button with a 16-pixel icon, whose tool tip, status text and
 * accessible name all show the localised text of one key, set at construction and set again on
 * every language change.
 */
#include "app/controls/FlatToolButton.h"

#include "core/localisation/Localizer.h"

#include <QEvent>

FlatToolButton::FlatToolButton(
    const QIcon &icon, const QString &hintKey, const QString &objectName, QWidget *parent)
    : QToolButton(parent)
    , m_hintKey(hintKey)
{
    setObjectName(objectName);
    setAutoRaise(true);
    setIcon(icon);
    setIconSize(QSize(16, 16));
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    Translate();
}

void FlatToolButton::Translate()
{
    const QString hint = GetText(m_hintKey);
    setToolTip(hint);
    setStatusTip(hint);
    setAccessibleName(hint);
}

void FlatToolButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Translate();
    QToolButton::changeEvent(event);
}
