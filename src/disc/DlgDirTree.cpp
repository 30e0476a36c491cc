/*
 * The wizard that gathers a directory listing's rows and display options into m_data. The
 * constructor builds three stacked pages and fills the volume list. SetData, used by
 * RunDirTreeWizard, can start it on the tree page instead. Next moves on: a chosen volume or
 * folder is loaded into TFolderTreeModel by OpenFolder, and entering the look page calls Data(),
 * which copies the model's rows into m_data while keeping the options. The option boxes write
 * straight into m_data through OptionsChanged, and the preview paints from a reference to that
 * same m_data. The caller's data changes only when the wizard is finished.
 */
#include "disc/DlgDirTree.h"

#include "core/canvas/ScaleCanvas.h"
#include "core/localisation/Localizer.h"
#include "disc/DirTreeDialogRunner.h"
#include "disc/FolderTreeModel.h"
#include "platform/Canvas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The values double as QStackedWidget indices, because the constructor adds the pages in this
// order. Back steps to Page() - 1, so the three values must stay consecutive.
enum WizardPage { DrivePage, TreePage, LookPage };

// The list's entries: a path, or empty for "pick a folder".
constexpr int kPathRole = Qt::UserRole;
// The root's name passed to the model's SetRoot. For the home entry, AfterTranslate also puts it
// in brackets after the translated label.
constexpr int kNameRole = Qt::UserRole + 1;
// Entries whose text is translated: the home folder and "pick a folder".
constexpr int kEntryRole = Qt::UserRole + 2;
// Stored under kEntryRole. AfterTranslate retitles only HomeEntry and PickEntry rows, and
// VolumeEntry rows keep their volume names.
enum Entry { VolumeEntry, HomeEntry, PickEntry };

// File systems that hold no user files.
bool IsSystemVolume(const QStorageInfo &volume)
{
    // Compared against QStorageInfo::fileSystemType(). FillDrives leaves out any volume with one
    // of these types, or whose root lies under /boot or /snap.
    static const QList<QByteArray> pseudo { "tmpfs", "devtmpfs", "proc", "sysfs", "overlay", "squashfs",
        "ramfs", "cgroup", "cgroup2", "autofs", "devpts", "efivarfs", "fuse.portal" };
    return pseudo.contains(volume.fileSystemType()) || volume.rootPath().startsWith(QLatin1String("/boot"))
        || volume.rootPath().startsWith(QLatin1String("/snap"));
}

// True for optical-disc file systems (iso9660, udf) or mounts under /media/ or /run/media/.
// FillDrives lists these volumes before the home folder.
bool IsRemovable(const QStorageInfo &volume)
{
    const QByteArray type = volume.fileSystemType();
    const QString root = volume.rootPath();
    return type == "iso9660" || type == "udf" || root.startsWith(QLatin1String("/media/"))
        || root.startsWith(QLatin1String("/run/media/"));
}

// When the display name is just the root path, only the path is shown. Otherwise the text is "name
// (path)", for example "Data (/mnt/data)", with native separators.
QString VolumeName(const QStorageInfo &volume)
{
    const QString name = volume.displayName();
    if (name == volume.rootPath())
        return QDir::toNativeSeparators(name);
    return QStringLiteral("%1 (%2)").arg(name, QDir::toNativeSeparators(volume.rootPath()));
}

