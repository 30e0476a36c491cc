/*
 * Lays out the MDI sub-windows and maintains the window list in a menu. Tile splits the viewport
 * among the windows that are not minimized, and ArrangeIcons lines the minimized ones up along the
 * bottom. FillWindowList rebuilds numbered entries that it marks with a dynamic property, so a
 * later call can remove exactly its own entries.
 */
#include "app/WindowArrangement.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

void WindowArrangement::Tile(QMdiArea &area, Qt::Orientation orientation)
{
    const QList<QMdiSubWindow *> windows = area.subWindowList();
    QList<QMdiSubWindow *> shown;
    for (QMdiSubWindow *sub : windows) {
        if (!sub->isMinimized())
            shown << sub;
    }
    if (shown.isEmpty())
        return;
    const QRect space = area.viewport()->rect();
    const int count = int(shown.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *sub = shown.at(i);
        // Restoring first lets maximized windows accept the new geometry.
        sub->showNormal();
        if (orientation == Qt::Vertical) {
            // Integer split, so rounding never leaves a gap. For example, a height of 100 shared
            // by 3 windows gives tops 0, 33 and 66 and heights 33, 33 and 34.
            const int top = space.height() * i / count;
            sub->setGeometry(0, top, space.width(), space.height() * (i + 1) / count - top);
        } else {
            const int left = space.width() * i / count;
            sub->setGeometry(left, 0, space.width() * (i + 1) / count - left, space.height());
        }
    }
}

void WindowArrangement::ArrangeIcons(QMdiArea &area)
{
    const QRect space = area.viewport()->rect();
    int left = 0;
    for (QMdiSubWindow *sub : area.subWindowList()) {
        if (!sub->isMinimized())
            continue;
        // Minimized windows are placed left to right along the bottom edge, with no wrapping.
        sub->move(left, space.height() - sub->height());
        left += sub->width();
    }
}

void WindowArrangement::FillWindowList(QMenu &menu, QMdiArea &area)
{
    // Entries are found by the property rather than by position, so the menu's own actions stay in
    // place.
    for (QAction *old : menu.actions()) {
        if (old->property("windowListEntry").toBool()) {
            menu.removeAction(old);
            // The action is deleted later because it may be the one whose trigger is still being
            // handled.
            old->deleteLater();
        }
    }
    const QList<QMdiSubWindow *> windows = area.subWindowList();
    if (windows.isEmpty())
        return;
    QAction *separator = menu.addSeparator();
    separator->setProperty("windowListEntry", true);
    int number = 1;
    for (QMdiSubWindow *sub : windows) {
        // "[*]" marks where Qt would show the modified mark.
        const QString caption = sub->windowTitle().remove(QStringLiteral("[*]"));
        QAction *entry = menu.addAction(QStringLiteral("&%1 %2").arg(number++).arg(caption));
        entry->setProperty("windowListEntry", true);
        entry->setCheckable(true);
        entry->setChecked(sub == area.activeSubWindow());
        // The QPointer becomes null if the window closes while the menu still exists, and the
        // click is then ignored. Using the area as context drops the connection when the area is
        // destroyed.
        QObject::connect(entry, &QAction::triggered, &area, [&area, window = QPointer<QMdiSubWindow>(sub)] {
            if (window)
                area.setActiveSubWindow(window);
        });
    }
}
