/*
 * A picture browser dialog with a folder tree on the left and a thumbnail grid on the right. A
 * folder chosen in the tree or set through SetFolder restarts a short single-shot timer.
 * LoadFolder then lists the pictures, fills m_list and hands one job per picture to a ThumbLoader,
 * whose ThumbReady signals fill grid cells and the progress bar. m_pending above zero marks a load
 * in progress: the status panel shows the selected path only after it ends, and FolderLoaded is
 * emitted whenever it ends. SelectPicture keeps one parentless dialog across calls and remembers
 * its folder, while SelectClipart builds a new dialog on every call.
 */
#include "imaging/DlgSelGrafik.h"

#include "core/localisation/Localizer.h"
#include "imaging/DlgGalerieDruck.h"
#include "imaging/ThumbGridWidget.h"
#include "imaging/ThumbLoader.h"
#include "imaging/ThumbManager.h"
#include "platform/MulDiv.h"
#include "platform/Settings.h"
#include "platform/WindowPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QAbstractFileIconProvider>
#include <QFileSystemModel>
#include <QStyle>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Milliseconds. Quick folder changes, such as arrowing through the tree, restart the timer so only
// the last folder is loaded.
constexpr int kReloadDelay = 250;

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

// One folder icon for every entry of the tree. The model's own provider
// looks each entry up in the desktop's icon themes on the user-interface
// thread, which froze the dialog for many seconds on large folders.
class FolderIcons : public QAbstractFileIconProvider
{
public:
    explicit FolderIcons(QIcon folder)
        : m_folder(std::move(folder))
    { }
    QIcon icon(IconType) const override { return m_folder; }
    QIcon icon(const QFileInfo &) const override { return m_folder; }

private:
    QIcon m_folder;
};

} // namespace

