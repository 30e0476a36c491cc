/*
 * Turns RTF into drawn text in two stages. TRTFBasicDrawer feeds the bytes to a TRTFParser, whose
 * text, control-word and group callbacks fill the font and colour tables and a flat list of word,
 * space and paragraph tokens. Each token carries the character format that was current when it was
 * read, and a group-depth stack saves and restores that format. The tokens are then measured at
 * 720 pixels per inch into millimetres. TRTFDrawer wraps the tokens into lines for a width and
 * draws them in a box that may be rotated. Draw and BoundingRect redo the layout whenever the box
 * width differs from the last one laid out.
 */
#include "text/RTFDrawer.h"

#include "core/Rounding.h"
#include "core/canvas/ScaleCanvas.h"
#include "platform/Canvas.h"
#include "platform/Cp1252.h"
#include "text/RTFParser.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// Font sizes beyond what any word processor offers are clamped, so that a
// damaged text cannot ask for glyphs of absurd size.
constexpr int kMaxFontSize = 1638;

bool IsHighSurrogate(QChar c)
{
    return c.isHighSurrogate();
}

// A pixel rectangle from Windows-style edges: right and bottom exclusive.
QRect RectFromEdgesOf(int left, int top, int right, int bottom)
{
    // For example, edges 10, 20, 30, 45 give a 20 by 25 rectangle at (10, 20), because QRect takes
    // a size and the right and bottom edges are not part of it.
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

// --- reading --------------------------------------------------------------------------

TRTFBasicDrawer::TRTFBasicDrawer() = default;
TRTFBasicDrawer::~TRTFBasicDrawer() = default;

// Each thread gets its own picture and canvas, created on the first call and never freed. Fonts
// set while measuring on one thread therefore never disturb another thread.
TCanvas &TRTFBasicDrawer::MeasuringCanvas()
{
    // Kept for the program run: measuring happens on every load.
    thread_local QImage *picture = new QImage(4, 4, QImage::Format_RGB32);
    thread_local TCanvas *canvas = new TCanvas(picture);
    return *canvas;
}

TFont TRTFBasicDrawer::FontFor(const TRTFFormat &format, int pixelsPerInch)
{
    TFont font;
    // "Default" has no real face of its own, so it is measured and drawn as Arial.
    font.setName(format.FontName == QLatin1String("Default") ? QStringLiteral("Arial") : format.FontName);
    font.setPixelsPerInch(pixelsPerInch);
    font.setSize(format.Size);
    font.setStyle(format.Style);
    font.setColor(format.Color);
    return font;
}

void TRTFBasicDrawer::LoadRTF(const QString &text)
{
    // RTF is 7-bit in practice; anything else stands for Windows-1252 bytes.
    LoadRTF(Cp1252::fromUnicode(text));
}

void TRTFBasicDrawer::LoadRTF(const QByteArray &text)
{
    // The bytes are kept before parsing, so RTFText returns the input even when parsing throws.
    m_rtfText = text;
    // ClearTokens leaves m_current and the save stack alone, so the format in use before this load
    // carries into it.
    ClearTokens();
    TRTFParser parser;
    parser.OnText = [this](TRTFParser &, const QString &t) {
        HandleText(t);
    };
    parser.OnControl = [this](TRTFParser &sender, const QString &word, bool hasParam, int param) {
        HandleControl(sender, word, hasParam, param);
    };
    parser.OnGroup = [this](TRTFParser &sender) {
        HandleGroup(sender);
    };
    // The parser asks for the code page through this callback whenever it needs one. CodePage
    // reads the live table mode and charset, so the answer follows the font selected at that
    // moment.
    parser.CodePage = [this] {
        return CodePage();
    };
    try {
        parser.Parse(text);
    } catch (...) {
        // The format stack of an unbalanced text is left as balanced input
        // would have left it.
        if (m_saveStack.size() > 0) {
            // The front of the stack is the format saved when the outermost group opened, that is,
            // the format from before this text.
            m_current = m_saveStack.front();
            m_saveStack.clear();
        }
        m_lastDepth = 0;
        throw;
    }
    // Trailing paragraph marks are dropped, so a final \par adds no empty line at the end.
    while (!m_tokens.empty() && m_tokens.back().Kind == TRTFToken::Paragraph)
        m_tokens.pop_back();
    // Measuring always happens at 720 pixels per inch, whatever device the text is drawn on later.
    MeasureTokens(720);
}

void TRTFBasicDrawer::ClearTokens()
{
    m_tokens.clear();
    m_fontNames.clear();
    m_fontCharsets.clear();
    m_colors.clear();
    m_tableMode = 0;
    m_tableDepth = 0;
    m_tableText.clear();
    m_defaultFont = 0;
    m_ansiCodePage = 1252;
}

int TRTFBasicDrawer::CodePage() const
{
    // Inside the font table, the charset of the entry being read applies. Elsewhere the charset of
    // the current font applies. A charset without a code page of its own (page 0) falls back to
    // the \ansicpg value, which is 1252 until one is read.
    const int charset = m_tableMode == 1 ? m_tableCharset : m_current.Charset;
    const int page = TRTFParser::CodePageOfCharset(charset);
    return page != 0 ? page : m_ansiCodePage;
}

void TRTFBasicDrawer::AddToken(quint8 kind, const QString &text)
{
    TRTFToken token;
    token.Kind = kind;
    token.Text = text;
    token.Format = m_current;
    m_tokens.push_back(std::move(token));
}

void TRTFBasicDrawer::HandleText(const QString &text)
{
    // Mode 1 is the font table and mode 2 the colour table; text read in either mode fills the
    // table and becomes no tokens.
    if (m_tableMode == 1) {
        // An entry ends at its ";"; text around nested groups ({\*\falt ..})
        // belongs to the same name.
        for (const QChar c : text) {
            if (c == QLatin1Char(';'))
                CommitFontEntry();
            else
                m_tableText += c;
        }
        return;
    }
    if (m_tableMode == 2) {
        for (const QChar c : text) {
            if (c != QLatin1Char(';'))
                continue;
            // Each ";" closes one entry with the components read since the last one.
            // "\red255\green0\blue0;" gives the entry "255 0 0". A bare leading ";" gives entry 0
            // as "0 0 0".
            m_colors.push_back({ QStringLiteral("%1 %2 %3").arg(m_red).arg(m_green).arg(m_blue),
                makeColor(m_red, m_green, m_blue) });
            m_red = m_green = m_blue = 0;
        }
        return;
    }
    if (text.contains(QLatin1Char('\t'))) {
        // A literal tab in the source means what \tab means: one space, so a
        // text reads the same after the writer turned its tabs into \tab.
        HandleText(QString(text).replace(QLatin1Char('\t'), QLatin1Char(' ')));
        return;
    }
    if (PerCharacter) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // One token per UTF-16 unit, except that a high surrogate with a unit after it keeps
            // that unit in the same token, so a pair is never split.
            const qsizetype n = IsHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
            const QString part = text.mid(i, n);
            AddToken(part == QLatin1String(" ") ? TRTFToken::Space : TRTFToken::Word, part);
            i += n - 1;
        }
        return;
    }
    qsizetype start = 0;
    // The loop runs one past the end, so that index acts as a final space and the last word is
    // flushed. "ab  c" becomes Word "ab", Space, Space, Word "c": every space is its own token and
    // empty words never appear.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char(' '))
            continue;
        if (i > start)
            AddToken(TRTFToken::Word, text.mid(start, i - start));
        if (i < text.size())
            AddToken(TRTFToken::Space, QStringLiteral(" "));
        start = i + 1;
    }
}

