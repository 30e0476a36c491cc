#pragma once

#include <QRect>
#include <QString>

class QWidget;
class TNZRegIniFile;

// Where a window was left, kept in a settings section: WindowState (0
// normal, 1 minimised, 2 maximised) and, unless maximised, Left, Top, Width
// and Height in logical pixels.
namespace WindowPlacement {

// The saved bounds brought onto a screen of |screen| (its available area):
// no larger than the screen, moved left or up so that they end inside it,
// never starting left of or above its origin.
QRect FitToScreen(QRect bounds, const QRect &screen);

// The bounds of a window's first start on a screen of |screen| (its
// available area), centred on it: nine tenths of the screen up to |largest|,
// but never smaller than 800 x 600 unless the screen itself is.
QRect FirstStartBounds(const QSize &largest, const QRect &screen);

void SavePlacement(const QWidget &form, TNZRegIniFile &settings, const QString &section);
// A saved maximised or minimised state is restored as such, keeping the
// current bounds for the normal state; a normal state restores the bounds.
void RestorePlacement(QWidget &form, const TNZRegIniFile &settings, const QString &section);

} // namespace WindowPlacement
