/*
 * Lays out box text and draws it turned about a pivot. The text is cut at its first NUL and given
 * CR LF line ends, every prefix width is measured once, and BoxTextPass fills each line greedily
 * word by word, cutting inside a word only when a single word is wider than the box. Each line's
 * top-left origin is rotated about the pivot and the font's escapement turns the glyphs to match.
 * DrawBoxText first runs a measure-only pass for middle or bottom placement, moves the box top by
 * the measured height, then draws; JustifiedAdvances spreads spare pixels over spaces for printer
 * output and for captions.
 */
#include "text/BoxText.h"

#include "core/Rounding.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

unsigned BoxTextFlags(int horizontal, int vertical)
{
    static constexpr unsigned horizontalFlags[] = { tfLeft, tfCenter, tfRight, tfJustify };
    static constexpr unsigned verticalFlags[] = { tfTop, tfMiddle, tfBottom };
    // Out-of-range values fall back: horizontal 7 gives tfLeft, vertical -1 gives tfTop; (3, 1)
    // gives tfJustify | tfMiddle = 0x28.
    const unsigned h = horizontal >= 0 && horizontal < 4 ? horizontalFlags[horizontal] : tfLeft;
    const unsigned v = vertical >= 0 && vertical < 3 ? verticalFlags[vertical] : tfTop;
    return h | v;
}

namespace {

// Text as the layout walks it: the part before any NUL, line feeds without a
// carriage return before them made into CR LF (editors hand out bare LFs).
QString layoutText(const QString &text)
{
    QString result = text.left(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)));
    for (qsizetype i = 0; i < result.size(); ++i) {
        // "a\nb" becomes "a\r\nb"; an existing "\r\n" is left alone.
        if (result.at(i) == QLatin1Char('\n') && (i == 0 || result.at(i - 1) != QLatin1Char('\r'))) {
            result.insert(i, QLatin1Char('\r'));
            // Steps past the inserted CR so the LF now after it is not tested again.
            ++i;
        }
    }
    return result;
}

// Widths of every prefix: prefix[i] is the width of the first i UTF-16 units
// (a surrogate pair's width is on its first half).
std::vector<int> prefixWidths(const TCanvas &canvas, const QString &text)
{
    const QList<int> advances = canvas.characterAdvances(text);
    // One more entry than there are UTF-16 units, so width(a, b) = prefix[b] - prefix[a] works for
    // b equal to the text length.
    std::vector<int> prefix(size_t(text.size()) + 1, 0);
    for (qsizetype i = 0; i < advances.size(); ++i)
        prefix[size_t(i) + 1] = prefix[size_t(i)] + advances[i];
    return prefix;
}

// One step back over a whole character (a surrogate pair counts as one).
qsizetype previousCharacter(const QString &text, qsizetype i)
{
    // Stepping back two units over a pair keeps a cut from splitting a surrogate pair.
    if (i >= 2 && text.at(i - 1).isLowSurrogate() && text.at(i - 2).isHighSurrogate())
        return i - 2;
    return i - 1;
}

} // namespace

std::vector<int> JustifiedAdvances(const TCanvas &canvas, const QString &line, int gaps, int extra)
{
    const QList<int> natural = canvas.characterAdvances(line);
    std::vector<int> advances(natural.begin(), natural.end());
    if (gaps <= 0)
        return advances;
    // Extra 7 over gaps 3: q = 2, r = 1; the accumulator reaches 1 = gaps/2 at the first space
    // (+1, back to -2) and stays below at the others, giving +3, +2, +2 = 7.
    const int q = extra / gaps;
    const int r = extra % gaps;
    int acc = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) != QLatin1Char(' '))
            continue;
        advances[size_t(i)] += q;
        acc += r;
        if (acc >= gaps / 2) {
            advances[size_t(i)] += 1;
            acc -= gaps;
        }
    }
    return advances;
}

