/*
 * Converts between a list of formatted text runs and a QTextDocument, scaling point sizes by a
 * zoom factor. Fill writes the runs into the document through one cursor, and a paragraph-end run
 * starts a new block. Runs reads blocks and fragments back into the same shape, and ToRTF passes
 * that result to RTFWriter.
 */
#include "text/RTFDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {

QTextCharFormat CharFormatOf(const TRTFFormat &format, double zoom)
{
    QTextCharFormat f;
    f.setFontFamilies({ format.FontName });
    // The zoom is applied here and undone in FormatOf: size 12 at zoom 1.5 gives 18 pt, and 18 /
    // 1.5 rounds back to 12.
    f.setFontPointSize(format.Size * zoom);
    f.setFontWeight(format.Style.testFlag(TFontStyle::Bold) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.Style.testFlag(TFontStyle::Italic));
    f.setFontUnderline(format.Style.testFlag(TFontStyle::Underline));
    f.setFontStrikeOut(format.Style.testFlag(TFontStyle::StrikeOut));
    f.setForeground(QColor(colorRed(format.Color), colorGreen(format.Color), colorBlue(format.Color)));
    // The charset travels in UserProperty so the round trip keeps it.
    f.setProperty(QTextFormat::UserProperty, format.Charset);
    return f;
}

TRTFFormat FormatOf(const QTextCharFormat &f, double zoom)
{
    TRTFFormat format;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
        format.FontName = families.front();
    if (f.hasProperty(QTextFormat::FontPointSize))
        format.Size = std::max(1, int(std::lround(f.fontPointSize() / zoom)));
    // Weights from DemiBold upwards count as bold.
    format.Style.setFlag(TFontStyle::Bold, f.fontWeight() >= QFont::DemiBold);
    format.Style.setFlag(TFontStyle::Italic, f.fontItalic());
    format.Style.setFlag(TFontStyle::Underline, f.fontUnderline());
    format.Style.setFlag(TFontStyle::StrikeOut, f.fontStrikeOut());
    if (f.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor c = f.foreground().color();
        format.Color = makeColor(c.red(), c.green(), c.blue());
    }
    if (f.hasProperty(QTextFormat::UserProperty))
        format.Charset = f.property(QTextFormat::UserProperty).toInt();
    return format;
}

} // namespace

namespace RTFDocument {

void Fill(QTextDocument &document, const std::vector<TRTFRun> &runs, double zoom)
{
    document.clear();
    QTextCursor cursor(&document);
    bool first = true;
    for (const TRTFRun &run : runs) {
        const QTextCharFormat format = CharFormatOf(run.Format, zoom);
        if (first) {
            // The first run's format also goes to the first block, which exists before any insert.
            cursor.setBlockCharFormat(format);
            first = false;
        }
        if (run.ParagraphEnd) {
            cursor.insertBlock(QTextBlockFormat(), format);
        } else {
            cursor.insertText(run.Text, format);
        }
    }
}

std::vector<TRTFRun> Runs(const QTextDocument &document, double zoom)
{
    std::vector<TRTFRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A paragraph-end run comes before each block except the first, mirroring Fill, and
        // carries the block's char format.
        if (block != document.begin())
            runs.push_back({ QString(), FormatOf(block.charFormat(), zoom), true });
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text = fragment.text();
            text.replace(QChar::LineSeparator, QLatin1Char(' '));
            text.replace(QChar::Nbsp, QLatin1Char(' '));
            runs.push_back({ text, FormatOf(fragment.charFormat(), zoom), false });
        }
    }
    return runs;
}

QString ToRTF(const QTextDocument &document, double zoom)
{
    return RTFWriter::Write(Runs(document, zoom));
}

} // namespace RTFDocument
