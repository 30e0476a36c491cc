/*
 * Converts between RTF text and a flat list of runs, each a text in one TRTFFormat or a paragraph
 * end. Write gathers the fonts and colours the runs use into tables while it builds the body, then
 * places the tables before the body. ReadRuns and RunsOf turn the parser's tokens back into runs.
 * FromPlainText, PlainLines, DominantFormat and ChangeFormats build on these two directions, so
 * reading and then writing keeps only what a TRTFRun holds.
 */
#include "text/RTFWriter.h"

#include "platform/Cp1252.h"
#include "text/RTFParser.h"

#include <QRegularExpression>

namespace {

// A charset counts as Windows-1252 when the parser gives code page 0 for it; only then are
// characters written as \'xx bytes.
bool UsesCp1252(int charset)
{
    return TRTFParser::CodePageOfCharset(charset) == 0;
}

// Appends |text| escaped for RTF.
void AppendEscaped(QString &out, const QString &text, bool cp1252)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Backslash and braces are RTF syntax, so each gets a backslash prefix.
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (u >= 0x20 && u < 0x80) {
            out += c;
        } else if (u < 0x20) {
            // Other control characters, CR and LF included, are dropped; line breaks reach Write
            // only as paragraph-end runs.
            continue;
        } else if (const int byte = Cp1252::encodeChar(u); cp1252 && byte >= 0x80) {
            out += QStringLiteral("\\'%1").arg(byte, 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
}

// A font table entry: the same name under two charsets needs two entries.
struct FontKey
{
    QString name;
    int charset;
    friend bool operator==(const FontKey &, const FontKey &) = default;
};

} // namespace

namespace RTFWriter {

QString Write(const std::vector<TRTFRun> &runs)
{
    std::vector<FontKey> fonts;
    std::vector<TColor> colors;
    // Linear search returns the first entry equal in name and charset and appends a new one
    // otherwise; the position is the \f number.
    const auto fontIndex = [&](const TRTFFormat &f) {
        const FontKey key { f.FontName, f.Charset };
        for (size_t i = 0; i < fonts.size(); ++i) {
            if (fonts[i] == key)
                return int(i);
        }
        fonts.push_back(key);
        return int(fonts.size() - 1);
    };
    // Only the low 24 bits take part, so colours differing only in the top byte share an entry.
    // Indices start at 1 because entry 0 of \colortbl is the empty automatic colour.
    const auto colorIndex = [&](TColor c) {
        c &= 0xFFFFFF;
        for (size_t i = 0; i < colors.size(); ++i) {
            if (colors[i] == c)
                return int(i) + 1;
        }
        colors.push_back(c);
        return int(colors.size());
    };

    QString body;
    for (const TRTFRun &run : runs) {
        const TRTFFormat &f = run.Format;
        // \fs counts half-points, so a Size of 12 is written \fs24. Each run is its own group, so
        // its bold, italic and other switches end at the closing brace and need no reset.
        body += QStringLiteral("{\\f%1\\fs%2\\cf%3").arg(fontIndex(f)).arg(f.Size * 2).arg(colorIndex(f.Color));
        if (f.Style.testFlag(TFontStyle::Bold))
            body += QStringLiteral("\\b");
        if (f.Style.testFlag(TFontStyle::Italic))
            body += QStringLiteral("\\i");
        if (f.Style.testFlag(TFontStyle::Underline))
            body += QStringLiteral("\\ul");
        if (f.Style.testFlag(TFontStyle::StrikeOut))
            body += QStringLiteral("\\strike");
        // Ends the control words so that text starting with a letter or digit is not read into the
        // last one, e.g. \cf1 followed by 2.
        body += QLatin1Char(' ');
        // A paragraph end writes \par inside its formatted group and ignores the run's text.
        if (run.ParagraphEnd)
            body += QStringLiteral("\\par");
        else
            AppendEscaped(body, run.Text, UsesCp1252(f.Charset));
        body += QStringLiteral("}\r\n");
    }

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    // Without runs the table still gets one font, so \deff0 refers to an entry.
    if (fonts.empty())
        fonts.push_back({ QStringLiteral("Arial"), 0 });
    for (size_t i = 0; i < fonts.size(); ++i) {
        out += QStringLiteral("{\\f%1\\fnil\\fcharset%2 ").arg(i).arg(fonts[i].charset);
        // Font names are escaped like text, in the charset of their own entry.
        AppendEscaped(out, fonts[i].name, UsesCp1252(fonts[i].charset));
        out += QStringLiteral(";}");
    }
    out += QStringLiteral("}\r\n{\\colortbl;");
    for (const TColor c : colors)
        out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(colorRed(c)).arg(colorGreen(c)).arg(colorBlue(c));
    out += QStringLiteral("}\r\n\\pard\\plain\r\n");
    out += body;
    out += QLatin1Char('}');
    return out;
}

std::vector<TRTFRun> ReadRuns(const QString &rtf)
{
    TRTFBasicDrawer reader;
    reader.LoadRTF(rtf);
    return RunsOf(reader);
}

std::vector<TRTFRun> RunsOf(const TRTFBasicDrawer &reader)
{
    std::vector<TRTFRun> runs;
    for (const TRTFToken &token : reader.Tokens()) {
        if (token.Kind == TRTFToken::Paragraph) {
            runs.push_back({ QString(), token.Format, true });
        } else if (!runs.empty() && !runs.back().ParagraphEnd && runs.back().Format == token.Format) {
            runs.back().Text += token.Text;
        } else {
            runs.push_back({ token.Text, token.Format, false });
        }
    }
    return runs;
}

TRTFFormat DominantFormat(const std::vector<TRTFRun> &runs, const TRTFFormat &fallback)
{
    std::vector<std::pair<TRTFFormat, qsizetype>> counts;
    for (const TRTFRun &run : runs) {
        // Paragraph ends and whitespace-only runs don't count; a counted run adds its whole length
        // in UTF-16 units, inner spaces included.
        if (run.ParagraphEnd || run.Text.trimmed().isEmpty())
            continue;
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto &entry) {
            return entry.first == run.Format;
        });
        if (it == counts.end())
            counts.emplace_back(run.Format, run.Text.size());
        else
            it->second += run.Text.size();
    }
    if (counts.empty())
        return fallback;
    // max_element keeps the first of equal counts, so on a tie the format seen first wins.
    // Example: A "Hello", B "Hi", A " x" give A 7 and B 2, so A.
    return std::max_element(counts.begin(), counts.end(), [](const auto &a, const auto &b) {
        return a.second < b.second;
    })->first;
}

QString FromPlainText(const QString &text, const TRTFFormat &format)
{
    std::vector<TRTFRun> runs;
    // CR LF is tried before LF and CR, so a Windows line end counts once. Example: "a\r\n\nb"
    // gives "a", "", "b" and the runs a, par, par, b; an empty text gives no runs.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            runs.push_back({ QString(), format, true });
        if (!lines[i].isEmpty())
            runs.push_back({ lines[i], format, false });
    }
    return Write(runs);
}

QStringList PlainLines(const std::vector<TRTFRun> &runs)
{
    // Starts with one entry, so n paragraph ends give n+1 lines, matching the split in
    // FromPlainText.
    QStringList lines { QString() };
    for (const TRTFRun &run : runs) {
        if (run.ParagraphEnd)
            lines << QString();
        else
            lines.back() += run.Text;
    }
    return lines;
}

QString ChangeFormats(const QString &rtf, const std::function<void(TRTFFormat &)> &change)
{
    std::vector<TRTFRun> runs = ReadRuns(rtf);
    // Paragraph-end runs are passed to |change| too.
    for (TRTFRun &run : runs)
        change(run.Format);
    return Write(runs);
}

} // namespace RTFWriter
