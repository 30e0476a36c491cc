/*
 * Keeps the drawing tools' creation rules in one program-wide map by tool number.
 */
#include "figures/FigureTools.h"

#include <map>

namespace {

std::map<int, FigureCreator> &creators()
{
    // A function-local static is built on first use, so registration works whatever the start-up
    // order.
    static std::map<int, FigureCreator> table;
    return table;
}

} // namespace

void RegisterFigureTool(int tool, FigureCreator creator)
{
    // Registering a number again replaces its earlier rule.
    creators()[tool] = std::move(creator);
}

const FigureCreator *FigureToolCreator(int tool)
{
    const auto it = creators().find(tool);
    return it == creators().end() ? nullptr : &it->second;
}
