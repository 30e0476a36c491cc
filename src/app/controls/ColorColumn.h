#pragma once

#include "app/controls/ColorRef.h"

#include <QWidget>

// The colour column at the right of the main window: a "no colour" cell and
// the 40 palette colours, top to bottom, wrapping into further columns when
// the height runs out. Left click chooses the fill colour, right click the
// pen colour, Ctrl + left click the text colour (text always has a colour,
// so the "no colour" cell gives none).
class ColorColumn : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CellSize = 12;
    static constexpr int CellGap = 2;

    explicit ColorColumn(QWidget *parent = nullptr);

    // 41: the "no colour" cell (index 0) and the palette.
    int CellCount() const;
    ColorRef::Value CellColor(int index) const;
    QRect CellRect(int index) const;
    // The cell under |point|, or -1.
    int CellAt(const QPoint &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void fillColorClicked(ColorRef::Value color);
    void penColorClicked(ColorRef::Value color);
    void fontColorClicked(ColorRef::Value color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int RowsThatFit() const;
    void Translate();
    void SetHot(int index);

    int m_hot = -1;
};
