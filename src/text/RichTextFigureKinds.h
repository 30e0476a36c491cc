#pragma once

#include "figures/Rechteck.h"
#include "text/RTFDrawer.h"

// Registers the rich-text figures (file tags, the upgrade of older plain
// texts) and the rich-text and circular-text tools. Called by
// RegisterTextFigureKinds.
void RegisterRichTextFigureKinds();

// A plain text (TText, tag 7) or circular plain text (TRotateText, tag 10)
// of an older file, read field by field and upgraded to rich text at once.
class TPlainTextRecord : public TRechteck
{
public:
    TPlainTextRecord(FigureHost *document, bool circular);

    void ReadData(TypedValueReader &filer) override;
    QString ClassName() const override { return Circular ? QStringLiteral("TRotateText") : QStringLiteral("TText"); }

    bool Circular = false;
    TRTFFormat Format;
    int HAlign = 1;
    int VAlign = 1;
    QString Text;
    int Placement = 0;
    double Spacing = 1.2;
};

// The rich text (TRTFText or TRotateRTFText) of a plain-text record: same
// box and angle, alignments, text and font, margins 0; the circular one takes
// the placement and spacing - 0.2 as its kerning. Other figures pass
// unchanged.
std::unique_ptr<TFigure> UpgradePlainText(std::unique_ptr<TFigure> old);
