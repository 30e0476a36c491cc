#pragma once

#include "core/localisation/LocalizerForm.h"
#include "text/Kontur.h"

class QCheckBox;
class QComboBox;
class SymbolGridWidget;

// "Symbol": choose a font (Wingdings, Webdings and Symbol first, then every
// installed family, or only the symbol fonts among them while "Only symbol
// fonts" is checked), see its characters 0x21..0xFF in a grid of drawn glyph
// outlines, pick one. The result is the glyph's contour list normalised into
// the unit square and its aspect ratio (width / height).
class TDlgCharSymbol : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgCharSymbol";

    explicit TDlgCharSymbol(QWidget *parent = nullptr);

    // Refills the font list; the chosen font stays when the list still
    // holds it, otherwise the first font is chosen.
    void SetOnlySymbols(bool only);
    bool OnlySymbols() const;
    void SetFontName(const QString &name);
    QString FontName() const;
    // The chosen character, or 0.
    char32_t Character() const;
    void SetCharacter(char32_t ch);
    // The chosen glyph; false when none is chosen or it has no outline.
    bool Result(TKonturList &contours, double &aspect) const;

    QComboBox *cbFont = nullptr;
    QCheckBox *cbOnlySymbols = nullptr;
    SymbolGridWidget *pbGrid = nullptr;
};

// Runs the dialog over |parent| with the font and the "Only symbol fonts"
// choice of the last confirmed use (settings CharSymbolDlg/Fontname,
// default Wingdings, and CharSymbolDlg/OnlySymbols, default on), and stores
// both again on OK. False when cancelled.
bool RunSymbolDialog(QWidget *parent, TKonturList &contours, double &aspect);

// The outline of |ch| in |fontName|, normalised, and its aspect ratio; false
// when the font has no outline for it.
bool SymbolContours(const QString &fontName, char32_t ch, TKonturList &contours, double &aspect);
