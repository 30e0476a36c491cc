/*
 * Hands images or data to external command-line tools (zbarimg, dmtxread, pdftoppm, zint) and
 * reads their text output back, and measures runs of dark and light pixels in images. Images go to
 * a uniquely named PNG in the caller's folder, and each tool gets up to 60 seconds to finish. Runs
 * reads bar widths from a raster and ZintRuns reads them from zint's dump, both starting with a
 * bar, so the two can be compared run by run. NarrowWide then turns either list into a narrow/wide
 * string. No state is kept between calls.
 */
#include "ScanSupport.h"

#include "support/ImageProbe.h"

#include <QDir>
#include <QProcess>
#include <QUuid>

namespace ScanSupport {

namespace {

bool Dark(const QImage &image, int x, int y)
{
    // Midpoint of the 0–255 grey scale: 127 and below count as dark, 128 and above as light.
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

QStringList Zbar(const QImage &image, const QString &folder)
{
    // A fresh UUID name lets several calls share one folder without overwriting each other's
    // files.
    const QString file = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".png");
    if (!image.save(file))
        return {};
    QProcess zbar;
    // Every linear symbology on, short symbols too; Code 39 keeps its check
    // character in the data, Code 93 and Code 128 check theirs and drop them.
    zbar.start(QStringLiteral("zbarimg"),
        { QStringLiteral("-q"), QStringLiteral("-Sean2.enable"), QStringLiteral("-Sean5.enable"),
            QStringLiteral("-Si25.min-length=2"), QStringLiteral("-Scodabar.min-length=1"),
            QStringLiteral("-Scode39.min-length=1"), QStringLiteral("-Scode93.min-length=1"), file });
    // Only a timeout returns early; the exit status is not looked at, so whatever the tool printed
    // is returned.
    if (!zbar.waitForFinished(60000))
        return {};
    QFile::remove(file);
    return QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList Dmtx(const QImage &image, const QString &folder)
{
    const QString file = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".png");
    if (!image.save(file))
        return {};
    QProcess dmtx;
    // Each symbol's data on a line of its own; a symbol never takes longer
    // than a few seconds.
    dmtx.start(QStringLiteral("dmtxread"), { QStringLiteral("-n"), QStringLiteral("-m"), QStringLiteral("20000"), file });
    if (!dmtx.waitForFinished(60000))
        return {};
    QFile::remove(file);
    return QString::fromUtf8(dmtx.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QImage RasterisePdfArea(const QString &pdf, const QRect &area, int dpi, const QString &folder)
{
    // With -singlefile, pdftoppm writes exactly prefix.png with no page suffix, which the path
    // built below depends on.
    const QString prefix = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
            QStringLiteral("-x"), QString::number(area.x()), QStringLiteral("-y"), QString::number(area.y()),
            QStringLiteral("-W"), QString::number(area.width()), QStringLiteral("-H"),
            QString::number(area.height()), QStringLiteral("-singlefile"), pdf, prefix });
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    const QString png = prefix + QStringLiteral(".png");
    // If pdftoppm wrote nothing, loading gives a null image and the conversion keeps it null.
    QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
    QFile::remove(png);
    return image;
}

std::vector<int> Runs(const QImage &image, int line, bool vertical)
{
    const int length = vertical ? image.height() : image.width();
    const auto dark = [&](int i) { return vertical ? Dark(image, line, i) : Dark(image, i, line); };
    // Light margins at both ends are skipped. For light, dark, dark, light, dark, light, first is
    // 1 and last is 4, giving runs {2, 1, 1}. A line with no dark pixel leaves first at length and
    // yields no runs.
    int first = 0;
    while (first < length && !dark(first))
        ++first;
    int last = length - 1;
    while (last >= first && !dark(last))
        --last;
    std::vector<int> runs;
    for (int i = first; i <= last;) {
        const bool d = dark(i);
        int j = i;
        while (j <= last && dark(j) == d)
            ++j;
        runs.push_back(j - i);
        i = j;
    }
    return runs;
}

std::vector<int> ZintRuns(const QString &symbology, const QString &data, bool checkDigit)
{
    QStringList arguments { QStringLiteral("-b"), symbology, QStringLiteral("--dump"), QStringLiteral("-d"), data };
    if (checkDigit)
        arguments << QStringLiteral("--vers=1");
    QProcess zint;
    zint.start(QStringLiteral("zint"), arguments);
    if (!zint.waitForFinished(60000) || zint.exitCode() != 0)
        return {};
    // One row of hexadecimal digits, a bit a module, bars first.
    QString bits;
    // Only the first dump row is used, which is enough for a one-row symbol. Each hex digit
    // becomes four bits, so 'B' becomes "1011".
    const QString dump = QString::fromLatin1(zint.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    for (const QChar c : dump) {
        bool ok = false;
        const int nibble = QString(c).toInt(&ok, 16);
        if (ok)
            bits += QStringLiteral("%1").arg(nibble, 4, 2, QLatin1Char('0'));
    }
    // Trailing zeros only pad the last hex digit, so trimming them makes the runs end on a bar.
    // For example, "E8" gives 11101000, which trims to 11101 and runs {3, 1, 1}.
    while (bits.endsWith(QLatin1Char('0')))
        bits.chop(1);
    std::vector<int> runs;
    for (qsizetype i = 0; i < bits.size();) {
        qsizetype j = i;
        while (j < bits.size() && bits[j] == bits[i])
            ++j;
        runs.push_back(int(j - i));
        i = j;
    }
    return runs;
}

QStringList ZintDump(const QString &symbology, const QString &data, const QStringList &options)
{
    QProcess zint;
    // Caller options go before -d, so the data stays the final argument.
    zint.start(QStringLiteral("zint"),
        QStringList { QStringLiteral("-b"), symbology, QStringLiteral("--dump") } + options
            + QStringList { QStringLiteral("-d"), data });
    if (!zint.waitForFinished(60000) || zint.exitCode() != 0)
        return {};
    QStringList rows;
    for (const QString &line : QString::fromLatin1(zint.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString bits;
        for (const QChar c : line) {
            bool ok = false;
            const int nibble = QString(c).toInt(&ok, 16);
            if (ok)
                bits += QStringLiteral("%1").arg(nibble, 4, 2, QLatin1Char('0'));
        }
        // Rows keep their padding zeros, and characters that are not hex digits are dropped.
        rows << bits;
    }
    return rows;
}

QString NarrowWide(const std::vector<int> &runs, double threshold)
{
    QString result;
    for (const int run : runs)
        result += run > threshold ? QLatin1Char('W') : QLatin1Char('N');
    return result;
}

int GreyPixels(const QImage &image, int y, int x1, int x2)
{
    int grey = 0;
    for (int x = x1; x <= x2; ++x) {
        const int g = qGray(image.pixel(x, y));
        // Both ends are included. Pure black and pure white are excluded, so this counts
        // anti-aliased edge pixels.
        grey += g != 0 && g != 255 ? 1 : 0;
    }
    return grey;
}

int MiddleLine(const QImage &image, bool vertical)
{
    const QRect inked = ImageProbe::inkedBounds(image);
    // QRect::center rounds down, so for an inked span from 10 to 13 this returns 11.
    return vertical ? inked.center().x() : inked.center().y();
}

} // namespace ScanSupport
