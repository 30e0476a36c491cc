/*
 * Item model of a file tree with the columns name, size, type, date and time and a check box on
 * each name. Each Node owns its children through unique_ptr and keeps its parent and its row, and
 * a QModelIndex carries the Node as its internal pointer, with the invalid index standing for the
 * hidden root. The tree comes either from disc, where SetRoot adds one volume row and folders are
 * read as views expand them through canFetchMore and fetchMore, or from a TNZTreeData listing,
 * which is complete from the start. FillTreeData writes the tree back as a flat list with levels.
 * Icons are collected in m_images, and m_imageKeys maps a key to its index so that each icon is
 * added once.
 */
#include "disc/FolderTreeModel.h"

#include "core/localisation/Localizer.h"
#include "disc/TreeData.h"
#include "disc/TreeIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace {

// Side in pixels of every icon, from the theme or drawn.
constexpr int kIconSide = 16;

// An icon of the theme as a picture of the list's size; null when the
// theme has none.
QImage ThemeImage(const QString &name)
{
    if (name.isEmpty() || !QIcon::hasThemeIcon(name))
        return {};
    const QIcon icon = QIcon::fromTheme(name);
    return icon.pixmap(QSize(kIconSide, kIconSide)).toImage();
}

// Widens a two-digit year in a locale date format, e.g. "dd.MM.yy" becomes "dd.MM.yyyy"; a format
// that already holds yyyy is kept, since replacing in it would give eight y's.
QString FourDigitYear(QString format)
{
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// Adds seconds after the minutes, e.g. "HH:mm" becomes "HH:mm:ss"; a format with ss, or without
// mm, is kept.
QString WithSeconds(QString format)
{
    if (!format.contains(QLatin1String("ss"))) {
        const qsizetype minutes = format.indexOf(QLatin1String("mm"));
        if (minutes >= 0)
            format.insert(minutes + 2, QLatin1String(":ss"));
    }
    return format;
}

} // namespace

// One row of the tree; Children owns the rows below, while Parent is a plain back pointer.
struct TFolderTreeModel::Node
{
    Node *Parent = nullptr;
    QString Name;
    QString Path;
    bool Folder = false;
    QString Size;
    QString Type;
    QString Date;
    QString Time;
    // Index into m_images, or -1 for none; data() shows an icon only for an index inside the
    // current list.
    int Image = -1;
    // The row's check box; rows read from disc take it from their parent.
    bool Checked = true;
    // The view's state as passed to SetExpanded; FillTreeData writes children only for expanded
    // rows.
    bool Expanded = false;
    // Rows from a listing's data and folders already read have all their
    // children; a folder on disc not yet read may have some.
    bool Read = false;
    bool MayHaveChildren = false;
    std::vector<std::unique_ptr<Node>> Children;

    // The row under the parent; children never move once added.
    int Index = 0;
};

TFolderTreeModel::TFolderTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<Node>())
    , m_images(QSize(kIconSide, kIconSide))
{
    // The hidden root counts as read, so canFetchMore is false for the invalid index.
    m_root->Read = true;
}

TFolderTreeModel::~TFolderTreeModel() = default;

// --- texts ---------------------------------------------------------------------------------

QString TFolderTreeModel::SizeText(qint64 bytes)
{
    // Sizes round up to whole kilobytes: 1 byte and 1024 bytes show 1 KB, 1025 bytes 2 KB, zero or
    // less 0 KB.
    const qint64 kilobytes = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
    return QLocale().toString(kilobytes) + QStringLiteral(" KB");
}

QString TFolderTreeModel::DateText(const QDateTime &when)
{
    const QLocale locale;
    return locale.toString(when.date(), FourDigitYear(locale.dateFormat(QLocale::ShortFormat)));
}

