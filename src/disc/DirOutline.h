#pragma once

#include "disc/ListingFigure.h"

#include <memory>
#include <vector>

class TNZMetaFile;

// One row of the older listing: a path of which the row shows the last
// part, a second text the drawing does not use, the depth and flags. The
// fields the drawing does not use are kept so that the record is written
// back as it was read.
struct TDirOutlineItem
{
    QString Path;
    QString SecondText;
    qint32 Level = 0;
    bool HasChildren = false;
    bool Expanded = false;
    bool IsLast = false;
    bool Flag4 = false;
    qint32 Value = 0;
    bool Flag5 = false;
    bool Flag6 = false;

    // The file-name part of the path; the whole path for a drive root.
    QString ShownName() const;

    friend bool operator==(const TDirOutlineItem &, const TDirOutlineItem &) = default;
};

// The older directory listing (kind 8), read from older files and drawn:
// folders only, with tree lines, plus signs for collapsed folders and a
// root and folder picture, flowing over its columns.
class TDirOutline : public TListingFigure
{
public:
    explicit TDirOutline(FigureHost *document);
    ~TDirOutline() override;

    bool ShowPlusSigns = true;
    bool ShowFolderIcons = true;
    bool ShowOutlineLines = true;
    // 1..3.
    int ColumnCount = 1;
    std::vector<TDirOutlineItem> Items;

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    QString ClassName() const override { return QStringLiteral("TDirOutline"); }
    void Assign(const TFigure &source) override;

protected:
    void DrawListing(TScaleCanvas &canvas) override;

private:
    std::unique_ptr<TNZMetaFile> m_rootIcon;
    std::unique_ptr<TNZMetaFile> m_folderIcon;
    std::unique_ptr<TNZMetaFile> m_plusIcon;
};
