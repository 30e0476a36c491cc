// Drawing of a label stock: the sheet preview, the label background of the
// design window with its guide lines, and the regions figures are clipped to.
#include "core/canvas/ScaleCanvas.h"
#include "document/Etikett.h"

namespace {

// Both corners go through the canvas's device mapping. Width and height are differences, so they
// come out negative where a device axis runs the other way.
QRect pixelBox(const TScaleCanvas &canvas, float x1, float y1, float x2, float y2)
{
    const int l = canvas.DeviceX(x1), t = canvas.DeviceY(y1);
    return QRect(l, t, canvas.DeviceX(x2) - l, canvas.DeviceY(y2) - t);
}

} // namespace

// The guide is a copy, so drawing never changes the stored guide. Without a guide of its own, a
// rectangle gets the generic guide with its corner radius, and an ellipse or disc gets its shape
// and diameters. Only a landscape value of exactly 1 gives the quarter turn.
TWasserzeichen TEtikett::PreparedGuide() const
{
    TWasserzeichen guide = m_guide;
    if (guide.GuideId() == TWasserzeichen::NoGuide) {
        if (m_shape == LabelShape::Rectangle)
            guide.SetGeneric(m_labelWidth, m_labelHeight, m_cornerRadius);
        else
            guide.SetShape(m_labelWidth, m_labelHeight, m_shape, m_discDiameter, m_holeDiameter);
    }
    guide.SetQuarterTurn(m_landscape == 1);
    guide.SetHalfTurn(m_turned);
    guide.SetMirrored(m_backSide);
    return guide;
}

QRect TEtikett::DesignRect(const TScaleCanvas &canvas) const
{
    return pixelBox(canvas, 0, 0, DesignWidth(), DesignHeight());
}

void TEtikett::DrawSheet(TScaleCanvas &canvas) const
{
    TCanvas *device = canvas.Canvas();
    if (!device)
        return;
    device->setPen(TPen(clBlack));
    device->setBrush(TBrush(clWhite));
    // In landscape the sheet is drawn with width and height exchanged, to match the exchanged grid
    // below.
    if (m_landscape)
        canvas.Rectangle(0, 0, m_sheetHeight, m_sheetWidth);
    else
        canvas.Rectangle(0, 0, m_sheetWidth, m_sheetHeight);

    const TWasserzeichen guide = PreparedGuide();
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            QRect cell;
            if (!m_landscape) {
                // row * columns + column + 1 follows LabelOrigin's 1-based, row-by-row numbering.
                const QPointF at = LabelOrigin(row * m_columns + column + 1);
                cell = pixelBox(canvas, at.x(), at.y(), at.x() + m_labelWidth, at.y() + m_labelHeight);
            } else {
                // Axes exchanged: columns run downwards, rows to the right.
                const float x = m_marginTop + row * (m_labelHeight + m_gapY);
                const float y = m_marginLeft + column * (m_labelWidth + m_gapX);
                cell = pixelBox(canvas, x, y, x + m_labelHeight, y + m_labelWidth);
            }
            // Every cell uses the same prepared guide, with the guide lines drawn over the label.
            guide.DrawLabel(*device, cell);
            guide.DrawGuides(*device, cell);
        }
    }
}

void TEtikett::DrawDesignBackground(TScaleCanvas &canvas, bool shadow) const
{
    TCanvas *device = canvas.Canvas();
    if (!device)
        return;
    const TWasserzeichen guide = PreparedGuide();
    const QRect rect = DesignRect(canvas);
    // The shadow comes first, 2 px right and down, so the label covers all of it except the lower
    // and right edges.
    if (shadow)
        guide.DrawShadow(*device, rect.translated(2, 2));
    guide.DrawLabel(*device, rect);
    guide.DrawGuides(*device, rect);
}

void TEtikett::DrawGuides(TScaleCanvas &canvas) const
{
    if (TCanvas *device = canvas.Canvas())
        PreparedGuide().DrawGuides(*device, DesignRect(canvas));
}

void TEtikett::DrawLabelOutline(TScaleCanvas &canvas) const
{
    if (TCanvas *device = canvas.Canvas())
        PreparedGuide().DrawOutline(*device, DesignRect(canvas));
}

std::optional<Region> TEtikett::GuideClipRegion(TScaleCanvas &canvas) const
{
    return PreparedGuide().OutlineRegion(DesignRect(canvas));
}

// Clip outlines take precedence, and the fixed circles are used only when there are none. A circle
// of 40 mm diameter becomes a radius of 21 mm.
void TEtikett::BuildClipRegions(const TCustomScaler &scaler, QList<Region> &list) const
{
    list.clear();
    if (m_outlines.HasClipRegions()) {
        for (int i = 0; i < m_outlines.Count(); ++i) {
            if (m_outlines.Items(i).IsClip())
                list << m_outlines.Items(i).CreateRegion(scaler);
        }
        return;
    }
    const GuideProgram *program = Program();
    if (!program)
        return;
    // Fixed circles of round-label stocks without outline records, grown by
    // 1 mm on every side like the outlines.
    for (const ClipCircle &c : program->clipCircles) {
        const QPointF centre = m_turned ? MirroredOnSheet(c.centre) : c.centre;
        const float r = float(c.diameter / 2 + 1);
        const float x = float(centre.x()), y = float(centre.y());
        // The extra device pixel on the right and bottom makes the ellipse include its far edge.
        list << Region::ellipse(scaler.DeviceX(x - r), scaler.DeviceY(y - r), scaler.DeviceX(x + r) + 1,
            scaler.DeviceY(y + r) + 1);
    }
}
