/*
 * Parses gLabels template XML into plain structures in a single pass over a stream reader.
 * FileReader keeps the template being built and whether a label shape is open. Start tags fill in
 * the template, its shapes and their layouts, and the end tag of a template appends it to the
 * result. Unreadable lengths or counts, and elements beyond the limits, do not stop the read: the
 * value becomes 0 and the template records its first problem. ParseLength turns unit-suffixed
 * lengths into millimetres for both templates and paper sizes.
 */
#include "document/GlabelsTemplates.h"

#include <QXmlStreamReader>

#include <cmath>

namespace {

// Beyond this many templates in one file the rest is left unread.
constexpr int MaxTemplatesPerFile = 50000;
// Any length whose size exceeds this many millimetres, either sign, is rejected by ParseLength.
constexpr double MaxLengthMm = 100000;

struct Unit
{
    QLatin1StringView name;
    double mm;
};

constexpr double MmPerPoint = 25.4 / 72.0;

// Millimetres per unit; a length in points is multiplied by 25.4 / 72.
const Unit Units[] = {
    { QLatin1StringView("pt"), MmPerPoint },
    { QLatin1StringView("mm"), 1.0 },
    { QLatin1StringView("cm"), 10.0 },
    { QLatin1StringView("in"), 25.4 },
    { QLatin1StringView("pc"), 12 * MmPerPoint },
};

std::optional<GlabelsFrame::Shape> frameShape(QStringView element)
{
    if (element == u"Label-rectangle")
        return GlabelsFrame::Shape::Rectangle;
    if (element == u"Label-round")
        return GlabelsFrame::Shape::Round;
    if (element == u"Label-ellipse")
        return GlabelsFrame::Shape::Ellipse;
    if (element == u"Label-cd")
        return GlabelsFrame::Shape::Cd;
    // Any other "Label-" element still becomes a frame, of shape Unknown, so the template keeps a
    // record of it.
    if (element.startsWith(u"Label-"))
        return GlabelsFrame::Shape::Unknown;
    return std::nullopt;
}

// Reads the elements of one file; the current template and shape are the
// innermost open ones.
class FileReader
{
public:
    FileReader(const QByteArray &xml, const QString &source)
        : m_xml(xml)
        , m_source(source)
    { }

    GlabelsFileContents run()
    {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement)
                startElement();
            else if (token == QXmlStreamReader::EndElement)
                endElement();
            // Checked after every token. Reading stops once the cap is reached, and the error set
            // here stands unless the XML itself reports one.
            if (m_out.templates.size() >= MaxTemplatesPerFile) {
                m_out.error = QStringLiteral("too many templates");
                break;
            }
        }
        if (m_xml.hasError())
            m_out.error = m_xml.errorString();
        // A template cut off by broken XML is not a product.
        return std::move(m_out);
    }

