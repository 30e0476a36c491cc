/*
 * Keeps the process-wide FreeDB cache in a function-local static that starts as a cache storing
 * nothing, lets the program swap in another and hand back the old one, and converts cached entries
 * between line lists and bytes. Reading tries UTF-8 first and falls back to Windows-1252.
 */
#include "disc/FreeDBCache.h"

#include "platform/Cp1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

class NoCache : public TFreeDBCache
{
public:
    bool ReadEntry(const QString &, QStringList &) override { return false; }
    void WriteEntry(const QString &, const QStringList &) override {}
};

std::unique_ptr<TFreeDBCache> &Installed()
{
    static std::unique_ptr<TFreeDBCache> cache = std::make_unique<NoCache>();
    return cache;
}

} // namespace

TFreeDBCache &FreeDBCache()
{
    return *Installed();
}

std::unique_ptr<TFreeDBCache> InstallFreeDBCache(std::unique_ptr<TFreeDBCache> cache)
{
    // A null cache becomes one that stores nothing, so Installed() never holds null and
    // FreeDBCache() can always dereference it.
    if (!cache)
        cache = std::make_unique<NoCache>();
    return std::exchange(Installed(), std::move(cache));
}

QByteArray CDDBLinesToBytes(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

QStringList CDDBBytesToLines(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = Cp1252::toUnicode(bytes);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // Example: "a\r\nb\r\n" splits into "a", "b", "" and the trailing empty entry is then dropped.
    QStringList lines = text.split(lineBreak);
    // The break after the last line ends it rather than starting another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
