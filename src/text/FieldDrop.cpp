/*
 * Converts field ids to drag data and back, and turns a drop into a new field text. The drag side
 * stores the id as Latin-1 bytes under kFieldMimeType. DraggedFieldId reads those bytes back and
 * accepts them only if they parse as an integer. CreateDroppedFieldText then checks the id against
 * the design, builds the figure at the drop point and gives it the tool bar's font.
 */
#include "text/FieldDrop.h"

#include "core/canvas/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "text/FieldText.h"

#include <QMimeData>

QString DraggedFieldId(const QMimeData &data)
{
    const QString type = QString::fromLatin1(kFieldMimeType);
    if (!data.hasFormat(type))
        return QString();
    // Ids are short decimal texts; anything else is not ours.
    const QByteArray bytes = data.data(type).left(32);
    bool ok = false;
    // Only the first 32 bytes are tested, and the text is returned as it was given, not as the
    // parsed number: "00123" comes back as "00123".
    QString::fromLatin1(bytes).toInt(&ok);
    return ok ? QString::fromLatin1(bytes) : QString();
}

std::unique_ptr<QMimeData> FieldDragData(const QString &id)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kFieldMimeType), id.toLatin1());
    return data;
}

std::unique_ptr<TFieldText> CreateDroppedFieldText(
    TEinzelEtikett &design, const QString &id, QPoint drop, const ToolDefaults &defaults)
{
    // An id the design does not know returns null before any figure is built.
    if (!design.FieldList().Ids().contains(id))
        return nullptr;
    auto figure = std::make_unique<TFieldText>(&design);
    figure->SetWidth(kDroppedFieldWidth);
    figure->SetHeight(kDroppedFieldHeight);
    // The drop point is in device pixels and needs the figure's canvas to become model
    // coordinates; without a screen mapping the figure keeps its default centre.
    if (const TScaleCanvas *canvas = figure->ScreenMapping()) {
        figure->SetCenterX(canvas->ModelX(float(drop.x())));
        figure->SetCenterY(canvas->ModelY(float(drop.y())));
    }
    // An empty font name falls back to Arial and a size of zero or less to 12. The style keeps
    // only its low three bits, and the alignments are clamped to 0..3 and 0..2.
    figure->Font.setName(defaults.fontName.isEmpty() ? QStringLiteral("Arial") : defaults.fontName);
    figure->Font.setSize(defaults.fontSize > 0 ? defaults.fontSize : 12);
    figure->Font.setColor(defaults.fontColor);
    ApplyFontStyleSet(figure->Font, defaults.fontStyle & 7);
    figure->HAlign = std::clamp(defaults.horizontalAlign, 0, 3);
    figure->VAlign = std::clamp(defaults.verticalAlign, 0, 2);
    figure->SetFieldId(id);
    figure->GeometryChanged();
    return figure;
}
