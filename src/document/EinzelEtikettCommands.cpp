// Property and dialog commands of a design: what the Format menu, the tool
// bar and the context menu do to the selection.
#include "core/fill/FillData.h"
#include "core/localisation/Localizer.h"
#include "document/DesignDialogs.h"
#include "document/DocumentView.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "document/UndoSuppression.h"
#include "figures/FigureGroup.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "platform/Settings.h"

#include <algorithm>

namespace {

// The pen or box figure whose own values preset a dialog; groups keep no
// pen or fill of their own that shows.
template<typename Figure> Figure *PresetSource(TFigure *figure)
{
    // A null result makes the caller fall back to the view's current values or to the defaults.
    // dynamic_cast also yields null for figures of another type.
    if (!figure || figure->Kind() == fkFigureGroup)
        return nullptr;
    return dynamic_cast<Figure *>(figure);
}

} // namespace

void TEinzelEtikett::Beep() const
{
    // When the design has no window, nothing sounds.
    if (DocumentView *window = Window())
        window->Beep();
}

// --- capabilities ---------------------------------------------------------------

bool TEinzelEtikett::SelectionHasKind(std::initializer_list<int> kinds) const
{
    // The result is true if at least one selected figure has any of the listed kinds. A mixed
    // selection therefore qualifies as soon as one figure matches.
    return std::any_of(kinds.begin(), kinds.end(), [this](int kind) { return KindCount(kind) > 0; });
}

TFigure *TEinzelEtikett::SingleSelected() const
{
    // The result is null both for an empty selection and for more than one selected figure.
    return m_selection.size() == 1 ? m_selection.front().figure : nullptr;
}

bool TEinzelEtikett::HasPen() const
{
    return SelectionHasKind({ fkLinie, fkRechteck, fkEllipse, fkRTFText, fkAutoForm, fkWordart, fkDirOutline,
        fkDirOutline2, fkCharSymbol, fkTracktabelle });
}

bool TEinzelEtikett::CanFill() const
{
    return SelectionHasKind(
        { fkRechteck, fkEllipse, fkRTFText, fkAutoForm, fkWordart, fkCharSymbol, fkTracktabelle });
}

bool TEinzelEtikett::HasFont() const
{
    return SelectionHasKind({ fkText, fkRotateText, fkRTFText, fkRotateRTFText, fkFieldText, fkDirOutline,
        fkDirOutline2, fkTracktabelle });
}

bool TEinzelEtikett::HasTextAlign() const
{
    return SelectionHasKind({ fkText, fkFieldText, fkRTFText });
}

bool TEinzelEtikett::HasEditableText() const
{
    return SelectionHasKind({ fkText, fkRotateText, fkRTFText, fkRotateRTFText });
}

bool TEinzelEtikett::HasPropertiesDialog() const
{
    // Property dialogs are offered only for a single selected figure of one of these kinds.
    return SelectionCount() == 1
        && SelectionHasKind({ fkWordart, fkBarcode, fkDirOutline, fkDirOutline2, fkTracktabelle });
}

bool TEinzelEtikett::HasSingleFieldText() const
{
    // Both conditions must hold: exactly one figure is selected, and it is the field text.
    return SelectionCount() == 1 && KindCount(fkFieldText) == 1;
}

bool TEinzelEtikett::CanUngroup() const
{
    return SelectionCount() == 1 && KindCount(fkFigureGroup) == 1;
}

// --- property commands ------------------------------------------------------------

template<typename Apply> bool TEinzelEtikett::ApplyProperty(const char *captionKey, Apply apply)
{
    // The undo count is remembered so that a step pushed here can be dropped again if no figure
    // accepts the change.
    const int steps = m_undo.Count();
    // With an empty selection no step is pushed. The loop then takes nothing, and the call beeps
    // and returns false.
    if (!m_selection.empty())
        m_undo.PushProperty(GetText(QLatin1String(captionKey)));
    bool taken = false;
    for (TFigure *figure : Selection())
        taken = apply(*figure) || taken;
    if (!taken) {
        Beep();
        // The step is dropped only if the count actually grew. PushProperty may not have added
        // one.
        if (m_undo.Count() > steps)
            m_undo.DropTop();
        return false;
    }
    SetModified();
    return true;
}

bool TEinzelEtikett::SetSelectionPenColor(TColor color)
{
    // Each figure setter returns whether that figure took the value.
    return ApplyProperty("IDS_UNDOPENCOLOR", [color](TFigure &f) { return f.SetPenColor(color); });
}

bool TEinzelEtikett::SetSelectionPenWidth(float widthMM)
{
    return ApplyProperty("IDS_UNDOPENWIDTH", [widthMM](TFigure &f) { return f.SetPenWidth(widthMM); });
}

bool TEinzelEtikett::SetSelectionFillColor(TColor color)
{
    return ApplyProperty("IDS_UNDOFILLCOLOR", [color](TFigure &f) { return f.SetFillColor(color); });
}

