#include "print/EtikettPrinter.h"

#include "core/canvas/PYRgn.h"
#include "core/canvas/RegionScaleCanvas.h"
#include "core/localisation/FileFaultText.h"
#include "core/localisation/Localizer.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "imaging/MemMapDIBSection.h"
#include "platform/Canvas.h"
#include "platform/DeviceCaps.h"
#include "platform/printing/PrintJob.h"
#include "print/DruckPositionData.h"
#include "print/PrinterSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>

namespace {

const QString LfdNr = QStringLiteral("lfdNr");
const QString GesNr = QStringLiteral("GesNr");
const QString MsgPage = QStringLiteral("IDS_DLGDRUCKABBRECHENMSG1"); // "Print page %d"
const QString MsgLabel = QStringLiteral("IDS_DLGDRUCKABBRECHENMSG2"); // "Print design %d on page %d"
const QString MsgSpooled = QStringLiteral("IDS_DLGDRUCKABBRECHENMSG3");

// The page bitmap renders at 300 pixels per inch.
constexpr double BitmapDpi = 300;

std::unique_ptr<TPYRgn> PieceRecord(const PrintPiece &piece, double grow)
{
    std::unique_ptr<TPYRgn> record;
    if (piece.ellipse)
        record = std::make_unique<TPYEllipticRgn>();
    else
        record = std::make_unique<TPYRectRgn>();
    const QRectF box = piece.box.normalized();
    record->Left = float(box.left());
    record->Top = float(box.top());
    record->Right = float(box.right());
    record->Bottom = float(box.bottom());
    record->Inflate = float(grow);
    record->Flags = TPYRgn::ClipFlag;
    return record;
}

// Sets the printer's copy count for one job and puts the former one back.
class CopyCountScope
{
public:
    CopyCountScope(PrinterDevice &device, int copies)
        : m_device(device)
        , m_kept(device.copyCount())
    {
        m_device.setCopyCount(copies);
    }
    ~CopyCountScope() { m_device.setCopyCount(m_kept); }
    CopyCountScope(const CopyCountScope &) = delete;
    CopyCountScope &operator=(const CopyCountScope &) = delete;

private:
    PrinterDevice &m_device;
    int m_kept;
};

} // namespace

// Begins the print document and the progress display, and ends both however
// the job leaves its scope.
class TEtikettPrinter::DocumentScope
{
public:
    explicit DocumentScope(TEtikettPrinter &printer)
        : m_printer(printer)
    {
        m_printer.m_choices.BeginProgress();
    }
    ~DocumentScope()
    {
        if (m_printer.m_job)
            m_printer.EndDocument();
        m_printer.m_choices.EndProgress();
    }
    DocumentScope(const DocumentScope &) = delete;
    DocumentScope &operator=(const DocumentScope &) = delete;

private:
    TEtikettPrinter &m_printer;
};

// Draws on another canvas for a while, the print canvas again afterwards.
class TEtikettPrinter::DrawCanvasSwap
{
public:
    DrawCanvasSwap(TEtikettPrinter &printer, TRegionScaleCanvas &canvas)
        : m_printer(printer)
        , m_previous(printer.m_drawCanvas)
    {
        m_printer.m_drawCanvas = &canvas;
    }
    ~DrawCanvasSwap() { m_printer.m_drawCanvas = m_previous; }
    DrawCanvasSwap(const DrawCanvasSwap &) = delete;
    DrawCanvasSwap &operator=(const DrawCanvasSwap &) = delete;

private:
    TEtikettPrinter &m_printer;
    TRegionScaleCanvas *m_previous;
};

TEtikettPrinter::TEtikettPrinter(LabelDocument &document, bool markOffLabels, PrintChoices &choices)
    : TEtikettPrinter(document, markOffLabels, choices, PrinterSupport())
{ }