private:
    QStringView attribute(QLatin1StringView name) const { return m_attributes.value(name); }

    bool hasAttribute(QLatin1StringView name) const { return m_attributes.hasAttribute(name); }

    // A length attribute; 0 when absent, a problem noted when unreadable.
    double length(QLatin1StringView name)
    {
        // An absent attribute is a normal 0 and is not noted as a problem.
        if (!hasAttribute(name))
            return 0;
        const std::optional<double> v = GlabelsTemplates::ParseLength(attribute(name));
        if (!v) {
            notice(QStringLiteral("unreadable length %1=\"%2\"").arg(name, attribute(name)));
            return 0;
        }
        return *v;
    }

    int count(QLatin1StringView name)
    {
        // A missing nx or ny means a single row or column.
        if (!hasAttribute(name))
            return 1;
        bool ok = false;
        const int v = attribute(name).trimmed().toInt(&ok);
        // Negative, non-numeric or too large counts become 0 and are noted, so no grid is taken
        // from them.
        if (!ok || v < 0 || v > GlabelsTemplates::MaxCount) {
            notice(QStringLiteral("unreadable count %1=\"%2\"").arg(name, attribute(name)));
            return 0;
        }
        return v;
    }

    void notice(const QString &problem)
    {
        // Only the first problem is kept. Outside a template nothing is recorded.
        if (m_template && m_template->problem.isEmpty())
            m_template->problem = problem;
    }

    void startElement()
    {
        // Saved before dispatching, because the helpers read the current element's attributes from
        // here.
        m_attributes = m_xml.attributes();
        const QStringView name = m_xml.name();
        // Paper sizes are taken anywhere in the file. Everything below this point needs an open
        // template.
        if (name == u"Template")
            startTemplate();
        else if (name == u"Paper-size")
            paperSize();
        else if (!m_template)
            return;
        else if (name == u"Meta")
            meta();
        else if (name == u"Alias")
            alias();
        else if (const std::optional<GlabelsFrame::Shape> shape = frameShape(name))
            startFrame(*shape, name);
        else if (m_inFrame && name == u"Layout")
            layout();
        else if (m_inFrame && name == u"Markup-margin")
            m_template->frames.last().markupMargin = length(QLatin1StringView("size"));
    }

    void endElement()
    {
        const QStringView name = m_xml.name();
        if (name == u"Template" && m_template) {
            m_out.templates << *m_template;
            m_template.reset();
            m_inFrame = false;
        } else if (m_inFrame && frameShape(name)) {
            m_inFrame = false;
        }
    }

    void startTemplate()
    {
        // A template inside a template: the outer one is complete as far as
        // it goes.
        if (m_template)
            m_out.templates << *m_template;
        m_template.emplace();
        m_inFrame = false;
        GlabelsTemplate &t = *m_template;
        t.sourceFile = m_source;
        t.brand = attribute(QLatin1StringView("brand")).trimmed().toString();
        t.part = attribute(QLatin1StringView("part")).trimmed().toString();
        // Files of older versions name a product in one attribute.
        if (t.brand.isEmpty() && t.part.isEmpty()) {
            // The old single-attribute form is split at the first blank: "Brand X123" gives brand
            // "Brand" and part "X123", while "X123" alone gives an empty brand.
            const QString whole = attribute(QLatin1StringView("name")).trimmed().toString();
            const qsizetype blank = whole.indexOf(QLatin1Char(' '));
            t.brand = blank < 0 ? QString() : whole.left(blank);
            t.part = blank < 0 ? whole : whole.mid(blank + 1).trimmed();
        }
        // The underscored attribute wins whenever it is non-empty.
        t.description = attribute(QLatin1StringView("_description")).toString();
        if (t.description.isEmpty())
            t.description = attribute(QLatin1StringView("description")).toString();
        t.equiv = attribute(QLatin1StringView("equiv")).trimmed().toString();
        t.paperId = attribute(QLatin1StringView("size")).trimmed().toString();
        // Width and height stay 0 when absent; the paper is then named only by its id.
        t.paperWidth = length(QLatin1StringView("width"));
        t.paperHeight = length(QLatin1StringView("height"));
    }

    void paperSize()
    {
        GlabelsPaperSize p;
        p.id = attribute(QLatin1StringView("id")).trimmed().toString();
        p.name = attribute(QLatin1StringView("_name")).toString();
        if (p.name.isEmpty())
            p.name = attribute(QLatin1StringView("name")).toString();
        const std::optional<double> w = GlabelsTemplates::ParseLength(attribute(QLatin1StringView("width")));
        const std::optional<double> h = GlabelsTemplates::ParseLength(attribute(QLatin1StringView("height")));
        // A paper size without an id, or with a missing or non-positive width or height, is
        // dropped without notice.
        if (p.id.isEmpty() || !w || !h || *w <= 0 || *h <= 0)
            return;
        p.width = *w;
        p.height = *h;
        m_out.paperSizes << p;
    }

    void meta()
    {
        const QString category = attribute(QLatin1StringView("category")).trimmed().toString();
        // Empty and repeated categories are skipped.
        if (!category.isEmpty() && !m_template->categories.contains(category))
            m_template->categories << category;
    }

    void alias()
    {
        QString brand = attribute(QLatin1StringView("brand")).trimmed().toString();
        QString part = attribute(QLatin1StringView("part")).trimmed().toString();
        if (part.isEmpty())
            part = attribute(QLatin1StringView("name")).trimmed().toString();
        // An alias with no brand of its own borrows the template's, and one with no part at all is
        // dropped.
        if (brand.isEmpty())
            brand = m_template->brand;
        if (!part.isEmpty())
            m_template->aliases << (brand.isEmpty() ? part : brand + QLatin1Char(' ') + part);
    }

    void startFrame(GlabelsFrame::Shape shape, QStringView element)
    {
        if (m_template->frames.size() >= GlabelsTemplates::MaxFramesPerTemplate) {
            notice(QStringLiteral("too many label shapes"));
            // Clearing the flag stops the refused shape's layouts from attaching to the previous
            // frame.
            m_inFrame = false;
            return;
        }
        GlabelsFrame f;
        f.shape = shape;
        f.element = element.toString();
        f.width = length(QLatin1StringView("width"));
        f.height = length(QLatin1StringView("height"));
        f.round = length(QLatin1StringView("round"));
        f.radius = length(QLatin1StringView("radius"));
        f.hole = length(QLatin1StringView("hole"));
        m_template->frames << f;
        m_inFrame = true;
    }

    void layout()
    {
        GlabelsFrame &f = m_template->frames.last();
        // Layouts past the limit are skipped and the frame keeps the ones it already has.
        if (f.layouts.size() >= GlabelsTemplates::MaxLayoutsPerFrame) {
            notice(QStringLiteral("too many layouts"));
            return;
        }
        GlabelsLayout l;
        l.nx = count(QLatin1StringView("nx"));
        l.ny = count(QLatin1StringView("ny"));
        l.x0 = length(QLatin1StringView("x0"));
        l.y0 = length(QLatin1StringView("y0"));
        l.dx = length(QLatin1StringView("dx"));
        l.dy = length(QLatin1StringView("dy"));
        f.layouts << l;
    }

    QXmlStreamReader m_xml;
    QString m_source;
    QXmlStreamAttributes m_attributes;
    GlabelsFileContents m_out;
    std::optional<GlabelsTemplate> m_template;
    bool m_inFrame = false;
};

} // namespace

