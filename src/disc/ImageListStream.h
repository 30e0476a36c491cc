#pragma once

#include <QImage>
#include <QList>
#include <QSize>

class QIODevice;

// A list of equally sized small pictures (the icons of a directory listing)
// and the stream format the Windows common controls write for an image list:
// a 28-byte header ("IL", version 0x101, image count, capacity, growth, image
// width and height, background colour, flags, four overlay indices), then
// the images tiled four to a row in one BMP file (file header, info header,
// colour table, rows bottom-up) and, when the flags ask for a mask, a
// one-bit BMP file in which set bits mark transparent pixels.
//
// Images are kept as ARGB32 pictures of the list's size; a transparent pixel
// (alpha below one half) is written as a set mask bit.
class TImageList
{
public:
    TImageList() = default;
    explicit TImageList(QSize imageSize)
        : m_size(imageSize)
    { }

    QSize ImageSize() const { return m_size; }
    int Count() const { return int(m_images.size()); }
    const QImage &Image(int index) const { return m_images.at(index); }
    // Adds |image| scaled to the list's size; returns its index.
    int Add(const QImage &image);
    void Clear() { m_images.clear(); }

    // The stream format above; throws StreamError when the device refuses.
    void Write(QIODevice &stream) const;
    // Reads one image list from the stream's position and leaves the stream
    // after it. Throws StreamError when the bytes are not an image list or
    // end early; nothing is allocated beyond what the stream still holds.
    static TImageList Read(QIODevice &stream);

    friend bool operator==(const TImageList &a, const TImageList &b)
    {
        return a.m_size == b.m_size && a.m_images == b.m_images;
    }

private:
    QSize m_size { 16, 16 };
    QList<QImage> m_images;
};
