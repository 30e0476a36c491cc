/*
 * Puts the wait cursor over the whole application while the object lives, but only when a GUI
 * application object exists.
 */
#include "imaging/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

BusyCursor::BusyCursor()
    : m_active(qGuiApp != nullptr)
{
    if (m_active)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
}
