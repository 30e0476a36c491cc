/*
 * Wraps a caption into lines for a width and draws them clipped into a box. WrapCaption grows a
 * candidate line word by word with TextWidth and breaks at the last space that fitted, at a CR
 * with an optional following LF, or inside a word wider than the box; each line records whether it
 * ends a paragraph. DrawCaptionLines places the block top, middle or bottom, aligns each line and
 * stretches wrapped lines when justified; DrawCaption joins the two for a box.
 */
#include "text/Caption.h"

#include "platform/Canvas.h"
#include "text/BoxText.h"

#include <algorithm>

TCaptionLines WrapCaption(const TCanvas &canvas, int width, const QString &rawText)
{
    TCaptionLines lines;
    const qsizetype nul = rawText.indexOf(QChar(0));
    const QString text = nul < 0 ? rawText : rawText.left(nul);
    // Empty text, or text starting with NUL, still gives one empty paragraph-ending line.
    if (text.isEmpty()) {
        lines.append({ QString(), true });
        return lines;
    }
    const qsizetype n = text.size();
    qsizetype q = 0;
    qsizetype here = 0;
    qsizetype lastBreak = -1;
    while (true) {
        while (here < n && text.at(here) != QLatin1Char('\r') && text.at(here) != QLatin1Char(' '))
            ++here;
        if (canvas.TextWidth(text.mid(q, here - q)) <= width) {
            if (here >= n) {
                lines.append({ text.mid(q), true });
                return lines;
            }
            // A space that still fits becomes the break point and the line keeps growing.
            if (text.at(here) == QLatin1Char(' ')) {
                lastBreak = here;
                ++here;
                continue;
            }
            lines.append({ text.mid(q, here - q), true });
            // Steps over the CR and, when one follows, its LF.
            here += here + 1 < n && text.at(here + 1) == QLatin1Char('\n') ? 2 : 1;
            q = here;
            lastBreak = -1;
            // Text ending in a line break gives no empty line after it: "ab\r\n" yields just "ab".
            if (q >= n)
                return lines;
            continue;
        }
        if (lastBreak >= 0) {
            // The space at the break is dropped; the line is marked as wrapped, not as ending a
            // paragraph.
            lines.append({ text.mid(q, lastBreak - q), false });
            q = here = lastBreak + 1;
            lastBreak = -1;
            continue;
        }
        // A word wider than the box is shortened a unit at a time but keeps at least one unit, so
        // each round makes progress.
        qsizetype end = std::max(here, q + 1);
        while (end > q + 1 && canvas.TextWidth(text.mid(q, end - q)) > width)
            --end;
        // The cut never ends on a high surrogate, keeping a pair on one line.
        if (end - q >= 2 && text.at(end - 1).isHighSurrogate())
            --end;
        // A cut that reaches the end of the text ends it: no empty line after.
        lines.append({ text.mid(q, end - q), end >= n });
        if (end >= n)
            return lines;
        q = here = end;
        lastBreak = -1;
    }
}

int DrawCaptionLines(TCanvas &canvas, const TCaptionLines &lines, QRect box, int vertical, int horizontal)
{
    const int left = box.x();
    const int top = box.y();
    const int right = box.x() + box.width();
    const int bottom = box.y() + box.height();
    const int lh = canvas.TextHeight(QStringLiteral("Yy"));
    const int total = int(lines.size()) * lh;
    int y0 = top;
    if (vertical == 1)
        y0 = (top + bottom - total) / 2;
    else if (vertical == 2)
        y0 = bottom - total;
    // Box top 0, height 100, three lines of 20: middle gives y0 = 20 and used 80; bottom gives y0
    // = 40 and used 100.
    const int used = std::min(total + y0 - top, bottom - top);
    // A block taller than the box starts at the top rather than above it.
    y0 = std::max(y0, top);

    const QRect clip(left, top, right - left, bottom - top);
    canvas.SetTextAlign(taLeft | taTop);
    canvas.SetBkMode(TBackgroundMode::Transparent);
    int y = y0;
    for (const TCaptionLine &line : lines) {
        // A line starting exactly at the bottom is still drawn, clipped away.
        if (y > bottom)
            break;
        const int w = canvas.TextWidth(line.Text);
        if (horizontal == 3) {
            // A paragraph's last justified line is drawn at its natural width; wrapped lines are
            // stretched to the box width and drawn unclipped.
            if (line.EndsParagraph) {
                canvas.ExtTextOut(left, y, etoClipped, clip, line.Text);
            } else {
                const int gaps = int(line.Text.count(QLatin1Char(' ')));
                const std::vector<int> advances = JustifiedAdvances(canvas, line.Text, gaps, right - left - w);
                canvas.ExtTextOut(left, y, 0, QRect(), line.Text, advances);
            }
        } else {
            int x = left;
            if (horizontal == 1)
                x = (right + left - w) / 2;
            else if (horizontal == 2)
                x = right - w;
            canvas.ExtTextOut(x, y, etoClipped, clip, line.Text);
        }
        y += lh;
    }
    return used;
}

int DrawCaption(TCanvas &canvas, const QString &text, QRect box, int vertical, int horizontal)
{
    // An empty box draws nothing and reports no height.
    if (box.width() <= 0 || box.height() <= 0)
        return 0;
    return DrawCaptionLines(canvas, WrapCaption(canvas, box.width(), text), box, vertical, horizontal);
}
