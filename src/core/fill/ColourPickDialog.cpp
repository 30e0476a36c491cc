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

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_chooser);
    layout->addLayout(buttons);
}

TColor ColourPickDialog::colour() const
{
    return m_chooser->colour();
}
