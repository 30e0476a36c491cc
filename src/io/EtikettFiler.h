#pragma once

#include "platform/LocalizedError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class FigureHost;
class DocumentView;
class LabelDocument;
class QIODevice;
class TEinzelEtikett;
class TFeldListe;
class TFigure;
class TypedValueReader;

// A file whose first bytes are no design-file magic.
class InvalidDesignFile : public LocalizedError
{
public:
    InvalidDesignFile();
    // The same, naming the file: "cannot load <file>" and the reason below.
    explicit InvalidDesignFile(const QString &fileName);
};

// How a read treats a file. The preview of the open dialog reads only the
// first design and draws whatever it could read of it.
struct DesignReadOptions
{
    bool FirstDesignOnly = false;
    // A figure record that cannot be read (a tag of no figure kind, damaged
    // data) ends the design quietly; the figures before it are kept and
    // nothing after it is read.
    bool Forgiving = false;
};

// Reads and writes design files and the figure data of the clipboard.
//
// A design file is the magic, the format version, the stock block and the
// designs in tab order, each its name, its figure records in z-order and an
// end byte. Figure records are the figures' own (SaveToFiler / ReadData).
//
// Every length and count in a file is checked against what remains of it
// before anything is allocated for it; a file that is cut short or damaged
// fails with a message and leaves nothing half loaded. A typed value with a
// wrong tag is read over with its default, as older versions did, and the
// user is told once per load that the file is damaged.
//
// One filer serves one operation (a save, a load, a paste) at a time.
class TEtikettFiler
{
public:
    using MessageHandler = std::function<void(const QString &text)>;

    TEtikettFiler() = default;

    // Gets "IDS_LOADFILE" with the number of records read so far, after
    // every figure record and every design's end (the status panel shows it).
    void SetStatusHandler(MessageHandler handler) { m_status = std::move(handler); }
    // Gets the first damaged value of a load or paste (once per operation).
    void SetWarningHandler(MessageHandler handler) { m_warning = std::move(handler); }

    // The file read last uses the older, compact encoding.
    bool Compact() const { return m_compact; }
    // The last read stopped at a figure record it could not read.
    bool Aborted() const { return m_aborted; }
    // The last read met a value with a wrong tag (and went on).
    bool Damaged() const { return m_damaged; }

    // Writes |document| to |fileName| without ever losing the file there
    // (see SafeFileWriter). Throws LocalizedError with "IDS_CANNOTSAVEFILE2"
    // or "IDS_CANNOTSAVEFILE". Marking the document clean is the caller's.
    void SaveDocument(const LabelDocument &document, const QString &fileName) const;
    // A new document read from |fileName|: its stock, its designs with their
    // names, field lists and figures, nothing selected, no undo steps, the
    // first design current. Throws InvalidDesignFile ("IDS_INVALIDFILE") or
    // LocalizedError ("IDS_CANNOTREADFILE" with the file name, then the
    // reason on a second line). Figures take their window from the design
    // they are made for, so a document meant for a window is read with
    // |view| already set.
    std::unique_ptr<LabelDocument> LoadDocument(const QString &fileName, DocumentView *view = nullptr);

    // The names and texts of |document| that a save would change because the
    // file's code page (Windows-1252) lacks some of their characters; they
    // would read back with "?" in their place. Empty when the save is exact.
    static QStringList LossyTexts(const LabelDocument &document);

    // The two halves on any device; the reader throws StreamError for a
    // damaged file and InvalidDesignFile for a foreign one. |document| is
    // new: the file's first design goes into its first design, if it has
    // one already.
    static void WriteDocument(const LabelDocument &document, QIODevice &device);
    void ReadDocument(QIODevice &device, LabelDocument &document, const DesignReadOptions &options = {});

    // The clipboard's figure data: the records of the selected figures of
    // |design| in z-order, then the end byte, in the current encoding.
    static QByteArray WriteSelection(const TEinzelEtikett &design);
    // The figures of such data, for |host|; throws StreamError when it is
    // damaged (no figure is handed out then).
    std::vector<std::unique_ptr<TFigure>> ReadFigureList(const QByteArray &data, FigureHost *host);

private:
    void Begin();
    void ReadDesign(TypedValueReader &reader, LabelDocument &document, int index);
    // The figure records up to the end byte; null entries never appear.
    std::vector<std::unique_ptr<TFigure>> ReadFigures(TypedValueReader &reader, FigureHost *host);
    // Forgiving: up to the end byte or the first record that fails.
    std::vector<std::unique_ptr<TFigure>> ReadFiguresForgiving(TypedValueReader &reader, FigureHost *host);
    void NoteMismatch(const QString &text);
    void RecordRead();

    MessageHandler m_status;
    MessageHandler m_warning;
    bool m_compact = false;
    bool m_aborted = false;
    bool m_damaged = false;
    int m_records = 0;
    DesignReadOptions m_options;
};

// Reads the field-list block some older files carry after a design's name
// (the structure byte already consumed): an Integer n, then n fields as id,
// name and value. Replaces |fields| with them in their order; ids are given
// afresh, field texts find their fields by name.
void ReadFieldListBlock(TypedValueReader &reader, TFeldListe &fields);
