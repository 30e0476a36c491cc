#pragma once

#include "core/localisation/LocalizerForm.h"
#include "document/FeldListe.h"

class QLineEdit;
class QListWidget;

// "Feld auswählen": the design's fields by name and the chosen field's
// value, which can be edited here.
class TDlgFeldAuswahl : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgFeldAuswahl";

    TDlgFeldAuswahl(const TFeldListe &fields, const QString &currentId, QWidget *parent = nullptr);

    // The chosen field's id; empty when none is chosen.
    QString ChosenId() const;
    QString Value() const;
    // True when the value of the chosen field differs from the list's.
    bool ValueEdited() const;

    QListWidget *lbFelder = nullptr;
    QLineEdit *edWert = nullptr;

private:
    void ShowValue();

    TFeldListe m_fields;
};
