#pragma once

#include "platform/AtomicFile.h"
#include "print/LabelSequence.h"
#include "print/PrintChoices.h"

#include <memory>
#include <vector>

class LabelDocument;
class PrintJob;
class TCanvas;
class TEinzelEtikett;
class TMemMapDIBSection;
class TPrinterSupport;
class TPYRgn;
class TRegionScaleCanvas;

// How a print command ended. The design window shows nothing for any of
// them (a failing printer reports itself); batch printing turns them into
// messages and exit codes.
enum class PrintOutcome {
    Printed,
    NothingChosen, // a print dialog was cancelled: no document was begun
    Cancelled, // the user stopped the running job
    PrinterFailed, // the printer refused the document or a page
};

// One print command on one document: lays the designs onto the label
// positions of the sheets and drives the current printer. Created for the
// command, run once with Execute, freed.
//
// All drawing goes through one region scale canvas in millimetres whose
// origin is the current label's top-left corner on the paper, moved by the
// stored calibration; its Printer back-reference is this job, so field texts
// read the label being printed from CurrentDesign().
class TEtikettPrinter : private LabelSink
{
public:
    // Prints on the program's printer (PrinterSupport()). |markOffLabels| is
    // the document's "Mark off labels" state: one-label stocks with die-cut
    // pieces then print piece by piece. |document| and |choices| must outlive
    // the job.
    TEtikettPrinter(LabelDocument &document, bool markOffLabels, PrintChoices &choices);
    TEtikettPrinter(
        LabelDocument &document, bool markOffLabels, PrintChoices &choices, TPrinterSupport &printer);
    ~TEtikettPrinter() override;
    TEtikettPrinter(const TEtikettPrinter &) = delete;
    TEtikettPrinter &operator=(const TEtikettPrinter &) = delete;

    // Asks the choices, prints and ends the document. Printer failures and a
    // cancelled job end here as outcomes; any other error (a page bitmap
    // that cannot be created) propagates after the document was ended.
    PrintOutcome Execute();
    // Why the job ended with PrinterFailed, in the user's language: the PDF
    // file and its fault, or that the printer did not accept the document.
    QString FailureText() const;

    // --- what a label being drawn may ask ------------------------------------
    // The design being drawn; null between labels.
    TEinzelEtikett *CurrentDesign() const { return m_currentDesign; }
    int Sheet() const { return m_sheet; } // counting from 1
    int Position() const { return m_position; } // 1 ... Columns x Rows
    int TotalCount() const { return m_totalCount; } // the value of "GesNr"
    bool SelectionOnly() const { return m_selectionOnly; }
    bool BitmapStyle() const { return m_bitmapStyle; }

    // Printer resolution (pixels per inch) and the offset of its printable
    // area (device pixels), as read at the start of the document.
    int ResolutionX() const { return m_resolutionX; }
    int ResolutionY() const { return m_resolutionY; }
    int PhysOffsetX() const { return m_physOffsetX; }
    int PhysOffsetY() const { return m_physOffsetY; }
    // The calibration in force (mm, positive right and down).
    double CalibX() const { return m_calibX; }
    double CalibY() const { return m_calibY; }

private:
    struct DesignEntry
    {
        int tabIndex = 0;
        TEinzelEtikett *design = nullptr;
    };
    using PieceList = std::vector<std::unique_ptr<TPYRgn>>;
    class DocumentScope;
    class DrawCanvasSwap;

    // --- LabelSink -------------------------------------------------------------
    void NewSheet(int sheet) override;
    void Label(const LabelStep &step) override;
    bool Aborted() const override;

    // --- setup -----------------------------------------------------------------
    void ReadStock();
    void ReadPrinter();
    void ApplyOrigin();
    void PlaceLabel(int position);

    // --- drawing ---------------------------------------------------------------
    // Draws design |index| of the job's designs with "GesNr" set, then counts
    // it in "lfdNr".
    void PrintLabel(int index);
    void DrawDesign(int index);
    void CountLabel(int index);
    void NextSheet();
    void ShowProgress(const QString &key, const QVariantList &arguments);

    // --- the print paths ---------------------------------------------------------
    PrintOutcome PrintLabelSheets();
    bool RunPrintSelection();
    PrintOutcome PrintSingleLabelSheet();
    PrintOutcome PrintClipShapes();
    PrintOutcome PrintBuiltInPieces();
    // One sheet after another |copies| times, each drawn by |drawSheet|.
    template<typename DrawSheet>
    PrintOutcome PrintSheetCopies(const SingleLabelPrintChoice &choice, DrawSheet drawSheet);
    PrintOutcome PrintPieces(const PieceList &direct, const PieceList &bitmap);
    void DrawPiecesDirect(const PieceList &pieces);
    void BitmapPiece(const TPYRgn &piece, const PieceList &pieces);
    TMemMapDIBSection &PageSurface();

    bool BeginDocument();
    PrintOutcome EndDocument();
    void ResetSearchTables();

    LabelDocument &m_document;
    PrintChoices &m_choices;
    TPrinterSupport &m_printer;
    bool m_markOffLabels = false;

    int m_resolutionX = 0;
    int m_resolutionY = 0;
    int m_physOffsetX = 0;
    int m_physOffsetY = 0;
    double m_calibX = 0;
    double m_calibY = 0;
    double m_labelX = 0;
    double m_labelY = 0;
    double m_labelWidth = 0;
    double m_labelHeight = 0;
    int m_columns = 1;
    int m_rows = 1;
    bool m_turned = false;

    std::vector<DesignEntry> m_designs;
    int m_sheet = 1;
    int m_position = 1;
    int m_totalCount = 0;
    LabelSequenceSetup m_sequence;
    bool m_selectionOnly = false;
    bool m_bitmapStyle = false;
    TEinzelEtikett *m_currentDesign = nullptr;

    std::unique_ptr<TRegionScaleCanvas> m_printCanvas;
    // The canvas designs are drawn on: the print canvas, or the page
    // bitmap's while a piece is rendered there.
    TRegionScaleCanvas *m_drawCanvas = nullptr;
    std::unique_ptr<PrintJob> m_job;
    std::unique_ptr<TCanvas> m_deviceCanvas;
    std::unique_ptr<TMemMapDIBSection> m_surface;
    mutable bool m_cancelled = false;
    bool m_pageFailed = false;
    QString m_outputFile;
    FileFault m_outputFault = FileFault::None;
};
