/*
 * Builds the stock chooser's list from the catalogue rows, followed by the user stocks that can be
 * loaded from the settings section, and writes that section at once whenever a user stock is
 * added, changed or removed. Built-in entries keep their catalogue row index so Retranslate can
 * rename them; user entries carry -1 and count as user stocks because their key number lies above
 * the last catalogue key. IndexOf finds a stock by its full layout first, then by catalogue
 * options under any name. Modify and Remove ignore built-in entries and invalid indices.
 */
#include "document/StockList.h"

#include "core/localisation/Localizer.h"
#include "document/StockCatalogue.h"
#include "platform/Settings.h"

#include <climits>

namespace {

// Everything SameLayout compares but the name, plus the sheet options that
// tell two catalogue rows of one product apart (front and back of an inlay,
// a sheet fed straight or turned).
bool SameCatalogueStock(const TEtikett &a, const TEtikett &b)
{
    // Each value is compared with ==, so two stocks match only when every stored number and flag
    // is identical.
    return a.StockId() == b.StockId() && a.LabelWidth() == b.LabelWidth()
        && a.LabelHeight() == b.LabelHeight() && a.MarginLeft() == b.MarginLeft()
        && a.MarginTop() == b.MarginTop() && a.GapX() == b.GapX() && a.GapY() == b.GapY()
        && a.Columns() == b.Columns() && a.Rows() == b.Rows() && a.SheetWidth() == b.SheetWidth()
        && a.SheetHeight() == b.SheetHeight() && a.Turned() == b.Turned() && a.BackSide() == b.BackSide();
}

} // namespace

StockList::StockList(const StockCatalogue &catalogue, const TNZRegIniFile &settings)
    : m_catalogue(&catalogue)
{
    const QList<CatalogueRow> &rows = catalogue.rows();
    // Catalogue entries come first, keyed by the row's number, and store their row index i so
    // Retranslate can look the caption up again.
    for (int i = 0; i < rows.size(); ++i)
        m_entries.push_back(
            { QString::number(rows[i].number), TEtikett::FromCatalogue(rows[i], catalogue), i });
    // User stocks follow in the section's key order; a value that LoadDefinition rejects is left
    // out of the list but stays in the settings, and NewKey steps over its key.
    for (const QString &key : settings.ReadSection(UserStock::Section)) {
        TEtikett stock(catalogue);
        if (stock.LoadDefinition(settings, UserStock::Section, key))
            m_entries.push_back({ key, std::move(stock), -1 });
    }
}

int StockList::IndexOf(const TEtikett &stock) const
{
    // The first pass also needs name and id to agree; only when no entry passes does the second
    // pass accept a built-in entry under another name, e.g. a document that stored another
    // language's caption for a catalogue row.
    for (int i = 0; i < Count(); ++i) {
        if (Stock(i).SameLayout(stock))
            return i;
    }
    for (int i = 0; i < Count(); ++i) {
        if (!Entry(i).IsUserDefined() && SameCatalogueStock(Stock(i), stock))
            return i;
    }
    return -1;
}

void StockList::Retranslate()
{
    for (StockEntry &entry : m_entries) {
        // User stocks keep the name the user gave them; only catalogue entries take a new caption.
        if (entry.catalogueRow >= 0)
            entry.stock.SetName(GetText(m_catalogue->rows().at(entry.catalogueRow).captionKey));
    }
}

int StockList::Add(const UserStockDefinition &definition, TNZRegIniFile &settings)
{
    // The stock is built on the catalogue and gets its key before it is stored, so the settings
    // value and the list entry share the key; append makes the new index Count() - 1.
    StockEntry entry { NewKey(settings), TEtikett(*m_catalogue), -1 };
    ApplyDefinition(entry.stock, definition);
    entry.stock.StoreDefinition(settings, UserStock::Section, entry.key);
    m_entries.push_back(std::move(entry));
    return Count() - 1;
}

void StockList::Modify(int index, const UserStockDefinition &definition, TNZRegIniFile &settings)
{
    // Built-in entries and out-of-range indices change nothing, in the list or in the settings.
    if (!IsUserDefined(index))
        return;
    StockEntry &entry = m_entries.at(size_t(index));
    ApplyDefinition(entry.stock, definition);
    entry.stock.StoreDefinition(settings, UserStock::Section, entry.key);
}

void StockList::Remove(int index, TNZRegIniFile &settings)
{
    if (!IsUserDefined(index))
        return;
    settings.DeleteKey(UserStock::Section, Entry(index).key);
    // Later entries move down by one, so an index taken before the call names the next entry
    // afterwards.
    m_entries.erase(m_entries.begin() + index);
}

// One more than the last entry's key, at least 101; a value the list skipped
// as unreadable or listed earlier keeps its key, the new stock takes the next
// free one instead of overwriting it.
QString StockList::NewKey(const TNZRegIniFile &settings) const
{
    QStringList keys;
    for (const StockEntry &entry : m_entries)
        keys << entry.key;
    const QStringList taken = settings.ReadSection(UserStock::Section);
    // Example: NextKey answers 103, but the section still holds unreadable values "103" and "104";
    // the loop steps on to 105.
    int key = UserStock::NextKey(keys).toInt();
    while (taken.contains(QString::number(key)) && key < INT_MAX)
        ++key;
    return QString::number(key);
}

UserStockDefinition StockList::DefinitionOf(const TEtikett &stock)
{
    // The values are listed by position, so their order must follow the order of
    // UserStockDefinition's members.
    return { stock.LabelWidth(), stock.LabelHeight(), stock.MarginLeft(), stock.MarginTop(), stock.GapX(),
        stock.GapY(), stock.Columns(), stock.Rows(), stock.Name(), stock.SheetWidth(), stock.SheetHeight() };
}

void StockList::ApplyDefinition(TEtikett &stock, const UserStockDefinition &d)
{
    stock.SetLabelWidth(float(d.labelWidth));
    stock.SetLabelHeight(float(d.labelHeight));
    stock.SetMarginLeft(float(d.marginLeft));
    stock.SetMarginTop(float(d.marginTop));
    stock.SetGapX(float(d.gapX));
    stock.SetGapY(float(d.gapY));
    stock.SetColumns(d.columns);
    stock.SetRows(d.rows);
    stock.SetSheetWidth(float(d.sheetWidth));
    stock.SetSheetHeight(float(d.sheetHeight));
    stock.SetName(d.name);
    // The id comes from label width and height alone; the other values of the definition do not
    // enter it.
    stock.SetStockId(UserStock::StockIdFor(d.labelWidth, d.labelHeight));
}
