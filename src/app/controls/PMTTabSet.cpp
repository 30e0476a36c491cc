/*
 * Sets up a tab bar along the bottom with full captions and scroll buttons; a right click on a tab
 * makes it current and reports it with the global click position, while one beside the tabs is
 * ignored.
 */
#include "app/controls/PMTTabSet.h"

#include <QMouseEvent>

TPMTTabSet::TPMTTabSet(QWidget *parent)
    : QTabBar(parent)
{
    setShape(QTabBar::RoundedSouth);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
}

void TPMTTabSet::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        QTabBar::mousePressEvent(event);
        return;
    }
    const int index = tabAt(event->position().toPoint());
    if (index < 0)
        return;
    setCurrentIndex(index);
    emit tabMenuRequested(index, event->globalPosition().toPoint());
}
