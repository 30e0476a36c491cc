#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QtEndian>

#include <initializer_list>

// Enhanced metafiles built record by record for tests that need one exact
// record: a header whose reference device has 1000 pixels on 254 mm (so a
// pixel is exactly 25.4 hundredths of a millimetre), the records, then the
// end record. Logical units are reference pixels.
class EmfBuilder
{
public:
    // |width| x |height| reference pixels.
    EmfBuilder(int width, int height)
        : m_width(width)
        , m_height(height)
    { }

    EmfBuilder &record(quint32 type, std::initializer_list<qint32> values)
    {
        QByteArray body;
        for (const qint32 v : values)
            put32(body, quint32(v));
        return raw(type, body);
    }

    EmfBuilder &raw(quint32 type, const QByteArray &body)
    {
        QByteArray r;
        put32(r, type);
        put32(r, quint32(8 + body.size()));
        r += body;
        m_records += r;
        ++m_count;
        return *this;
    }

    EmfBuilder &pen(int index, int style, int width, quint32 color)
    {
        return record(38, { index, style, width, 0, qint32(color) });
    }
    EmfBuilder &brush(int index, int style, quint32 color)
    {
        return record(39, { index, style, qint32(color), 0 });
    }
    EmfBuilder &select(int index) { return record(37, { index }); }
    EmfBuilder &ellipse(QRect r) { return record(42, { r.left(), r.top(), r.right(), r.bottom() }); }
    EmfBuilder &rectangle(QRect r) { return record(43, { r.left(), r.top(), r.right(), r.bottom() }); }

    // A wide logical font: height, width, escapement 0, weight, face.
    EmfBuilder &font(int index, int height, int width, const QString &face)
    {
        QByteArray body;
        put32(body, quint32(index));
        for (const qint32 v : { height, width, 0, 0, 400 })
            put32(body, quint32(v));
        body += QByteArray(8, '\0'); // italic ... pitch and family
        QByteArray name(64, '\0');
        for (int i = 0; i < face.size() && i < 31; ++i)
            qToLittleEndian<quint16>(face.at(i).unicode(), name.data() + 2 * i);
        body += name;
        body += QByteArray(320 - 92 + 12, '\0'); // the rest of the extended font record
        return raw(82, body);
    }

    EmfBuilder &text(int x, int y, const QString &string)
    {
        QByteArray body;
        for (const qint32 v : { 0, 0, -1, -1 }) // bounds
            put32(body, quint32(v));
        put32(body, 1); // graphics mode
        put32(body, 0); // x scale
        put32(body, 0); // y scale
        put32(body, quint32(x));
        put32(body, quint32(y));
        put32(body, quint32(string.size()));
        put32(body, 8 + 68 + 8); // string offset from the record start
        put32(body, 0); // options
        for (int i = 0; i < 4; ++i)
            put32(body, 0);
        put32(body, 0); // no advances
        body += QByteArray(8, '\0');
        for (const QChar c : string) {
            QByteArray two(2, '\0');
            qToLittleEndian<quint16>(c.unicode(), two.data());
            body += two;
        }
        while (body.size() % 4)
            body += '\0';
        return raw(84, body);
    }

    // A 24-bit stretch-DIB-bits of |image| into the logical rectangle.
    EmfBuilder &stretchDib(QRect to, const QImage &image)
    {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        const int stride = (rgb.width() * 3 + 3) & ~3;
        QByteArray info;
        for (const qint32 v : { 40, rgb.width(), rgb.height() })
            put32(info, quint32(v));
        QByteArray planes(4, '\0');
        qToLittleEndian<quint16>(1, planes.data());
        qToLittleEndian<quint16>(24, planes.data() + 2);
        info += planes;
        for (int i = 0; i < 6; ++i)
            put32(info, 0);
        QByteArray bits(stride * rgb.height(), '\0');
        for (int y = 0; y < rgb.height(); ++y) {
            const uchar *row = rgb.constScanLine(rgb.height() - 1 - y);
            for (int x = 0; x < rgb.width(); ++x) {
                bits[y * stride + 3 * x] = char(row[3 * x + 2]);
                bits[y * stride + 3 * x + 1] = char(row[3 * x + 1]);
                bits[y * stride + 3 * x + 2] = char(row[3 * x]);
            }
        }
        QByteArray body;
        for (const qint32 v : { to.left(), to.top(), to.right(), to.bottom(), to.left(), to.top(), 0, 0,
                 rgb.width(), rgb.height() })
            put32(body, quint32(v));
        const int infoAt = 8 + 72;
        put32(body, quint32(infoAt));
        put32(body, quint32(info.size()));
        put32(body, quint32(infoAt + info.size()));
        put32(body, quint32(bits.size()));
        put32(body, 0); // RGB colours
        put32(body, 0x00CC0020); // copy
        put32(body, quint32(to.width()));
        put32(body, quint32(to.height()));
        return raw(81, body + info + bits);
    }

    QByteArray bytes() const
    {
        QByteArray header;
        put32(header, 1);
        put32(header, 108);
        for (const qint32 v : { 0, 0, m_width - 1, m_height - 1 }) // bounds
            put32(header, quint32(v));
        // Frame: 1000 px on 254 mm, so one pixel is 25.4 hundredths of a mm.
        for (const qint32 v : { 0, 0, qint32(m_width * 254 / 10), qint32(m_height * 254 / 10) })
            put32(header, quint32(v));
        put32(header, 0x464D4520);
        put32(header, 0x10000);
        const QByteArray end = endRecord();
        put32(header, quint32(108 + m_records.size() + end.size()));
        put32(header, quint32(m_count + 2));
        QByteArray handles(4, '\0');
        qToLittleEndian<quint16>(16, handles.data());
        header += handles;
        put32(header, 0); // description
        put32(header, 0);
        put32(header, 0); // palette entries
        put32(header, 1000); // device pixels
        put32(header, 1000);
        put32(header, 254); // device millimetres
        put32(header, 254);
        put32(header, 0); // pixel format
        put32(header, 0);
        put32(header, 0); // OpenGL
        put32(header, 254000); // micrometres
        put32(header, 254000);
        return header + m_records + end;
    }

private:
    static void put32(QByteArray &out, quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    static QByteArray endRecord()
    {
        QByteArray r;
        for (const quint32 v : { 14u, 20u, 0u, 16u, 20u })
            put32(r, v);
        return r;
    }

    int m_width;
    int m_height;
    QByteArray m_records;
    int m_count = 0;
};