void TRTFBasicDrawer::CommitFontEntry()
{
    // An empty or blank name records nothing, so a stray ";" does not shift the table.
    const QString name = m_tableText.trimmed();
    m_tableText.clear();
    if (name.isEmpty())
        return;
    // Names and charsets are stored as two parallel lists keyed by font number. A number repeated
    // in the table keeps its first entry for lookups.
    m_fontNames.emplace_back(m_tableFont, name);
    m_fontCharsets.emplace_back(m_tableFont, m_tableCharset);
}

QString TRTFBasicDrawer::FontNameOf(int number) const
{
    // Without a font table, every font number means Arial. A number missing from a non-empty table
    // takes the first entry's name.
    if (m_fontNames.empty())
        return QStringLiteral("Arial");
    for (const auto &[n, name] : m_fontNames) {
        if (n == number)
            return name;
    }
    return m_fontNames.front().second;
}

int TRTFBasicDrawer::CharsetOf(int number) const
{
    // The fallbacks mirror FontNameOf: 1 without a table, which matches TRTFFormat's default
    // charset, and otherwise the first entry's charset.
    if (m_fontCharsets.empty())
        return 1;
    for (const auto &[n, charset] : m_fontCharsets) {
        if (n == number)
            return charset;
    }
    return m_fontCharsets.front().second;
}