int BoxTextPass(TCanvas &canvas, const QString &rawText, QRect box, TBoxTextResult &result, unsigned flags,
    double angle, QPoint pivot)
{
    const QString text = layoutText(rawText);
    const qsizetype n = text.size();
    const int boxLeft = box.x();
    const int boxTop = box.y();
    const int boxRight = box.x() + box.width();
    const int boxBottom = box.y() + box.height();
    const bool measureOnly = flags & tfMeasureOnly;
    const bool onPrinter = canvas.deviceCaps().printer;

    TFont font = canvas.Font();
    // Escapement is in tenths of a degree with the sign flipped, rounded half-even: an angle of 30
    // gives -300.
    font.setEscapement(angle == 0 ? 0 : RoundHalfEven(-10 * angle));
    canvas.setFont(font);

    const int W = boxRight - boxLeft;
    int y = boxTop;
    // The result starts collapsed at the pivot; the alignment flags move its start edges to one
    // pixel inside the box, and drawn lines widen it below.
    result = TBoxTextResult { pivot.x(), pivot.y(), pivot.x(), pivot.y(), true };
    if (flags & (tfLeft | tfJustify))
        result.Left = result.Right = boxLeft + 1;
    if (flags & tfRight)
        result.Left = result.Right = boxRight - 1;
    if (flags & tfTop)
        result.Top = result.Bottom = boxTop + 1;
    if (flags & tfBottom)
        result.Top = result.Bottom = boxBottom - 1;

    // One line height, from "Xy", is used for every line, blank ones included.
    const int lh = canvas.GetTextExtent(QStringLiteral("Xy")).height();
    const std::vector<int> prefix = prefixWidths(canvas, text);
    auto width = [&](qsizetype from, qsizetype to) {
        return prefix[size_t(to)] - prefix[size_t(from)];
    };
    auto at = [&](qsizetype i) {
        return i < n ? text.at(i) : QChar(0);
    };
    const double theta = angle * M_PI / 180;
    const double cosT = std::cos(theta);
    const double sinT = std::sin(theta);

    canvas.SetBkMode(TBackgroundMode::Transparent);
    canvas.SetTextAlign(taLeft | taTop);
    qsizetype p = 0;
    int lines = 0;
    bool stop = false;
    while (at(p) != QChar(0) && !stop) {
        const qsizetype lineStart = p;
        int gaps = 0;
        const qsizetype start = p;
        qsizetype mark = p;
        // Each round extends p to the next space, CR or end; gaps counts the spaces passed, and
        // mark keeps the end of the last word that fitted.
        for (;;) {
            mark = p;
            while (p < n && text.at(p) != QLatin1Char('\r') && text.at(p) != QLatin1Char(' '))
                ++p;
            const int w = width(start, p);
            if (w > W) {
                gaps -= 1;
                break;
            }
            if (at(p) == QLatin1Char('\r') || at(p) == QChar(0)) {
                // A last word that makes the line exactly as wide as the box
                // goes to the next line, unless it is the line's only word:
                // moving that would make no progress at all.
                if (w < W || mark == start)
                    mark = p;
                break;
            }
            ++p;
            ++gaps;
        }
        // gaps of -1 means the first word alone is wider than the box; it is taken whole and cut
        // by characters below.
        if (gaps == -1)
            mark = p;
        else
            p = mark;
        // Trailing spaces are not measured, so right and centre alignment ignore them.
        while (mark > start && text.at(mark - 1) == QLatin1Char(' '))
            --mark;
        // A word wider than the box is cut one character at a time; if even one character is too
        // wide, mark reaches start, the line is empty and the no-progress stop below ends the
        // pass.
        while (mark > start && width(start, mark) > W) {
            mark = previousCharacter(text, mark);
            p = mark;
        }

        const QString line = text.mid(start, mark - start);
        const int w = width(start, mark);
        int x = boxLeft;
        if (flags & tfRight)
            x = boxRight - w;
        else if (flags & tfCenter)
            x = (boxRight + boxLeft - w) / 2;

        const bool endsParagraph = at(p) == QLatin1Char('\r') || at(p) == QChar(0);
        // Only lines that end by wrapping and have at least one space are stretched; a paragraph's
        // last line keeps its natural width.
        const bool justify = (flags & tfJustify) && at(p) != QChar(0) && gaps > 0 && at(p) != QLatin1Char('\r');
        if (justify) {
            canvas.SetTextJustification(W - w, gaps);
            result.Left = boxLeft;
            result.Right = boxRight;
        }
        if (!measureOnly) {
            result.Left = std::min(result.Left, x);
            result.Top = std::min(result.Top, y);
            result.Right = std::max(result.Right, x + w);
            result.Bottom = std::max(result.Bottom, y + lh);
            const double dx = x - pivot.x();
            const double dy = y - pivot.y();
            // The line origin is turned about the pivot: at 90 degrees a point 10 pixels right of
            // the pivot goes to 10 pixels below it.
            const int xr = RoundHalfEven(pivot.x() + cosT * dx - sinT * dy);
            const int yr = RoundHalfEven(pivot.y() + sinT * dx + cosT * dy);
            // On a printer the stretching is given as explicit per-character advances instead of
            // the canvas justification.
            if (onPrinter && (flags & tfJustify)) {
                canvas.SetTextJustification(0, 0);
                if (endsParagraph) {
                    canvas.TextOut(xr, yr, line);
                } else {
                    const std::vector<int> advances = JustifiedAdvances(canvas, line, gaps, W - w);
                    canvas.ExtTextOut(xr, yr, 0, QRect(), line, advances);
                }
            } else {
                canvas.TextOut(xr, yr, line);
            }
        }
        canvas.SetTextJustification(0, 0);
        y += lh;
        // The pass stops as soon as another line would run past the box bottom.
        if (y + std::abs(lh) > boxBottom) {
            stop = true;
            // Looks past one space and a line end without moving p; any text left after that means
            // not all of it fitted.
            qsizetype rest = p;
            if (at(rest) == QLatin1Char(' '))
                ++rest;
            if (at(rest) == QLatin1Char('\r'))
                ++rest;
            if (at(rest) == QLatin1Char('\n'))
                ++rest;
            if (rest < n)
                result.AllFits = false;
        } else {
            if (at(p) == QLatin1Char(' '))
                ++p;
            if (at(p) == QLatin1Char('\r'))
                ++p;
            if (at(p) == QLatin1Char('\n'))
                ++p;
            // Each further CR is a blank line that only moves y down and counts in the returned
            // height.
            while (at(p) == QLatin1Char('\r')) {
                p += at(p + 1) == QLatin1Char('\n') ? 2 : 1;
                y += lh;
            }
        }
        ++lines;
        // A line that consumed nothing, or the 10000th line, ends the pass.
        if (p == lineStart || lines >= kBoxTextMaxLines)
            stop = true;
    }

    // Resetting the escapement leaves the canvas font unrotated for later callers.
    font.setEscapement(0);
    canvas.setFont(font);
    return y - boxTop;
}

void DrawBoxText(TCanvas &canvas, const QString &text, QRect box, TBoxTextResult &result, unsigned flags,
    double angle)
{
    // The pivot comes from the original box, so the measuring and drawing passes turn about the
    // same point even after the top moves.
    const QPoint pivot((box.x() + box.x() + box.width()) / 2, (box.y() + box.y() + box.height()) / 2);
    const int bottom = box.y() + box.height();
    // setTop keeps the bottom edge where it is.
    if (flags & tfMiddle) {
        const int h = BoxTextPass(canvas, text, box, result, tfMeasureOnly, angle, pivot);
        // Box top 100, height 200, text height 80: the top moves to 100 + 60 = 160 while the
        // bottom stays at 300.
        box.setTop(box.y() + (box.height() - h) / 2);
    } else if (flags & tfBottom) {
        const int h = BoxTextPass(canvas, text, box, result, tfMeasureOnly, angle, pivot);
        box.setTop(bottom - h);
    }
    // The drawing pass overwrites the result the measuring pass left.
    BoxTextPass(canvas, text, box, result, flags, angle, pivot);
}
