#pragma once

#include "document/Etikett.h"
#include "document/UserStock.h"

#include <QString>

#include <vector>

class StockCatalogue;
class TNZRegIniFile;

// One entry of the stock chooser: the key it is listed under and its stock.
// Built-in rows have their list number as key (at most 100); the user's own
// stocks have the name of their settings value ("101", "102", ...).
struct StockEntry
{
    QString key;
    TEtikett stock;
    // The catalogue row a built-in entry was made from; -1 for a user stock.
    int catalogueRow = -1;

    int KeyNumber() const { return key.toInt(); }
    bool IsUserDefined() const { return KeyNumber() > UserStock::LastCatalogueKey; }
};

// The stocks the stock chooser offers: the built-in catalogue rows, then the
// user-defined stocks of the settings section "Vorlagen" in the order the
// settings list them. Creating, modifying and deleting user stocks writes
// the settings at once.
class StockList
{
public:
    StockList(const StockCatalogue &catalogue, const TNZRegIniFile &settings);

    int Count() const { return int(m_entries.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }
    const StockEntry &Entry(int index) const { return m_entries.at(size_t(index)); }
    TEtikett &Stock(int index) { return m_entries.at(size_t(index)).stock; }
    const TEtikett &Stock(int index) const { return m_entries.at(size_t(index)).stock; }
    bool IsUserDefined(int index) const { return IsValidIndex(index) && Entry(index).IsUserDefined(); }

    // The first entry holding |stock|: the same layout, name and id; else a
    // built-in entry with the same id, layout and sheet options under any
    // name, so a document made in another interface language still finds
    // its catalogue row. -1 when none does.
    int IndexOf(const TEtikett &stock) const;

    // Gives the built-in entries their captions in the current language.
    void Retranslate();

    // Stores a new user stock under the next key and appends it; answers its
    // index.
    int Add(const UserStockDefinition &definition, TNZRegIniFile &settings);
    // Gives a user entry the values of |definition| and stores it again
    // under its key.
    void Modify(int index, const UserStockDefinition &definition, TNZRegIniFile &settings);
    // Deletes a user entry and its settings value; a failed deletion in the
    // settings is ignored.
    void Remove(int index, TNZRegIniFile &settings);

    // The definition dialog's values of a stock.
    static UserStockDefinition DefinitionOf(const TEtikett &stock);
    // Gives |stock| the values of |definition| and the id made from its size.
    static void ApplyDefinition(TEtikett &stock, const UserStockDefinition &definition);

private:
    QString NewKey(const TNZRegIniFile &settings) const;

    const StockCatalogue *m_catalogue;
    std::vector<StockEntry> m_entries;
};