TEtikettPrinter::TEtikettPrinter(
    LabelDocument &document, bool markOffLabels, PrintChoices &choices, TPrinterSupport &printer)
    : m_document(document)
    , m_choices(choices)
    , m_printer(printer)
    , m_markOffLabels(markOffLabels)
    , m_printCanvas(std::make_unique<TRegionScaleCanvas>(nullptr))
{
    for (int i = 0; i < document.DesignCount(); ++i)
        m_designs.push_back({ i, &document.Design(i) });
    m_drawCanvas = m_printCanvas.get();
    m_printCanvas->SetPrinter(this);
    m_printCanvas->AbortCheck = [this] {
        return Aborted();
    };
    ReadStock();
    ReadPrinter();
    m_printCanvas->QuarterTurn = m_turned;
}

TEtikettPrinter::~TEtikettPrinter()
{
    // The canvas must let go of the painter before the job ends it.
    m_printCanvas->SetCanvas(nullptr);
    m_deviceCanvas.reset();
}

PrintOutcome TEtikettPrinter::Execute()
{
    if (m_designs.empty())
        return PrintOutcome::NothingChosen;
    if (qint64(m_columns) * m_rows == 1)
        return PrintSingleLabelSheet();
    return PrintLabelSheets();
}

// --- setup ------------------------------------------------------------------------------------

void TEtikettPrinter::ReadStock()
{
    const TEtikett &stock = m_document.Stock();
    m_labelWidth = stock.LabelWidth();
    m_labelHeight = stock.LabelHeight();
    m_columns = std::max(stock.Columns(), 1);
    m_rows = std::max(stock.Rows(), 1);
    m_turned = stock.Landscape() == 1;
}

void TEtikettPrinter::ReadPrinter()
{
    const PageGeometry page = m_printer.Device().pageGeometry();
    m_resolutionX = page.resolutionX;
    m_resolutionY = page.resolutionY;
    m_physOffsetX = page.printable.left() - page.paper.left();
    m_physOffsetY = page.printable.top() - page.paper.top();
    const TDruckPositionData calibration;
    m_calibX = calibration.OffsetX;
    m_calibY = calibration.OffsetY;
}

// Millimetres from the paper's top-left corner, whatever margin the printer
// cannot reach: Reset puts the device origin at the printable area's offset.
void TEtikettPrinter::ApplyOrigin()
{
    m_printCanvas->Reset(TCustomScaler::PrinterDevice);
    m_printCanvas->SetSheetOffsetX(float(m_calibX + m_labelX));
    m_printCanvas->SetSheetOffsetY(float(m_calibY + m_labelY));
}

void TEtikettPrinter::PlaceLabel(int position)
{
    const TEtikett &stock = m_document.Stock();
    const QPointF origin = stock.LabelOrigin(position);
    m_labelX = origin.x();
    m_labelY = origin.y();
    ApplyOrigin();

    // The cell reaches halfway into the gaps, and into the sheet border where
    // there is no neighbour.
    const QRectF cell = stock.PrintCell(position).translated(-origin);
    const TRegionScaleCanvas &c = *m_printCanvas;
    const Region region = Region::rectangle(c.DeviceX(float(cell.left())), c.DeviceY(float(cell.top())),
        c.DeviceX(float(cell.right())) + 1, c.DeviceY(float(cell.bottom())) + 1);
    if (m_deviceCanvas)
        m_deviceCanvas->SelectClipRgn(region);
    // With "Mark off labels" on, figures keep to the outline holding their
    // reference point; on a sheet of labels that outline is the cell.
    m_printCanvas->RegionList = { region };
    if (m_turned) {
        // Quarter-turned figures are laid from the label's lower-left corner.
        m_labelY += m_labelHeight;
        ApplyOrigin();
    }
}

// --- drawing ----------------------------------------------------------------------------------

void TEtikettPrinter::PrintLabel(int index)
{
    DrawDesign(index);
    CountLabel(index);
}

void TEtikettPrinter::DrawDesign(int index)
{
    TEinzelEtikett &design = *m_designs.at(size_t(index)).design;
    m_currentDesign = &design;
    design.SearchTable().SetEntry(GesNr, QString::number(m_totalCount));
    if (m_selectionOnly)
        design.PrintSelected(*m_drawCanvas);
    else
        design.PrintAll(*m_drawCanvas);
}

void TEtikettPrinter::CountLabel(int index)
{
    m_designs.at(size_t(index)).design->SearchTable().IncrementEntry(LfdNr);
    m_currentDesign = nullptr;
}

