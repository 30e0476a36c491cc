/*
 * Puts a ColourChooser and an OK and Cancel row into a localised dialog. The chooser starts at the
 * given colour, and colour() returns whatever the chooser holds at the time of the call.
 */
#include "core/fill/ColourPickDialog.h"

#include "core/fill/ColourChooser.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ColourPickDialog::ColourPickDialog(TColor colour, CustomColours &customColours, QWidget *parent)
    : TLocalizerForm(parent)
    , m_chooser(new ColourChooser(customColours, this))
{
    setObjectName(QStringLiteral("ColourPickDialog"));
    setWindowTitle(QStringLiteral("Farbe"));
    m_chooser->setObjectName(QStringLiteral("panChooser"));
    m_chooser->setColour(colour);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_chooser);
    layout->addLayout(createOkCancelRow());
}

TColor ColourPickDialog::colour() const
{
    return m_chooser->colour();
}