// The object name is what the localizer uses to address the widget, so it must not change.
QCheckBox *MakeCheck(QWidget *parent, const char *name, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

// --- preview ---------------------------------------------------------------------------------

TDirTreePreview::TDirTreePreview(const TNZTreeData &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
{
    // Large enough for the listing's columns at the preview's 8-point font.
    setMinimumSize(380, 220);
}

// The panel is painted white with a grey frame. The listing is then drawn through a TScaleCanvas
// reset to screen units and centred on the widget's middle. The space it gets is the widget size
// less 8 pixels, converted to model lengths. For example, a 380×220 widget leaves 372×212 pixels.
void TDirTreePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    TCanvas device(&painter);
    TScaleCanvas canvas(&device);
    canvas.Reset(TCustomScaler::ScreenDevice);
    const float width = canvas.ModelLength(float(this->width() - 8));
    const float height = canvas.ModelLength(float(this->height() - 8));
    TFont font(QStringLiteral("Arial"), 0);
    font.setSize(8);
    canvas.SetFont(font);
    device.setPen(TPen(clBlack));
    // The preview draws a copy: drawing makes icons on the data.
    TNZTreeData shown;
    shown.Assign(m_data);
    shown.Draw(canvas, canvas.ModelX(this->width() / 2.0f), canvas.ModelY(this->height() / 2.0f), width, height, 0);
}

// --- wizard ----------------------------------------------------------------------------------

TDlgDirTree::TDlgDirTree(QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
    , m_model(new TFolderTreeModel(this))
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("DlgDirTree"));
    setWindowTitle(QStringLiteral("Verzeichnis- und Dateistruktur"));
    // Pages must be added in the order DrivePage, TreePage, LookPage to match the enum.
    pages = new QStackedWidget(this);

    // Page 1: the volume.
    auto *drivePage = new QWidget(pages);
    lblDrive = MakeLabel(drivePage, "lblDrive",
        QStringLiteral("Von welchem Laufwerk soll eine Verzeichnisstruktur erstellt werden?"));
    lbDrives = new QListWidget(drivePage);
    lbDrives->setObjectName(QStringLiteral("lbDrives"));
    auto *driveLayout = new QVBoxLayout(drivePage);
    driveLayout->addWidget(lblDrive);
    driveLayout->addWidget(lbDrives, 1);
    pages->addWidget(drivePage);

    // Page 2: the tree.
    auto *treePage = new QWidget(pages);
    lblBranches = MakeLabel(treePage, "lblBranches",
        QStringLiteral("Welche Verzeichnisäste sollen dargestellt werden?"));
    tvTree = new QTreeView(treePage);
    tvTree->setObjectName(QStringLiteral("tvTree"));
    tvTree->setModel(m_model);
    tvTree->setUniformRowHeights(true);
    tvTree->setAlternatingRowColors(false);
    tvTree->header()->setStretchLastSection(false);
    // Only the name column stretches. OpenFolder fits the size and date columns to their contents.
    tvTree->header()->setSectionResizeMode(TFolderTreeModel::NameColumn, QHeaderView::Stretch);
    tvTree->setMinimumSize(560, 300);
    lblTicks = MakeLabel(treePage, "lblTicks", QStringLiteral("Häkchen:"));
    lblTicks->setWordWrap(false);
    BtnAll = new QPushButton(QStringLiteral("Alle"), treePage);
    BtnAll->setObjectName(QStringLiteral("BtnAll"));
    BtnNone = new QPushButton(QStringLiteral("Keiner"), treePage);
    BtnNone->setObjectName(QStringLiteral("BtnNone"));
    auto *ticks = new QHBoxLayout;
    ticks->addWidget(lblTicks);
    ticks->addWidget(BtnAll);
    ticks->addWidget(BtnNone);
    ticks->addStretch(1);
    auto *treeLayout = new QVBoxLayout(treePage);
    treeLayout->addWidget(lblBranches);
    treeLayout->addWidget(tvTree, 1);
    treeLayout->addLayout(ticks);
    pages->addWidget(treePage);

    // Page 3: the look.
    auto *lookPage = new QWidget(pages);
    lblLook = MakeLabel(lookPage, "lblLook",
        QStringLiteral("Wie soll die Verzeichnis- und Dateistruktur dargestellt werden?"));
    cbTreeLines = MakeCheck(lookPage, "cbTreeLines", QStringLiteral("Astlinien"));
    cbIcons = MakeCheck(lookPage, "cbIcons", QStringLiteral("Icons"));
    cbPlusMinus = MakeCheck(lookPage, "cbPlusMinus", QStringLiteral("Plus- und Minuszeichen"));
    cbSize = MakeCheck(lookPage, "cbSize", QStringLiteral("Dateigröße"));
    cbType = MakeCheck(lookPage, "cbType", QStringLiteral("Dateityp"));
    cbDate = MakeCheck(lookPage, "cbDate", QStringLiteral("Dateidatum"));
    cbTime = MakeCheck(lookPage, "cbTime", QStringLiteral("Dateiuhrzeit"));
    rbOneColumn = new QRadioButton(QStringLiteral("1 Spalte"), lookPage);
    rbOneColumn->setObjectName(QStringLiteral("rbOneColumn"));
    rbTwoColumns = new QRadioButton(QStringLiteral("2 Spalten"), lookPage);
    rbTwoColumns->setObjectName(QStringLiteral("rbTwoColumns"));
    rbThreeColumns = new QRadioButton(QStringLiteral("3 Spalten"), lookPage);
    rbThreeColumns->setObjectName(QStringLiteral("rbThreeColumns"));
    // The button ids 1 to 3 equal the column counts. idToggled fires for both the button turning
    // off and the one turning on, so the handler below acts only on the latter and OptionsChanged
    // runs once per change.
    auto *columnGroup = new QButtonGroup(lookPage);
    columnGroup->addButton(rbOneColumn, 1);
    columnGroup->addButton(rbTwoColumns, 2);
    columnGroup->addButton(rbThreeColumns, 3);
    // The preview keeps a reference to m_data, so each repaint shows whatever m_data holds at that
    // moment.
    pbPreview = new TDirTreePreview(m_data, lookPage);
    pbPreview->setObjectName(QStringLiteral("pbPreview"));
    auto *options = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *> { cbTreeLines, cbIcons, cbPlusMinus, cbSize, cbType, cbDate,
             cbTime })
        options->addWidget(w);
    options->addSpacing(12);
    options->addWidget(rbOneColumn);
    options->addWidget(rbTwoColumns);
    options->addWidget(rbThreeColumns);
    options->addStretch(1);
    auto *lookRow = new QHBoxLayout;
    lookRow->addLayout(options);
    lookRow->addWidget(pbPreview, 1);
    auto *lookLayout = new QVBoxLayout(lookPage);
    lookLayout->addWidget(lblLook);
    lookLayout->addLayout(lookRow, 1);
    pages->addWidget(lookPage);

    BtnBack = new QPushButton(QStringLiteral("<< Zurück"), this);
    BtnBack->setObjectName(QStringLiteral("BtnBack"));
    BtnNext = new QPushButton(QStringLiteral("Weiter >>"), this);
    BtnNext->setObjectName(QStringLiteral("BtnNext"));
    // Enter activates Next on every page.
    BtnNext->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnBack);
    buttons->addWidget(BtnNext);
    buttons->addSpacing(12);
    buttons->addWidget(BtnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);

    // A double-click on an entry behaves like pressing Next.
    connect(lbDrives, &QListWidget::itemDoubleClicked, this, [this] { Next(); });
    // These keep the model's expanded flags in step with the view. SetData reads the flags back
    // through IsExpanded to reopen the same folders.
    connect(tvTree, &QTreeView::expanded, this, [this](const QModelIndex &index) { m_model->SetExpanded(index, true); });
    connect(tvTree, &QTreeView::collapsed, this, [this](const QModelIndex &index) { m_model->SetExpanded(index, false); });
    connect(BtnAll, &QPushButton::clicked, this, [this] { m_model->SetAllChecked(true); });
    connect(BtnNone, &QPushButton::clicked, this, [this] { m_model->SetAllChecked(false); });
    // Each toggle writes every box into m_data. ShowOptions raises m_updating so that its own
    // setChecked calls do not loop back here.
    for (QCheckBox *box : { cbTreeLines, cbIcons, cbPlusMinus, cbSize, cbType, cbDate, cbTime })
        connect(box, &QCheckBox::toggled, this, [this] { OptionsChanged(); });
    connect(columnGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            OptionsChanged();
    });
    connect(BtnNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(BtnBack, &QPushButton::clicked, this, [this] { Back(); });
    // Rejecting makes RunDirTreeWizard return false and leaves the caller's data untouched.
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The options are shown from a default m_data. SetData may later replace them and switch to
    // the tree page.
    FillDrives();
    ShowOptions();
    ShowPage(DrivePage);
    resize(720, 480);
}

