/*
 * Writes a label document as magic, format version, stock block and each design's name and figure
 * records. Reads it back with a typed-value reader whose encoding is chosen by the magic. A filer
 * carries per-read state (encoding, abort and damage flags, record count) that Begin resets, so
 * one filer serves one read at a time. Figure records are read either strictly, rethrowing stream
 * errors, or forgivingly, keeping the figures read before a failure. Counts taken from the file
 * are checked against the remaining bytes before designs or fields are created.
 */
#include "io/EtikettFiler.h"

#include "core/localisation/FileFaultText.h"
#include "core/localisation/Localizer.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "document/UndoSuppression.h"
#include "figures/Figure.h"
#include "figures/FigureRegistry.h"
#include "io/FigureKinds.h"
#include "io/SafeFileWriter.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/Cp1252LossRecorder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {

// Smallest number of bytes a typed String takes: tag and length.
qint64 MinStringSize(TypedEncoding encoding)
{
    // Only a lower bound, used so that counts can be checked against the bytes that remain.
    return encoding == TypedEncoding::Compact ? 2 : 5;
}

StreamError MissingMarker()
{
    return StreamError(GetText(QStringLiteral("IDS_INVALIDFILE")));
}

// A count read from a file, refused when negative or when |each| bytes per
// item would not fit into what remains of the device.
void CheckCount(const QIODevice &device, qint64 count, qint64 each)
{
    // When remaining is negative, only the sign of count is checked.
    const qint64 remaining = RawStream::remaining(device);
    // Dividing instead of multiplying keeps count * each from overflowing. For example, 100 bytes
    // left at 7 bytes each allow at most 14 items.
    if (count < 0 || (remaining >= 0 && count > remaining / each))
        throw StreamError::invalidLength(count);
}

QString ShownName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

} // namespace

InvalidDesignFile::InvalidDesignFile()
    : LocalizedError(GetText(QStringLiteral("IDS_INVALIDFILE")))
{ }

InvalidDesignFile::InvalidDesignFile(const QString &fileName)
    : LocalizedError(FormatText(QStringLiteral("IDS_CANNOTREADFILE"), { ShownName(fileName) })
        + QLatin1Char('\n') + GetText(QStringLiteral("IDS_INVALIDFILE")))
{ }

// --- writing -------------------------------------------------------------------

void TEtikettFiler::SaveDocument(const LabelDocument &document, const QString &fileName) const
{
    // The lambda gets the device that SafeFileWriter opens; WriteDocument is static, so only the
    // document is captured.
    SafeFileWriter::Save(fileName, [&document](QIODevice &file) { WriteDocument(document, file); });
}

void TEtikettFiler::WriteDocument(const LabelDocument &document, QIODevice &device)
{
    TypedValueWriter writer(device);
    // A save writes DesignFileMagic::Current, whatever magic the file was read with.
    RawStream::writeBytes(device, QByteArrayView(DesignFileMagic::Current, DesignFileMagic::Length));
    writer.WriteDouble(DesignFileMagic::FormatVersion);
    writer.WriteRaw(DesignStructure::StockBlock);
    document.Stock().WriteTo(writer);
    writer.WriteLongint(document.DesignCount());
    for (int i = 0; i < document.DesignCount(); ++i) {
        writer.WriteRaw(DesignStructure::DesignStart);
        writer.WriteString(document.DesignName(i));
        document.Design(i).SaveAll(writer);
        writer.WriteRaw(DesignStructure::EndOfList);
    }
}

QStringList TEtikettFiler::LossyTexts(const LabelDocument &document)
{
    // The recorder is created before the write and read after it; the written bytes themselves are
    // discarded with the buffer.
    const Cp1252::LossRecorder recorder;
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    WriteDocument(document, sink);
    return recorder.texts();
}

QByteArray TEtikettFiler::WriteSelection(const TEinzelEtikett &design)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer);
    design.SaveSelected(writer);
    // The end byte lets ReadFigures stop without a count.
    writer.WriteRaw(DesignStructure::EndOfList);
    return bytes;
}

