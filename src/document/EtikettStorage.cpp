// The two stored forms of a label stock: the settings text of user-defined
// and default stocks, and the stock block of design files.
#include "core/localisation/Localizer.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "document/CommaText.h"
#include "document/Etikett.h"
#include "platform/Settings.h"

#include <QHash>
#include <QLocale>

#include <array>
#include <cmath>

namespace {

// Settings text has 14 items; a sheet may hold up to 1024 labels, and no length may exceed 10 m.
constexpr int DefinitionItems = 14;
constexpr int MaxLabelsPerSheet = 1024;
constexpr double MaxLength = 10000; // mm

const QString BlockMarker = QStringLiteral("<EtiVersion2>");
const QString ExtrasSeparator = QStringLiteral("@@@");
const QString RadiusKey = QStringLiteral("Eckradius");
const QString TurnedSuffix = QStringLiteral("|S");

// The pattern "0.##": at most two decimals, no trailing zeros, the stored
// numbers' decimal point, no digit grouping.
QString formatLength(float value)
{
    // 12.5 gives "12.50" and then "12.5"; 210 gives "210.00" and then "210". -0.001 gives "-0.00",
    // then "-0", which becomes "0".
    QString text = TNZRegIniFile::numberLocale().toString(double(value), 'f', 2);
    const QChar point = TNZRegIniFile::numberLocale().decimalPoint().front();
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

std::optional<float> parseLength(const QString &text)
{
    // The stored number is read as a double and narrowed to float.
    const std::optional<double> v = TNZRegIniFile::parseStoredNumber(text);
    if (!v)
        return std::nullopt;
    return float(*v);
}

std::optional<int> parseInteger(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 3 " gives 3, while "3.0" fails.
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

const QString ShapeKey = QStringLiteral("Form");
const QString DiscKey = QStringLiteral("Ring");
const QString HoleKey = QStringLiteral("Loch");
const QString EllipseShape = QStringLiteral("Ellipse");
const QString DiscShape = QStringLiteral("CD");

// The name=value pairs of the extras text, names in lower case.
QHash<QString, QString> extrasValues(const QString &extras)
{
    QHash<QString, QString> values;
    // Pairs without '=' are skipped; names are trimmed and lower-cased, values trimmed, so "Form =
    // CD" gives form to "CD".
    for (const QString &pair : CommaText::split(extras)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // The first of a name counts, as older versions read it.
        if (eq >= 0 && !values.contains(pair.left(eq).trimmed().toLower()))
            values.insert(pair.left(eq).trimmed().toLower(), pair.mid(eq + 1).trimmed());
    }
    return values;
}

// A length of the extras text; locale-independent when written, read with
// either decimal separator so files of older versions load. Missing or
// unreadable gives 0.
float extrasLength(const QHash<QString, QString> &values, const QString &key)
{
    bool ok = false;
    // Commas become points before a locale-free parse, so "2,5" and "2.5" both give 2.5. Infinite
    // or NaN values give 0.
    const double v = QString(values.value(key.toLower())).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(v) ? float(v) : 0.0f;
}

QString plainNumber(float value)
{
    // Fifteen significant digits with a point decimal, whatever the locale: 2.5 gives "2.5".
    return QString::number(double(value), 'g', 15);
}

} // namespace

// Each count is at most 1024, so the product cannot overflow. 32 x 32 passes; 33 x 32 fails.
bool TEtikett::IsUsableLayout() const
{
    const std::array<float, 8> lengths { m_labelWidth, m_labelHeight, m_marginLeft, m_marginTop, m_gapX,
        m_gapY, m_sheetWidth, m_sheetHeight };
    for (float v : lengths) {
        if (!std::isfinite(v) || std::abs(v) > MaxLength)
            return false;
    }
    for (float v : { m_cornerRadius, m_discDiameter, m_holeDiameter }) {
        if (!std::isfinite(v) || std::abs(v) > MaxLength)
            return false;
    }
    return m_columns >= 1
        && m_rows >= 1 && m_columns <= MaxLabelsPerSheet && m_rows <= MaxLabelsPerSheet
        && m_columns * m_rows <= MaxLabelsPerSheet;
}

QString TEtikett::ExtrasText() const
{
    // The radius is always written; a rectangle of radius 3 gives just "Eckradius=3".
    QStringList items { RadiusKey + QLatin1Char('=') + plainNumber(m_cornerRadius) };
    if (m_shape == LabelShape::Ellipse)
        items << ShapeKey + QLatin1Char('=') + EllipseShape;
    if (m_shape == LabelShape::Disc) {
        items << ShapeKey + QLatin1Char('=') + DiscShape << DiscKey + QLatin1Char('=') + plainNumber(m_discDiameter)
              << HoleKey + QLatin1Char('=') + plainNumber(m_holeDiameter);
    }
    return CommaText::join(items);
}

QString TEtikett::DefinitionText() const
{
    QStringList items;
    // The order is sheet size, label size, margins and gaps, then columns, rows, landscape,
    // option, name and id, which makes 14 items.
    for (float v : { m_sheetWidth, m_sheetHeight, m_labelWidth, m_labelHeight, m_marginLeft, m_marginTop,
             m_gapX, m_gapY })
        items << formatLength(v);
    items << QString::number(m_columns) << QString::number(m_rows) << QString::number(m_landscape)
          << QString::number(m_storedOption ? 1 : 0) << m_name << m_stockId;
    return CommaText::join(items);
}

bool TEtikett::LoadDefinitionText(const QString &text)
{
    const QStringList items = CommaText::split(text);
    std::array<float, 8> lengths {};
    std::array<int, 4> counts {};
    // The loops stop at the first unreadable item because of the ok in their conditions.
    bool ok = items.size() == DefinitionItems;
    for (int i = 0; ok && i < 8; ++i) {
        const std::optional<float> v = parseLength(items[i]);
        ok = v.has_value();
        lengths[i] = v.value_or(0);
    }
    for (int i = 0; ok && i < 4; ++i) {
        const std::optional<int> v = parseInteger(items[8 + i]);
        ok = v.has_value();
        counts[i] = v.value_or(0);
    }
    // Landscape is accepted only as 0 or 1.
    ok = ok && (counts[2] == 0 || counts[2] == 1);
    if (!ok) {
        ResetToDefault();
        return false;
    }
    // SetName and SetStockId each refresh. SetLandscape comes after them, so a portrait lock from
    // the new id applies.
    SetSheetWidth(lengths[0]);
    SetSheetHeight(lengths[1]);
    SetLabelWidth(lengths[2]);
    SetLabelHeight(lengths[3]);
    SetMarginLeft(lengths[4]);
    SetMarginTop(lengths[5]);
    SetGapX(lengths[6]);
    SetGapY(lengths[7]);
    SetColumns(counts[0]);
    SetRows(counts[1]);
    SetStoredOption(counts[3] != 0);
    SetName(items[12]);
    SetStockId(items[13]);
    SetLandscape(quint8(counts[2]));
    Refresh();
    // The values have already been stored, so an unusable layout is replaced by the default stock.
    if (!IsUsableLayout()) {
        ResetToDefault();
        return false;
    }
    return true;
}

void TEtikett::StoreDefinition(TNZRegIniFile &settings, const QString &section, const QString &key) const
{
    settings.WriteString(section, key, DefinitionText());
}

bool TEtikett::LoadDefinition(const TNZRegIniFile &settings, const QString &section, const QString &key)
{
    return LoadDefinitionText(settings.ReadString(section, key, QString()));
}

void TEtikett::WriteTo(TypedValueWriter &writer) const
{
    // The marker lets ReadFrom tell this layout from older blocks, whose first string is the name.
    writer.WriteString(BlockMarker);
    writer.WriteString(m_name);
    // Id and extras share one string, for example "ABC@@@Eckradius=0".
    writer.WriteString(m_stockId + ExtrasSeparator + ExtrasText());
    for (float v : { m_labelWidth, m_labelHeight, m_marginLeft, m_marginTop, m_gapX, m_gapY })
        writer.WriteSingle(v);
    writer.WriteInteger(m_columns);
    writer.WriteInteger(m_rows);
    writer.WriteInteger(m_landscape);
    writer.WriteBoolean(m_storedOption);
    writer.WriteBoolean(m_backSide);
    writer.WriteBoolean(m_turned);
    writer.WriteSingle(m_sheetWidth);
    writer.WriteSingle(m_sheetHeight);
}

void TEtikett::ReadFrom(TypedValueReader &reader)
{
    const QString first = reader.ReadString();
    if (first != BlockMarker) {
        ReadOlderBlock(reader, first);
    } else {
        m_name = reader.ReadString();
        TakeIdExtras(reader.ReadString());
        for (float *v : { &m_labelWidth, &m_labelHeight, &m_marginLeft, &m_marginTop, &m_gapX, &m_gapY })
            *v = reader.ReadSingle();
        m_columns = reader.ReadInteger();
        m_rows = reader.ReadInteger();
        // Any non-zero landscape value is read as 1.
        m_landscape = quint8(reader.ReadInteger() != 0);
        m_storedOption = reader.ReadBoolean();
        m_backSide = reader.ReadBoolean();
        m_turned = reader.ReadBoolean();
        m_sheetWidth = reader.ReadSingle();
        m_sheetHeight = reader.ReadSingle();
    }
    // Refresh clamps the read flags to the id's capabilities. If the layout is unusable, the
    // members already hold the read values when the exception is thrown.
    Refresh();
    if (!IsUsableLayout())
        throw StreamError(GetText(QStringLiteral("IDS_INVALIDFILE")));
}

void TEtikett::TakeIdExtras(const QString &id)
{
    // The first "@@@" splits id from extras: "ABC@@@Eckradius=2" gives id "ABC" and radius 2.
    // Without extras the radius is 0 and the shape a rectangle.
    const qsizetype extras = id.indexOf(ExtrasSeparator);
    m_stockId = extras < 0 ? id : id.left(extras);
    const QHash<QString, QString> values
        = extras < 0 ? QHash<QString, QString>() : extrasValues(id.mid(extras + ExtrasSeparator.size()));
    m_cornerRadius = extrasLength(values, RadiusKey);
    const QString shape = values.value(ShapeKey.toLower());
    // Shape names match case-insensitively; any other value gives a rectangle.
    if (shape.compare(DiscShape, Qt::CaseInsensitive) == 0)
        SetShape(LabelShape::Disc, extrasLength(values, DiscKey), extrasLength(values, HoleKey));
    else if (shape.compare(EllipseShape, Qt::CaseInsensitive) == 0)
        SetShape(LabelShape::Ellipse);
    else
        SetShape(LabelShape::Rectangle);
}

// Blocks of older files: no marker, no sheet size, no flags; the three-ring
// and inlay stocks had ids of their own, "|S" marking the turned sheet or
// the back side.
void TEtikett::ReadOlderBlock(TypedValueReader &reader, const QString &name)
{
    m_name = name;
    // The extras are written after every id, so an older block that carries
    // them must lose them here, or each save would append them once more.
    TakeIdExtras(reader.ReadString());
    // This is the id with its extras removed.
    QString id = m_stockId;
    for (float *v : { &m_labelWidth, &m_labelHeight, &m_marginLeft, &m_marginTop, &m_gapX, &m_gapY })
        *v = reader.ReadSingle();
    m_columns = reader.ReadInteger();
    m_rows = reader.ReadInteger();
    m_landscape = quint8(reader.ReadInteger() != 0);
    m_storedOption = reader.ReadBoolean();
    // Older blocks carry no flags and no sheet size, so they start unflagged on A4 portrait.
    m_backSide = false;
    m_turned = false;
    m_sheetHeight = 297;
    m_sheetWidth = 210;

    // A legacy base id is mapped to its current id, keeping any "|S".
    const bool suffixed = id.endsWith(TurnedSuffix);
    const QString base = suffixed ? id.chopped(TurnedSuffix.size()) : id;
    if (m_catalogue->legacyIds().contains(base))
        id = m_catalogue->currentId(base) + (suffixed ? TurnedSuffix : QString());
    // "|S" is found anywhere in the id, not only at its end, and the id is cut there. The cut id's
    // program then sets back side from twoSided and turned from turnable. Without a program both
    // stay false.
    const qsizetype mark = id.indexOf(TurnedSuffix);
    if (mark >= 0) {
        id.truncate(mark);
        if (const GuideProgram *program = m_catalogue->guide(id)) {
            m_backSide = program->twoSided;
            m_turned = program->turnable;
        }
    }
    // Refresh in ReadFrom later clamps these flags to the capabilities of this id.
    m_stockId = id;
}
