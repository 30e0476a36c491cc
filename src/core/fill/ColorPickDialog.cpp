/*
 * Places a ColorChooser above an OK and Cancel row in a localised dialog. The chooser is preset
 * with the given colour, and Color reads the chooser's current value whenever it is asked,
 * accepted or not.
 */
#include "core/fill/ColorPickDialog.h"

#include "core/fill/ColorChooser.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ColorPickDialog::ColorPickDialog(TColor colour, CustomColors &customColors, QWidget *parent)
    // The language files know this form under its older spelling.
    : TLocalizerForm(parent, QStringLiteral("ColourPickDialog"))
    , m_chooser(new ColorChooser(customColors, this))
{
    setObjectName(QStringLiteral("ColourPickDialog"));
    setWindowTitle(QStringLiteral("Farbe"));
    m_chooser->setObjectName(QStringLiteral("panChooser"));
    m_chooser->SetColor(colour);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_chooser);
    layout->addLayout(createOkCancelRow());
}

TColor ColorPickDialog::Color() const
{
    return m_chooser->Color();
}
