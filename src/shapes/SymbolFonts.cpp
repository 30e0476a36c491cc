#include "shapes/SymbolFonts.h"

#include "platform/FontLookup.h"

#include <QFontDatabase>

namespace {

// The font database tells families of several foundries apart as
// "Name [Foundry]"; fonts are looked up by the name alone.
QString PlainFamily(const QString &family)
{
    const qsizetype bracket = family.lastIndexOf(QLatin1String(" ["));
    return bracket > 0 && family.endsWith(QLatin1Char(']')) ? family.left(bracket) : family;
}

} // namespace

namespace SymbolFonts {

const QStringList &WindowsSymbolFamilies()
{
    static const QStringList families { QStringLiteral("Wingdings"), QStringLiteral("Webdings"), QStringLiteral("Symbol") };
    return families;
}

bool IsSymbolFamily(const QString &family)
{
    if (WindowsSymbolFamilies().contains(family, Qt::CaseInsensitive))
        return true;
    if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol))
        return true;
    // The face drawn for the name must be the family's own: the lookup falls
    // back to other faces for names it cannot find.
    const FontFace face = FontLookup::resolve(family);
    return face.symbol && face.family.compare(family, Qt::CaseInsensitive) == 0;
}

QStringList DialogFamilies(bool onlySymbols)
{
    QStringList families = WindowsSymbolFamilies();
    for (const QString &listed : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(listed))
            continue;
        const QString family = PlainFamily(listed);
        if (families.contains(family, Qt::CaseInsensitive))
            continue;
        if (!onlySymbols || IsSymbolFamily(listed) || IsSymbolFamily(family))
            families.append(family);
    }
    return families;
}

} // namespace SymbolFonts
