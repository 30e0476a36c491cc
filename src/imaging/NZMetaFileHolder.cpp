/*
 * Holds one metafile player chosen from the data, or none, and forwards size, saving and drawing
 * to it; without a player it answers 1 for each side and reports itself empty. Loading peeks at
 * the stream without consuming it to choose between the enhanced and the standard player, then
 * lets that player read the same bytes. Copies go through bytes: Assign saves the other picture
 * and loads a new player of the same kind from that buffer. Clipboard and handle input always make
 * an enhanced player.
 */
#include "imaging/NZEMF.h"
#include "imaging/NZMetaFile.h"
#include "imaging/NZWMF.h"

#include <QBuffer>
#include <QFile>
#include <QSizeF>

TNZMetaFile::TNZMetaFile() = default;
TNZMetaFile::~TNZMetaFile() = default;

int TNZMetaFile::Height() const
{
    return m_player ? m_player->Height() : 1;
}

int TNZMetaFile::Width() const
{
    return m_player ? m_player->Width() : 1;
}

bool TNZMetaFile::IsEmpty() const
{
    return !m_player || m_player->IsEmpty();
}

bool TNZMetaFile::IsEnhanced() const
{
    // The kind of the player stands for the kind of the data it was loaded from.
    return dynamic_cast<const TNZEMF *>(m_player.get()) != nullptr;
}

QSizeF TNZMetaFile::SizeMM() const
{
    if (IsEmpty())
        return {};
    if (const auto *emf = dynamic_cast<const TNZEMF *>(m_player.get())) {
        const QRect frame = emf->Frame();
        // The frame is divided by 100 to give millimetres, so a frame 21000 units wide reads as
        // 210 mm.
        return QSizeF(std::abs(frame.right() - frame.left()) / 100.0, std::abs(frame.bottom() - frame.top()) / 100.0);
    }
    // The holder only ever creates a TNZEMF or a TNZWMF, so a player that is not enhanced is a
    // TNZWMF.
    const auto *wmf = static_cast<const TNZWMF *>(m_player.get());
    // Without units per inch, 1440 is assumed: a width of 2880 then gives 2 inches, 50.8 mm.
    const int perInch = wmf->UnitsPerInch() > 0 ? wmf->UnitsPerInch() : 1440;
    return QSizeF(wmf->Width() * 25.4 / perInch, wmf->Height() * 25.4 / perInch);
}

void TNZMetaFile::LoadFromStream(QIODevice &stream, qint64 size)
{
    // The old picture goes first; a load that throws leaves the newly made player, not the old
    // picture, in place.
    m_player.reset();
    const qint64 remaining = stream.isSequential() ? stream.bytesAvailable() : stream.size() - stream.pos();
    bool enhanced = false;
    // Only data longer than the enhanced header is tested; peek leaves the position unchanged, so
    // the chosen player reads from the same start.
    if (remaining > TNZEMF::HeaderBytes) {
        const QByteArray head = stream.peek(TNZEMF::HeaderBytes);
        const MetaBytes bytes(head.constData(), head.size());
        // An enhanced file begins with a header record of type 1 and carries its signature at byte
        // 40.
        enhanced = bytes.U32(0) == 1 && bytes.U32(40) == TNZEMF::Signature;
    }
    if (enhanced)
        m_player = std::make_unique<TNZEMF>();
    else
        m_player = std::make_unique<TNZWMF>();
    m_player->LoadFromStream(stream, size);
}

void TNZMetaFile::LoadFromBytes(const QByteArray &bytes)
{
    // QBuffer needs a non-const array to wrap.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer, copy.size());
}

void TNZMetaFile::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_player.reset();
        // The picture is emptied before the open error is thrown as a MetafileError.
        throw MetafileError(file.errorString());
    }
    LoadFromStream(file, file.size());
}

void TNZMetaFile::SaveToStream(QIODevice &stream) const
{
    if (m_player)
        m_player->SaveToStream(stream);
}

void TNZMetaFile::SaveToFile(const QString &fileName) const
{
    if (m_player)
        m_player->SaveToFile(fileName);
}

QByteArray TNZMetaFile::Bytes() const
{
    // Stays empty when there is no player to save.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    return bytes;
}

void TNZMetaFile::PasteFromClipboard()
{
    m_player = std::make_unique<TNZEMF>();
    m_player->PasteFromClipboard();
}

void TNZMetaFile::SetMetaFileHandle(const QByteArray &enhancedMetafile)
{
    m_player = std::make_unique<TNZEMF>();
    m_player->SetMetaFileHandle(enhancedMetafile);
}

void TNZMetaFile::Assign(const TNZMetaFile &other)
{
    // Without a player in |other| this ends with none as well; an empty |other| gives an empty
    // player of the same kind.
    m_player.reset();
    if (!other.m_player)
        return;
    if (other.IsEnhanced())
        m_player = std::make_unique<TNZEMF>();
    else
        m_player = std::make_unique<TNZWMF>();
    if (other.m_player->IsEmpty())
        return;
    // The copy goes through saved bytes, so the two players share no state; the bytes are loaded
    // into the kind chosen above without testing them again.
    QByteArray bytes = other.Bytes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    m_player->LoadFromStream(buffer, bytes.size());
}

void TNZMetaFile::Draw(TCanvas &canvas, int cx, int cy, int w, int h, float angle)
{
    if (m_player)
        m_player->Draw(canvas, cx, cy, w, h, angle);
}

void TNZMetaFile::Clear()
{
    m_player.reset();
}
