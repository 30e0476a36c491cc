/*
 * Implements the newer directory listing figure, whose rows live in an owned TNZTreeData. Drawing,
 * both serialization forms and copying pass through to that tree data after the box and font, and
 * property editing runs the tree wizard on it.
 */
#include "disc/DirOutline2.h"

#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "disc/DirTreeDialogRunner.h"

TDirOutline2::TDirOutline2(FigureHost *document)
    : TListingFigure(document, fkDirOutline2, 10)
    , m_data(std::make_unique<TNZTreeData>())
{
    CreateTracker();
}

TDirOutline2::~TDirOutline2() = default;

void TDirOutline2::DrawListing(TScaleCanvas &canvas)
{
    m_data->Draw(canvas, float(m_centerX), float(m_centerY), float(m_width), float(m_height), float(m_angle));
}

void TDirOutline2::WriteData(TypedValueWriter &filer) const
{
    TRechteck::WriteData(filer);
    WriteFont(filer);
    // The tree data goes to the filer's underlying device right after the typed box and font;
    // ReadData reads it back from the device in the same place.
    m_data->WriteToStream(filer.device());
}

void TDirOutline2::ReadData(TypedValueReader &filer)
{
    TRechteck::ReadData(filer);
    ReadFont(filer);
    m_data->ReadFromStream(filer.device());
    GeometryChanged();
}

void TDirOutline2::WriteToStream(QIODevice &stream) const
{
    WriteBoxSnapshot(stream);
    WriteFont(stream);
    m_data->WriteToStream(stream);
}

void TDirOutline2::ReadFromStream(QIODevice &stream)
{
    ReadBoxSnapshot(stream);
    ReadFont(stream);
    m_data->ReadFromStream(stream);
    GeometryChanged();
}

void TDirOutline2::Assign(const TFigure &source)
{
    TListingFigure::Assign(source);
    if (const auto *listing = dynamic_cast<const TDirOutline2 *>(&source))
        m_data->Assign(listing->Data());
    GeometryChanged();
}

// Runs the wizard with no parent widget.
bool TDirOutline2::EditProperties()
{
    return EditProperties(nullptr);
}

bool TDirOutline2::EditProperties(QWidget *parent)
{
    // When the wizard returns false, the figure is not invalidated and false is passed on.
    if (!RunDirTreeWizard(*m_data, parent))
        return false;
    Invalidate();
    return true;
}