bool TEinzelEtikett::SetSelectionFillStyle(int style)
{
    return ApplyProperty("IDS_UNDOFILLSTYLE", [style](TFigure &f) { return f.SetFillStyle(style); });
}

bool TEinzelEtikett::SetSelectionFill(const TFillData &fill)
{
    return ApplyProperty("IDS_UNDOFILL", [&fill](TFigure &f) { return f.SetFill(fill); });
}

bool TEinzelEtikett::SetSelectionFontName(const QString &name)
{
    const bool taken = ApplyProperty("IDS_UNDOFONTNAME", [&name](TFigure &f) { return f.SetFontName(name); });
    // The tools are refreshed whether or not any figure took the font name.
    RefreshTools();
    return taken;
}

bool TEinzelEtikett::SetSelectionFontSize(int points)
{
    const bool taken
        = ApplyProperty("IDS_UNDOFONTSIZE", [points](TFigure &f) { return f.SetFontSize(points); });
    RefreshTools();
    return taken;
}

bool TEinzelEtikett::SetSelectionFontStyle(int styleSet)
{
    const bool taken
        = ApplyProperty("IDS_UNDOFONTSTYLE", [styleSet](TFigure &f) { return f.SetFontStyle(styleSet); });
    RefreshTools();
    return taken;
}

bool TEinzelEtikett::SetSelectionFontColor(TColor color)
{
    const bool taken
        = ApplyProperty("IDS_UNDOFONTCOLOR", [color](TFigure &f) { return f.SetFontColor(color); });
    RefreshTools();
    return taken;
}

bool TEinzelEtikett::SetSelectionTextAlign(int horizontal, int vertical)
{
    const bool taken = ApplyProperty("IDS_UNDOTEXTALIGN",
        [horizontal, vertical](TFigure &f) { return f.SetTextAlign(horizontal, vertical); });
    RefreshTools();
    return taken;
}

// --- dialog commands --------------------------------------------------------------

template<typename Ask> bool TEinzelEtikett::RunDialogStep(const char *captionKey, Ask ask)
{
    // The step is pushed before the dialog opens, so it records the state before any change. It is
    // removed again when the dialog is cancelled or nothing is applied.
    const int steps = m_undo.Count();
    m_undo.PushProperty(GetText(QLatin1String(captionKey)));
    if (ask())
        return true;
    if (m_undo.Count() > steps)
        m_undo.DropTop();
    return false;
}

bool TEinzelEtikett::EditSelectionFill(DesignDialogs &dialogs)
{
    if (!CanFill()) {
        Beep();
        return false;
    }
    TFillData fill;
    // The fill comes from a single selected box if there is one, otherwise from the view's current
    // fill. Failing both, the dialog starts from a default TFillData.
    if (const TRechteck *box = PresetSource<TRechteck>(SingleSelected()))
        fill.Assign(box->Fill());
    else if (DocumentView *view = m_document ? m_document->View() : nullptr)
        fill.Assign(view->CurrentFill());
    return RunDialogStep("IDS_UNDOFILL", [&] {
        if (!dialogs.AskFill(fill))
            return false;
        // Suppression keeps the nested ApplyProperty from recording a step of its own, so the one
        // step pushed by RunDialogStep covers the whole change.
        const UndoSuppression suppressed(*this);
        return SetSelectionFill(fill);
    });
}

bool TEinzelEtikett::EditSelectionPenWidth(DesignDialogs &dialogs)
{
    if (!HasPen()) {
        Beep();
        return false;
    }
    PenPreset preset;
    // Only a single selected line presets the dialog. Otherwise the dialog starts from a default
    // PenPreset.
    if (const TLinie *line = PresetSource<TLinie>(SingleSelected()))
        preset = PenPreset { line->PenWidth, line->PenStyle, line->PenColor };
    return RunDialogStep("IDS_UNDOPEN", [&] {
        const std::optional<float> width = dialogs.AskPenWidth(preset);
        if (!width)
            return false;
        const UndoSuppression suppressed(*this);
        return SetSelectionPenWidth(*width);
    });
}

bool TEinzelEtikett::EditSelectionPenColor(DesignDialogs &dialogs)
{
    if (!HasPen()) {
        Beep();
        return false;
    }
    // 0 remains the preset when there is neither a single line nor a view.
    TColor preset = 0;
    if (const TLinie *line = PresetSource<TLinie>(SingleSelected()))
        preset = line->PenColor;
    else if (DocumentView *view = m_document ? m_document->View() : nullptr)
        preset = view->CurrentPenColor();
    return RunDialogStep("IDS_UNDOPEN", [&] {
        const std::optional<TColor> colour = dialogs.AskPenColor(preset);
        if (!colour)
            return false;
        const UndoSuppression suppressed(*this);
        return SetSelectionPenColor(*colour);
    });
}

