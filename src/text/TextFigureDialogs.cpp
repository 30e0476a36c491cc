// The dialogs the text figures open for their own properties.
#include "document/EinzelEtikett.h"
#include "figures/FigureHost.h"
#include "text/DlgBoxText.h"
#include "text/DlgFeldAuswahl.h"
#include "text/DlgRotateText.h"
#include "text/FieldText.h"
#include "text/RotateText.h"
#include "text/Text.h"

#include <QApplication>

// Opens the box text dialog on the current text. On cancel it returns false and nothing changes.
bool TText::EditText()
{
    TDlgBoxText dialog(QApplication::activeWindow());
    dialog.SetText(Text);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Invalidating before and after the change repaints both the old and the new text area.
    Invalidate();
    Text = dialog.Text();
    Invalidate();
    return true;
}

bool TRotateText::EditText()
{
    TDlgRotateText dialog(QApplication::activeWindow());
    // The dialog is filled with text, direction, spacing and font, but only text, direction and
    // spacing are taken back.
    dialog.SetValues(Text, Direction, LetterSpacing, Font);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Invalidate();
    Text = dialog.Text();
    Direction = dialog.Direction();
    LetterSpacing = dialog.Spacing();
    Invalidate();
    return true;
}

// Returns false without a design, on cancel, or when no field id was chosen.
bool TFieldText::EditField()
{
    TEinzelEtikett *design = Design();
    if (!design)
        return false;
    TDlgFeldAuswahl dialog(design->FieldList(), FieldId(), QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenId().isEmpty())
        return false;
    // When the dialog's value was edited, it is stored in the design's field list under the newly
    // chosen id, and the design is told that this field changed.
    const bool edited = dialog.ValueEdited();
    SetFieldId(dialog.ChosenId());
    if (edited) {
        design->FieldList().SetValue(FieldId(), dialog.Value());
        design->FieldChanged(FieldId());
    }
    return true;
}
