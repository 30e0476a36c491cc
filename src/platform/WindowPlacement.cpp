/*
 * Saves a widget's window state and normal bounds into a settings section and restores them,
 * fitting restored bounds onto the available area of the widget's current screen. SavePlacement
 * and RestorePlacement share the key names and the numbers of SavedState, so what one writes the
 * other reads back. FitToScreen also finishes FirstStartBounds, so first-start and restored bounds
 * are clamped the same way.
 */
#include "platform/WindowPlacement.h"

#include "platform/Settings.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

enum SavedState { Normal = 0, Minimised = 1, Maximised = 2 };

int savedStateOf(const QWidget &form)
{
    // Minimised is tested first, so a window whose state holds both flags is saved as minimised.
    if (form.isMinimized())
        return Minimised;
    if (form.isMaximized())
        return Maximised;
    return Normal;
}

QRect availableArea(const QWidget &form)
{
    const QScreen *screen = form.screen();
    // A widget with no screen yet is fitted into a fixed 1024 x 768 area at the origin.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

QRect WindowPlacement::FirstStartBounds(const QSize &largest, const QRect &screen)
{
    const QSize smallest = QSize(800, 600).boundedTo(screen.size());
    // On a 1920 x 1040 area with a larger |largest|, nine tenths gives 1728 x 936, which is above
    // the 800 x 600 floor; it is then centred and fitted.
    const QSize size = (screen.size() * 9 / 10).boundedTo(largest).expandedTo(smallest);
    QRect bounds(QPoint(0, 0), size);
    bounds.moveCenter(screen.center());
    return FitToScreen(bounds, screen);
}

QRect WindowPlacement::FitToScreen(QRect bounds, const QRect &screen)
{
    bounds.setWidth(std::min(bounds.width(), screen.width()));
    bounds.setHeight(std::min(bounds.height(), screen.height()));
    const int right = screen.x() + screen.width();
    const int bottom = screen.y() + screen.height();
    // Bounds that reach past the right or bottom edge slide back inside. On (0, 0, 1920, 1040),
    // bounds at x 1500 with width 800 end at 2300, so they move to x 1120. The max calls below
    // then pull anything left of or above the origin onto it.
    if (bounds.x() + bounds.width() >= right)
        bounds.moveLeft(right - bounds.width());
    if (bounds.y() + bounds.height() >= bottom)
        bounds.moveTop(bottom - bounds.height());
    bounds.moveLeft(std::max(bounds.x(), screen.x()));
    bounds.moveTop(std::max(bounds.y(), screen.y()));
    return bounds;
}

void WindowPlacement::SavePlacement(const QWidget &form, TNZRegIniFile &settings, const QString &section)
{
    const int state = savedStateOf(form);
    settings.WriteInteger(section, QStringLiteral("WindowState"), state);
    // A maximised window writes only its state and leaves any earlier bounds in the section.
    if (state == Maximised)
        return;
    // The normal bounds, also while minimised: a minimised window restores
    // to them.
    const QRect bounds = form.isMinimized() ? form.normalGeometry() : form.geometry();
    settings.WriteInteger(section, QStringLiteral("Left"), bounds.x());
    settings.WriteInteger(section, QStringLiteral("Top"), bounds.y());
    settings.WriteInteger(section, QStringLiteral("Width"), bounds.width());
    settings.WriteInteger(section, QStringLiteral("Height"), bounds.height());
}

void WindowPlacement::RestorePlacement(QWidget &form, const TNZRegIniFile &settings, const QString &section)
{
    // Without a saved state, the widget's own current state decides which path is taken.
    const int state = settings.ReadInteger(section, QStringLiteral("WindowState"), savedStateOf(form));
    if (state == Maximised) {
        // The flag is ORed in, which keeps the other window-state flags.
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        return;
    }
    if (state == Minimised) {
        form.setWindowState(form.windowState() | Qt::WindowMinimized);
        return;
    }
    const QRect current = form.geometry();
    // Each missing key falls back to its current value on its own, so a section holding only Left
    // and Top moves the window without resizing it.
    const QRect saved(settings.ReadInteger(section, QStringLiteral("Left"), current.x()),
        settings.ReadInteger(section, QStringLiteral("Top"), current.y()),
        settings.ReadInteger(section, QStringLiteral("Width"), current.width()),
        settings.ReadInteger(section, QStringLiteral("Height"), current.height()));
    // Broken values (a zero or negative size) keep the current bounds.
    if (saved.width() <= 0 || saved.height() <= 0)
        return;
    form.setGeometry(FitToScreen(saved, availableArea(form)));
}
