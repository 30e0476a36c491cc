/*
 * Supplies the dialog base and helpers that create named push buttons; each button starts with a
 * German text and carries an object name, by which the form translation finds it and replaces that
 * text.
 */
#include "core/localisation/LocalizerForm.h"

#include <QHBoxLayout>
#include <QPushButton>

TLocalizerForm::TLocalizerForm(QWidget *parent, const QString &sectionName)
    : QDialog(parent)
    , TranslatableForm(this, sectionName)
{ }

QPushButton *TLocalizerForm::CreateButton(const char *objectName, const QString &text)
{
    // Parented to the dialog, so the button belongs to the form's component tree that the
    // translation walks.
    auto *button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

QHBoxLayout *TLocalizerForm::createOkCancelRow(QWidget *leading)
{
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The row is created without a parent; the caller must add it to a layout of the dialog, which
    // then owns it.
    auto *row = new QHBoxLayout;
    if (leading)
        row->addWidget(leading);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
