#pragma once

#include <QMainWindow>

class QMdiArea;

// The frame of the program: one design window per open document inside an MDI
// area. Menus, tool bars and the design windows arrive with the application shell.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdiArea; }

private:
    QMdiArea *m_mdiArea = nullptr;
};
