#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What CUPS knows about a queue beyond what QPrinterInfo offers: the device
// URI (the queue's "port"), the reasons behind its state, and how many copies
// the server makes of a job by itself.
struct CupsQueueDetails
{
    QString deviceUri;
    int printerState = 3; // IPP printer-state: 3 idle, 4 processing, 5 stopped
    QStringList stateReasons; // IPP keywords, "none" dropped
    int maxCopies = 1;
};

// Asks the CUPS server (CUPS_SERVER or the system's) about |queue|; nothing
// when the server does not know it or cannot be reached.
std::optional<CupsQueueDetails> readCupsQueue(const QString &queue);

// The state as a status word with the bits of the Windows spooler's printer
// status (paused 0x1, error 0x2, paper jam 0x8, paper out 0x10, offline 0x80,
// printing 0x400, output bin full 0x800, toner low 0x20000, no toner 0x40000,
// door open 0x400000), which the print dialogs show in hexadecimal. 0 means
// ready.
quint32 cupsStatusWord(int printerState, const QStringList &stateReasons);