TDlgSelGrafik::TDlgSelGrafik(TThumbManager &cache, QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
    , m_cache(cache)
    , m_loader(std::make_unique<ThumbLoader>(cache))
{
    setObjectName(QStringLiteral("DlgSelGrafik"));
    setWindowTitle(QStringLiteral("Grafik auswählen"));
    resize(760, 520);

    // The model keeps a pointer to this provider, so the destructor deletes the model first.
    m_folderIcons = std::make_unique<FolderIcons>(style()->standardIcon(QStyle::SP_DirIcon));
    m_folders = new QFileSystemModel(this);
    m_folders->setIconProvider(m_folderIcons.get());
    // Only folders and drives appear in the tree; picture files appear only in the grid.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QStringLiteral("/"));
    tvFolders = new QTreeView(this);
    tvFolders->setObjectName(QStringLiteral("tvFolders"));
    tvFolders->setModel(m_folders);
    // Keeps only the name column.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        tvFolders->hideColumn(column);
    tvFolders->header()->hide();
    tvFolders->setRootIndex(m_folders->index(QStringLiteral("/")));
    // The tree fills in the background: the folder set from outside is
    // brought into view once its parents are there.
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this] {
        if (m_scrollPending.isEmpty())
            return;
        const QModelIndex index = m_folders->index(m_scrollPending);
        if (index.isValid())
            tvFolders->scrollTo(index, QAbstractItemView::PositionAtCenter);
    });
    // Also fires when SetFolder moves the current index. FolderChosen then sees the same folder
    // and does nothing.
    connect(tvFolders->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &index) { FolderChosen(index); });

    pbGrid = new ThumbGridWidget(this);
    pbGrid->setObjectName(QStringLiteral("pbGrid"));
    pbGrid->SetList(&m_list);
    pbGrid->hide();
    connect(pbGrid, &ThumbGridWidget::SelectionChanged, this, [this] { ShowSelection(); });
    // Activating a thumbnail accepts the dialog with that picture.
    connect(pbGrid, &ThumbGridWidget::Activated, this, [this] { accept(); });

    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 100);
    pbProgress->setTextVisible(false);
    pbProgress->hide();

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(pbGrid, 1);
    rightLayout->addStretch(0);
    rightLayout->addWidget(pbProgress);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(tvFolders);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 220, 540 });

    BtnGalerie = new QPushButton(QStringLiteral("Galerie &drucken..."), this);
    BtnGalerie->setObjectName(QStringLiteral("BtnGalerie"));
    BtnGalerie->setAutoDefault(false);
    connect(BtnGalerie, &QPushButton::clicked, this, [this] { PrintGallery(); });
    panStatus = new QLabel(this);
    panStatus->setObjectName(QStringLiteral("panStatus"));
    panStatus->setFrameShape(QFrame::Panel);
    panStatus->setFrameShadow(QFrame::Sunken);
    panStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panStatus->setMinimumWidth(120);
    panStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *row = createOkCancelRow(BtnGalerie);
    // Places the status panel at position 1 of the button row with stretch 1, so it takes the
    // spare width.
    row->insertWidget(1, panStatus, 1);
    // When no button named BtnOK exists, the label stays as it is.
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("BtnOK")))
        ok->setText(QStringLiteral("Übernehmen"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(row);

    m_reloadTimer.setSingleShot(true);
    m_reloadTimer.setInterval(kReloadDelay);
    connect(&m_reloadTimer, &QTimer::timeout, this, [this] { LoadFolder(); });
    connect(m_loader.get(), &ThumbLoader::ThumbReady, this, &TDlgSelGrafik::ThumbArrived);
    // Placement is restored here and saved in done() on every close, whatever the result.
    WindowPlacement::RestorePlacement(*this, Settings(), QString::fromLatin1(PlacementSection));
}

void TDlgSelGrafik::done(int result)
{
    WindowPlacement::SavePlacement(*this, Settings(), QString::fromLatin1(PlacementSection));
    TLocalizerForm::done(result);
}

TDlgSelGrafik::~TDlgSelGrafik()
{
    // The loader is destroyed before the widgets its signals update.
    m_loader.reset();
    // The model goes before the icons it uses.
    delete m_folders;
    m_folders = nullptr;
}

// Cleans the path and falls back to the program folder when the path is empty or not a folder.
void TDlgSelGrafik::SetFolder(const QString &folder)
{
    QString path = QDir::cleanPath(folder);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        path = ProgramFolder();
    m_folder = path;
    const QModelIndex index = m_folders->index(path);
    // The tree may not have loaded the path yet, leaving the index invalid. The folder is still
    // loaded into the grid, but the tree is not moved.
    if (index.isValid()) {
        tvFolders->setCurrentIndex(index);
        tvFolders->scrollTo(index);
        tvFolders->expand(index);
        m_scrollPending = path;
    }
    // Loads after the delay and not at once, like a folder picked by the user.
    m_reloadTimer.start();
}

void TDlgSelGrafik::FolderChosen(const QModelIndex &index)
{
    const QString path = m_folders->filePath(index);
    // Picking any other folder stops further automatic scrolling to the folder set from outside.
    if (path != m_scrollPending)
        m_scrollPending.clear(); // the user chose another folder
    // Re-choosing the folder already shown does not reload it.
    if (path.isEmpty() || path == m_folder)
        return;
    m_folder = path;
    m_reloadTimer.start();
}

// Returns an empty string when no thumbnail is selected.
QString TDlgSelGrafik::SelectedPath() const
{
    const int index = pbGrid->Selected();
    return index < 0 ? QString() : m_list.Path(index);
}

// Loads at once and drops a pending delayed load, so the folder is not loaded twice.
void TDlgSelGrafik::Reload()
{
    m_reloadTimer.stop();
    LoadFolder();
}

void TDlgSelGrafik::LoadFolder()
{
    // Stops the previous load first, so its late thumbnails are ignored.
    StopLoading();
    pbGrid->hide();
    panStatus->setText(GetText(QStringLiteral("IDS_VIEWERLOADING")));
    const ThumbFolderListing listing = ListThumbFolder(m_folder, GifPicturesListed());
    // When more pictures are found than MaxPictures, the user is told how many were found.
    if (listing.Found > ThumbFolderListing::MaxPictures)
        QMessageBox::information(
            this, windowTitle(), FormatText(QStringLiteral("IDS_THUMBLI1"), { listing.Found }));
    m_list.Begin(m_folder, listing);
    pbGrid->ListChanged();
    // An empty folder ends the load at once: no progress bar appears, and FolderLoaded is emitted
    // directly.
    if (m_list.Count() == 0) {
        panStatus->setText(GetText(QStringLiteral("IDS_VIEWERNOGRAPHIC")));
        emit FolderLoaded();
        return;
    }
    std::vector<ThumbJob> jobs;
    jobs.reserve(size_t(m_list.Count()));
    for (int i = 0; i < m_list.Count(); ++i)
        jobs.push_back({ i, m_list.Path(i), m_list.Time(i) });
    m_pending = m_list.Count();
    m_arrived = 0;
    pbProgress->setValue(0);
    pbProgress->show();
    pbGrid->show();
    // The request id is kept so ThumbArrived can drop thumbnails from older requests.
    m_request = m_loader->Start(std::move(jobs));
}

void TDlgSelGrafik::ThumbArrived(int request, int index, const QImage &thumb)
{
    // Thumbnails from another request, or arriving after the load was stopped, are ignored.
    if (request != m_request || m_pending == 0)
        return;
    m_list.SetThumb(index, thumb);
    pbGrid->UpdateCell(index);
    ++m_arrived;
    // The bar shows a percentage: 30 of 120 thumbnails gives 25.
    pbProgress->setValue(MulDiv(m_arrived, 100, m_list.Count()));
    // When the last thumbnail arrives, the progress bar is hidden, the status is updated and
    // FolderLoaded is emitted.
    if (m_arrived >= m_pending) {
        m_pending = 0;
        pbProgress->hide();
        ShowSelection();
        emit FolderLoaded();
    }
}

// A request of -1 matches no later ThumbReady. A running load is finished as if complete, and
// cells without thumbnails stay as they are.
void TDlgSelGrafik::StopLoading()
{
    m_loader->Stop();
    m_request = -1;
    if (m_pending > 0) {
        m_pending = 0;
        pbProgress->hide();
        ShowSelection();
        emit FolderLoaded();
    }
}

// While thumbnails are loading, the status panel keeps its loading text.
void TDlgSelGrafik::ShowSelection()
{
    if (m_pending > 0)
        return;
    panStatus->setText(SelectedPath());
}

void TDlgSelGrafik::keyPressEvent(QKeyEvent *event)
{
    // While loading, Escape stops the load and leaves the dialog open. Otherwise Escape goes to
    // the base class.
    if (event->key() == Qt::Key_Escape && m_pending > 0) {
        StopLoading();
        return;
    }
    // F5 or plain Ctrl+R reloads the folder; any other modifier combination is passed on.
    if (event->key() == Qt::Key_F5 || (event->key() == Qt::Key_R && event->modifiers() == Qt::ControlModifier)) {
        Reload();
        return;
    }
    TLocalizerForm::keyPressEvent(event);
}

void TDlgSelGrafik::showEvent(QShowEvent *event)
{
    TLocalizerForm::showEvent(event);
    // Focus goes to the grid, so the keyboard moves through the thumbnails.
    pbGrid->setFocus();
}

void TDlgSelGrafik::PrintGallery()
{
    ::PrintGallery(this, GalleryPrinter(), m_folder);
}

namespace {

// The one picture browser kept between SelectPicture calls, together with its folder and
// thumbnails.
std::unique_ptr<TDlgSelGrafik> g_pictureBrowser;

QString RunBrowser(TDlgSelGrafik &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.SelectedPath();
}

} // namespace

QString SelectPicture(QWidget *parent)
{
    // The kept dialog has no parent: a design window may go before it does.
    Q_UNUSED(parent);
    // Created on the first call only, starting in the stored LastDir. Later calls open in whatever
    // folder the dialog was left at.
    if (!g_pictureBrowser) {
        g_pictureBrowser = std::make_unique<TDlgSelGrafik>(ThumbnailCache());
        g_pictureBrowser->SetFolder(
            Settings().ReadString(QStringLiteral("Duvuzer"), QStringLiteral("LastDir"), ProgramFolder()));
    }
    const QString path = RunBrowser(*g_pictureBrowser);
    // The folder is stored only when a picture was chosen.
    if (!path.isEmpty())
        Settings().WriteString(QStringLiteral("Duvuzer"), QStringLiteral("LastDir"), g_pictureBrowser->CurrentFolder());
    return path;
}

// A new dialog on every call, started in the stored clipart folder. The folder it ends in is not
// stored.
QString SelectClipart(QWidget *parent)
{
    TDlgSelGrafik dialog(ThumbnailCache(), parent);
    dialog.SetFolder(Settings().ReadString(QStringLiteral("Clipart"), QStringLiteral("Dir"), ProgramFolder()));
    return RunBrowser(dialog);
}

void FreePictureBrowser()
{
    // The next SelectPicture builds a new dialog from the stored folder.
    g_pictureBrowser.reset();
}
