/*
 * Answers each design question with a modal dialog over the window given at construction, and
 * returns the accepted value or an empty optional when the user cancels. The parent is held in a
 * QPointer, so a destroyed window leaves the dialogs with a null parent rather than a dangling
 * one.
 */
#include "document/ModalDesignDialogs.h"

#include "core/fill/FillDialog.h"
#include "document/AlignDialog.h"
#include "document/DlgVideoFelder.h"
#include "document/FontDialog.h"
#include "document/PenWidthDialog.h"
#include "document/TextAlignDialog.h"

ModalDesignDialogs::ModalDesignDialogs(QWidget *parent)
    : m_parent(parent)
{ }

// Passes the caller's fill on by reference and offers only the no-fill, colour and gradient
// choices.
bool ModalDesignDialogs::AskFill(TFillData &fill)
{
    return FillDialog::EditFill(
        fill, FillDialog::ShowNoFill | FillDialog::ShowColor | FillDialog::ShowGradient, m_parent);
}

std::optional<float> ModalDesignDialogs::AskPenWidth(const PenPreset &preset)
{
    PenWidthDialog dialog(preset, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Width();
}

std::optional<TColor> ModalDesignDialogs::AskPenColor(TColor preset)
{
    return FillDialog::EditPenColor(preset, m_parent);
}

std::optional<TFigureFont> ModalDesignDialogs::AskFont(const TFigureFont &preset)
{
    FontDialog dialog(preset, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Font();
}

std::optional<TTextAlignment> ModalDesignDialogs::AskTextAlign(const TTextAlignment &preset)
{
    TextAlignDialog dialog(preset, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Alignment();
}

std::optional<int> ModalDesignDialogs::AskAlignment(const AlignOffer &offer)
{
    AlignDialog dialog(offer, m_lastAlignment, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Stored only when the dialog is accepted, so a cancelled dialog keeps the previous choice
    // (ToSelection at first) as the starting point for the next call.
    m_lastAlignment = dialog.Flags();
    return m_lastAlignment;
}

void ModalDesignDialogs::EditFieldList(TFeldListe &fields)
{
    TDlgVideoFelder::Edit(fields, m_parent);
}
