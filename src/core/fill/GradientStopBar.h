#pragma once

#include <QWidget>

class TGradientEntry;
class TGradientpalette;

// The stop bar of the gradient editor, 255 x 50 pixels: the colour table in
// rows 0..29 and below it a triangle marker for every inner stop (apex at row
// 31, base at row 37, 12 pixels wide). A press less than 6 pixels from a
// marker in rows 31..39 selects it and dragging moves it (1..99 %); a double
// click in rows 0..39 adds a stop there in the colour shown; Delete removes
// the selected stop. The first and last stops are fixed.
class GradientStopBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int BarWidth = 255;
    static constexpr int BarHeight = 50;

    explicit GradientStopBar(QWidget *parent = nullptr);

    // The palette shown and edited; not owned, must outlive the bar or be
    // replaced first.
    void SetPalette(TGradientpalette *palette);
    TGradientEntry *SelectedEntry() const { return m_selected; }
    void SetSelectedEntry(TGradientEntry *entry);
    // Adds an inner stop at |position| % in the colour shown there and
    // selects it.
    TGradientEntry *AddStopAt(int position);
    void DeleteSelected();

    // The stop position under x: Round(x * 100 / (width - 2)), within 1..99.
    int PositionAt(int x) const;
    int MarkerX(int position) const;

    QSize sizeHint() const override { return { BarWidth, BarHeight }; }

signals:
    void stopsChanged();
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool IsInner(const TGradientEntry *entry) const;
    TGradientEntry *MarkerNear(QPoint p) const;

    TGradientpalette *m_palette = nullptr;
    TGradientEntry *m_selected = nullptr;
    bool m_dragging = false;
};
