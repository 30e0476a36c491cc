#include "platform/printing/PrintJob.h"

#include "platform/printing/PrinterDevice.h"

PrintJob::PrintJob(PrinterDevice &device, const QString &title)
    : m_device(device)
{
    device.printer().setDocName(title);
    m_painter.begin(&device.printer());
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
    const bool aborted = isAborted();
    return m_painter.isActive() && m_painter.end() && !aborted;
}