TColor TRTFBasicDrawer::ColorOf(int number) const
{
    // An index outside the colour table gives colour 0.
    if (number < 0 || size_t(number) >= m_colors.size())
        return 0;
    return m_colors[size_t(number)].Color;
}

void TRTFBasicDrawer::HandleControl(TRTFParser &parser, const QString &word, bool hasParam, int param)
{
    // While a table is being read, only the control words that describe its entries count; all
    // others, formatting included, are ignored.
    if (m_tableMode == 1) {
        if (word == QLatin1String("f"))
            m_tableFont = param;
        else if (word == QLatin1String("fcharset"))
            m_tableCharset = param;
        return;
    }
    if (m_tableMode == 2) {
        if (word == QLatin1String("red"))
            m_red = param;
        else if (word == QLatin1String("green"))
            m_green = param;
        else if (word == QLatin1String("blue"))
            m_blue = param;
        return;
    }
    const auto toggle = [&](TFontStyle style) {
        // A bare \b or \b1 sets the flag, and only \b0 clears it.
        m_current.Style.setFlag(style, !(hasParam && param == 0));
    };
    if (word == QLatin1String("i")) {
        toggle(TFontStyle::Italic);
    } else if (word == QLatin1String("b")) {
        toggle(TFontStyle::Bold);
    } else if (word == QLatin1String("ul")) {
        toggle(TFontStyle::Underline);
    } else if (word == QLatin1String("ulnone")) {
        m_current.Style.setFlag(TFontStyle::Underline, false);
    } else if (word == QLatin1String("strike")) {
        toggle(TFontStyle::StrikeOut);
    } else if (word == QLatin1String("f")) {
        m_current.FontName = FontNameOf(param);
        m_current.Charset = CharsetOf(param);
    } else if (word == QLatin1String("fs")) {
        // \fs counts half-points, so \fs24 gives 12 points. \fs1 gives 0, which is clamped to 1.
        m_current.Size = std::clamp(param / 2, 1, kMaxFontSize);
    } else if (word == QLatin1String("cf")) {
        m_current.Color = ColorOf(param);
    } else if (word == QLatin1String("plain") || word == QLatin1String("pard")) {
        // \plain and \pard both reset the character format to the \deff font at 10 points, plain
        // style, in colour-table entry 0.
        m_current.FontName = FontNameOf(m_defaultFont);
        m_current.Charset = CharsetOf(m_defaultFont);
        m_current.Style = {};
        m_current.Size = 10;
        m_current.Color = ColorOf(0);
    } else if (word == QLatin1String("par")) {
        AddToken(TRTFToken::Paragraph, QString());
    } else if (word == QLatin1String("tab")) {
        // Routed through HandleText so the space splits words exactly as a typed space would.
        HandleText(QStringLiteral(" "));
    } else if (word == QLatin1String("fonttbl")) {
        m_tableMode = 1;
        // The table depth lets HandleGroup tell entry groups (one level deeper) from the end of
        // the table (a shallower level).
        m_tableDepth = parser.Depth();
        m_tableText.clear();
    } else if (word == QLatin1String("colortbl")) {
        m_tableMode = 2;
        m_tableDepth = parser.Depth();
        m_red = m_green = m_blue = 0;
    } else if (word == QLatin1String("deff")) {
        m_defaultFont = param;
    } else if (word == QLatin1String("ansicpg") && hasParam) {
        m_ansiCodePage = param;
    }
}