// --- reading -------------------------------------------------------------------

void TEtikettFiler::Begin()
{
    m_compact = false;
    m_aborted = false;
    m_damaged = false;
    m_records = 0;
}

void TEtikettFiler::NoteMismatch(const QString &text)
{
    // Only the first mismatch of an operation reaches the warning handler, until Begin clears the
    // flag.
    if (m_damaged)
        return;
    m_damaged = true;
    if (m_warning)
        m_warning(text);
}

void TEtikettFiler::RecordRead()
{
    ++m_records;
    if (m_status)
        m_status(FormatText(QStringLiteral("IDS_LOADFILE"), { m_records }));
}

std::unique_ptr<LabelDocument> TEtikettFiler::LoadDocument(const QString &fileName, DocumentView *view)
{
    const QString cannotRead = FormatText(QStringLiteral("IDS_CANNOTREADFILE"), { ShownName(fileName) });
    QFile file;
    // A file that cannot be opened gets its own fault message and never reaches the read below.
    if (const FileFault fault = OpenRegularFile(file, fileName); fault != FileFault::None)
        throw LocalizedError(FileFaultMessage(QStringLiteral("IDS_CANNOTREADFILE"), fileName, fault));
    auto document = std::make_unique<LabelDocument>();
    document->SetView(view);
    // The document starts with one design, so the file's first design fills it; ReadDocument adds
    // the rest.
    document->AddDesign();
    try {
        ReadDocument(file, *document);
    } catch (const InvalidDesignFile &) {
        throw InvalidDesignFile(fileName);
    } catch (const LocalizedError &error) {
        // Other localized errors get the line naming the file prepended to their own text.
        throw LocalizedError(cannotRead + QLatin1Char('\n') + error.text());
    }
    return document;
}

void TEtikettFiler::ReadDocument(QIODevice &device, LabelDocument &document, const DesignReadOptions &options)
{
    Begin();
    m_options = options;
    // encodingOf gives no value for leading bytes that are no known magic.
    const auto encoding = DesignFileMagic::encodingOf(device.read(DesignFileMagic::Length));
    if (!encoding)
        throw InvalidDesignFile();
    m_compact = *encoding == TypedEncoding::Compact;
    TypedValueReader reader(device, *encoding);
    reader.setMismatchHandler([this](const QString &text) { NoteMismatch(text); });

    // Read only to advance past it; nothing below depends on the version.
    reader.ReadDouble(); // the format version
    if (reader.ReadRaw() != DesignStructure::StockBlock)
        throw MissingMarker();
    document.Stock().ReadFrom(reader);

    qint32 count = reader.ReadLongint();
    // The preview reads one design; later designs are never touched.
    if (options.FirstDesignOnly && count > 1)
        count = 1;
    // A design is at least its marker, its name and its end byte.
    CheckCount(device, count, 2 + MinStringSize(*encoding));
    // MaxDesigns bounds the document regardless of the file's size.
    if (count > document.MaxDesigns())
        throw StreamError::invalidLength(count);
    for (int i = 0; i < count; ++i) {
        // Designs already in the document, such as the one LoadDocument adds, are reused; a
        // failing AddDesign means the document is full.
        if (i >= document.DesignCount() && !document.AddDesign())
            throw StreamError::invalidLength(count);
        ReadDesign(reader, document, i);
    }
    // The first design becomes current after each read that gets this far.
    document.SetCurrentIndex(0);
}

