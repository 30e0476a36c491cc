#pragma once

#include "core/localisation/TranslatableForm.h"

#include <QMainWindow>

class QMdiArea;
class TNZRegIniFile;

// The frame of the program ("TMaster" in the language tables): one design
// window per open document inside an MDI area, under the menu bar. The menus
// carry every command of the program; those that act on a document stay
// disabled until the design windows arrive.
class MainWindow : public QMainWindow, public TranslatableForm
{
    Q_OBJECT

public:
    explicit MainWindow(TNZRegIniFile &settings, QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdiArea; }

    void AfterTranslate() override;

private:
    void excludeRunTimeTexts();
    void createMenus();

    TNZRegIniFile &m_settings;
    QMdiArea *m_mdiArea = nullptr;
};