TDlgDirTree::~TDlgDirTree() = default;

// Runs once the language texts are applied. The button texts and the home and pick entries are
// rebuilt from GetText, while volume entries keep their names.
void TDlgDirTree::AfterTranslate()
{
    UpdateButtons();
    for (int row = 0; row < lbDrives->count(); ++row) {
        QListWidgetItem *item = lbDrives->item(row);
        if (item->data(kEntryRole).toInt() == PickEntry)
            item->setText(GetText(QStringLiteral("IDS_DIRTREEPICKFOLDER")));
        else if (item->data(kEntryRole).toInt() == HomeEntry)
            item->setText(GetText(QStringLiteral("IDS_DIRTREEHOME")) + QStringLiteral(" (")
                + item->data(kNameRole).toString() + QLatin1Char(')'));
    }
}

// Order: removable volumes, the home folder, other volumes, then the pick entry. Volumes that are
// invalid, not ready or system volumes are skipped. Row 0 is selected, which is the first
// removable volume, or the home folder when there is none.
void TDlgDirTree::FillDrives()
{
    lbDrives->clear();
    QList<QStorageInfo> removable;
    QList<QStorageInfo> others;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || IsSystemVolume(volume))
            continue;
        (IsRemovable(volume) ? removable : others).append(volume);
    }
    const auto add = [this](const QString &text, const QString &path, const QString &name, Entry entry = VolumeEntry) {
        auto *item = new QListWidgetItem(text, lbDrives);
        item->setData(kPathRole, path);
        item->setData(kNameRole, name);
        item->setData(kEntryRole, int(entry));
    };
    for (const QStorageInfo &volume : removable)
        add(VolumeName(volume), volume.rootPath(), VolumeName(volume));
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    // The path role stores the home path as Qt returns it. The text and name use native
    // separators.
    add(home, QDir::homePath(), home, HomeEntry);
    for (const QStorageInfo &volume : others)
        add(VolumeName(volume), volume.rootPath(), QDir::toNativeSeparators(volume.rootPath()));
    // The empty path is how DriveChosen recognises this entry and asks for a folder instead.
    add(QStringLiteral("Ordner wählen..."), QString(), QString(), PickEntry);
    lbDrives->setCurrentRow(0);
}

