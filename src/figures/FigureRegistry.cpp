/*
 * Keeps three process-wide tables, each a function-local static created on first use: factories by
 * tag, tags of kinds added beyond the format's table, and upgrades by kind. ReadFigure reads a tag
 * byte, and CreateFigure makes an empty figure for it or throws. The figure then reads its own
 * data, and UpgradeFigure may swap it for a successor. Registering a key that is already present
 * replaces its entry.
 */
#include "figures/FigureRegistry.h"

#include "core/localisation/Localizer.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "figures/FigureGroup.h"

#include <QHash>

#include <algorithm>

namespace {

template<typename T> FigureFactory FactoryOf()
{
    return [](FigureHost *document) {
        return std::make_unique<T>(document);
    };
}

QHash<quint8, FigureFactory> &Factories()
{
    // Only these three classes exist before the other registrations run. Any other tag read before
    // then throws.
    static QHash<quint8, FigureFactory> factories {
        { FigureTag::OfKind(fkLinie), FactoryOf<TLinie>() },
        { FigureTag::OfKind(fkRechteck), FactoryOf<TRechteck>() },
        { FigureTag::OfKind(fkFigureGroup), FactoryOf<TFigureGroup>() },
    };
    return factories;
}

// Tags of the kinds registered beyond the format's table.
QHash<int, quint8> &AddedKindTags()
{
    static QHash<int, quint8> tags;
    return tags;
}

QHash<int, FigureUpgrade> &Upgrades()
{
    static QHash<int, FigureUpgrade> upgrades;
    return upgrades;
}

// The class names of the figure kinds, in the order of TFigureKind.
constexpr const char *kKindNames[kFigureKindCount] = { "TFigure", "TLinie", "TRechteck", "TEllipse", "TText",
    "TBild", "TFigureGroup", "TRotateText", "TDirOutline", "TFieldText", "TRTFText", "TRotateRTFText",
    "TBild32", "TAutoForm", "TWordart", "TBarcode", "TDirOutline2", "TCharSymbol", "TTracktabelle" };

// The highest tag the table gives a kind; tags above it come from a newer
// version of the format.
quint8 HighestKnownTag()
{
    quint8 highest = 0;
    for (int kind = 0; kind < kFigureKindCount; ++kind)
        highest = std::max(highest, FigureTag::OfKind(kind));
    return highest;
}

} // namespace

void RegisterFigureClass(quint8 tag, FigureFactory factory)
{
    Factories().insert(tag, std::move(factory));
}

bool RegisterFigureClass(quint8 tag, FigureFactory factory, int kind)
{
    // Every tag up to the table's highest counts as the table's, gaps included.
    const bool tableTag = tag <= HighestKnownTag() || FigureTag::KindOf(tag) >= 0;
    // An added kind must lie beyond the table, be at most 255 and have a factory. If not, nothing
    // is registered.
    if (kind < kFigureKindCount || kind > 255 || tableTag || !factory)
        return false;
    AddedKindTags().insert(kind, tag);
    RegisterFigureClass(tag, std::move(factory));
    return true;
}

quint8 FigureTagOfKind(int kind)
{
    if (kind < kFigureKindCount)
        return FigureTag::OfKind(kind);
    // An added kind that was never registered gets AbstractFigure.
    return AddedKindTags().value(kind, FigureTag::AbstractFigure);
}

void RegisterFigureUpgrade(int kind, FigureUpgrade upgrade)
{
    Upgrades().insert(kind, std::move(upgrade));
}

std::unique_ptr<TFigure> CreateFigure(quint8 tag, FigureHost *document)
{
    // ReadFigure returns null for these, and reading a group skips them.
    if (tag == FigureTag::NoFigure || tag == FigureTag::AbstractFigure)
        return nullptr;
    const auto factory = Factories().constFind(tag);
    if (factory != Factories().constEnd())
        return (*factory)(document);
    // A kind the format knows but this build cannot make, or one added
    // after it: the file is fine, the program is too old for it.
    const int kind = FigureTag::KindOf(tag);
    // A tag the table knows but no factory makes names its class in the newer-version message.
    // KindOf never gives 0 here.
    if (kind > 0)
        throw StreamError(
            FormatText(QStringLiteral("IDS_NEWERVERSION"), { QLatin1String(kKindNames[kind]) }));
    // A tag above the table is reported as a newer version by its number.
    if (tag > HighestKnownTag())
        throw StreamError(FormatText(QStringLiteral("IDS_NEWERVERSION"), { QString::number(tag) }));
    // Anything else, such as a gap in the table, is an invalid element.
    throw StreamError(GetText(QStringLiteral("IDS_INVALIDELEMENT")));
}

std::unique_ptr<TFigure> UpgradeFigure(std::unique_ptr<TFigure> figure)
{
    if (!figure)
        return figure;
    const auto upgrade = Upgrades().constFind(figure->Kind());
    if (upgrade == Upgrades().constEnd())
        return figure;
    return (*upgrade)(std::move(figure));
}

std::unique_ptr<TFigure> ReadFigure(TypedValueReader &filer, FigureHost *document)
{
    // The tag byte is read untagged, just before the class's data.
    std::unique_ptr<TFigure> figure = CreateFigure(filer.ReadRaw(), document);
    if (!figure)
        return nullptr;
    figure->ReadData(filer);
    // The upgrade runs only after the old figure has read all of its data.
    return UpgradeFigure(std::move(figure));
}