QString TFolderTreeModel::TimeText(const QDateTime &when)
{
    const QLocale locale;
    return locale.toString(when.time(), WithSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

// Recycle-bin and trash folders are skipped by name, the two Windows names ignoring case and the
// trash names exactly.
bool TFolderTreeModel::IsLeftOut(const QFileInfo &info)
{
    const QString name = info.fileName();
    return name.compare(QLatin1String("Recycled"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("$RECYCLE.BIN"), Qt::CaseInsensitive) == 0
        || name == QLatin1String(".Trash") || name.startsWith(QLatin1String(".Trash-"));
}

// --- building the tree ---------------------------------------------------------------------

void TFolderTreeModel::SetRoot(const QString &path, const QString &name)
{
    // Replaces the whole tree inside a model reset, so views drop all their indexes first. Images
    // and keys are cleared together, because the keys map to indexes in that list.
    beginResetModel();
    m_root = std::make_unique<Node>();
    m_root->Read = true;
    m_images.Clear();
    m_imageKeys.clear();
    auto volume = std::make_unique<Node>();
    volume->Parent = m_root.get();
    volume->Name = name;
    volume->Path = path;
    volume->Folder = true;
    volume->MayHaveChildren = true;
    // The volume row takes m_checkNew, the state last given to SetAllChecked.
    volume->Checked = m_checkNew;
    // The volume is not read here; with Read false and MayHaveChildren set, views can fetch its
    // folder when it is expanded.
    volume->Image = ImageIndex(QStringLiteral("drive"), [] {
        const QImage theme = ThemeImage(QStringLiteral("drive-harddisk"));
        return theme.isNull() ? TreeIcons::DriveIcon(kIconSide) : theme;
    });
    m_root->Children.push_back(std::move(volume));
    endResetModel();
}

// make runs only on the first request for a key; later requests with the same key get the same
// index.
int TFolderTreeModel::ImageIndex(const QString &key, const std::function<QImage()> &make)
{
    const auto found = m_imageKeys.constFind(key);
    if (found != m_imageKeys.constEnd())
        return *found;
    const int index = m_images.Add(make());
    m_imageKeys.insert(key, index);
    return index;
}

int TFolderTreeModel::IconFor(const QFileInfo &info, const QString &mimeIconName, const QString &genericIconName)
{
    // The checks run in order folder, link, icon file, program, MIME type, and the first that
    // applies wins, so an executable symlink shows as a link.
    if (info.isDir()) {
        return ImageIndex(QStringLiteral("folder"), [] {
            const QImage theme = ThemeImage(QStringLiteral("folder"));
            return theme.isNull() ? TreeIcons::FolderIcon(kIconSide) : theme;
        });
    }
    const QString suffix = info.suffix().toLower();
    if (info.isSymLink() || suffix == QLatin1String("lnk")) {
        return ImageIndex(QStringLiteral("link"), [] {
            const QImage theme = ThemeImage(QStringLiteral("emblem-symbolic-link"));
            return theme.isNull() ? TreeIcons::LinkIcon(kIconSide) : theme;
        });
    }
    // An .ico file under 1 MiB is loaded as its own icon and keyed by its full path, so each such
    // file adds one picture; a file that fails to load falls through to the later checks.
    if (suffix == QLatin1String("ico") && info.size() < 1024 * 1024) {
        // An icon file shows itself.
        const QImage own(info.filePath());
        if (!own.isNull())
            return ImageIndex(QStringLiteral("file:") + info.filePath(), [&own] { return own; });
    }
    if (suffix == QLatin1String("exe") || (info.isExecutable() && !info.isDir())) {
        return ImageIndex(QStringLiteral("program"), [] {
            const QImage theme = ThemeImage(QStringLiteral("application-x-executable"));
            return theme.isNull() ? TreeIcons::ProgramIcon(kIconSide) : theme;
        });
    }
    // Keyed by the MIME icon name, so all files of one type share an entry. The fallback goes from
    // the type's icon to its generic icon, then to a drawn picture or file icon.
    return ImageIndex(QStringLiteral("mime:") + mimeIconName, [&] {
        QImage theme = ThemeImage(mimeIconName);
        if (theme.isNull())
            theme = ThemeImage(genericIconName);
        if (!theme.isNull())
            return theme;
        return genericIconName.startsWith(QLatin1String("image")) ? TreeIcons::PictureIcon(kIconSide)
                                                                   : TreeIcons::FileIcon(kIconSide);
    });
}

// Lists the folder at node.Path, folders first, then by name ignoring case, with system entries
// but without . and ..; each child takes node's check state. Read is set first, so an empty path
// also marks the node as read.
void TFolderTreeModel::ReadFolder(Node &node)
{
    node.Read = true;
    if (node.Path.isEmpty())
        return;
    QDir dir(node.Path);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    // Children are built in a separate vector and moved in at the end, so each Index matches its
    // position.
    std::vector<std::unique_ptr<Node>> children;
    children.reserve(size_t(entries.size()));
    for (const QFileInfo &info : entries) {
        if (IsLeftOut(info))
            continue;
        auto child = std::make_unique<Node>();
        child->Parent = &node;
        child->Index = int(children.size());
        child->Name = info.fileName();
        child->Path = info.filePath();
        child->Folder = info.isDir();
        child->MayHaveChildren = child->Folder;
        child->Checked = node.Checked;
        const QDateTime modified = info.lastModified();
        child->Date = DateText(modified);
        child->Time = TimeText(modified);
        // All folders get the directory type; files are typed by their name's extension only,
        // without reading their contents.
        const QMimeType type = child->Folder ? m_mime.mimeTypeForName(QStringLiteral("inode/directory"))
                                             : m_mime.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        child->Type = type.comment();
        if (!child->Folder)
            child->Size = SizeText(info.size());
        child->Image = IconFor(info, type.iconName(), type.genericIconName());
        children.push_back(std::move(child));
    }
    node.Children = std::move(children);
    // An empty folder loses its expand arrow once read.
    node.MayHaveChildren = !node.Children.empty();
}

// Rebuilds the tree from a flat list where each item has a level; path holds the chain of latest
// nodes from the root and levels their levels. E.g. levels 0, 1, 1, 0: the second and third items
// hang under the first, the fourth under the root.
void TFolderTreeModel::LoadTreeData(const TNZTreeData &data)
{
    beginResetModel();
    m_root = std::make_unique<Node>();
    m_root->Read = true;
    // The listing's image list is taken, and the items' ImageIndex values point into it; the key
    // map is emptied because its indexes referred to the old list.
    m_images = data.ImageList;
    m_imageKeys.clear();
    std::vector<Node *> path { m_root.get() };
    std::vector<qint32> levels { -1 };
    for (int i = 0; i < data.Count(); ++i) {
        const TNZTreeItem &item = data.Item(i);
        // A level deeper than one below the row above hangs under that row.
        while (levels.size() > 1 && levels.back() >= item.Level) {
            levels.pop_back();
            path.pop_back();
        }
        auto node = std::make_unique<Node>();
        node->Parent = path.back();
        node->Index = int(path.back()->Children.size());
        node->Name = item.Name;
        node->Size = item.SizeText;
        node->Type = item.TypeText;
        node->Date = item.DateText;
        node->Time = item.TimeText;
        node->Image = item.ImageIndex;
        node->Checked = item.Visible;
        node->Expanded = item.Expanded;
        node->Folder = item.HasChildren;
        node->MayHaveChildren = item.HasChildren;
        // Every listed row counts as read, so nothing is fetched from disc for it, and a row with
        // HasChildren but no listed children shows no arrow.
        node->Read = true;
        Node *raw = node.get();
        path.back()->Children.push_back(std::move(node));
        path.push_back(raw);
        levels.push_back(item.Level);
    }
    endResetModel();
}

// Writes the tree depth-first in display order with an explicit stack; children are pushed in
// reverse so the first child comes out first. Only children of expanded rows are written, so a
// collapsed or unread subtree becomes a single row.
void TFolderTreeModel::FillTreeData(TNZTreeData &data) const
{
    data.Clear();
    data.ImageList = m_images;
    struct Pending
    {
        const Node *Item;
        int Level;
    };
    std::vector<Pending> stack;
    for (auto it = m_root->Children.rbegin(); it != m_root->Children.rend(); ++it)
        stack.push_back({ it->get(), 0 });
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        const Node &node = *next.Item;
        TNZTreeItem &item = data.AddItem();
        item.Name = node.Name;
        item.TypeText = node.Type;
        item.SizeText = node.Size;
        item.DateText = node.Date;
        item.TimeText = node.Time;
        item.Level = next.Level;
        // A row keeps its expand mark even when its children are not written.
        item.HasChildren = !node.Children.empty() || node.MayHaveChildren;
        // A row counts as expanded only when it has children to write.
        item.Expanded = node.Expanded && !node.Children.empty();
        item.Visible = node.Checked;
        item.ImageIndex = node.Image;
        if (item.Expanded)
            for (auto it = node.Children.rbegin(); it != node.Children.rend(); ++it)
                stack.push_back({ it->get(), next.Level + 1 });
    }
    MarkLastShownChildren(data);
    data.RebuildIcons();
}

// --- ticks and expansion -------------------------------------------------------------------

void TFolderTreeModel::SetCheckedBelow(Node &node, bool checked)
{
    std::vector<Node *> stack { &node };
    while (!stack.empty()) {
        Node *current = stack.back();
        stack.pop_back();
        current->Checked = checked;
        for (const auto &child : current->Children)
            stack.push_back(child.get());
    }
}

void TFolderTreeModel::SetAllChecked(bool checked)
{
    // Remembered for the volume row of the next SetRoot.
    m_checkNew = checked;
    for (const auto &child : m_root->Children)
        SetCheckedBelow(*child, checked);
    // Starting at the root announces the volume rows too.
    AnnounceChecksBelow(*m_root);
}

// Tells the views that the boxes of |node|'s rows and all rows below
// changed (a reset would collapse the tree).
void TFolderTreeModel::AnnounceChecksBelow(const Node &node)
{
    std::vector<const Node *> stack { &node };
    while (!stack.empty()) {
        const Node *current = stack.back();
        stack.pop_back();
        // A node without children has nothing to announce; its own row lies in its parent's range.
        if (current->Children.empty())
            continue;
        const QModelIndex parentIndex = IndexOf(current);
        // One signal per parent covers all its child rows in column 0.
        emit dataChanged(index(0, 0, parentIndex), index(int(current->Children.size()) - 1, 0, parentIndex),
            { Qt::CheckStateRole });
        for (const auto &child : current->Children)
            stack.push_back(child.get());
    }
}

void TFolderTreeModel::SetExpanded(const QModelIndex &index, bool expanded)
{
    // The invalid index maps to the root, whose state is not kept.
    if (Node *node = NodeOf(index); node != m_root.get())
        node->Expanded = expanded;
}

bool TFolderTreeModel::IsExpanded(const QModelIndex &index) const
{
    const Node *node = NodeOf(index);
    return node != m_root.get() && node->Expanded;
}

QString TFolderTreeModel::FilePath(const QModelIndex &index) const
{
    // Rows from a listing have no Path, so this answers empty text for them.
    return NodeOf(index)->Path;
}

// --- the item model ------------------------------------------------------------------------

TFolderTreeModel::Node *TFolderTreeModel::NodeOf(const QModelIndex &index) const
{
    // The invalid index stands for the hidden root.
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

QModelIndex TFolderTreeModel::IndexOf(const Node *node, int column) const
{
    if (!node || node == m_root.get())
        return {};
    // Node::Index gives the row, which is why children must not move once added.
    return createIndex(node->Index, column, const_cast<Node *>(node));
}

QModelIndex TFolderTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = NodeOf(parent);
    // Rows or columns out of range give an invalid index.
    if (row < 0 || column < 0 || column >= ColumnCount || row >= int(node->Children.size()))
        return {};
    return createIndex(row, column, node->Children[size_t(row)].get());
}

QModelIndex TFolderTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    return IndexOf(NodeOf(child)->Parent);
}

int TFolderTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return int(NodeOf(parent)->Children.size());
}

int TFolderTreeModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

bool TFolderTreeModel::hasChildren(const QModelIndex &parent) const
{
    const Node *node = NodeOf(parent);
    // An unread folder shows an expand arrow before its contents are known.
    return !node->Children.empty() || (!node->Read && node->MayHaveChildren);
}

bool TFolderTreeModel::canFetchMore(const QModelIndex &parent) const
{
    const Node *node = NodeOf(parent);
    return !node->Read && node->MayHaveChildren;
}

void TFolderTreeModel::fetchMore(const QModelIndex &parent)
{
    Node *node = NodeOf(parent);
    if (node->Read)
        return;
    // Read first, then announce exactly the rows that came.
    Node scratch;
    // Reading into a scratch node leaves node's children unchanged until beginInsertRows has been
    // called.
    scratch.Path = node->Path;
    scratch.Checked = node->Checked;
    ReadFolder(scratch);
    node->Read = true;
    // An empty folder announces its own row so views redraw it without an expand arrow.
    if (scratch.Children.empty()) {
        node->MayHaveChildren = false;
        const QModelIndex first = IndexOf(node);
        emit dataChanged(first, first);
        return;
    }
    beginInsertRows(parent, 0, int(scratch.Children.size()) - 1);
    node->Children = std::move(scratch.Children);
    // The children now belong to node, so their Parent pointers move from the scratch node to it;
    // their Index values from ReadFolder stay.
    for (auto &child : node->Children)
        child->Parent = node;
    endInsertRows();
}