void TRTFBasicDrawer::HandleGroup(TRTFParser &parser)
{
    // Each call compares the parser's depth with the depth at the previous call. A deeper level
    // saves the current format; a shallower or equal one restores the last format saved.
    const int depth = parser.Depth();
    // Closing back to the table's own level or above ends an entry, even one whose ";" never came.
    if (m_tableMode == 1 && depth < m_lastDepth && depth <= m_tableDepth) {
        // An entry closed without its ";".
        CommitFontEntry();
    }
    // Charset 0 applies until the entry's \fcharset is read.
    if (m_tableMode == 1 && depth > m_lastDepth && depth == m_tableDepth + 1) {
        // A new entry: its name and charset start afresh.
        m_tableText.clear();
        m_tableCharset = 0;
    }
    // Leaving the group that held \fonttbl or \colortbl returns to body text.
    if (depth < m_tableDepth) {
        m_tableMode = 0;
        m_tableDepth = 0;
    }
    if (m_lastDepth < depth) {
        m_saveStack.push_back(m_current);
    } else if (!m_saveStack.empty()) {
        m_current = m_saveStack.back();
        m_saveStack.pop_back();
    }
    m_lastDepth = depth;
}

void TRTFBasicDrawer::MeasureTokens(int pixelsPerInch)
{
    TCanvas &canvas = MeasuringCanvas();
    // Millimetres per pixel: at 720 pixels per inch, k = 25.4 / 720, about 0.0353.
    const double k = 25.4 / pixelsPerInch;
    for (TRTFToken &token : m_tokens) {
        if (token.Format.FontName == QLatin1String("Default"))
            token.Format.FontName = QStringLiteral("Arial");
        const TFont font = FontFor(token.Format, pixelsPerInch);
        if (!(canvas.Font() == font))
            canvas.setFont(font);
        const TTextMetric metric = canvas.GetTextMetrics();
        // A token's height is its line-cell height plus external leading, so a line as tall as its
        // tallest token keeps the font's spacing.
        token.Height = float((metric.height + metric.externalLeading) * k);
        token.Ascent = float(metric.ascent * k);
        token.CharRight.clear();
        // Paragraph marks get the line metrics of their format but no width.
        if (token.Kind == TRTFToken::Paragraph) {
            token.Width = 0;
            continue;
        }
        // The width is the sum of the per-character advances, so it agrees with the edges
        // DrawWordAt uses.
        const QList<int> advances = canvas.characterAdvances(token.Text);
        int sum = 0;
        for (const int advance : advances)
            sum += advance;
        token.Width = float(sum * k);
        if (token.Kind == TRTFToken::Word) {
            // CharRight holds the cumulative right edges: advances 10 and 12 pixels give 0.353 and
            // 0.776 mm. Spaces keep an empty CharRight.
            token.CharRight.reserve(size_t(advances.size()));
            int right = 0;
            for (const int advance : advances) {
                right += advance;
                token.CharRight.push_back(float(right * k));
            }
        }
    }
}

// --- layout ------------------------------------------------------------------------------

TRTFDrawer::TRTFDrawer() = default;

void TRTFDrawer::LoadRTF(const QByteArray &text)
{
    TRTFBasicDrawer::LoadRTF(text);
    // The text is laid out again at the width in force before this load. Before the first Layout
    // that width is -1, which leaves no lines until Draw or BoundingRect lays the text out.
    Layout(m_layoutWidth);
}

void TRTFDrawer::ClearTokens()
{
    TRTFBasicDrawer::ClearTokens();
    m_lines.clear();
    // Clearing lines along with the tokens matters because each line holds indices into the token
    // list.
    m_totalHeight = 0;
}

