#pragma once

#include "figures/FigureList.h"
#include "figures/Rechteck.h"

#include <QByteArray>

// Figures held and transformed as one. The group's own pen and fill are not
// drawn; pen and fill settings go to every child. Children are owned by the
// group and are not in the design's figure list while grouped.
class TFigureGroup : public TRechteck
{
public:
    explicit TFigureGroup(FigureHost *document);
    ~TFigureGroup() override;

    // The whole group as written at drag start; every drag step starts again
    // from it.
    QByteArray Snapshot;
    // False: interactive turns snap to multiples of 90 degrees and the
    // position dialog offers no angle.
    bool FreeRotation = true;
    // Stored and copied; has no effect.
    bool SecondFlag = false;
    TFigureList Children;

    void CreateTracker() override;
    void SetCenterX(double value) override;
    void SetCenterY(double value) override;
    void SetWidth(double value) override;
    void SetHeight(double value) override;
    void SetAngle(double value) override;
    void ResizeBy(double dw, double dh) override { }
    // Through the centre setters, which carry the children along.
    void MoveByPixels(QPoint newPoint, QPoint oldPoint) override;

    bool SetPenColor(TColor color) override;
    bool SetPenWidth(float widthMM) override;
    bool SetPenStyle(int style) override;
    bool SetFillColor(TColor color) override;
    bool SetFillStyle(int style) override;
    bool SetFill(const TFillData &fill) override;

    bool HitTest(QPoint p) override;
    QRect GetInvalidateRect() const override;
    void Invalidate() override;

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    QString ClassName() const override { return QStringLiteral("TFigureGroup"); }
    void Assign(const TFigure &source) override;
    bool AngleEditable() const override { return FreeRotation; }
    bool TurnsFreely() const override { return FreeRotation; }

    void BeginTrack() override;
    void TrackFinished(TRectTracker &tracker, const TTrackGeometry &g) override;
    bool TrackMoving(TRectTracker &tracker, const TTrackGeometry &g) override;

protected:
    // Every child in list order, in the clip the group chose.
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;

public:
    // Groups nest; deeper records in a file are refused as damaged.
    static constexpr int kMaxNesting = 64;

private:
    // Children back to the drag start, then the dragged geometry applied.
    void ApplyTracked(const TTrackGeometry &g);
    template<typename Setter> bool ForEachChild(Setter set);
};
