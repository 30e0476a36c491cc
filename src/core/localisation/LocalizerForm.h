#pragma once

#include "core/localisation/TranslatableForm.h"

#include <QDialog>

class QHBoxLayout;
class QPushButton;

// The base of every dialog: a QDialog translated as a form (see
// TranslatableForm). The section of its texts is the derived class's name.
class TLocalizerForm : public QDialog, public TranslatableForm
{
    Q_OBJECT

public:
    explicit TLocalizerForm(QWidget *parent = nullptr, const QString &sectionName = QString());

protected:
    // The usual closing row: |leading| (if any) on the left, then "OK"
    // (BtnOK, the default button, accepts) and "Abbrechen" (BtnCancel,
    // rejects) on the right. The texts are the designed German ones that the
    // form translation replaces.
    QHBoxLayout *createOkCancelRow(QWidget *leading = nullptr);
    // A push button of the form named |objectName|, showing the designed
    // German |text| until the form translation replaces it.
    QPushButton *CreateButton(const char *objectName, const QString &text);
};