void TEtikettFiler::ReadDesign(TypedValueReader &reader, LabelDocument &document, int index)
{
    if (reader.ReadRaw() != DesignStructure::DesignStart)
        throw MissingMarker();
    document.SetDesignName(index, reader.ReadString());
    TEinzelEtikett &design = document.Design(index);
    char next = 0;
    // The field-list block is optional. peek looks at the next byte without consuming it, so files
    // without the block go straight to the figures.
    if (reader.device().peek(&next, 1) == 1 && quint8(next) == DesignStructure::FieldList) {
        reader.ReadRaw();
        ReadFieldListBlock(reader, design.FieldList());
    }
    {
        // Loading appends figures without undo steps.
        const UndoSuppression noUndo(design);
        // The forgiving read keeps whatever figures came before a failure instead of throwing.
        auto figures = m_options.Forgiving ? ReadFiguresForgiving(reader, &design) : ReadFigures(reader, &design);
        for (std::unique_ptr<TFigure> &figure : figures)
            design.AddFigure(std::move(figure), false);
    }
    design.ClearSelection();
    // Drops any undo steps still left, so the loaded design starts with an empty history.
    while (!design.UndoStack().IsEmpty())
        design.UndoStack().DropTop();
}

std::vector<std::unique_ptr<TFigure>> TEtikettFiler::ReadFigures(TypedValueReader &reader, FigureHost *host)
{
    RegisterAllFigureKinds();
    std::vector<std::unique_ptr<TFigure>> figures;
    // Every record takes at least its tag byte and the stream ends, so the
    // loop ends too.
    for (;;) {
        const quint8 tag = reader.ReadRaw();
        if (tag == DesignStructure::EndOfList)
            break;
        try {
            std::unique_ptr<TFigure> figure = CreateFigure(tag, host);
            // When CreateFigure returns null for a tag, nothing more of that record is read, and
            // the next byte is taken as the next tag.
            if (figure) {
                figure->ReadData(reader);
                // The figure goes through UpgradeFigure, and its result is what is kept.
                figures.push_back(UpgradeFigure(std::move(figure)));
            }
        } catch (const StreamError &) {
            // Marks the read aborted before the error propagates; the figures read so far go with
            // the local vector.
            m_aborted = true;
            throw;
        }
        RecordRead();
    }
    // One more status step, for the design's end byte.
    RecordRead();
    return figures;
}

std::vector<std::unique_ptr<TFigure>> TEtikettFiler::ReadFiguresForgiving(
    TypedValueReader &reader, FigureHost *host)
{
    // Past this many records a design is taken to be damaged.
    constexpr int kMaxRecords = 32001;
    RegisterAllFigureKinds();
    std::vector<std::unique_ptr<TFigure>> figures;
    // The cap bounds the work even when records keep reading as valid.
    for (int record = 0; record < kMaxRecords; ++record) {
        try {
            const quint8 tag = reader.ReadRaw();
            if (tag == DesignStructure::EndOfList)
                break;
            std::unique_ptr<TFigure> figure = CreateFigure(tag, host);
            // Here a null figure stops the read, whereas the strict reader skips the tag and goes
            // on.
            if (!figure)
                break;
            figure->ReadData(reader);
            figures.push_back(UpgradeFigure(std::move(figure)));
        } catch (const LocalizedError &) {
            m_aborted = true;
            break;
        }
    }
    return figures;
}

std::vector<std::unique_ptr<TFigure>> TEtikettFiler::ReadFigureList(const QByteArray &data, FigureHost *host)
{
    // Begin resets the flags but leaves m_options from an earlier document read; ReadFigures does
    // not look at them.
    Begin();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // This reader and WriteSelection's writer are both built without an explicit encoding.
    TypedValueReader reader(buffer);
    reader.setMismatchHandler([this](const QString &text) { NoteMismatch(text); });
    return ReadFigures(reader, host);
}

void ReadFieldListBlock(TypedValueReader &reader, TFeldListe &fields)
{
    const qint32 count = reader.ReadInteger();
    // Each field takes at least three minimal strings (id, name, value), which bounds the count.
    CheckCount(reader.device(), count, 3 * MinStringSize(reader.encoding()));
    // Cleared only after the check, so a refused count leaves the existing list untouched.
    fields.Clear();
    for (qint32 i = 0; i < count; ++i) {
        reader.ReadString(); // the id; ids are given afresh
        const QString name = reader.ReadString();
        const QString value = reader.ReadString();
        fields.Add(name, value);
    }
}
