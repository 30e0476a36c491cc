#pragma once

// Shared pieces of the label-printer tests: a document built in code, a box
// that records what the print job says while it is drawn, and a fixture that
// prints to a PDF in a temporary folder with its own settings store.
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/Rechteck.h"
#include "platform/Settings.h"
#include "platform/printing/PrinterCatalog.h"
#include "print/EtikettPrinter.h"
#include "print/FixedPrintChoices.h"
#include "print/PrinterSupport.h"
#include "support/TempDir.h"

#include <QImage>
#include <QPageSize>

#include <functional>
#include <memory>
#include <vector>

// What a label looked like to the job at the moment it was drawn.
struct SeenLabel
{
    int sheet = 0;
    int position = 0;
    const TEinzelEtikett *design = nullptr;
    QString lfdNr;
    QString gesNr;
};

// A rectangle that logs the job's state each time it prints; |onPrint| runs
// there too.
class RecordingBox : public TRechteck
{
public:
    RecordingBox(FigureHost *host, std::vector<SeenLabel> &log)
        : TRechteck(host)
        , m_log(log)
    { }

    std::function<void(TEtikettPrinter &)> onPrint;

protected:
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;

private:
    std::vector<SeenLabel> &m_log;
};

// A grid stock: |columns| x |rows| labels of w x h mm.
TEtikett GridStock(
    int columns, int rows, float w, float h, float marginLeft, float marginTop, float gapX, float gapY);

// A filled black rectangle (no pen) with its top-left corner at (x, y), mm.
std::unique_ptr<TRechteck> BlackBox(TEinzelEtikett &design, double x, double y, double w, double h);

// "1" for every position except the listed (1-based) ones.
QString MaskWithout(std::initializer_list<int> missing);

class PrintFixture : public TempDirTest
{
protected:
    void SetUp() override;

    // Prints |document| to |fileName| in the temporary folder.
    PrintOutcome PrintToPdf(
        LabelDocument &document, PrintChoices &choices, const QString &fileName, bool markOffLabels = false);
    // Page |page| of a PDF in the temporary folder, at |dpi|.
    QImage Page(const QString &fileName, int dpi, int page = 1) const;
    // Only |area| (pixels at |dpi|) of the first page.
    QImage PageArea(const QString &fileName, int dpi, const QRect &area) const;

    std::unique_ptr<TNZRegIniFile> settings;
    std::unique_ptr<SettingsInstallation> settingsInstalled;
    TPrinterSupport support;
};
