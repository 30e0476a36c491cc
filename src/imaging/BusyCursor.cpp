#include "imaging/BusyCursor.h"

#include <QGuiApplication>

BusyCursor::BusyCursor()
    : m_active(qGuiApp != nullptr)
{
    if (m_active)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
}