QVariant TFolderTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node &node = *NodeOf(index);
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case NameColumn: return node.Name;
        case SizeColumn: return node.Size;
        case TypeColumn: return node.Type;
        case DateColumn: return node.Date;
        case TimeColumn: return node.Time;
        default: return {};
        }
    }
    if (role == Qt::CheckStateRole && index.column() == NameColumn)
        return node.Checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DecorationRole && index.column() == NameColumn && node.Image >= 0
        && node.Image < m_images.Count())
        return QPixmap::fromImage(m_images.Image(node.Image));
    if (role == Qt::TextAlignmentRole && index.column() == SizeColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

bool TFolderTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != NameColumn)
        return false;
    Node &node = *NodeOf(index);
    // A tick changes every loaded row below as well; only Qt::Checked counts as ticked, so a
    // partial state unticks.
    SetCheckedBelow(node, value.toInt() == Qt::Checked);
    emit dataChanged(index, index, { Qt::CheckStateRole });
    AnnounceChecksBelow(node);
    return true;
}

Qt::ItemFlags TFolderTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == NameColumn)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant TFolderTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const keys[] = { "IDS_DIRTREENAME", "IDS_DIRTREESIZE", "IDS_DIRTREETYPE",
        "IDS_DIRTREEDATE", "IDS_DIRTREETIME" };
    if (section < 0 || section >= ColumnCount)
        return {};
    // Header texts come from the localizer, one key per column in column order.
    return GetText(QString::fromLatin1(keys[section]));
}
