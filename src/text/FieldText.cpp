/*
 * Implements a field text: a box text whose Text is refreshed from the design's field list each
 * time it is drawn. A plain screen drawing adds a silver frame, the field name when the global
 * option is on, and a red frame when nothing was drawn. The file form writes the id, name and
 * value. Reading rebinds the figure by name to the reading design's field list, adding the field
 * when the name is missing. The stream form keeps only the id.
 */
#include "text/FieldText.h"

#include "core/canvas/ScaleCanvas.h"
#include "core/stream/RawStream.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "document/EinzelEtikett.h"
#include "document/FeldListe.h"
#include "figures/DrawContext.h"

#include <QIODevice>

namespace {

// One process-wide flag, read on each screen drawing of any field text.
bool g_showFieldNames = false;

constexpr TColor kFieldNameColor = 0xFF8080;
constexpr TColor kEmptyFieldFrameColor = 0x0000FF; // red

} // namespace

bool ShowFieldNames()
{
    return g_showFieldNames;
}

void SetShowFieldNames(bool show)
{
    g_showFieldNames = show;
}

TFieldText::TFieldText(FigureHost *document)
    : TText(document, fkFieldText)
{
    CreateTracker();
}

TFieldText::~TFieldText() = default;

// Always returns true: an unknown id is not refused, and the text becomes whatever the field list
// gives for it.
bool TFieldText::SetFieldId(const QString &id)
{
    Invalidate();
    m_fieldId = id;
    TakeFieldValue();
    Invalidate();
    return true;
}

void TFieldText::TakeFieldValue()
{
    if (const TEinzelEtikett *design = Design())
        Text = design->FieldList().GetValue(m_fieldId);
}

void TFieldText::DrawFieldName(TScaleCanvas &canvas) const
{
    const TEinzelEtikett *design = Design();
    if (!design)
        return;
    // The font is set on the canvas before the suppression check, so it stays set even when no
    // name is drawn.
    TFont font(QStringLiteral("Arial"), 0);
    font.setSize(8);
    font.setColor(kFieldNameColor);
    canvas.SetFont(font);
    if (canvas.TextSuppressed())
        return;
    // Opposite to the text: at the bottom for top-aligned text, at the right
    // for left-aligned text.
    const unsigned flags = (VAlign == 0 ? tfBottom : tfTop) | (HAlign == 0 ? tfRight : tfLeft);
    // Only the placement is wanted; the drawing's result is discarded.
    TBoxTextResult ignored;
    DrawBoxText(*canvas.Canvas(), design->FieldList().GetName(m_fieldId), PixelBox(canvas), ignored, flags, m_angle);
}

void TFieldText::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    // Preview drawings show nothing of a field text.
    if (context.Preview)
        return;
    // Only a label printer's canvas knows the design being printed; other
    // canvases printed on (page previews) show no field values.
    if (context.Target == DrawTarget::Printer && !context.Outline && !canvas.Printer())
        return;
    // The value is read again on every drawing, so changes to the field list show without touching
    // the figure.
    TakeFieldValue();
    // Any target other than Screen, and any outline drawing, goes through the plain text drawing
    // with the fresh value; only a non-outline screen drawing adds the frames and the field name.
    if (context.Target != DrawTarget::Screen || context.Outline) {
        TText::DrawShape(canvas, context);
        return;
    }
    FrameBox(canvas, clSilver);
    if (ShowFieldNames())
        DrawFieldName(canvas);
    // ShownText and TextExtent are stored from this drawing.
    ShownText = TextFor(context);
    TBoxTextResult result;
    DrawTextBox(canvas, ShownText, result);
    TextExtent = result;
    // Nothing drawn (an empty value): a dotted red frame shows where the
    // field is.
    if (ShownText.isEmpty() || result.Rect().isEmpty())
        FrameBox(canvas, kEmptyFieldFrameColor);
}

// --- persistence ---------------------------------------------------------------

void TFieldText::WriteData(TypedValueWriter &filer) const
{
    // After the base data come the id, then the name and value used to rebind on reading; without
    // a design both are written as TFeldListe::NotFound.
    TText::WriteData(filer);
    filer.WriteString(m_fieldId);
    const TEinzelEtikett *design = Design();
    filer.WriteString(design ? design->FieldList().GetName(m_fieldId) : TFeldListe::NotFound);
    filer.WriteString(design ? design->FieldList().GetValue(m_fieldId) : TFeldListe::NotFound);
}

void TFieldText::ReadData(TypedValueReader &filer)
{
    TText::ReadData(filer);
    m_fieldId = filer.ReadString();
    const QString name = filer.ReadString();
    const QString value = filer.ReadString();
    TEinzelEtikett *design = Design();
    // Without a design the id stays as read, and the name and value are dropped.
    if (!design)
        return;
    // Fields are matched by name: ids differ from design to design.
    TFeldListe &fields = design->FieldList();
    // Example: a file field "Kunde" with id 100001, read into a design where "Kunde" has id 100007
    // and an empty value. m_fieldId becomes 100007 and the value is filled in from the file; a
    // non-empty value there is kept.
    const qsizetype index = fields.Names().indexOf(name);
    if (index < 0) {
        // A name not in the list adds the field with the file's value and takes the id that Add
        // returns.
        m_fieldId = fields.Add(name, value);
        return;
    }
    m_fieldId = fields.Ids().at(index);
    if (fields.Values().at(index).isEmpty())
        fields.SetValue(m_fieldId, value);
}

void TFieldText::WriteToStream(QIODevice &stream) const
{
    TText::WriteToStream(stream);
    // Only the id is written here, so reading this form does no rebinding by name.
    StreamWriteString(stream, m_fieldId);
}

void TFieldText::ReadFromStream(QIODevice &stream)
{
    TText::ReadFromStream(stream);
    m_fieldId = StreamReadString(stream);
}

void TFieldText::Assign(const TFigure &source)
{
    TText::Assign(source);
    // Assigning from a figure of another kind keeps this field text's own id.
    if (const auto *field = dynamic_cast<const TFieldText *>(&source))
        m_fieldId = field->m_fieldId;
}
