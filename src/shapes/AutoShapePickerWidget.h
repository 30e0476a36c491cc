#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

// The auto-shape fly-out: a borderless pop-up of 72 cells (8 columns of
// 23 x 22 pixels inside a 2-pixel frame), each a drawn preview of its shape
// class. The cell under the mouse is drawn raised, sunken while the button
// is held; a click picks it. Escape or a click outside closes the pop-up
// without a choice.
class AutoShapePickerWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kColumns = 8;
    static constexpr int kCellWidth = 23;
    static constexpr int kCellHeight = 22;
    static constexpr int kFrame = 2;

    explicit AutoShapePickerWidget(QWidget *parent = nullptr);

    // Opens to the right of |button| (global coordinates of its rectangle),
    // moved left or up to stay on the screen.
    void PopUpBeside(const QRect &button);
    // The class name of the cell at |p| (widget pixels), or empty.
    QString NameAt(QPoint p) const;
    // The previews of all cells, as the pop-up shows them.
    static QImage Previews();

signals:
    void picked(const QString &shapeClass);
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int CellAt(QPoint p) const;

    QStringList m_names;
    QImage m_previews;
    int m_hot = -1;
    bool m_pressed = false;
    bool m_chosen = false;
};
