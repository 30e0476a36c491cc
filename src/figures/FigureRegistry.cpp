#include "figures/FigureRegistry.h"

#include "core/localisation/Localizer.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "figures/FigureGroup.h"

#include <QHash>

namespace {

template<typename T> FigureFactory FactoryOf()
{
    return [](FigureHost *document) {
        return std::make_unique<T>(document);
    };
}

QHash<quint8, FigureFactory> &Factories()
{
    static QHash<quint8, FigureFactory> factories {
        { FigureTag::OfKind(fkLinie), FactoryOf<TLinie>() },
        { FigureTag::OfKind(fkRechteck), FactoryOf<TRechteck>() },
        { FigureTag::OfKind(fkFigureGroup), FactoryOf<TFigureGroup>() },
    };
    return factories;
}

QHash<int, FigureUpgrade> &Upgrades()
{
    static QHash<int, FigureUpgrade> upgrades;
    return upgrades;
}

} // namespace

void RegisterFigureClass(quint8 tag, FigureFactory factory)
{
    Factories().insert(tag, std::move(factory));
}

void RegisterFigureUpgrade(int kind, FigureUpgrade upgrade)
{
    Upgrades().insert(kind, std::move(upgrade));
}

std::unique_ptr<TFigure> CreateFigure(quint8 tag, FigureHost *document)
{
    if (tag == FigureTag::NoFigure || tag == FigureTag::AbstractFigure)
        return nullptr;
    const auto factory = Factories().constFind(tag);
    if (FigureTag::KindOf(tag) < 0 || factory == Factories().constEnd())
        throw StreamError(GetText(QStringLiteral("IDS_INVALIDELEMENT")));
    return (*factory)(document);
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
    std::unique_ptr<TFigure> figure = CreateFigure(filer.ReadRaw(), document);
    if (!figure)
        return nullptr;
    figure->ReadData(filer);
    return UpgradeFigure(std::move(figure));
}
