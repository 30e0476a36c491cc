#pragma once

#include "figures/Rechteck.h"
#include "shapes/AutoShape.h"

#include <memory>

class TCustomScaler;

// A box figure that draws through an auto-shape object: the ellipse and the
// auto-shape figure. Before every use the shape is given the figure's centre,
// size and angle in the pixels of the surface about to be used; after drawing
// on another surface it gets the screen's again.
//
// All drawing goes through DrawShape, for every target: the base culls and
// clips, the shape is synchronised to the target canvas and back to the
// screen afterwards.
class TShapeFigure : public TRechteck
{
public:
    ~TShapeFigure() override;

    TAbstractAutoShape &Shape() const { return *m_shape; }

    QRect GetScaledBounds(const TCustomScaler &scaler) const override;
    void Invalidate() override;
    bool HitTest(QPoint p) override;

    // The shape's frame for |scaler|.
    void SyncShape(const TCustomScaler &scaler) const;

protected:
    TShapeFigure(FigureHost *document, quint8 kind, std::unique_ptr<TAbstractAutoShape> shape);
    void ReplaceShape(std::unique_ptr<TAbstractAutoShape> shape);
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;
    QRect CullBounds(const TCustomScaler &scaler) const override;

private:
    void SyncToScreen() const;

    std::unique_ptr<TAbstractAutoShape> m_shape;
};

// Kind 3: an ellipse in the figure's box, outlined by TEllipseShape.
class TEllipse : public TShapeFigure
{
public:
    explicit TEllipse(FigureHost *document);
    QString ClassName() const override { return QStringLiteral("TEllipse"); }
};

// Kind 13: an auto shape of the catalogue with adjustment handles that the
// rectangle tracker shows and drags. Stored as the rectangle's data, the
// shape's class name and its 228-byte handle block.
class TAutoForm : public TShapeFigure
{
public:
    explicit TAutoForm(FigureHost *document, const QString &shapeClass = QStringLiteral("TBanderoleShape"));

    QString ShapeClass() const { return Shape().ClassName(); }
    // Replaces the shape when the class differs (unknown names give
    // "TPfeilShape"); the tracker receives the new handles.
    void SetShapeClass(const QString &name);
    void HandleMoving(int index, const TShapeHandle &handle);
    void HandleFinished(int index, const TShapeHandle &handle);

    void CreateTracker() override;
    void UpdateTracker() override;
    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    QString ClassName() const override { return QStringLiteral("TAutoForm"); }
    void Assign(const TFigure &source) override;

private:
    void WireShape();
    void HandlesToTracker();
    void TakeShape(const QString &name, const TShapeHandleBlock &handles);
};
