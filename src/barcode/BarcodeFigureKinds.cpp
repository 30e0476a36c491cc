#include "barcode/BarcodeFigureKinds.h"

#include "barcode/Barcode.h"
#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"

namespace {

constexpr quint8 kBarcodeTag = 19;
// The design window's barcode tool.
constexpr int kBarcodeTool = ToolBarcode;

// A barcode in the dragged box, after its dialog; null when cancelled.
std::unique_ptr<TFigure> CreateBarcode(const FigureCreation &request)
{
    auto barcode = std::make_unique<TBarcode>(request.host);
    const QRect &box = request.box;
    barcode->SetFromDeviceRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    if (!barcode->EditProperties(request.dialogParent))
        return nullptr;
    return barcode;
}

} // namespace

void RegisterBarcodeFigureKinds()
{
    RegisterFigureClass(kBarcodeTag, [](FigureHost *document) { return std::make_unique<TBarcode>(document); });
    RegisterFigureTool(kBarcodeTool, CreateBarcode);
}
