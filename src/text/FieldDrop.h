#pragma once

#include "figures/FigureTools.h"

#include <QPoint>
#include <QString>

#include <memory>

class QMimeData;
class TEinzelEtikett;
class TFieldText;

// A field name dragged from the design window's field list carries the
// field's id under this MIME type.
inline constexpr char kFieldMimeType[] = "application/x-rondisc-field-id";

// The id a drag carries; empty when it carries none.
QString DraggedFieldId(const QMimeData &data);
// The MIME data of a drag of field |id|.
std::unique_ptr<QMimeData> FieldDragData(const QString &id);

// The size of a field text made by a drop, millimetres.
constexpr double kDroppedFieldWidth = 60;
constexpr double kDroppedFieldHeight = 10;

// A new field text showing field |id| of |design|, centred on the view's
// device pixel |drop|, with the font and alignment of the tool bar. Null when
// the design has no such field.
std::unique_ptr<TFieldText> CreateDroppedFieldText(
    TEinzelEtikett &design, const QString &id, QPoint drop, const ToolDefaults &defaults);
