#pragma once

#include <QTabBar>

// The design tabs under the view of a design window, one per design, the
// caption being the design's name. A right click selects the tab under the
// mouse first and then asks for the tab menu there.
class TPMTTabSet : public QTabBar
{
    Q_OBJECT

public:
    explicit TPMTTabSet(QWidget *parent = nullptr);

signals:
    // |index| is selected already; |globalPosition| is where the menu opens.
    void tabMenuRequested(int index, const QPoint &globalPosition);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
