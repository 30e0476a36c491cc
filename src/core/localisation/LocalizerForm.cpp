#include "core/localisation/LocalizerForm.h"

TLocalizerForm::TLocalizerForm(QWidget *parent, const QString &sectionName)
    : QDialog(parent)
    , TranslatableForm(this, sectionName)
{ }
