/*
 * Turns a sheet layout and the wizard's choices into LabelStep calls on a LabelSink, without
 * drawing anything. The constructor fixes the positions per sheet. Run then picks one of three
 * loops: designs kept together, designs alternating until SheetCount sheets are filled, or designs
 * alternating for CopiesPerDesign labels each. All loops share NextPosition, which applies the
 * mask only on sheet 1, and TotalCount, which every step carries.
 */
#include "print/LabelSequence.h"

#include <algorithm>
#include <limits>

LabelSequence::LabelSequence(LabelSequenceSetup setup)
    : m_setup(std::move(setup))
{
    // Negative columns or rows count as zero, and the product is taken in 64 bits and then capped
    // at the largest int; 3 columns by 8 rows give 24.
    const qint64 positions = qint64(std::max(m_setup.Columns, 0)) * std::max(m_setup.Rows, 0);
    m_positions = int(std::min<qint64>(positions, std::numeric_limits<int>::max()));
}

bool LabelSequence::IsPresent(int position) const
{
    // A position past the end of the mask is present: with mask "101", position 2 is missing and
    // position 4 is present.
    return position > m_setup.Mask.size() || m_setup.Mask.at(position - 1) == QLatin1Char('1');
}

int LabelSequence::FreePositions() const
{
    int free = 0;
    for (int p = 1; p <= m_positions; ++p)
        free += IsPresent(p) ? 1 : 0;
    return free;
}

int LabelSequence::TotalCount() const
{
    if (!m_setup.BySheets)
        return m_setup.CopiesPerDesign;
    if (m_setup.DesignCount <= 0)
        return 0;
    // 64 bits: a large sheet count times the positions per sheet must not wrap.
    const qint64 labels = FreePositions() + (qint64(m_setup.SheetCount) - 1) * m_positions;
    // Example: 24 positions, 20 of them free on sheet 1, 3 sheets and 2 designs give 20 + 2 × 24 =
    // 68 labels, so 34 per design.
    const qint64 perDesign = labels / m_setup.DesignCount; // truncates towards zero
    return int(
        std::clamp<qint64>(perDesign, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int LabelSequence::NextPosition(int sheet, int position) const
{
    // Later sheets take every position and wrap from the last one back to 1.
    if (sheet > 1)
        return position >= m_positions ? 1 : position + 1;
    for (int p = position + 1; p <= m_positions; ++p) {
        if (IsPresent(p))
            return p;
    }
    // No present position is left on sheet 1, so the next sheet starts.
    return 1;
}

void LabelSequence::Run(LabelSink &sink) const
{
    if (m_positions < 1 || m_setup.DesignCount < 1)
        return;
    if (m_setup.KeepTogether)
        RunTogether(sink);
    else if (m_setup.BySheets)
        RunAlternatingSheets(sink);
    else
        RunAlternatingCount(sink);
}

// Filling sheets checks for an abort after each design, counting labels before
// each label.
void LabelSequence::RunTogether(LabelSink &sink) const
{
    const int total = TotalCount();
    const bool abortPerDesign = m_setup.BySheets;
    int sheet = 1;
    int position = 0;
    for (int design = 0; design < m_setup.DesignCount; ++design) {
        for (int j = 1; j <= total; ++j) {
            if (!abortPerDesign && sink.Aborted())
                return;
            position = NextPosition(sheet, position);
            const bool firstLabel = design == 0 && j == 1;
            // Reaching position 1 again starts a sheet, except for the very first label, which
            // already lies on sheet 1.
            if (position == 1 && !firstLabel) {
                ++sheet;
                sink.NewSheet(sheet);
            }
            sink.Label({ sheet, position, design, total });
        }
        if (abortPerDesign && sink.Aborted())
            return;
    }
}

// Runs until the position after a label falls onto a sheet beyond SheetCount,
// so the last sheet is filled and no blank page follows it.
void LabelSequence::RunAlternatingSheets(LabelSink &sink) const
{
    const int total = TotalCount();
    int sheet = 1;
    int position = NextPosition(sheet, 0);
    int design = 0;
    while (sheet <= m_setup.SheetCount) {
        if (sink.Aborted())
            return;
        sink.Label({ sheet, position, design, total });
        // The designs cycle 0, 1, … DesignCount − 1 and back to 0, one per label.
        design = (design + 1) % m_setup.DesignCount;
        position = NextPosition(sheet, position);
        if (position == 1) {
            ++sheet;
            if (sheet <= m_setup.SheetCount)
                sink.NewSheet(sheet);
        }
    }
}

void LabelSequence::RunAlternatingCount(LabelSink &sink) const
{
    const int total = TotalCount();
    const qint64 labels = qint64(m_setup.DesignCount) * std::max(m_setup.CopiesPerDesign, 0);
    int sheet = 1;
    int position = NextPosition(sheet, 0);
    int design = 0;
    for (qint64 label = 1; label <= labels; ++label) {
        if (sink.Aborted())
            return;
        sink.Label({ sheet, position, design, total });
        design = (design + 1) % m_setup.DesignCount;
        position = NextPosition(sheet, position);
        if (position == 1) {
            ++sheet;
            // There is no NewSheet after the final label, even when that label filled the sheet.
            if (label < labels)
                sink.NewSheet(sheet);
        }
    }
}
