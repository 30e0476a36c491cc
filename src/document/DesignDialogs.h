#pragma once

#include "document/AlignFlags.h"
#include "figures/Figure.h"
#include "platform/Color.h"

#include <optional>

class TFeldListe;
class TFillData;

// The pen as the pen width dialog previews it.
struct PenPreset
{
    float widthMM = 0.25f;
    int style = 0;
    TColor colour = 0;
};

// The questions the design's dialog commands ask the user. The commands own
// the logic (what is preset, what is recorded for undo, what is applied);
// this interface only asks. ModalDesignDialogs opens the real dialogs; tests
// answer without a window. Every question answers nothing (or false) when
// the user cancels.
class DesignDialogs
{
public:
    virtual ~DesignDialogs() = default;

    // The fill editor on |fill|, which it changes on OK.
    virtual bool AskFill(TFillData &fill) = 0;
    virtual std::optional<float> AskPenWidth(const PenPreset &preset) = 0;
    // A colour, or the no-colour value 1 for "no pen".
    virtual std::optional<TColor> AskPenColor(TColor preset) = 0;
    virtual std::optional<TFigureFont> AskFont(const TFigureFont &preset) = 0;
    virtual std::optional<TTextAlignment> AskTextAlign(const TTextAlignment &preset) = 0;
    // The flags for AlignSelection.
    virtual std::optional<int> AskAlignment(const AlignOffer &offer) = 0;
    // The field names editor; it keeps its changes however it is closed.
    virtual void EditFieldList(TFeldListe &fields) = 0;

    // The figures' own dialogs.
    virtual bool EditText(TFigure &figure) { return figure.EditText(); }
    virtual bool EditField(TFigure &figure) { return figure.EditField(); }
    virtual bool EditProperties(TFigure &figure) { return figure.EditProperties(); }
    virtual bool EditPosition(TFigure &figure) { return figure.EditPosition(); }
};
