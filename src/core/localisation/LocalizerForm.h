#pragma once

#include "core/localisation/TranslatableForm.h"

#include <QDialog>

// The base of every dialog: a QDialog translated as a form (see
// TranslatableForm). The section of its texts is the derived class's name.
class TLocalizerForm : public QDialog, public TranslatableForm
{
    Q_OBJECT

public:
    explicit TLocalizerForm(QWidget *parent = nullptr, const QString &sectionName = QString());
};
