/*
 * Builds the position dialog: five one-decimal spin boxes for the centre, the size and the angle,
 * each with a caption, in a grid above the OK/Cancel row. SetValues fills the fields from a
 * TPositionValues and enables the angle field only on request. Values reads the fields back in the
 * same order. TFigure::EditPosition fills the dialog from the figure's own fields, runs it modally
 * and applies the result only when it is accepted.
 */
#include "figures/DlgElementPosition.h"

#include "core/Numeric.h"
#include "core/view/PYWindow.h"
#include "figures/Figure.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDoubleSpinBox *MakeField(QWidget *parent, const char *name, double lo, double hi, const QString &suffix)
{
    auto *field = new QDoubleSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    // Decimals are set before the range, so both the bounds and the values are kept to one decimal
    // place, which is 0.1 mm or 0.1 degree.
    field->setDecimals(1);
    field->setRange(lo, hi);
    field->setSuffix(suffix);
    return field;
}

// A caption the language files translate by its object name.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // The buddy lets the caption's mnemonic move the focus to its field.
    label->setBuddy(buddy);
    return label;
}

} // namespace

TDlgElementPosition::TDlgElementPosition(QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("DlgElementPosition"));
    setWindowTitle(QStringLiteral("Elementposition"));
    const QString mm = QStringLiteral(" mm");
    edCenterX = MakeField(this, "edCenterX", -1000, 1000, mm);
    edCenterY = MakeField(this, "edCenterY", -1000, 1000, mm);
    // Sizes cannot go below zero, while centres may lie up to 1000 mm either side of the origin.
    edWidth = MakeField(this, "edWidth", 0, 1000, mm);
    edHeight = MakeField(this, "edHeight", 0, 1000, mm);
    edAngle = MakeField(this, "edAngle", -360, 360, QStringLiteral(" \u00B0"));

    auto *grid = new QGridLayout;
    const std::pair<QLabel *, QDoubleSpinBox *> rows[] = {
        { MakeLabel(this, "lblCenterX", QStringLiteral("Mitte horizontal:"), edCenterX), edCenterX },
        { MakeLabel(this, "lblCenterY", QStringLiteral("Mitte vertikal:"), edCenterY), edCenterY },
        { MakeLabel(this, "lblWidth", QStringLiteral("Breite:"), edWidth), edWidth },
        { MakeLabel(this, "lblHeight", QStringLiteral("Höhe:"), edHeight), edHeight },
        { MakeLabel(this, "lblAngle", QStringLiteral("Winkel:"), edAngle), edAngle },
    };
    // The bound 5 is the number of entries in rows.
    for (int row = 0; row < 5; ++row) {
        grid->addWidget(rows[row].first, row, 0);
        grid->addWidget(rows[row].second, row, 1);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(createOkCancelRow());
}

void TDlgElementPosition::SetValues(const TPositionValues &values, bool angleEditable)
{
    // Each value goes through RoundForDisplay with one digit, the same precision the fields show.
    edCenterX->setValue(RoundForDisplay(1, values.CenterX));
    edCenterY->setValue(RoundForDisplay(1, values.CenterY));
    edWidth->setValue(RoundForDisplay(1, values.Width));
    edHeight->setValue(RoundForDisplay(1, values.Height));
    edAngle->setValue(RoundForDisplay(1, values.Angle));
    // A disabled angle field still shows the figure's angle, and Values still returns it.
    edAngle->setEnabled(angleEditable);
}

TPositionValues TDlgElementPosition::Values() const
{
    // The field order must match the member order of TPositionValues, as in EditPosition.
    return TPositionValues { edCenterX->value(), edCenterY->value(), edWidth->value(), edHeight->value(),
        edAngle->value() };
}

// The figure's position dialog, over the design view.
bool TFigure::EditPosition()
{
    TDlgElementPosition dialog(TrackerView());
    dialog.SetValues(TPositionValues { m_centerX, m_centerY, m_width, m_height, m_angle }, AngleEditable());
    // A cancelled dialog leaves the figure unchanged and returns false.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The values are applied even when the user changed nothing.
    ApplyPosition(dialog.Values());
    return true;
}
