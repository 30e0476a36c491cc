/*
 * Fills a combo with the standard steps as item data and labels formatted for the locale. When
 * SetGridStep is given a step that is not listed, it inserts that step in sorted order. Only a
 * pick by the user emits gridStepSelected. On a language or locale change the labels are rebuilt
 * from the stored data.
 */
#include "app/controls/GridStepButton.h"

#include <QEvent>
#include <QLocale>

#include <cmath>

namespace {

// One decimal as designed; a stored step finer than that keeps its second.
QString stepText(double millimetres)
{
    // For example, 0.25 times 10 is 2.5, which is not whole, so it shows "0.25 mm"; 0.5 shows "0.5
    // mm".
    const bool fine = std::abs(millimetres * 10.0 - std::round(millimetres * 10.0)) > 1e-9;
    return QLocale().toString(millimetres, 'f', fine ? 2 : 1) + QLatin1String(" mm");
}

} // namespace

GridStepButton::GridStepButton(QWidget *parent)
    : QComboBox(parent)
{
    for (double step : Steps)
        addItem(stepText(step), step);
    SetGridStep(1.0);
    connect(this, &QComboBox::activated, this, [this](int) { emit gridStepSelected(GridStep()); });
}

double GridStepButton::GridStep() const
{
    return currentData().toDouble();
}

void GridStepButton::SetGridStep(double millimetres)
{
    if (!std::isfinite(millimetres) || millimetres < MinimumStep || millimetres > MaximumStep)
        return;
    int index = 0;
    // Stops at the first entry not below the step; for example, 1.5 stops at 2.0 and is inserted
    // before it, while a value within 1e-9 of an entry reuses that row.
    while (index < count() && itemData(index).toDouble() < millimetres - 1e-9)
        ++index;
    if (index == count() || std::abs(itemData(index).toDouble() - millimetres) > 1e-9)
        insertItem(index, stepText(millimetres), millimetres);
    setCurrentIndex(index);
}

void GridStepButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)
        Relabel();
    QComboBox::changeEvent(event);
}

void GridStepButton::Relabel()
{
    for (int i = 0; i < count(); ++i)
        setItemText(i, stepText(itemData(i).toDouble()));
}