// SetRoot replaces the whole model. Row 0 is the root and is opened at once. m_treeFilled tells
// Data() that the model now holds the rows to copy.
void TDlgDirTree::OpenFolder(const QString &path, const QString &name)
{
    m_model->SetRoot(path, name);
    const QModelIndex root = m_model->index(0, 0);
    tvTree->expand(root);
    tvTree->resizeColumnToContents(TFolderTreeModel::SizeColumn);
    tvTree->resizeColumnToContents(TFolderTreeModel::DateColumn);
    m_treeFilled = true;
}

// Without a current row, or when the folder dialog is cancelled, the wizard stays on the volume
// page.
void TDlgDirTree::DriveChosen()
{
    QListWidgetItem *item = lbDrives->currentItem();
    if (!item)
        return;
    QString path = item->data(kPathRole).toString();
    QString name = item->data(kNameRole).toString();
    if (path.isEmpty()) {
        path = QFileDialog::getExistingDirectory(this, GetText(QStringLiteral("IDS_DIRTREEPICKFOLDER")));
        if (path.isEmpty())
            return;
        name = QDir::toNativeSeparators(path);
    }
    OpenFolder(path, name);
    ShowPage(TreePage);
}

// Data without rows leaves the wizard on the volume page with only the options set. Otherwise the
// model is loaded and the wizard opens on the tree page. Rows are pushed in reverse so they pop
// top to bottom. Only an expanded folder's children are pushed, so folders inside a collapsed one
// stay shut.
void TDlgDirTree::SetData(const TNZTreeData &data)
{
    m_data.Assign(data);
    ShowOptions();
    if (data.Count() == 0)
        return;
    m_model->LoadTreeData(data);
    // Expand what was expanded, parents before children.
    std::vector<QModelIndex> stack;
    for (int row = m_model->rowCount() - 1; row >= 0; --row)
        stack.push_back(m_model->index(row, 0));
    while (!stack.empty()) {
        const QModelIndex index = stack.back();
        stack.pop_back();
        if (!m_model->IsExpanded(index))
            continue;
        tvTree->expand(index);
        for (int row = m_model->rowCount(index) - 1; row >= 0; --row)
            stack.push_back(m_model->index(row, 0, index));
    }
    m_treeFilled = true;
    ShowPage(TreePage);
}

