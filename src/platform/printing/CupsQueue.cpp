/*
 * Queries a CUPS server about one named queue and turns its IPP state into a spooler-style status
 * word. readCupsQueue fetches the destination, reads its options and asks for its copy limit,
 * freeing both CUPS objects through unique_ptr deleters. cupsStatusWord then works only on the
 * state number and the reason keywords that readCupsQueue collected.
 */
#include "platform/printing/CupsQueue.h"

#include <cups/cups.h>
#include <memory>

namespace {

struct DestDeleter
{
    // cupsGetNamedDest hands back a single destination, so a count of one is freed.
    void operator()(cups_dest_t *dest) const { cupsFreeDests(1, dest); }
};

struct DestInfoDeleter
{
    void operator()(cups_dinfo_t *info) const { cupsFreeDestInfo(info); }
};

QString option(const cups_dest_t &dest, const char *name)
{
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

// copies-supported is a range 1..upper; servers that do not say make one copy.
int maxCopies(cups_dest_t *dest)
{
    const std::unique_ptr<cups_dinfo_t, DestInfoDeleter> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest));
    if (!info)
        return 1;
    ipp_attribute_t *copies = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info.get(), CUPS_COPIES);
    if (!copies || ippGetValueTag(copies) != IPP_TAG_RANGE)
        return 1;
    int upper = 1;
    // Only the upper end of the range is used, and a non-positive upper end is raised to 1.
    ippGetRange(copies, 0, &upper);
    return std::max(upper, 1);
}

// A reason keyword without the severity suffix CUPS may append.
QString bareReason(QString reason)
{
    // At most one suffix is removed: "toner-low-warning" becomes "toner-low".
    for (const char *suffix : { "-report", "-warning", "-error" }) {
        if (reason.endsWith(QLatin1String(suffix)))
            return reason.chopped(qstrlen(suffix));
    }
    return reason;
}

} // namespace

std::optional<CupsQueueDetails> readCupsQueue(const QString &queue)
{
    const QByteArray name = queue.toUtf8();
    const std::unique_ptr<cups_dest_t, DestDeleter> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr));
    if (!dest)
        return std::nullopt;
    CupsQueueDetails details;
    details.deviceUri = option(*dest, "device-uri");
    bool ok = false;
    // An absent or non-numeric printer-state keeps the default of 3.
    const int state = option(*dest, "printer-state").toInt(&ok);
    if (ok)
        details.printerState = state;
    // Keywords are trimmed both for the test and for storing, so " none" is dropped as well.
    for (const QString &reason : option(*dest, "printer-state-reasons").split(u',', Qt::SkipEmptyParts)) {
        if (reason.trimmed() != QLatin1String("none"))
            details.stateReasons << reason.trimmed();
    }
    details.maxCopies = maxCopies(dest.get());
    return details;
}

quint32 cupsStatusWord(int printerState, const QStringList &stateReasons)
{
    static const struct
    {
        const char *reason;
        quint32 bit;
    } reasonBits[] = {
        { "paused", 0x1 },
        { "media-jam", 0x8 },
        { "media-empty", 0x10 },
        { "media-needed", 0x10 },
        { "offline", 0x80 },
        { "output-area-full", 0x800 },
        { "toner-low", 0x20000 },
        { "toner-empty", 0x40000 },
        { "marker-supply-empty", 0x40000 },
        { "door-open", 0x400000 },
        { "cover-open", 0x400000 },
    };
    quint32 word = 0;
    // Processing sets the printing bit and stopped sets the paused bit; idle adds nothing.
    if (printerState == 4)
        word |= 0x400;
    else if (printerState == 5)
        word |= 0x1;
    // The error test uses the full keyword. So "media-jam-error" sets only 0x8, an unlisted
    // keyword ending in -error sets 0x2, and an unlisted -warning keyword sets nothing.
    for (const QString &reason : stateReasons) {
        const QString bare = bareReason(reason);
        bool known = false;
        // Every row is checked, so a keyword sets each bit listed for it.
        for (const auto &[name, bit] : reasonBits) {
            if (bare == QLatin1String(name)) {
                word |= bit;
                known = true;
            }
        }
        // Warnings about supplies and reports are no reason to call a printer
        // unready; an unknown error is.
        if (!known && reason.endsWith(QLatin1String("-error")))
            word |= 0x2;
    }
    return word;
}
