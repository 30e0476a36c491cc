#pragma once

#include "platform/AtomicFile.h"

#include <QPainter>
#include <QString>

#include <memory>

class PrinterDevice;
class PrinterPictureCache;

// One print document on the current printer: begun on construction, ended
// (or, after abort(), discarded) on destruction. The painter's origin is the
// top-left corner of the printable area, its unit one device pixel.
//
// Printing into a PDF file writes a temporary file beside it; the file
// replaces the chosen one only once the PDF is complete, so a full disk or
// an aborted job leaves the old file as it was. A read-only file, a missing
// folder or a target that is no regular file refuses the job before it
// begins (outputFault() says why).
//
// While the document is open the job keeps the pictures its labels render
// (PrinterPictureCache), so what repeats is rendered and stored once.
class PrintJob
{
public:
    PrintJob(PrinterDevice &device, const QString &title);
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    // False when the printer refused the document (no PDF target, queue gone).
    bool isActive() const;
    QPainter &painter() { return m_painter; }

    // False when the page could not be started (the job was aborted).
    bool newPage();
    // Cancels the job; nothing more is drawn or spooled.
    void abort();
    bool isAborted() const;
    // Ends the document now; answers whether it was handed to the printer.
    bool finish();

    // The PDF file printed into (empty for a printer) and, when it could not
    // be written, why.
    const QString &outputFile() const { return m_target; }
    FileFault outputFault() const { return m_outputFault; }

private:
    bool prepareOutput();

    PrinterDevice &m_device;
    QPainter m_painter;
    bool m_finished = false;
    QString m_target;
    std::unique_ptr<AtomicFile> m_output;
    std::unique_ptr<PrinterPictureCache> m_pictures;
    FileFault m_outputFault = FileFault::None;
};

// Whether |path| holds a whole PDF: it ends with "%%EOF" after a
// "startxref" whose offset points at the cross-reference table.
bool IsCompletePdf(const QString &path);
