/*
 * Runs one print document on a PrinterDevice's QPrinter and, for the PDF writer, routes the output
 * through an AtomicFile so that only a complete PDF replaces the chosen file. The constructor
 * names the document, prepares the temporary file when printing to PDF, then begins the painter
 * and a PrinterPictureCache. finish() is also run by the destructor: it drops the cache, ends the
 * painter and commits the temporary file once IsCompletePdf accepts it. The printer's output file
 * name points at the temporary file only between these steps.
 */
#include "platform/printing/PrintJob.h"

#include "platform/PrinterPictureCache.h"
#include "platform/printing/PrinterDevice.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

// Only the last 1024 bytes are checked: for a 5000-byte file the tail starts at 3976, and files
// under 64 bytes fail at once.
bool IsCompletePdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 64)
        return false;
    const qint64 size = file.size();
    const qint64 tailStart = std::max<qint64>(0, size - 1024);
    file.seek(tailStart);
    const QByteArray tail = file.read(size - tailStart);
    if (!tail.trimmed().endsWith("%%EOF"))
        return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0)
        return false;
    bool ok = false;
    // The number after "startxref" (9 characters), up to the line's end, must be an offset inside
    // the file, and the four bytes there must read "xref".
    const qint64 xref = tail.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= size)
        return false;
    file.seek(xref);
    return file.read(4) == "xref";
}

PrintJob::PrintJob(PrinterDevice &device, const QString &title)
    : m_device(device)
{
    device.printer().setDocName(title);
    // When the PDF target is refused, the painter is never begun, so isActive() stays false and
    // finish() answers false.
    if (device.isPdfWriter() && !prepareOutput())
        return;
    m_painter.begin(&device.printer());
    m_pictures = std::make_unique<PrinterPictureCache>(&device.printer());
}

bool PrintJob::prepareOutput()
{
    m_target = m_device.printer().outputFileName();
    if (m_target.isEmpty())
        return true; // the printer refuses the job itself
    // A read-only file stays, also for a process that could override it.
    const QFileInfo info(m_target);
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))) {
        m_outputFault = FileFault::NoPermission;
        return false;
    }
    m_output = std::make_unique<AtomicFile>(m_target);
    if (!m_output->open() || m_output->writesDirectly()) {
        // Devices and FIFOs cannot be checked for a complete PDF.
        m_outputFault = m_output->writesDirectly() ? FileFault::NotRegular : m_output->fault();
        m_output.reset();
        return false;
    }
    m_device.printer().setOutputFileName(m_output->writingPath());
    return true;
}

PrintJob::~PrintJob()
{
    finish();
}

bool PrintJob::isActive() const
{
    return m_painter.isActive();
}

bool PrintJob::newPage()
{
    return isActive() && !isAborted() && m_device.printer().newPage();
}

void PrintJob::abort()
{
    if (isActive())
        m_device.printer().abort();
}

bool PrintJob::isAborted() const
{
    return m_device.printer().printerState() == QPrinter::Aborted;
}

bool PrintJob::finish()
{
    if (m_finished)
        return false;
    m_finished = true;
    m_pictures.reset();
    const bool aborted = isAborted();
    const bool ended = m_painter.isActive() && m_painter.end() && !aborted;
    if (!m_output)
        return ended;
    bool kept = false;
    if (ended) {
        kept = m_output->commit(IsCompletePdf);
        m_outputFault = m_output->fault();
    }
    m_output.reset();
    // The chosen file stays the printer's target, not the temporary one.
    m_device.printer().setOutputFileName(m_target);
    return kept;
}
