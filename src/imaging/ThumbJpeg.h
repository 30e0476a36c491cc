#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG files of the thumbnail cache. Each carries the exact path of its
// picture in a comment, because the cache looks names up without regard to
// case while file names on this system are case-sensitive.
struct ThumbJpeg
{
    QImage image; // 24-bit RGB
    QString comment;
};

// A baseline JPEG of |image| at |quality| (1..100) with |comment| as a COM
// marker; empty when the image is null or too large.
QByteArray EncodeThumbJpeg(const QImage &image, int quality, const QString &comment);

// Decodes a JPEG written by EncodeThumbJpeg or any other baseline or
// progressive JPEG. A null image for damaged data or pictures with more than
// |maxPixels| pixels; never throws.
ThumbJpeg DecodeThumbJpeg(const QByteArray &bytes, qint64 maxPixels = 2048 * 2048);
