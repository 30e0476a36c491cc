/*
 * Holds a label stock and an ordered list of named designs, with the index of the current one and
 * a modified flag. Designs are created with a pointer to this document and are owned through
 * unique pointers in name–design entries. The current index follows its design through removals
 * and moves. The view hears about modification only on the first change after a clean state, and
 * MarkClean also clears each design's own flag.
 */
#include "document/LabelDocument.h"

#include "core/localisation/Localizer.h"
#include "document/DocumentView.h"
#include "document/EinzelEtikett.h"

#include <algorithm>

LabelDocument::LabelDocument(TEtikett stock)
    : m_stock(std::move(stock))
{ }

// Designs go before the stock their figures may still look at.
LabelDocument::~LabelDocument()
{
    m_designs.clear();
}

void LabelDocument::SetDesignName(int index, const QString &name)
{
    // at() throws std::out_of_range for a bad index.
    m_designs.at(size_t(index)).name = name;
}

int LabelDocument::IndexOfDesign(const TEinzelEtikett *design) const
{
    for (size_t i = 0; i < m_designs.size(); ++i) {
        if (m_designs[i].design.get() == design)
            return int(i);
    }
    return -1;
}

TEinzelEtikett *LabelDocument::CurrentDesign() const
{
    if (m_current < 0 || m_current >= DesignCount())
        return nullptr;
    return m_designs[size_t(m_current)].design.get();
}

void LabelDocument::SetCurrentIndex(int index)
{
    if (index >= 0 && index < DesignCount())
        m_current = index;
}

int LabelDocument::MaxDesigns() const
{
    // One design per label position, with at least 1: a 3 × 8 stock allows 24.
    return std::max(1, m_stock.Columns() * m_stock.Rows());
}

QString LabelDocument::NextDesignName() const
{
    const QString stem = GetText(QStringLiteral("IDS_CHILDMSG1")) + QLatin1Char(' ');
    // Takes the lowest free number: with "… 1" and "… 3" in use, it answers "… 2". The loop ends,
    // since only as many numbers as there are designs can be taken.
    for (int number = 1;; ++number) {
        const QString candidate = stem + QString::number(number);
        const bool used = std::any_of(m_designs.begin(), m_designs.end(),
            [&candidate](const Entry &entry) { return entry.name == candidate; });
        if (!used)
            return candidate;
    }
}

TEinzelEtikett *LabelDocument::AddDesign(const QString &name)
{
    if (!CanAddDesign())
        return nullptr;
    Entry entry { name.isEmpty() ? NextDesignName() : name, std::make_unique<TEinzelEtikett>(this) };
    TEinzelEtikett *design = entry.design.get();
    m_designs.push_back(std::move(entry));
    // The new design becomes the current one.
    m_current = DesignCount() - 1;
    return design;
}

void LabelDocument::RemoveDesign(int index)
{
    if (!CanRemoveDesign() || index < 0 || index >= DesignCount())
        return;
    m_designs.erase(m_designs.begin() + index);
    // The current index moves down when an earlier design is removed, or when it now points past
    // the end. With current 2, removing 1 gives 1, while removing 2 keeps 2, which is now the next
    // design.
    if (m_current >= DesignCount() || m_current > index)
        m_current = std::max(0, m_current - 1);
    SetModified();
}

void LabelDocument::MoveDesign(int from, int to)
{
    if (from < 0 || from >= DesignCount() || to < 0 || to >= DesignCount() || from == to)
        return;
    // The current design is remembered by pointer so that the index follows it: with current 0,
    // moving 0 to 2 leaves current at 2.
    TEinzelEtikett *current = CurrentDesign();
    Entry moved = std::move(m_designs[size_t(from)]);
    m_designs.erase(m_designs.begin() + from);
    m_designs.insert(m_designs.begin() + to, std::move(moved));
    m_current = IndexOfDesign(current);
    SetModified();
}

void LabelDocument::SetModified()
{
    // The view is told only on the change from unmodified to modified. A missing view is allowed.
    const bool first = !m_modified;
    m_modified = true;
    if (first && m_view)
        m_view->DocumentModified();
}

void LabelDocument::MarkClean()
{
    m_modified = false;
    for (Entry &entry : m_designs)
        entry.design->ClearModified();
}
