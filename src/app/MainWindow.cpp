/*
 * Sets up a bare frame: a titled 1024×720 window whose centre is an MDI area on a dark background.
 */
#include "app/MainWindow.h"

#include <QMdiArea>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_mdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("Master"));
    setWindowTitle(QStringLiteral("Rondisc"));
    m_mdiArea->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdiArea);
    resize(1024, 720);
}
