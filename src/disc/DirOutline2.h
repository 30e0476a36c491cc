#pragma once

#include "disc/ListingFigure.h"
#include "disc/TreeData.h"

class QWidget;

// The directory listing (kind 16): a chosen part of a folder tree as an
// indented list with tree lines, plus and minus signs, icons and columns
// for size, type and date, flowing over up to three columns inside its box
// and turned with it. Its rows come from the wizard "Verzeichnis- und
// Dateistruktur".
class TDirOutline2 : public TListingFigure
{
public:
    explicit TDirOutline2(FigureHost *document);
    ~TDirOutline2() override;

    TNZTreeData &Data() const { return *m_data; }

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    QString ClassName() const override { return QStringLiteral("TDirOutline2"); }
    void Assign(const TFigure &source) override;

    // The wizard on the listing's rows; on finishing the listing takes them.
    bool EditProperties() override;
    bool EditProperties(QWidget *parent);

protected:
    void DrawListing(TScaleCanvas &canvas) override;

private:
    std::unique_ptr<TNZTreeData> m_data;
};