void TEtikettPrinter::NextSheet()
{
    ShowProgress(MsgSpooled, {});
    if (m_job && !m_job->newPage() && !Aborted())
        m_pageFailed = true;
}

void TEtikettPrinter::ShowProgress(const QString &key, const QVariantList &arguments)
{
    m_choices.SetProgressText(arguments.isEmpty() ? GetText(key) : FormatText(key, arguments));
}

// --- LabelSink ----------------------------------------------------------------------------------

void TEtikettPrinter::NewSheet(int sheet)
{
    m_sheet = sheet;
    NextSheet();
}

void TEtikettPrinter::Label(const LabelStep &step)
{
    m_sheet = step.Sheet;
    m_position = step.Position;
    m_totalCount = step.TotalCount;
    PlaceLabel(m_position);
    ShowProgress(MsgLabel, { m_position, m_sheet });
    PrintLabel(step.DesignIndex);
}

// A cancel the user asked for aborts the printer's job at once, so nothing
// more is spooled; a page the printer refused stops the job too.
bool TEtikettPrinter::Aborted() const
{
    if (!m_cancelled && m_choices.Cancelled()) {
        m_cancelled = true;
        if (m_job)
            m_job->abort();
    }
    return m_cancelled || m_pageFailed || (m_job && m_job->isAborted());
}

// --- document -------------------------------------------------------------------------------

bool TEtikettPrinter::BeginDocument()
{
    m_job = std::make_unique<PrintJob>(m_printer.Device(), QGuiApplication::applicationDisplayName());
    if (!m_job->isActive())
        return false;
    m_deviceCanvas = std::make_unique<TCanvas>(&m_job->painter());
    m_printCanvas->SetCanvas(m_deviceCanvas.get());
    // The wizard may have switched the printer or the calibration.
    ReadPrinter();
    return true;
}

PrintOutcome TEtikettPrinter::EndDocument()
{
    ShowProgress(MsgSpooled, {});
    m_printCanvas->SetCanvas(nullptr);
    m_deviceCanvas.reset();
    const bool begun = m_job->isActive();
    const bool handedOver = m_job->finish();
    m_outputFile = m_job->outputFile();
    m_outputFault = m_job->outputFault();
    m_job.reset();
    if (m_cancelled)
        return PrintOutcome::Cancelled;
    return begun && handedOver && !m_pageFailed ? PrintOutcome::Printed : PrintOutcome::PrinterFailed;
}

QString TEtikettPrinter::FailureText() const
{
    if (m_outputFault == FileFault::NoPermission && QFileInfo::exists(m_outputFile))
        return FormatText(QStringLiteral("IDS_CANNOTSAVEFILE2"), { QDir::toNativeSeparators(m_outputFile) });
    if (m_outputFault != FileFault::None)
        return FileFaultMessage(QStringLiteral("IDS_CANNOTSAVEFILE"), m_outputFile, m_outputFault);
    return GetText(QStringLiteral("IDS_BATCHPRINT6"));
}

// The counters go back to their resting values after every job, also a
// cancelled or failed one, so the design window never shows a stale total.
void TEtikettPrinter::ResetSearchTables()
{
    for (const DesignEntry &entry : m_designs)
        entry.design->SearchTable().ResetCounters();
}

// --- several labels per sheet ---------------------------------------------------------------------

bool TEtikettPrinter::RunPrintSelection()
{
    const std::optional<LabelPrintChoice> choice = m_choices.ChooseLabels(m_document);
    if (!choice)
        return false;
    std::vector<DesignEntry> chosen;
    for (const DesignEntry &entry : m_designs) {
        if (std::find(choice->designs.begin(), choice->designs.end(), entry.tabIndex)
            != choice->designs.end())
            chosen.push_back(entry);
    }
    m_designs = std::move(chosen);

    m_sequence.Columns = m_columns;
    m_sequence.Rows = m_rows;
    m_sequence.Mask = choice->mask;
    m_sequence.DesignCount = int(m_designs.size());
    m_sequence.BySheets = !choice->byDesignCount;
    m_sequence.KeepTogether = choice->collect;
    m_sequence.SheetCount = choice->pageCount;
    m_sequence.CopiesPerDesign = choice->designCount;
    return true;
}

