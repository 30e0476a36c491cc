#pragma once

#include <QString>
#include <QStringList>

// The fonts the "Symbol" dialog offers.
namespace SymbolFonts {

// Wingdings, Webdings and Symbol: Wine's free faces of the Windows symbol
// fonts, always offered first.
const QStringList &WindowsSymbolFamilies();

// True for a family whose text is bytes of a symbol code page: one of the
// Windows symbol families, a face whose character map is a Windows symbol
// map, or a family the font database files under the symbol writing system.
bool IsSymbolFamily(const QString &family);

// The Windows symbol families, then every other installed family in the font
// database's order; with |onlySymbols| only the symbol families among them.
QStringList DialogFamilies(bool onlySymbols);

} // namespace SymbolFonts
