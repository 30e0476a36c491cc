#pragma once

#include "core/localisation/LocalizerForm.h"
#include "imaging/ThumbList.h"

#include <QTimer>

class QAbstractFileIconProvider;
class QFileSystemModel;
class QModelIndex;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeView;
class TThumbManager;
class ThumbGridWidget;
class ThumbLoader;

// "Grafik auswählen": a folder tree, the thumbnails of the chosen folder and
// the path of the selected picture. Thumbnails are made on a thread of their
// own and appear cell by cell; Escape stops the loading.
class TDlgSelGrafik : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgSelGrafik";
    // The settings section keeping where the dialog was left.
    static constexpr const char *PlacementSection = "DlgSelGrafik";

    explicit TDlgSelGrafik(TThumbManager &cache, QWidget *parent = nullptr);
    ~TDlgSelGrafik() override;

    // Shows |folder| in the tree and loads it after the reload delay; when it
    // does not exist, the program's folder.
    void SetFolder(const QString &folder);
    QString CurrentFolder() const { return m_folder; }
    // The full path of the selected picture; empty when none is.
    QString SelectedPath() const;
    // Loads the current folder now.
    void Reload();
    // How long a change in the tree waits before the folder is loaded.
    void SetReloadDelay(int milliseconds) { m_reloadTimer.setInterval(milliseconds); }
    bool Loading() const { return m_pending > 0; }

    TThumbList &List() { return m_list; }
    ThumbGridWidget *Grid() const { return pbGrid; }
    ThumbLoader &Loader() { return *m_loader; }

    QTreeView *tvFolders = nullptr;
    ThumbGridWidget *pbGrid = nullptr;
    QProgressBar *pbProgress = nullptr;
    QLabel *panStatus = nullptr;
    QPushButton *BtnGalerie = nullptr;

signals:
    // The folder's thumbnails are all there (or loading was stopped).
    void FolderLoaded();

protected:
    // Stores the placement whenever the dialog closes.
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FolderChosen(const QModelIndex &index);
    void LoadFolder();
    void ThumbArrived(int request, int index, const QImage &thumb);
    void StopLoading();
    void ShowSelection();
    void PrintGallery();

    TThumbManager &m_cache;
    TThumbList m_list;
    std::unique_ptr<ThumbLoader> m_loader;
    std::unique_ptr<QAbstractFileIconProvider> m_folderIcons;
    QFileSystemModel *m_folders = nullptr;
    QTimer m_reloadTimer;
    QString m_folder;
    QString m_scrollPending; // a folder to bring into view once the tree has it
    int m_request = 0;
    int m_pending = 0;
    int m_arrived = 0;
};

// The picture browser of the design window: one dialog kept until
// FreePictureBrowser; it starts in "Duvuzer"/"LastDir" and stores the folder
// back there on OK. Answers the chosen path, empty when cancelled.
QString SelectPicture(QWidget *parent);
// A new browser each time, in "Clipart"/"Dir"; nothing is stored.
QString SelectClipart(QWidget *parent);
// Frees the dialog SelectPicture keeps.
void FreePictureBrowser();
