#pragma once

#include "disc/TrackTabelleData.h"
#include "figures/Rechteck.h"
#include "platform/Font.h"

#include <memory>

class QWidget;

// The track table (kind 18): the track list of an audio CD as a ruled table
// in the figure's box, with the rectangle's pen for the rules and its fill
// behind. The rows and options live in Data, which draws them.
class TTracktabelle : public TRechteck
{
public:
    explicit TTracktabelle(FigureHost *document);
    ~TTracktabelle() override;

    TNZTrackTabelleData &Data() const { return *m_data; }
    // On creation Arial, 10 points, black.
    TFont Font;

    void Invalidate() override;
    // Anywhere inside the box, filled or not.
    bool HitTest(QPoint p) override;

    bool SetFontName(const QString &name) override;
    bool SetFontSize(int points) override;
    bool SetFontStyle(int styleSet) override;
    // -1 leaves the colour as it is.
    bool SetFontColor(TColor color) override;
    std::optional<TFigureFont> CurrentFont() const override;

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    QString ClassName() const override { return QStringLiteral("TTracktabelle"); }
    void Assign(const TFigure &source) override;

    // "Titeltabelle" on the figure's data; on OK the figure is repainted.
    bool EditTable(QWidget *parent = nullptr);
    bool EditProperties() override { return EditTable(); }

protected:
    // Pen, font and fill, on the screen a dotted frame when neither pen nor
    // fill shows, then the table; in outline mode the box.
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;

private:
    void FontChanged();

    std::unique_ptr<TNZTrackTabelleData> m_data;
};
