#include "platform/RegionOutline.h"

#include <QList>
#include <QPolygonF>

#include <cmath>
#include <utility>
#include <vector>

namespace {

struct Span
{
    int left; // first pixel
    int right; // one past the last pixel
};

struct Band
{
    int top;
    int bottom; // one past the last row
    std::vector<Span> spans;
};

// One polygon in the making: its left and right edges from the top down.
struct Chain
{
    QPolygonF left;
    QPolygonF right;
    Span last {};
    int bottom = 0;
};

std::vector<Band> bands(const QRegion &region)
{
    std::vector<Band> result;
    for (const QRect &r : region) {
        const int bottom = r.top() + r.height();
        if (result.empty() || result.back().top != r.top() || result.back().bottom != bottom)
            result.push_back({ r.top(), bottom, {} });
        result.back().spans.push_back({ r.left(), r.left() + r.width() });
    }
    return result;
}

bool overlaps(const Span &a, const Span &b)
{
    return a.left < b.right && b.left < a.right;
}

// Distance of p from the line through a and b (from a where they meet).
double distance(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (length == 0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    return std::abs(d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / length;
}

// Douglas-Peucker, with its own stack rather than recursion: the points of
// |line| that keep it within |tolerance|, ends included.
QPolygonF simplified(const QPolygonF &line, double tolerance)
{
    const qsizetype n = line.size();
    if (n <= 2)
        return line;
    std::vector<bool> keep(size_t(n), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<qsizetype, qsizetype>> todo { { 0, n - 1 } };
    while (!todo.empty()) {
        const auto [from, to] = todo.back();
        todo.pop_back();
        double farthest = 0;
        qsizetype at = -1;
        for (qsizetype i = from + 1; i < to; ++i) {
            const double d = distance(line[i], line[from], line[to]);
            if (d > farthest) {
                farthest = d;
                at = i;
            }
        }
        if (at >= 0 && farthest > tolerance) {
            keep[size_t(at)] = true;
            todo.push_back({ from, at });
            todo.push_back({ at, to });
        }
    }
    QPolygonF result;
    for (qsizetype i = 0; i < n; ++i)
        if (keep[size_t(i)])
            result.append(line[i]);
    return result;
}

void close(Chain &chain, QPainterPath &path, double tolerance)
{
    QPolygonF polygon = simplified(chain.left, tolerance);
    const QPolygonF right = simplified(chain.right, tolerance);
    for (qsizetype i = right.size() - 1; i >= 0; --i)
        polygon.append(right[i]);
    path.addPolygon(polygon);
    path.closeSubpath();
}

void extend(Chain &chain, const Band &band, const Span &span)
{
    chain.left << QPointF(span.left, band.top) << QPointF(span.left, band.bottom);
    chain.right << QPointF(span.right, band.top) << QPointF(span.right, band.bottom);
    chain.last = span;
    chain.bottom = band.bottom;
}

} // namespace

QPainterPath RegionOutline(const QRegion &region, double tolerance)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    std::vector<Chain> open;
    for (const Band &band : bands(region)) {
        const bool joins = !open.empty() && open.front().bottom == band.top;
        // How many spans of the band above each span touches, and the other
        // way round; only a one-to-one touch continues a polygon. Both lists
        // run left to right without overlaps, so one pass finds every touch.
        std::vector<int> above(band.spans.size(), 0);
        std::vector<size_t> touched(band.spans.size(), 0);
        std::vector<int> below(open.size(), 0);
        for (size_t i = 0, k = 0; joins && i < band.spans.size() && k < open.size();) {
            if (overlaps(band.spans[i], open[k].last)) {
                ++above[i];
                ++below[k];
                touched[i] = k;
            }
            if (band.spans[i].right < open[k].last.right)
                ++i;
            else
                ++k;
        }
        std::vector<Chain> next;
        std::vector<bool> continued(open.size(), false);
        for (size_t i = 0; i < band.spans.size(); ++i) {
            const Span &span = band.spans[i];
            const size_t k = touched[i];
            if (above[i] == 1 && below[k] == 1) {
                continued[k] = true;
                next.push_back(std::move(open[k]));
            } else {
                next.push_back({});
            }
            extend(next.back(), band, span);
        }
        for (size_t k = 0; k < open.size(); ++k)
            if (!continued[k])
                close(open[k], path, tolerance);
        open = std::move(next);
    }
    for (Chain &chain : open)
        close(chain, path, tolerance);
    return path;
}
