#pragma once

#include <QPainter>
#include <QString>

class PrinterDevice;

// One print document on the current printer: begun on construction, ended
// (or, after abort(), discarded) on destruction. The painter's origin is the
// top-left corner of the printable area, its unit one device pixel.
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

private:
    PrinterDevice &m_device;
    QPainter m_painter;
    bool m_finished = false;
};
