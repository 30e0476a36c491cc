#pragma once

#include "print/MissingLabelMask.h"

#include <QWidget>

class TCanvas;

// The wizard's first-sheet preview: an A4 sheet with the stock's labels,
// present ones white and numbered, missing ones only outlined. A press on a
// label turns it missing or present again.
class SheetPreview : public QWidget
{
    Q_OBJECT

public:
    explicit SheetPreview(QWidget *parent = nullptr);

    void SetLayout(const SheetLayout &layout);
    const SheetPreviewGeometry &Geometry() const { return m_geometry; }
    const MissingLabelMask &Mask() const { return m_mask; }
    void SetAll(bool present);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void DrawCell(TCanvas &canvas, int position) const;

    SheetPreviewGeometry m_geometry;
    MissingLabelMask m_mask;
};