void TRTFDrawer::AddLine(int first, int last, bool paragraphEnd)
{
    TRTFLine line;
    line.First = first;
    line.Last = last;
    line.ParagraphEnd = paragraphEnd;
    m_lines.push_back(line);
}

// Wraps greedily. start is the first token of the open line, brk the last space that still fit,
// and sum the width taken so far. An overflowing word goes back to brk and starts the next line
// after that space. The width is recorded only after a layout that produced lines from tokens.
void TRTFDrawer::Layout(double width)
{
    m_lines.clear();
    m_totalHeight = 0;
    const auto &tokens = Tokens();
    const int count = int(tokens.size());
    if (count == 0 || width < 0)
        return;
    const float w = float(width);
    int start = 0;
    int brk = 0;
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        const TRTFToken &token = tokens[size_t(i)];
        if (token.Kind == TRTFToken::Paragraph) {
            // The paragraph token itself is the last token of its line.
            AddLine(start, i, true);
            start = brk = i + 1;
            sum = 0;
        } else if (token.Kind == TRTFToken::Space) {
            if (sum + token.Width > w) {
                // A space that would overflow ends the line before it and belongs to neither line.
                AddLine(start, i - 1, false);
                start = brk = i + 1;
                sum = 0;
            } else {
                brk = i;
                sum += token.Width;
            }
        } else if (sum + token.Width > w) {
            if (brk == start) {
                AddLine(start, i - 1, false);
                start = brk = i;
            } else {
                AddLine(start, brk - 1, false);
                i = brk + 1;
                start = brk = i;
            }
            sum = tokens[size_t(i)].Width;
        } else {
            sum += token.Width;
        }
    }
    if (start < count)
        AddLine(start, count - 1, false);
    if (!m_lines.empty())
        m_lines.back().ParagraphEnd = true;
    // Line widths include their spaces, and the height is the tallest token's height, in
    // millimetres.
    for (TRTFLine &line : m_lines) {
        for (int i = line.First; i <= line.Last; ++i) {
            const TRTFToken &token = tokens[size_t(i)];
            line.Height = std::max(line.Height, token.Height);
            line.Width += token.Width;
            if (token.Kind == TRTFToken::Space)
                ++line.Spaces;
        }
        m_totalHeight += line.Height;
    }
    m_layoutWidth = width;
}

// --- drawing ----------------------------------------------------------------------------

namespace {

// Rotates device points about a centre; the cosine and sine are kept for
// the angle last used.
class PointTurner
{
public:
    // Angles turn clockwise in y-down device coordinates. At exactly 0 degrees, points pass
    // through unrounded.
    PointTurner(QPoint centre, double degrees)
        : m_centre(centre)
        , m_turn(degrees != 0)
        , m_cos(std::cos(degrees * M_PI / 180))
        , m_sin(std::sin(degrees * M_PI / 180))
    { }

