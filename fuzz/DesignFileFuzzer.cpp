// Loads arbitrary bytes as a design file. A file that loads is saved again,
// and what was saved must load again with the same designs: names and the
// kinds of their figures in order. (Values are not compared byte for byte:
// stock and fill records are normalised when they are read.) Damaged files
// must be refused with an exception; nothing may crash, hang or allocate
// without bound.
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/Figure.h"
#include "io/EtikettFiler.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QByteArray Save(const LabelDocument &document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TEtikettFiler::WriteDocument(document, buffer);
    return bytes;
}

// The document |bytes| hold, or null when they are refused.
std::unique_ptr<LabelDocument> Load(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto document = std::make_unique<LabelDocument>();
    document->AddDesign();
    TEtikettFiler filer;
    try {
        filer.ReadDocument(buffer, *document);
    } catch (const LocalizedError &) {
        return nullptr;
    }
    return document;
}

// The design names and the kinds of each design's figures.
QStringList Designs(const LabelDocument &document)
{
    QStringList designs;
    for (int d = 0; d < document.DesignCount(); ++d) {
        QString kinds;
        for (int i = 0; i < document.Design(d).FigureCount(); ++i)
            kinds += QString::number(document.Design(d).FigureAt(i)->Kind()) + QLatin1Char(' ');
        designs << document.DesignName(d) + QLatin1Char(':') + kinds;
    }
    return designs;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // New designs read their field names from the settings: keep them away
    // from the user's.
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: libFuzzer leaves through exit(), after Qt's thread
    // storage is gone, and tearing the application down then crashes.
    static QApplication *const app = new QApplication(*argc, *argv);
    Q_UNUSED(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::unique_ptr<LabelDocument> document
        = Load(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!document)
        return 0;
    try {
        const std::unique_ptr<LabelDocument> again = Load(Save(*document));
        if (!again || Designs(*again) != Designs(*document))
            std::abort();
    } catch (const LocalizedError &) {
        // A value the current format cannot hold (a text outside the code
        // page) is refused when saving, as the save command reports it.
    }
    return 0;
}
