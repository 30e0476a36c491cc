#pragma once

#include "core/localisation/LocalizerForm.h"
#include "disc/TreeData.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeView;
class TFolderTreeModel;

// The white panel of the wizard's last page: the listing as it will look,
// drawn from the data the wizard would hand back.
class TDirTreePreview : public QWidget
{
    Q_OBJECT

public:
    explicit TDirTreePreview(const TNZTreeData &data, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TNZTreeData &m_data;
};

// "Verzeichnis- und Dateistruktur": three pages. The first chooses a volume
// (optical discs and removable volumes first, then the home folder, other
// volumes and any folder picked); the second shows its folders and files
// as a tree with check boxes, read folder by folder as it is expanded, with
// "Alle" and "Keiner"; the third chooses what the listing shows and in how
// many columns, with a preview.
class TDlgDirTree : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgDirTree";

    explicit TDlgDirTree(QWidget *parent = nullptr);
    ~TDlgDirTree() override;

    // Starts from a listing's rows and options: the tree page shows its rows.
    void SetData(const TNZTreeData &data);
    // Shows |path| on the tree page (what choosing a volume does).
    void OpenFolder(const QString &path, const QString &name);
    // The rows, icons and options chosen.
    const TNZTreeData &Data();
    int Page() const;
    void ShowPage(int page);
    TFolderTreeModel &Model() const { return *m_model; }

    void AfterTranslate() override;

    QStackedWidget *pages = nullptr;
    QLabel *lblDrive = nullptr;
    QListWidget *lbDrives = nullptr;
    QLabel *lblBranches = nullptr;
    QTreeView *tvTree = nullptr;
    QLabel *lblTicks = nullptr;
    QPushButton *BtnAll = nullptr;
    QPushButton *BtnNone = nullptr;
    QLabel *lblLook = nullptr;
    QCheckBox *cbTreeLines = nullptr;
    QCheckBox *cbIcons = nullptr;
    QCheckBox *cbPlusMinus = nullptr;
    QCheckBox *cbSize = nullptr;
    QCheckBox *cbType = nullptr;
    QCheckBox *cbDate = nullptr;
    QCheckBox *cbTime = nullptr;
    QRadioButton *rbOneColumn = nullptr;
    QRadioButton *rbTwoColumns = nullptr;
    QRadioButton *rbThreeColumns = nullptr;
    TDirTreePreview *pbPreview = nullptr;
    QPushButton *BtnBack = nullptr;
    QPushButton *BtnNext = nullptr;
    QPushButton *BtnCancel = nullptr;

private:
    void FillDrives();
    void DriveChosen();
    void Next();
    void Back();
    void OptionsChanged();
    void ShowOptions();
    void UpdateButtons();

    TFolderTreeModel *m_model = nullptr;
    TNZTreeData m_data;
    bool m_treeFilled = false;
    bool m_updating = false;
};