bool TEinzelEtikett::EditSelectionFont(DesignDialogs &dialogs)
{
    if (!HasFont()) {
        Beep();
        return false;
    }
    TFigureFont preset;
    // The first selected figure that reports a font presets the dialog.
    for (const SelectionEntry &entry : m_selection) {
        if (const std::optional<TFigureFont> font = entry.figure->CurrentFont()) {
            preset = *font;
            break;
        }
    }
    const bool applied = RunDialogStep("IDS_UNDOFONTNAME", [&] {
        const std::optional<TFigureFont> font = dialogs.AskFont(preset);
        if (!font)
            return false;
        const UndoSuppression suppressed(*this);
        // If no figure accepts any part of the font, this inner call beeps and returns false.
        // RunDialogStep then drops its own step.
        return ApplyProperty("IDS_UNDOFONTNAME", [&font](TFigure &f) {
            // Every setter runs, whatever the others answered.
            const bool name = f.SetFontName(font->Name);
            const bool style = f.SetFontStyle(font->Style);
            const bool size = f.SetFontSize(font->Size);
            const bool colour = f.SetFontColor(font->Color);
            return name || style || size || colour;
        });
    });
    RefreshTools();
    return applied;
}

bool TEinzelEtikett::EditSelectionTextAlign(DesignDialogs &dialogs)
{
    if (!HasTextAlign()) {
        Beep();
        return false;
    }
    TTextAlignment preset;
    // Alignment is preset only from a single selected figure. With several figures the dialog
    // starts from a default TTextAlignment.
    if (const TFigure *single = SingleSelected()) {
        if (const std::optional<TTextAlignment> current = single->CurrentTextAlign())
            preset = *current;
    }
    return RunDialogStep("IDS_UNDOTEXTALIGN", [&] {
        const std::optional<TTextAlignment> alignment = dialogs.AskTextAlign(preset);
        if (!alignment)
            return false;
        const UndoSuppression suppressed(*this);
        return SetSelectionTextAlign(alignment->Horizontal, alignment->Vertical);
    });
}

template<typename Edit> bool TEinzelEtikett::EditSingleFigure(const char *captionKey, bool offered, Edit edit)
{
    TFigure *figure = SingleSelected();
    // The command needs exactly one selected figure, and the caller's capability check must allow
    // it.
    if (!figure || !offered) {
        Beep();
        return false;
    }
    const bool applied = RunDialogStep(captionKey, [&] { return edit(*figure); });
    // The design is marked modified and the figure repainted only when the edit was applied.
    if (applied) {
        SetModified();
        figure->Invalidate();
    }
    return applied;
}

bool TEinzelEtikett::EditSelectionText(DesignDialogs &dialogs)
{
    return EditSingleFigure("IDS_UNDOCHANGETEXT", HasEditableText(),
        [&](TFigure &figure) { return dialogs.EditText(figure); });
}

bool TEinzelEtikett::EditSelectionField(DesignDialogs &dialogs)
{
    const bool offered = HasSingleFieldText();
    const bool applied = EditSingleFigure(
        "IDS_UNDOFIELDTEXT", offered, [&](TFigure &figure) { return dialogs.EditField(figure); });
    // The field list is refreshed after the dialog, whatever it answered.
    DocumentView *view = m_document ? m_document->View() : nullptr;
    // The refresh is skipped when the command was not offered or there is no view.
    if (offered && view)
        view->FieldListChanged();
    return applied;
}

bool TEinzelEtikett::EditSelectionPosition(DesignDialogs &dialogs)
{
    // This command checks only that exactly one figure is selected, not the figure's kind.
    TFigure *figure = SingleSelected();
    if (!figure) {
        Beep();
        return false;
    }
    const bool applied = RunDialogStep("IDS_UNDOPOSITION", [&] { return dialogs.EditPosition(*figure); });
    if (applied)
        SetModified();
    // The arrow tool and the trackers are restored whether or not the dialog applied a change.
    SelectArrowTool();
    ShowTrackers(1);
    return applied;
}

bool TEinzelEtikett::EditSelectionProperties(DesignDialogs &dialogs)
{
    return EditSingleFigure("IDS_UNDOPROPERTIES", HasPropertiesDialog(),
        [&](TFigure &figure) { return dialogs.EditProperties(figure); });
}

AlignOffer TEinzelEtikett::AlignmentOffer() const
{
    AlignOffer offer;
    offer.selected = SelectionCount();
    // Distribution is offered only for three or more figures, and only when the stored setting is
    // nonzero.
    offer.distribution = offer.selected >= 3
        && Settings().ReadInteger(QStringLiteral("Ausrichten"), QStringLiteral("Verteilen"), 0) != 0;
    // With fewer than two figures, only alignment on the label is offered.
    offer.labelOnly = offer.selected < 2;
    return offer;
}

bool TEinzelEtikett::EditSelectionAlignment(DesignDialogs &dialogs)
{
    if (m_selection.empty()) {
        Beep();
        return false;
    }
    const std::optional<int> flags = dialogs.AskAlignment(AlignmentOffer());
    // A cancelled dialog returns false without any undo step. AlignSelection pushes its own step.
    return flags && AlignSelection(*flags);
}