    QPoint operator()(QPoint p) const
    {
        if (!m_turn)
            return p;
        const double dx = p.x() - m_centre.x();
        const double dy = p.y() - m_centre.y();
        return QPoint(RoundHalfEven(m_centre.x() + dx * m_cos - dy * m_sin),
            RoundHalfEven(m_centre.y() + dx * m_sin + dy * m_cos));
    }

private:
    QPoint m_centre;
    bool m_turn;
    double m_cos;
    double m_sin;
};

void ApplyFormat(TScaleCanvas &surface, const TRTFFormat &format, double angle)
{
    // The font is built at 720 pixels per inch, the same resolution used for measuring.
    TFont font = TRTFBasicDrawer::FontFor(format, 720);
    // A font's escapement is counted in tenths of a degree counter-clockwise, while the box angle
    // is clockwise degrees, so 30 degrees becomes -300.
    const int escapement = RoundHalfEven(angle * -10.0);
    font.setEscapement(escapement);
    font.setOrientation(escapement);
    if (!(surface.Font() == font))
        surface.SetFont(font);
}

// Draws a word with explicit advances taken from its measured character
// edges, so that rounding never accumulates along the word. A word reaching
// |cutLimit| or beyond loses trailing characters until it ends at
// |rightLimit|.
void DrawWordAt(TScaleCanvas &surface, const TRTFToken &token, QPoint at, const PointTurner &turn,
    int rightLimit, int cutLimit)
{
    if (token.CharRight.empty() || surface.TextSuppressed())
        return;
    qsizetype n = qsizetype(token.CharRight.size());
    // Cutting starts only when the whole word reaches the cut limit. Characters then go from the
    // end until the last one kept ends at or before rightLimit.
    if (at.x() + surface.DeviceLength(token.CharRight.back()) >= cutLimit) {
        while (n > 0 && at.x() + surface.DeviceLength(token.CharRight[size_t(n - 1)]) > rightLimit)
            --n;
        // A kept high surrogate would lose its low half, so it goes as well.
        if (n > 0 && token.Text[n - 1].isHighSurrogate())
            --n;
    }
    if (n <= 0)
        return;
    QList<int> advances(n);
    int drawn = 0;
    // Each advance is the difference of two rounded edges. Edges of 3, 8 and 12 pixels give
    // advances 3, 5 and 4, so the last edge lands where it was measured instead of collecting
    // rounding error.
    for (qsizetype l = 0; l < n; ++l) {
        const int edge = surface.DeviceLength(token.CharRight[size_t(l)]);
        advances[l] = edge - drawn;
        drawn = edge;
    }
    // Only the start point is turned; the glyphs themselves turn through the font's escapement.
    const QPoint p = turn(at);
    surface.Canvas()->ExtTextOut(p.x(), p.y(), 0, QRect(), token.Text.left(n), advances);
}

} // namespace

