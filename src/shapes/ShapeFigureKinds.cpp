/*
 * Registers the ellipse, auto-shape and character-symbol figures twice: by figure kind, building a
 * figure from a host with constructor defaults, and by design-window tool, building one from a
 * creation request with the user's pen, fill and dragged box. The symbol tool also runs the symbol
 * dialog and yields no figure when it is cancelled, and the symbol figure's own dialog hook is
 * installed here.
 */
#include "shapes/ShapeFigureKinds.h"

#include "core/fill/FillData.h"
#include "figures/FigureKind.h"
#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"
#include "shapes/CharSymbol.h"
#include "shapes/DlgCharSymbol.h"
#include "shapes/ShapeFigure.h"

namespace {

// The design window's tool numbers (TChild::ToolId).
constexpr int kToolEllipse = ToolEllipse;
constexpr int kToolAutoShape = ToolAutoShape;
constexpr int kToolSymbol = ToolSymbol;

// Shared by all three tools: pen colour, pen width in millimetres, fill colour, then the box as
// left, top, right and bottom device coordinates.
template <class Figure>
void TakeDefaults(Figure &figure, const FigureCreation &request)
{
    figure.SetPenColor(request.defaults.penColor);
    figure.SetPenWidth(request.defaults.penWidthMM);
    figure.SetFillColor(request.defaults.fillColor);
    const QRect &box = request.box;
    // A box at (10, 20) of size 30x40 gives 10, 20, 40, 60.
    figure.SetFromDeviceRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
}

} // namespace

void RegisterShapeFigureKinds()
{
    // Kind factories apply no user defaults and open no dialog.
    RegisterFigureClass(FigureTag::OfKind(fkEllipse), [](FigureHost *host) { return std::make_unique<TEllipse>(host); });
    RegisterFigureClass(FigureTag::OfKind(fkAutoForm), [](FigureHost *host) { return std::make_unique<TAutoForm>(host); });
    RegisterFigureClass(FigureTag::OfKind(fkCharSymbol), [](FigureHost *host) { return std::make_unique<TCharSymbol>(host); });

    RegisterFigureTool(kToolEllipse, [](const FigureCreation &request) -> std::unique_ptr<TFigure> {
        auto ellipse = std::make_unique<TEllipse>(request.host);
        TakeDefaults(*ellipse, request);
        return ellipse;
    });
    RegisterFigureTool(kToolAutoShape, [](const FigureCreation &request) -> std::unique_ptr<TFigure> {
        // An empty class in the request gives "TPfeilShape", not the constructor's default
        // "TBanderoleShape".
        auto form = std::make_unique<TAutoForm>(request.host, request.autoShapeClass.isEmpty()
                ? QStringLiteral("TPfeilShape") : request.autoShapeClass);
        TakeDefaults(*form, request);
        return form;
    });
    // The hook opens the dialog with no parent window; the tool below uses the request's
    // dialogParent.
    TCharSymbol::ChooseSymbolHook = [](TKonturList &contours, double &aspect) {
        return RunSymbolDialog(nullptr, contours, aspect);
    };
    RegisterFigureTool(kToolSymbol, [](const FigureCreation &request) -> std::unique_ptr<TFigure> {
        auto symbol = std::make_unique<TCharSymbol>(request.host);
        TakeDefaults(*symbol, request);
        // Neither fill nor pen would leave it invisible.
        if (symbol->Fill().Kind() == fkNone && symbol->PenStyle == PenStyle::None) {
            symbol->SetPenStyle(PenStyle::Solid);
            symbol->SetPenColor(0);
        }
        TKonturList contours;
        double aspect = 1;
        // A cancelled dialog yields no figure; the symbol built above is freed by its unique_ptr.
        if (!RunSymbolDialog(request.dialogParent, contours, aspect))
            return nullptr;
        symbol->ApplySymbol(contours, aspect);
        return symbol;
    });
}
