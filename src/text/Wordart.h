#pragma once

#include "figures/Rechteck.h"
#include "text/PixelWordart.h"

#include <memory>

class QWidget;

// Kind 14: lines of text as glyph outlines bent by a word-art effect into the
// figure's box. The rectangle's pen and fill are the outline and fill of the
// letters; the effect's adjustment handles are dragged on the figure. Before
// every use the word art is given the figure's frame in the pixels of the
// surface about to be used, and the screen's again afterwards.
class TWordart : public TRechteck
{
public:
    explicit TWordart(FigureHost *document);
    ~TWordart() override;

    TPixelWordart &WordArt() const { return *m_wordart; }
    // The word art's frame for |scaler|.
    void SyncFrame(const TCustomScaler &scaler) const;

    void CreateTracker() override;
    QRect GetScaledBounds(const TCustomScaler &scaler) const override;
    void Invalidate() override;
    bool HitTest(QPoint p) override;
    void TrackFinished(TRectTracker &tracker, const TTrackGeometry &g) override;
    bool TrackMoving(TRectTracker &tracker, const TTrackGeometry &g) override;
    // A handle dragged to |handle|: the envelope follows as rubber band.
    void HandleMoving(TRectTracker &tracker, int index, const TShapeHandle &handle);
    void HandleFinished(int index, const TShapeHandle &handle);

    // Font name and style (bold 1, italic 2; other styles cleared), the
    // alignment command (0 left, 1 centred, 2 right) and the fill colour.
    bool SetFontName(const QString &name) override;
    bool SetFontStyle(int styleSet) override;
    bool SetTextAlign(int horizontal, int vertical) override;
    std::optional<TFigureFont> CurrentFont() const override;
    std::optional<TTextAlignment> CurrentTextAlign() const override;

    // "Texteffekt anpassen"; on OK the tracker gets the handles again.
    bool EditProperties() override { return EditProperties(nullptr); }
    bool EditProperties(QWidget *parent);

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    QString ClassName() const override { return QStringLiteral("TWordart"); }
    void Assign(const TFigure &source) override;

    // The version the record starts with.
    static constexpr qint32 kRecordVersion = 100;

protected:
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;
    QRect CullBounds(const TCustomScaler &scaler) const override;

private:
    void SyncToScreen() const;
    void HandlesToTracker();
    // The envelope in not-XOR on the drag's feedback layer.
    void DrawEnvelopeFeedback(TRectTracker &tracker, TColor color);

    std::unique_ptr<TPixelWordart> m_wordart;
};
