/*
 * A design-file preview pane and the non-native open dialog that carries it. The dialog puts a
 * side column with the preview check box and the pane into QFileDialog's own grid layout, passes
 * each currentChanged path to the pane, and widens the detail list's columns whenever a folder
 * finishes loading and when it is shown. The pane renders DesignThumbnail into a bitmap 20 pixels
 * smaller than its 200-pixel side, using the TThumbManager it was given, and paints it centred on
 * white.
 */
#include "app/DlgOpenPreview.h"

#include "core/localisation/Localizer.h"
#include "imaging/BusyCursor.h"
#include "io/DesignThumbnail.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QPainter>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPaneSide = 200;
// Subtracted from the pane's width and height: a 200×200 pane gets a 180×180 bitmap.
constexpr int kBorder = 20;

} // namespace

DesignPreviewPane::DesignPreviewPane(TThumbManager &cache, QWidget *parent)
    : QWidget(parent)
    , m_cache(cache)
{
    setObjectName(QStringLiteral("pbPreview"));
    setFixedSize(kPaneSide, kPaneSide);
}

void DesignPreviewPane::ShowFile(const QString &fileName)
{
    // Cleared first, so a failed or skipped render leaves the pane white instead of showing the
    // previous file.
    m_preview = QImage();
    // isFile() rules out folders, which currentChanged also reports as the user moves through the
    // list.
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        const BusyCursor busy;
        QImage bitmap(width() - kBorder, height() - kBorder, QImage::Format_RGB32);
        // The bitmap is kept only when DesignThumbnail reports success.
        if (DesignThumbnail(bitmap, fileName, m_cache))
            m_preview = bitmap;
    }
    update();
}

void DesignPreviewPane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_preview.isNull())
        return;
    // Centring with a one-pixel shift: a 180-pixel image in a 200-pixel pane gives (200 − 180) / 2
    // − 1 = 9; the max keeps at least 6 pixels of margin.
    const int x = std::max((width() - m_preview.width()) / 2 - 1, 6);
    const int y = std::max((height() - m_preview.height()) / 2 - 1, 6);
    painter.drawImage(x, y, m_preview);
}

DesignOpenDialog::DesignOpenDialog(QWidget *parent, const QString &caption, const QString &directory,
    const QString &filter, bool previewOn, TThumbManager &cache)
    : QFileDialog(parent, caption, directory, filter)
{
    // The non-native dialog is needed because the grid layout, the file-system model and the tree
    // view used below exist only in Qt's widget-based dialog.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setViewMode(QFileDialog::Detail);

    auto *side = new QWidget(this);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    m_previewOn = new QCheckBox(GetText(QStringLiteral("IDS_OPVorschau")), side);
    m_previewOn->setObjectName(QStringLiteral("cbPreview"));
    m_previewOn->setChecked(previewOn);
    m_pane = new DesignPreviewPane(cache, side);
    m_pane->setVisible(previewOn);
    layout->addWidget(m_previewOn);
    layout->addWidget(m_pane);
    layout->addStretch();
    if (auto *grid = qobject_cast<QGridLayout *>(this->layout()))
        grid->addWidget(side, 0, grid->columnCount(), grid->rowCount(), 1);

    connect(this, &QFileDialog::currentChanged, this, &DesignOpenDialog::ShowPreviewOf);
    // The folder is read in the background; its entries are measured once
    // the view holds them.
    if (auto *model = findChild<QFileSystemModel *>()) {
        connect(model, &QFileSystemModel::directoryLoaded, this,
            [this] { QTimer::singleShot(0, this, &DesignOpenDialog::FitColumns); });
    }
    connect(m_previewOn, &QCheckBox::toggled, this, [this](bool on) {
        m_pane->setVisible(on);
        const QStringList selected = selectedFiles();
        // Turning preview on shows the first selected file at once; turning it off clears the
        // pane.
        ShowPreviewOf(on && !selected.isEmpty() ? selected.front() : QString());
    });
}

void DesignOpenDialog::FitColumns()
{
    // "treeView" is the object name of the detail view inside Qt's widget-based file dialog;
    // without it nothing is resized.
    auto *view = findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view || !view->model())
        return;
    QHeaderView *header = view->header();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        // The heading with its sort mark, and the entries the view shows,
        // both measured with their fonts by the header and the delegate.
        const QAbstractItemView &entries = *view;
        const int wanted = std::max(header->sectionSizeHint(column), entries.sizeHintForColumn(column));
        // Columns only ever widen here; a column the user made wider stays as it is.
        if (header->sectionSize(column) < wanted)
            header->resizeSection(column, wanted);
    }
}

void DesignOpenDialog::showEvent(QShowEvent *event)
{
    QFileDialog::showEvent(event);
    // Called after the base showEvent so the view is laid out and its entries are present when
    // measured.
    FitColumns();
}

bool DesignOpenDialog::PreviewOn() const
{
    return m_previewOn->isChecked();
}

void DesignOpenDialog::ShowPreviewOf(const QString &path)
{
    // With preview off the pane is always cleared, although currentChanged keeps arriving.
    m_pane->ShowFile(PreviewOn() ? path : QString());
}