std::optional<double> GlabelsTemplates::ParseLength(QStringView text)
{
    text = text.trimmed();
    qsizetype end = 0;
    // Only the numeric prefix is scanned. An 'e' counts only when a digit or sign follows it, so
    // "2em" leaves "em" as an unknown unit and yields nothing.
    while (end < text.size()
        && (text[end].isDigit() || text[end] == u'.' || text[end] == u'-' || text[end] == u'+'
            || ((text[end] == u'e' || text[end] == u'E') && end + 1 < text.size()
                && (text[end + 1].isDigit() || text[end + 1] == u'-' || text[end + 1] == u'+'))))
        ++end;
    bool ok = false;
    // Text with no digits, or with signs in odd places such as "1-2", fails here.
    const double value = text.left(end).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const QStringView unit = text.mid(end).trimmed();
    // With no unit, the number is points: "10" gives 10 × 25.4 / 72 ≈ 3.53 mm, while "12.5mm"
    // gives 12.5 and "1IN" gives 25.4.
    double factor = MmPerPoint;
    if (!unit.isEmpty()) {
        factor = 0;
        for (const Unit &u : Units) {
            if (unit.compare(u.name, Qt::CaseInsensitive) == 0)
                factor = u.mm;
        }
        if (factor == 0)
            return std::nullopt;
    }
    const double mm = value * factor;
    if (std::abs(mm) > MaxLengthMm)
        return std::nullopt;
    return mm;
}

GlabelsFileContents GlabelsTemplates::Read(const QByteArray &xml, const QString &sourceFile)
{
    return FileReader(xml, sourceFile).run();
}
