#pragma once

#include "disc/ImageListStream.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>

#include <memory>
#include <vector>

class QFileInfo;
class TNZTreeData;

// The folders and files of one volume or folder for the listing wizard: a
// tree with a check box on every row and columns for size, type, date and
// time. A folder is read only when it is expanded (fetchMore), never the
// whole volume up front. Rows can also come from an existing listing's
// data, so that the wizard edits what a listing shows.
//
// Texts: sizes in whole kilobytes rounded up, "#,##0 KB" with the user's
// locale's group separator; types from the MIME database; date and time in
// the locale's short formats with a four-digit year and seconds. Icons come
// from the desktop's icon theme, else from the program's own drawn icons;
// each distinct icon enters the image list once.
class TFolderTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn, TimeColumn, ColumnCount };

    explicit TFolderTreeModel(QObject *parent = nullptr);
    ~TFolderTreeModel() override;

    // One root row for |path| (a volume's mount point or any folder) shown as
    // |name|; everything earlier goes.
    void SetRoot(const QString &path, const QString &name);
    // The rows of |data| in its order; expanded rows stay expanded.
    void LoadTreeData(const TNZTreeData &data);
    // The rows reached through expanded folders, in order: texts, level,
    // buttons, expansion, ticks and icons; then the last shown children and
    // tree-line masks are worked out and the icons rebuilt. Options are left.
    void FillTreeData(TNZTreeData &data) const;

    // "Alle" / "Keiner": ticks or unticks every row, and folders read later.
    void SetAllChecked(bool checked);
    // What the view shows of a folder; rows of collapsed folders do not go
    // into the listing.
    void SetExpanded(const QModelIndex &index, bool expanded);
    bool IsExpanded(const QModelIndex &index) const;
    // The row's file path; empty for rows from a listing's data.
    QString FilePath(const QModelIndex &index) const;
    const TImageList &Images() const { return m_images; }

    // Folders named so (recycle bins, trash) are left out.
    static bool IsLeftOut(const QFileInfo &info);
    // The texts of a size in bytes ("1.024 KB") and of a time stamp.
    static QString SizeText(qint64 bytes);
    static QString DateText(const QDateTime &when);
    static QString TimeText(const QDateTime &when);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Node;

    Node *NodeOf(const QModelIndex &index) const;
    QModelIndex IndexOf(const Node *node, int column = 0) const;
    void ReadFolder(Node &node);
    int IconFor(const QFileInfo &info, const QString &mimeIconName, const QString &genericIconName);
    int ImageIndex(const QString &key, const std::function<QImage()> &make);
    void SetCheckedBelow(Node &node, bool checked);
    void AnnounceChecksBelow(const Node &node);

    std::unique_ptr<Node> m_root;
    TImageList m_images;
    QHash<QString, int> m_imageKeys;
    QMimeDatabase m_mime;
    bool m_checkNew = true;
};
