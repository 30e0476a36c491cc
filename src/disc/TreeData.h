#pragma once

#include "disc/ImageListStream.h"

#include <QLineF>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class TFont;
class TNZMetaFile;
class TScaleCanvas;

// One row of a directory listing.
struct TNZTreeItem
{
    QString Name;
    QString TypeText;
    // Thousands separators and " KB"; empty for folders.
    QString SizeText;
    QString DateText;
    QString TimeText;
    // Depth in the tree, 0 for the drive root.
    qint32 Level = 0;
    // Bit k set: no vertical tree line at level k in this row (the node at
    // that level is the last shown child of its parent).
    quint32 LineMask = 0;
    bool HasChildren = false;
    bool Expanded = false;
    // Shown in the listing (ticked in the wizard).
    bool Visible = true;
    // The last shown child of its parent.
    bool IsLast = false;
    // Icon in the image list; outside it no icon is drawn.
    qint32 ImageIndex = -1;

    friend bool operator==(const TNZTreeItem &, const TNZTreeItem &) = default;
};

// The sub-columns of one listing column, in millimetres.
struct TTreeColumns
{
    float ColumnWidth = 0;
    float LineHeight = 0;
    float NameWidth = 0;
    float SizeWidth = 0;
    float TypeWidth = 0;
    float DateWidth = 0;
};

// Where one shown row goes: its item, listing column and top-left corner in
// millimetres from the box's top-left corner, before the turn.
struct TTreeRowPlace
{
    int Item = 0;
    int Column = 0;
    float Left = 0;
    float Top = 0;
};

// What a directory listing shows: the rows, their icons (an image list and
// metafiles made from it, so that icons scale and turn with the listing),
// the plus and minus signs, the number of flowing columns and the display
// options. Its raw record is the untagged block of the listing's file
// record and of its copies.
class TNZTreeData
{
public:
    TNZTreeData();
    ~TNZTreeData();
    TNZTreeData(const TNZTreeData &) = delete;
    TNZTreeData &operator=(const TNZTreeData &) = delete;

    // --- rows and icons --------------------------------------------------------
    TNZTreeItem &AddItem();
    // Rows, image list and icons.
    void Clear();
    int Count() const { return int(m_items.size()); }
    TNZTreeItem &Item(int index) { return *m_items.at(size_t(index)); }
    const TNZTreeItem &Item(int index) const { return *m_items.at(size_t(index)); }
    TImageList ImageList;
    // One metafile per image of ImageList, made by RebuildIcons.
    int IconCount() const { return int(m_icons.size()); }
    void RebuildIcons();

    // --- options -----------------------------------------------------------------
    int ColumnCount() const { return m_columnCount; }
    // Clamped to 1..3.
    void SetColumnCount(int count);
    bool ShowDate() const { return m_showDate; }
    bool ShowTime() const { return m_showTime; }
    bool ShowIcons() const { return m_showIcons; }
    bool ShowPlusMinus() const { return m_showPlusMinus; }
    bool ShowType() const { return m_showType; }
    bool ShowSize() const { return m_showSize; }
    bool ShowTreeLines() const { return m_showTreeLines; }
    // Off also switches the time off.
    void SetShowDate(bool value);
    // The time is shown only with the date: while the date is off it stays
    // off.
    void SetShowTime(bool value);
    void SetShowIcons(bool value) { m_showIcons = value; }
    void SetShowPlusMinus(bool value) { m_showPlusMinus = value; }
    void SetShowType(bool value) { m_showType = value; }
    void SetShowSize(bool value) { m_showSize = value; }
    void SetShowTreeLines(bool value) { m_showTreeLines = value; }

    // --- the raw record ------------------------------------------------------------
    // Item count, the items, the image list, the column count and the seven
    // options (tree lines, icons, plus/minus, size, type, date, time).
    void WriteToStream(QIODevice &stream) const;
    // Clears first; options go through their setters and the icons are
    // rebuilt. Throws StreamError for a damaged record.
    void ReadFromStream(QIODevice &stream);
    void Assign(const TNZTreeData &other);

    // --- drawing -------------------------------------------------------------------
    // The sub-columns of a |width| mm box in |font|: each listing column
    // holds name, size, type and date; when they do not fit all four shrink
    // alike, spare room widens the name (and the type when shown). The size
    // column is as wide as six digits or the longest size shown.
    TTreeColumns Columns(const TFont &font, float width) const;
    // The shown rows in order, flowing down the columns of a |width| x
    // |height| box; rows beyond the last column are left out.
    std::vector<TTreeRowPlace> PlaceRows(const TTreeColumns &columns, float height) const;
    // The tree lines of |item| in a row at (left, top), each inside the
    // name column of |nameWidth|.
    static std::vector<QLineF> TreeLines(
        const TNZTreeItem &item, float left, float top, float lineHeight, float nameWidth);
    // Draws the listing into the box centred on (centerX, centerY) mm and
    // turned by |angle| degrees, with the canvas's pen for the lines and its
    // font for the text.
    void Draw(TScaleCanvas &canvas, float centerX, float centerY, float width, float height, float angle);

private:
    TNZMetaFile &PlusIcon();
    TNZMetaFile &MinusIcon();

    std::unique_ptr<TNZMetaFile> m_plusIcon;
    std::unique_ptr<TNZMetaFile> m_minusIcon;
    std::vector<std::unique_ptr<TNZMetaFile>> m_icons;
    std::vector<std::unique_ptr<TNZTreeItem>> m_items;
    int m_columnCount = 1;
    bool m_showDate = true;
    bool m_showTime = false;
    bool m_showIcons = true;
    bool m_showPlusMinus = true;
    bool m_showType = false;
    bool m_showSize = true;
    bool m_showTreeLines = true;
};

// Sets |item|'s LineMask and IsLast from the shown rows: for every parent,
// its last ticked child is marked last, and bit (that child's level) is set
// in the mask of that child and all rows below it in its subtree, so that
// the parent's line stops there. Unticked rows keep their flags.
void MarkLastShownChildren(TNZTreeData &data);
