#include "figures/DlgElementPosition.h"

#include "core/Numeric.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {

QDoubleSpinBox *MakeField(QWidget *parent, const char *name, double lo, double hi, const QString &suffix)
{
    auto *field = new QDoubleSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setDecimals(1);
    field->setRange(lo, hi);
    field->setSuffix(suffix);
    return field;
}

} // namespace

TDlgElementPosition::TDlgElementPosition(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgElementPosition"));
    setWindowTitle(tr("Element Position"));
    const QString mm = QStringLiteral(" mm");
    edCenterX = MakeField(this, "edCenterX", -1000, 1000, mm);
    edCenterY = MakeField(this, "edCenterY", -1000, 1000, mm);
    edWidth = MakeField(this, "edWidth", 0, 1000, mm);
    edHeight = MakeField(this, "edHeight", 0, 1000, mm);
    edAngle = MakeField(this, "edAngle", -360, 360, QStringLiteral(" \u00B0"));

    auto *form = new QFormLayout;
    form->addRow(tr("Centre horizontal:"), edCenterX);
    form->addRow(tr("Centre vertical:"), edCenterY);
    form->addRow(tr("Width:"), edWidth);
    form->addRow(tr("Height:"), edHeight);
    form->addRow(tr("Angle:"), edAngle);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TDlgElementPosition::SetValues(const TPositionValues &values, bool angleEditable)
{
    edCenterX->setValue(RoundForDisplay(1, values.CenterX));
    edCenterY->setValue(RoundForDisplay(1, values.CenterY));
    edWidth->setValue(RoundForDisplay(1, values.Width));
    edHeight->setValue(RoundForDisplay(1, values.Height));
    edAngle->setValue(RoundForDisplay(1, values.Angle));
    edAngle->setEnabled(angleEditable);
}

TPositionValues TDlgElementPosition::Values() const
{
    return TPositionValues { edCenterX->value(), edCenterY->value(), edWidth->value(), edHeight->value(),
        edAngle->value() };
}
