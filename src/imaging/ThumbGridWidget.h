#pragma once

#include <QAbstractScrollArea>

class TThumbList;

// The grid of thumbnails of the picture browser: cells 100 pixels wide and
// 100 + the text height + 10 pixels high, as many columns as fit (at least
// one, at most one per picture), the file name under each thumbnail.
class ThumbGridWidget : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int CellWidth = 100;

    explicit ThumbGridWidget(QWidget *parent = nullptr);

    // The list whose thumbnails are shown; it must outlive its use here.
    void SetList(TThumbList *list);
    // Call after the list changed its names; clears the selection.
    void ListChanged();
    // Repaints the cell of picture |index| (its thumbnail arrived).
    void UpdateCell(int index);

    int CellHeight() const;
    int Columns() const;
    int Rows() const;
    // The cell's rectangle in viewport coordinates.
    QRect CellRect(int index) const;
    // The picture under a viewport point, or -1.
    int IndexAt(QPoint point) const;

    int Selected() const { return m_selected; }
    void SetSelected(int index);

signals:
    void SelectionChanged(int index);
    void Activated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int Count() const;
    void UpdateScrollBars();
    void PaintCell(QPainter &painter, int index, const QRect &cell);

    TThumbList *m_list = nullptr;
    int m_selected = -1;
};