PrintOutcome TEtikettPrinter::PrintLabelSheets()
{
    if (!RunPrintSelection())
        return PrintOutcome::NothingChosen;
    for (const DesignEntry &entry : m_designs)
        entry.design->SearchTable().SetEntry(LfdNr, QStringLiteral("1"));
    m_printer.Device().setOrientation(QPageLayout::Portrait);

    PrintOutcome outcome = PrintOutcome::PrinterFailed;
    {
        const DocumentScope scope(*this);
        ShowProgress(MsgLabel, { 1, 1 });
        if (BeginDocument()) {
            m_labelX = m_labelY = 0;
            ApplyOrigin();
            m_sheet = 1;
            m_position = 0;
            LabelSequence(m_sequence).Run(*this);
            outcome = EndDocument();
        }
    }
    m_job.reset();
    ResetSearchTables();
    return outcome;
}

// --- one label per sheet ----------------------------------------------------------------------

PrintOutcome TEtikettPrinter::PrintSingleLabelSheet()
{
    // Only the first design goes onto a one-label sheet.
    m_designs.resize(1);
    const TEtikett &stock = m_document.Stock();
    if (m_markOffLabels && stock.Outlines().HasClipRegions())
        return PrintClipShapes();
    if (m_markOffLabels && !stock.PrintPieces().isEmpty())
        return PrintBuiltInPieces();

    const std::optional<SingleLabelPrintChoice> choice = m_choices.ChooseSingleLabel(m_document, false);
    if (!choice) {
        ResetSearchTables();
        return PrintOutcome::NothingChosen;
    }
    SingleLabelPrintChoice plain = *choice;
    plain.bitmapStyle = false;
    return PrintSheetCopies(plain, [this] { PrintLabel(0); });
}

PrintOutcome TEtikettPrinter::PrintClipShapes()
{
    const TPYRgnList &outlines = m_document.Stock().Outlines();
    PieceList pieces;
    for (int i = 0; i < outlines.Count(); ++i) {
        if (outlines.Items(i).IsClip())
            pieces.push_back(outlines.Items(i).Clone());
    }
    // Clip outlines keep their own growth in both styles.
    return PrintPieces(pieces, pieces);
}

PrintOutcome TEtikettPrinter::PrintBuiltInPieces()
{
    const TEtikett &stock = m_document.Stock();
    PieceList direct;
    PieceList bitmap;
    for (const PrintPiece &piece : stock.PrintPieces()) {
        direct.push_back(PieceRecord(piece, 1.0));
        bitmap.push_back(PieceRecord(piece, stock.PrintPieceGrow()));
    }
    return PrintPieces(direct, bitmap);
}

PrintOutcome TEtikettPrinter::PrintPieces(const PieceList &direct, const PieceList &bitmap)
{
    const std::optional<SingleLabelPrintChoice> choice = m_choices.ChooseSingleLabel(m_document, true);
    if (!choice) {
        ResetSearchTables();
        return PrintOutcome::NothingChosen;
    }
    // All passes of one sheet draw the same label: "lfdNr" counts sheets.
    return PrintSheetCopies(*choice, [&] {
        if (m_bitmapStyle) {
            for (const auto &piece : bitmap) {
                if (Aborted())
                    break;
                BitmapPiece(*piece, bitmap);
            }
        } else {
            DrawPiecesDirect(direct);
        }
        CountLabel(0);
    });
}

