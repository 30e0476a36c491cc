#pragma once

#include <QImage>
#include <QWidget>

class TFillData;

// The square preview of the gradient editor. Dragging in it moves the centre
// of radial, conical and square gradients (AbstandX/Y = offset from the
// middle / side, within the preview) and turns a linear gradient (Winkel =
// atan2(dx, dy) in degrees, unless the pointer is on a centre line).
class GradientPreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Side = 160;

    explicit GradientPreview(QWidget *parent = nullptr);

    // Not owned; must outlive the preview or be replaced first.
    void SetFill(TFillData *fill);
    // Re-renders after the fill changed.
    void Refresh();

    QSize sizeHint() const override { return { Side, Side }; }

signals:
    // The drag changed the fill's offsets or angle.
    void fillEdited();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void DragTo(QPoint p);

    TFillData *m_fill = nullptr;
    QImage m_picture;
};
