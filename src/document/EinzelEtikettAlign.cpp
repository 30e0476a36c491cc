// Aligning and distributing the selection on the visible edges of its
// figures (what a figure draws, not its unturned box).
#include "core/localisation/Localizer.h"
#include "document/EinzelEtikett.h"
#include "figures/Figure.h"

#include <algorithm>
#include <limits>

namespace {

// One axis of the visible extent: low edge, centre, high edge.
struct Axis
{
    double (TFigure::*low)() const;
    double (TFigure::*centre)() const;
    double (TFigure::*high)() const;
    void (TFigure::*setLow)(double);
    void (TFigure::*setCentre)(double);
    void (TFigure::*setHigh)(double);
    double (TFigure::*size)() const;
    // The index of each entry here is an Edge value (Low, Centre, High), so the position FirstSet
    // returns can be used directly as the edge to align.
    int alignBits[3];
    int distributeBits[4]; // low, centre, high, equal gaps
};

// Left is the low edge and right the high edge. The bit arrays follow the Edge order, so
// AlignFlag::Left sits at position 0 and DistributeHGaps at position 3.
const Axis kHorizontal { &TFigure::GetVisibleLeft, &TFigure::CenterX, &TFigure::GetVisibleRight,
    &TFigure::SetVisibleLeft, &TFigure::SetCenterX, &TFigure::SetVisibleRight, &TFigure::VisibleWidth,
    { AlignFlag::Left, AlignFlag::HCentre, AlignFlag::Right },
    { AlignFlag::DistributeLeft, AlignFlag::DistributeHCentre, AlignFlag::DistributeRight,
        AlignFlag::DistributeHGaps } };

// Top is the low edge and bottom the high edge, so vertical values grow downwards, in the same way
// horizontal values grow to the right.
const Axis kVertical { &TFigure::GetVisibleTop, &TFigure::CenterY, &TFigure::GetVisibleBottom,
    &TFigure::SetVisibleTop, &TFigure::SetCenterY, &TFigure::SetVisibleBottom, &TFigure::VisibleHeight,
    { AlignFlag::Top, AlignFlag::VCentre, AlignFlag::Bottom },
    { AlignFlag::DistributeTop, AlignFlag::DistributeVCentre, AlignFlag::DistributeBottom,
        AlignFlag::DistributeVGaps } };

// These values match the positions in alignBits and distributeBits. Gaps appears only in
// distributeBits.
enum Edge { Low = 0, Centre = 1, High = 2, Gaps = 3 };

// The first of |bits| set in |flags|, as its position; -1 when none is.
template<size_t N> int FirstSet(int flags, const int (&bits)[N])
{
    // Earlier bits take precedence. With both Left and Right set, the loop returns 0, so only the
    // left edge is aligned.
    for (size_t i = 0; i < N; ++i) {
        if (flags & bits[i])
            return int(i);
    }
    return -1;
}

double Value(const Axis &axis, const TFigure &figure, int edge)
{
    // Centre, and any other value such as Gaps, falls through to the centre getter.
    switch (edge) {
    case Low:
        return (figure.*axis.low)();
    case High:
        return (figure.*axis.high)();
    default:
        return (figure.*axis.centre)();
    }
}

void SetValue(const Axis &axis, TFigure &figure, int edge, double value)
{
    // As in Value, every edge other than Low and High moves the centre.
    switch (edge) {
    case Low:
        (figure.*axis.setLow)(value);
        return;
    case High:
        (figure.*axis.setHigh)(value);
        return;
    default:
        (figure.*axis.setCentre)(value);
        return;
    }
}

// Where alignment puts the chosen edge: on the label, on the last selected
// figure or on the selection's extent; without a relation 0 (low edge,
// centre) or the label's far edge.
double AlignTarget(
    const Axis &axis, int flags, int edge, double extent, const std::vector<TFigure *> &selection)
{
    // ToLabel is tested first, so it wins over the other relations. For a label extent of 100, the
    // targets are 0, 50 or 100.
    if (flags & AlignFlag::ToLabel)
        return edge == Low ? 0 : edge == Centre ? extent / 2 : extent;
    if (flags & AlignFlag::ToLastSelected)
        return Value(axis, *selection.back(), edge);
    if (flags & AlignFlag::ToSelection) {
        // The limits start outside any real value, so the first figure sets both bounds. For left
        // edges 10 and 30 and right edges 20 and 50, the result is low 10, high 50 and centre 30.
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (const TFigure *figure : selection) {
            low = std::min(low, (figure->*axis.low)());
            high = std::max(high, (figure->*axis.high)());
        }
        return edge == Low ? low : edge == Centre ? (low + high) / 2 : high;
    }
    return edge == High ? extent : 0;
}

// The figures ordered by one of their visible values, each value measured
// once.
std::vector<TFigure *> SortedBy(const Axis &axis, const std::vector<TFigure *> &figures, int edge)
{
    // Each key is paired with its figure, so every getter is called once rather than at each
    // comparison.
    std::vector<std::pair<double, TFigure *>> keyed;
    keyed.reserve(figures.size());
    for (TFigure *figure : figures)
        keyed.emplace_back(Value(axis, *figure, edge), figure);
    // A stable sort keeps the selection order among figures with equal keys. That order decides
    // which of them ends up first or last.
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<TFigure *> sorted;
    sorted.reserve(keyed.size());
    for (const auto &[key, figure] : keyed)
        sorted.push_back(figure);
    return sorted;
}

void Align(const Axis &axis, int flags, double extent, const std::vector<TFigure *> &selection)
{
    const int edge = FirstSet(flags, axis.alignBits);
    // A negative edge means no align bit for this axis is set, so the figures on this axis stay
    // where they are.
    if (edge < 0)
        return;
    const double target = AlignTarget(axis, flags, edge, extent, selection);
    for (TFigure *figure : selection)
        SetValue(axis, *figure, edge, target);
}

void Distribute(const Axis &axis, int flags, double extent, const std::vector<TFigure *> &selection)
{
    const int mode = FirstSet(flags, axis.distributeBits);
    const size_t n = selection.size();
    // With fewer than two figures there is nothing to space, and n - 1 would divide by zero.
    if (mode < 0 || n < 2)
        return;
    // Equal-gap mode sorts by centre. This keeps overlapping figures in a sensible order.
    const std::vector<TFigure *> sorted = SortedBy(axis, selection, mode == Gaps ? Centre : mode);
    TFigure &first = *sorted.front();
    TFigure &last = *sorted.back();
    // The outermost figures are pinned to the label's edges before spacing. The spacing below then
    // reads their new positions.
    if (flags & AlignFlag::OverWholeLabel) {
        (first.*axis.setLow)(0);
        (last.*axis.setHigh)(extent);
    }
    if (mode != Gaps) {
        const double start = Value(axis, first, mode);
        // For example, with start 10, last 70 and n = 4, the step is 20. The two middle figures go
        // to 30 and 50, while the first and last stay where they are.
        const double step = (Value(axis, last, mode) - start) / double(n - 1);
        for (size_t k = 1; k + 1 < n; ++k)
            SetValue(axis, *sorted[k], mode, start + double(k) * step);
        return;
    }
    // For example, a span from low edge 0 to high edge 100 holding three figures of width 20 gives
    // a gap of (100 - 60) / 2 = 20. The middle figure then starts at 20 + 20 = 40. If the sizes
    // exceed the span, the gap is negative.
    double total = 0;
    for (const TFigure *figure : sorted)
        total += (figure->*axis.size)();
    const double gap = ((last.*axis.high)() - (first.*axis.low)() - total) / double(n - 1);
    // Each middle figure is placed after the high edge of its predecessor, which has already been
    // moved. The last figure keeps its place.
    for (size_t k = 1; k + 1 < n; ++k)
        (sorted[k]->*axis.setLow)((sorted[k - 1]->*axis.high)() + gap);
}

} // namespace

bool TEinzelEtikett::AlignSelection(int flags)
{
    if (m_selection.empty()) {
        Beep();
        return false;
    }
    // Trackers are hidden while the figures move and shown again at the end.
    ShowTrackers(0);
    // A single undo step covers every move on both axes.
    m_undo.PushProperty(GetText(QStringLiteral("IDS_UNDOPOSITION")));
    const std::vector<TFigure *> selection = Selection();
    // The figures are invalidated before and after the moves, so both the old and the new areas
    // repaint.
    for (TFigure *figure : selection)
        figure->Invalidate();
    const QSizeF size = DesignSize();
    // Alignment on both axes runs before distribution. Distribution therefore spaces figures from
    // their aligned positions.
    Align(kHorizontal, flags, size.width(), selection);
    Align(kVertical, flags, size.height(), selection);
    Distribute(kHorizontal, flags, size.width(), selection);
    Distribute(kVertical, flags, size.height(), selection);
    for (TFigure *figure : selection)
        figure->Invalidate();
    ShowTrackers(1);
    SetModified();
    return true;
}