template<typename DrawSheet>
PrintOutcome TEtikettPrinter::PrintSheetCopies(const SingleLabelPrintChoice &choice, DrawSheet drawSheet)
{
    TEinzelEtikett &design = *m_designs.front().design;
    m_selectionOnly = choice.selectionOnly && design.SelectionCount() > 0;
    m_bitmapStyle = choice.bitmapStyle;

    // A driver that makes copies by itself gets one page and the count;
    // otherwise the page is printed that many times.
    const int copies = std::max(choice.copies, 1);
    const bool driverCopies = m_printer.MaxCopies() > 1;
    PrinterDevice &device = m_printer.Device();
    // The copy count belongs to this job, not to the next one.
    const CopyCountScope copyCount(device, driverCopies ? copies : 1);
    device.setOrientation(QPageLayout::Portrait);
    const int pages = driverCopies ? 1 : copies;

    PrintOutcome outcome = PrintOutcome::PrinterFailed;
    {
        const DocumentScope scope(*this);
        ShowProgress(MsgPage, { 1 });
        if (BeginDocument()) {
            m_totalCount = pages;
            for (int page = 1; page <= pages && !Aborted(); ++page) {
                // The whole sheet is label 1; its clip is set on every page.
                m_sheet = page;
                PlaceLabel(1);
                drawSheet();
                ShowProgress(MsgPage, { page });
                if (page < pages)
                    NextSheet();
            }
            outcome = EndDocument();
        }
    }
    m_job.reset();
    ResetSearchTables();
    return outcome;
}

// One pass per piece: the figures of a piece print inside it only.
void TEtikettPrinter::DrawPiecesDirect(const PieceList &pieces)
{
    for (const auto &piece : pieces) {
        if (Aborted())
            return;
        const Region region = piece->CreateRegion(*m_printCanvas);
        m_printCanvas->RegionList = { region };
        m_deviceCanvas->SelectClipRgn(region);
        DrawDesign(0);
    }
    m_printCanvas->ClearRegions();
}

TMemMapDIBSection &TEtikettPrinter::PageSurface()
{
    if (!m_surface)
        m_surface = std::make_unique<TMemMapDIBSection>();
    return *m_surface;
}

// Renders the box of |piece|, grown by 1 mm, into the page bitmap and sends
// it to the page as one picture. Every piece is drawn into the box clipped
// to itself, so neighbours reaching into the box keep their part.
void TEtikettPrinter::BitmapPiece(const TPYRgn &piece, const PieceList &pieces)
{
    TMemMapDIBSection &surface = PageSurface();
    TCanvas &bitmap = surface.Canvas();
    TRegionScaleCanvas offscreen(&bitmap);
    offscreen.Reset(TCustomScaler::ScreenDevice);
    offscreen.SetZoom(float(BitmapDpi / DeviceCaps::screen().logPixelsY));
    offscreen.QuarterTurn = m_printCanvas->QuarterTurn;
    offscreen.AbortCheck = m_printCanvas->AbortCheck;
    // Field texts find the label here too.
    offscreen.SetPrinter(this);

    bitmap.SelectClipRgn(nullptr);
    bitmap.FillRect(QRect(0, 0, TMemMapDIBSection::Side, TMemMapDIBSection::Side), TBrush(clWhite));
    offscreen.SetSheetOffsetX(-(piece.Left - 1));
    offscreen.SetSheetOffsetY(-(piece.Top - 1));
    {
        const DrawCanvasSwap swap(*this, offscreen);
        for (const auto &other : pieces) {
            if (Aborted())
                break;
            const Region region = other->CreateRegion(offscreen);
            offscreen.RegionList = { region };
            bitmap.SelectClipRgn(region);
            DrawDesign(0);
        }
    }
    bitmap.SelectClipRgn(nullptr);
    offscreen.ClearRegions();
    if (Aborted())
        return;

    const float width = piece.Right - piece.Left + 2;
    const float height = piece.Bottom - piece.Top + 2;
    QRect source(0, 0, offscreen.DeviceLength(width), offscreen.DeviceLength(height));
    const TRegionScaleCanvas &page = *m_printCanvas;
    const int left = page.DeviceX(piece.Left - 1);
    const int top = page.DeviceY(piece.Top - 1);
    QRect destination(left, top, page.DeviceX(piece.Right + 1) - left, page.DeviceY(piece.Bottom + 1) - top);
    // A piece larger than the bitmap (about 169 mm) is cut at its edge
    // rather than stretched.
    constexpr int side = TMemMapDIBSection::Side;
    if (source.width() > side) {
        destination.setWidth(int(qint64(destination.width()) * side / source.width()));
        source.setWidth(side);
    }
    if (source.height() > side) {
        destination.setHeight(int(qint64(destination.height()) * side / source.height()));
        source.setHeight(side);
    }
    surface.Transfer(*m_deviceCanvas, destination, source);
}