// Until a tree is loaded, m_data is returned as it stands. FillTreeData fills m_data from the
// model, so the column count and seven show flags set on the look page are read before it and
// written back after.
const TNZTreeData &TDlgDirTree::Data()
{
    if (m_treeFilled) {
        const int columns = m_data.ColumnCount();
        const bool options[] = { m_data.ShowTreeLines(), m_data.ShowIcons(), m_data.ShowPlusMinus(),
            m_data.ShowSize(), m_data.ShowType(), m_data.ShowDate(), m_data.ShowTime() };
        m_model->FillTreeData(m_data);
        m_data.SetColumnCount(columns);
        m_data.SetShowTreeLines(options[0]);
        m_data.SetShowIcons(options[1]);
        m_data.SetShowPlusMinus(options[2]);
        m_data.SetShowSize(options[3]);
        m_data.SetShowType(options[4]);
        m_data.SetShowDate(options[5]);
        m_data.SetShowTime(options[6]);
    }
    return m_data;
}

int TDlgDirTree::Page() const
{
    return pages->currentIndex();
}

// Data() runs before the look page appears so the preview draws the currently ticked rows.
void TDlgDirTree::ShowPage(int page)
{
    if (page == LookPage)
        Data();
    pages->setCurrentIndex(page);
    UpdateButtons();
    pbPreview->update();
}

// The texts come from GetText, which is why AfterTranslate calls this too. Back is disabled on the
// first page, and Next reads as "finish" on the last.
void TDlgDirTree::UpdateButtons()
{
    const int page = Page();
    BtnBack->setEnabled(page > DrivePage);
    BtnNext->setText(page == LookPage ? GetText(QStringLiteral("IDS_DIRTREEFINISH")) : GetText(QStringLiteral("IDS_DIRTREENEXT")));
    BtnBack->setText(GetText(QStringLiteral("IDS_DIRTREEBACK")));
}

// On the volume page, DriveChosen may stay put. On the last page the rows are gathered before
// accepting.
void TDlgDirTree::Next()
{
    switch (Page()) {
    case DrivePage: DriveChosen(); break;
    case TreePage: ShowPage(LookPage); break;
    default:
        Data();
        accept();
        break;
    }
}

// Does nothing on the first page.
void TDlgDirTree::Back()
{
    if (Page() > DrivePage)
        ShowPage(Page() - 1);
}

// The time box is enabled only while the date is shown. A column count outside 1 to 3 leaves all
// three radio buttons unchecked.
void TDlgDirTree::ShowOptions()
{
    m_updating = true;
    cbTreeLines->setChecked(m_data.ShowTreeLines());
    cbIcons->setChecked(m_data.ShowIcons());
    cbPlusMinus->setChecked(m_data.ShowPlusMinus());
    cbSize->setChecked(m_data.ShowSize());
    cbType->setChecked(m_data.ShowType());
    cbDate->setChecked(m_data.ShowDate());
    cbTime->setChecked(m_data.ShowTime());
    cbTime->setEnabled(m_data.ShowDate());
    rbOneColumn->setChecked(m_data.ColumnCount() == 1);
    rbTwoColumns->setChecked(m_data.ColumnCount() == 2);
    rbThreeColumns->setChecked(m_data.ColumnCount() == 3);
    m_updating = false;
}

// The column count falls back to 1 when no radio button is checked. The time flag is stored as its
// box shows, even while the box is disabled.
void TDlgDirTree::OptionsChanged()
{
    if (m_updating)
        return;
    m_data.SetShowTreeLines(cbTreeLines->isChecked());
    m_data.SetShowIcons(cbIcons->isChecked());
    m_data.SetShowPlusMinus(cbPlusMinus->isChecked());
    m_data.SetShowSize(cbSize->isChecked());
    m_data.SetShowType(cbType->isChecked());
    m_data.SetShowDate(cbDate->isChecked());
    m_data.SetShowTime(cbTime->isChecked());
    m_data.SetColumnCount(rbThreeColumns->isChecked() ? 3 : rbTwoColumns->isChecked() ? 2 : 1);
    // The date's box decides the time's.
    ShowOptions();
    pbPreview->update();
}

// The caller's data is replaced only on Accepted. Data() gathers the final rows again before
// Assign copies them.
bool RunDirTreeWizard(TNZTreeData &data, QWidget *parent)
{
    TDlgDirTree wizard(parent);
    wizard.SetData(data);
    if (wizard.exec() != QDialog::Accepted)
        return false;
    data.Assign(wizard.Data());
    return true;
}
