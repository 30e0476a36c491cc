#pragma once

#include "imaging/NZMetaFile.h"

// Player of enhanced metafiles (".EMF"). EMF+ files are played through the
// enhanced records they carry for programs that do not read EMF+.
class TNZEMF : public TCustomNZMetaFile
{
public:
    static constexpr quint32 Signature = 0x464D4520; // " EMF"
    static constexpr int HeaderBytes = 100;

    int Height() const override;
    int Width() const override;
    bool IsEmpty() const override { return m_data.isEmpty(); }
    void LoadFromStream(QIODevice &stream, qint64 size) override;
    void SaveToStream(QIODevice &stream) const override;
    void PasteFromClipboard() override;
    void SetMetaFileHandle(const QByteArray &enhancedMetafile) override;
    void Draw(TCanvas &canvas, int cx, int cy, int w, int h, float angle) override;

    // The frame in hundredths of a millimetre.
    QRect Frame() const { return m_frame; }
    const QByteArray &Data() const { return m_data; }

private:
    void TakeBytes(const QByteArray &bytes);
    void SetSourceRect();
    void Play(const MetaBytes &data);
    void PlayRecord(quint32 type, const MetaBytes &r);
    void PlayText(const MetaBytes &r, bool wide);
    void PlayBitmap(quint32 type, const MetaBytes &r);
    void PlayPoints(quint32 type, const MetaBytes &r);
    void PlayRegion(quint32 type, const MetaBytes &r);
    Region RegionData(const MetaBytes &data) const;
    QImage RecordImage(const MetaBytes &r, qint64 infoField, qint64 bitsField) const;

    QByteArray m_data;
    QByteArray m_header;
    QRect m_frame; // QRect(QPoint(left, top), QPoint(right, bottom))
    QSize m_devicePixels;
    QSize m_deviceMM;
};