QRect TRTFDrawer::Draw(TScaleCanvas &surface, const TRTFBox &box, int hAlign, int vAlign)
{
    TCanvas *canvas = surface.Canvas();
    // Compared exactly, so any change in width lays the text out again before drawing.
    if (m_layoutWidth != box.Width)
        Layout(box.Width);
    const double cx = box.CenterX, cy = box.CenterY, w = box.Width, h = box.Height;
    auto &tokens = Tokens();

    // Device metrics of the lines that can show.
    double running = 0;
    for (TRTFLine &line : m_lines) {
        // Device metrics are gathered only for lines starting within the box height. The line that
        // crosses the bottom is included.
        if (running > h)
            break;
        line.MaxDeviceAscent = 0;
        for (int i = line.First; i <= line.Last; ++i) {
            TRTFToken &token = tokens[size_t(i)];
            ApplyFormat(surface, token.Format, box.Angle);
            // Without a canvas the metrics stay zero, so only the returned rectangle is of use.
            const TTextMetric metric = canvas ? canvas->GetTextMetrics() : TTextMetric();
            token.DeviceHeight = metric.height;
            token.DeviceAscent = metric.ascent;
            line.MaxDeviceAscent = std::max(line.MaxDeviceAscent, token.DeviceAscent);
        }
        running += line.Height;
    }

    // vAlign 0 is top, 1 middle, and any other value bottom.
    double top = vAlign == 0 ? cy - h / 2 : vAlign == 1 ? cy - m_totalHeight / 2.0 : cy + h / 2 - m_totalHeight;
    // Text taller than the box stays anchored at the top edge instead of rising above it.
    top = std::max(cy - h / 2, top);
    // The rectangle runs the full box width and from the text's top down to its end or the box
    // bottom, whichever comes first, without the turn applied.
    const QRect output = RectFromEdgesOf(surface.DeviceX(float(cx - w / 2)), surface.DeviceY(float(top)),
        surface.DeviceX(float(cx + w / 2)), surface.DeviceY(float(std::min(cy + h / 2, top + m_totalHeight))));
    if (!canvas)
        return output;

    const PointTurner turn(QPoint(surface.DeviceX(float(cx)), surface.DeviceY(float(cy))), box.Angle);
    const unsigned oldAlign = canvas->textAlign();
    const TBackgroundMode oldMode = canvas->backgroundMode();
    canvas->SetTextAlign(taLeft | taTop);
    canvas->SetBkMode(TBackgroundMode::Transparent);
    const int rightLimit = surface.DeviceX(float(cx + w / 2));
    // Words get 0.1 mm plus kCutOverhang pixels of slack past the right edge before any cutting
    // happens.
    const int cutLimit = surface.DeviceX(float(cx + w / 2 + 0.1)) + kCutOverhang;
    for (size_t j = 0; j < m_lines.size(); ++j) {
        const TRTFLine &line = m_lines[j];
        // Every line after the first stops the drawing once it would end more than 0.05 mm below
        // the box. The first line is always drawn.
        if (j > 0 && cy + h / 2 + 0.05 < top + line.Height)
            break;
        // hAlign 1 centres and 2 aligns right. Any other value, justified (3) included, starts at
        // the left edge, and a line wider than the box also starts there.
        double x = hAlign == 1 ? cx - line.Width / 2.0 : hAlign == 2 ? cx + w / 2 - line.Width : cx - w / 2;
        x = std::max(x, cx - w / 2);
        const int lineTop = surface.DeviceY(float(top));
        for (int i = line.First; i <= line.Last; ++i) {
            TRTFToken &token = tokens[size_t(i)];
            if (token.Kind == TRTFToken::Paragraph)
                continue;
            ApplyFormat(surface, token.Format, box.Angle);
            // Offsetting by the line's largest ascent minus the token's own ascent puts every
            // token in the line on one baseline.
            const QPoint at(surface.DeviceX(float(x)), lineTop + line.MaxDeviceAscent - token.DeviceAscent);
            if (token.Kind == TRTFToken::Space) {
                if (!surface.TextSuppressed()) {
                    const QPoint p = turn(at);
                    canvas->TextOut(p.x(), p.y(), token.Text);
                }
            } else {
                DrawWordAt(surface, token, at, turn, rightLimit, cutLimit);
            }
            x += token.Width;
            // Justification spreads the line's spare width evenly after each space. A 10 mm spare
            // over 4 spaces adds 2.5 mm to each. Paragraph-end lines are not stretched.
            if (hAlign == 3 && !line.ParagraphEnd && token.Kind == TRTFToken::Space && line.Spaces > 0)
                x += (w - line.Width) / line.Spaces;
        }
        top += line.Height;
    }
    canvas->SetTextAlign(oldAlign);
    canvas->SetBkMode(oldMode);
    return output;
}

QRect TRTFDrawer::BoundingRect(const TCustomScaler &surface, const TRTFBox &box)
{
    if (m_layoutWidth != box.Width)
        Layout(box.Width);
    double sum = 0;
    for (const TRTFLine &line : m_lines) {
        sum += line.Height;
        // The line that passes the box height still counts, so the height can extend past the box
        // by part of a line.
        if (sum > box.Height)
            break;
    }
    const double left = box.CenterX - box.Width / 2, right = box.CenterX + box.Width / 2;
    // The block's top is always taken at the box top, whatever the vertical alignment.
    const double top = box.CenterY - box.Height / 2, bottom = top + sum;
    const double c = std::cos(box.Angle * M_PI / 180), s = std::sin(box.Angle * M_PI / 180);
    int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
    // Each of the four corners is turned about the box centre the same way PointTurner turns
    // points. The result is the device rectangle enclosing all four.
    for (const auto &[px, py] : { std::pair(left, top), std::pair(right, top), std::pair(right, bottom),
             std::pair(left, bottom) }) {
        const double dx = px - box.CenterX, dy = py - box.CenterY;
        const int x = surface.DeviceX(float(box.CenterX + dx * c - dy * s));
        const int y = surface.DeviceY(float(box.CenterY + dx * s + dy * c));
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
    return RectFromEdgesOf(x1, y1, x2, y2);
}
