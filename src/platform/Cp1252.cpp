/*
 * Converts between Windows-1252 bytes and QString. Bytes below 0x80 and from 0xA0 up map to the
 * same code point, and 0x80..0x9F go through one 32-entry table used in both directions. Lossy
 * encodes are reported to the innermost live LossRecorder of the calling thread.
 */
#include "platform/Cp1252.h"

#include "platform/Cp1252LossRecorder.h"

#include <array>

namespace Cp1252 {
namespace {

// Unicode values of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

} // namespace

QString toUnicode(const QByteArray &bytes)
{
    QString text;
    text.resize(bytes.size());
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

int encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // A linear search over the 32 entries; the table's C1 values map back to their own bytes, so
    // toUnicode followed by encodeChar returns every byte.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return int(0x80 + i);
    }
    return -1;
}

namespace {
// Recorders nest: each constructor pushes itself and its destructor restores the one it replaced,
// so they must be destroyed in reverse order of creation.
thread_local LossRecorder *activeRecorder = nullptr;
} // namespace

QByteArray fromUnicode(const QString &text, bool *lossless)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool complete = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const int b = encodeChar(ch.unicode());
        if (b >= 0) {
            bytes.append(char(b));
            continue;
        }
        complete = false;
        // For "a" followed by a character the table lacks, the result is "a?" and lossless is
        // false.
        bytes.append('?');
        // A character outside the basic plane is one '?', not two.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    if (lossless)
        *lossless = complete;
    if (!complete && activeRecorder)
        activeRecorder->note(text);
    return bytes;
}

LossRecorder::LossRecorder()
    : m_previous(activeRecorder)
{
    activeRecorder = this;
}

LossRecorder::~LossRecorder()
{
    activeRecorder = m_previous;
}

void LossRecorder::note(const QString &text)
{
    if (!m_texts.contains(text))
        m_texts << text;
}

bool canEncode(const QString &text)
{
    for (const QChar ch : text) {
        // Checked per UTF-16 unit, so any surrogate makes the text unencodable.
        if (encodeChar(ch.unicode()) < 0)
            return false;
    }
    return true;
}

} // namespace Cp1252
