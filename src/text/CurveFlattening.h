#pragma once

#include "core/FloatPoint.h"

#include <cmath>

// Adaptive flattening of a parametric curve, shared by the float contour
// builder and the render manager: the interval is halved until the point at
// the middle lies within 0.7 pixels of the chord (or 16 levels deep), and the
// end point of every accepted piece is emitted. The start point of the curve
// is never emitted: it is the end of what came before.
namespace CurveFlattening {

constexpr double kTolerance = 0.7;
constexpr double kToleranceSquared = 0.49;
constexpr double kDegenerateChord = 0.0001;
constexpr int kMaxDepth = 16;

// True when |m| lies close enough to the chord |a|-|b| to stop halving. A
// chord shorter than kDegenerateChord in both axes accepts points within the
// tolerance of its start in both axes.
inline bool NearChord(TFloatPoint a, TFloatPoint b, TFloatPoint m)
{
    const double dx = double(b.X) - a.X;
    const double dy = double(b.Y) - a.Y;
    if (std::fabs(dx) < kDegenerateChord && std::fabs(dy) < kDegenerateChord)
        return std::fabs(double(a.X) - m.X) <= kTolerance && std::fabs(double(a.Y) - m.Y) <= kTolerance;
    const double cross = dx * (double(m.Y) - a.Y) - dy * (double(m.X) - a.X);
    return cross * cross <= kToleranceSquared * (dx * dx + dy * dy);
}

// Flattens eval(t) over [t0, t1]. With |firstSplitAt04| a split that would
// fall exactly at 0.5 falls at 0.4 of the interval instead, so the first
// split of [0, 1] does not sit on the symmetry axis of a symmetric curve.
template <class Eval, class Emit>
class Flattener
{
public:
    Flattener(const Eval &eval, const Emit &sink, bool firstSplitAt04)
        : m_eval(eval)
        , m_sink(sink)
        , m_firstSplitAt04(firstSplitAt04)
    { }

    void Run(double t0, double t1)
    {
        m_depth = 0;
        Split(t0, m_eval(t0), t1, m_eval(t1));
    }

private:
    void Split(double t0, TFloatPoint a, double t1, TFloatPoint b)
    {
        ++m_depth;
        double tm = t0 + (t1 - t0) * 0.5;
        if (m_firstSplitAt04 && tm == 0.5)
            tm = t0 + (t1 - t0) * 0.4;
        const TFloatPoint m = m_eval(tm);
        if (m_depth > kMaxDepth || NearChord(a, b, m)) {
            m_sink(b);
        } else {
            Split(t0, a, tm, m);
            Split(tm, m, t1, b);
        }
        --m_depth;
    }

    const Eval &m_eval;
    const Emit &m_sink;
    bool m_firstSplitAt04;
    int m_depth = 0;
};

template <class Eval, class Emit>
void Flatten(const Eval &eval, double t0, double t1, const Emit &sink, bool firstSplitAt04 = false)
{
    Flattener<Eval, Emit>(eval, sink, firstSplitAt04).Run(t0, t1);
}

// A Bezier curve of any degree in Bernstein form at |t|; the binomial
// coefficients come from C(n, k) = C(n, k - 1) * (n - k + 1) / k.
template <class Points>
TFloatPoint BezierPoint(const Points &p, int count, double t)
{
    const int n = count - 1;
    if (n < 0)
        return {};
    double x = 0, y = 0, c = 1;
    const double s = 1 - t;
    for (int k = 0; k <= n; ++k) {
        if (k > 0)
            c = c * (n - k + 1) / k;
        const double w = c * std::pow(t, k) * std::pow(s, n - k);
        x += w * p[k].X;
        y += w * p[k].Y;
    }
    return TFloatPoint { float(x), float(y) };
}

} // namespace CurveFlattening
