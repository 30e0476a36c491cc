#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252 ("Western") is the code page of design files, RTF and the
// settings the program exchanges with older files. Text lives in memory as
// QString; these two functions are the only crossings.
namespace Cp1252 {

// Every byte maps to a character; the five bytes Windows leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value,
// as Windows itself does, so a round trip of any byte string is lossless.
QString toUnicode(const QByteArray &bytes);

// Characters the code page cannot hold become '?'. When |lossless| is given it
// is set to false if any character was replaced, so callers can warn the user.
QByteArray fromUnicode(const QString &text, bool *lossless = nullptr);

// True when every character of |text| has a Windows-1252 byte.
bool canEncode(const QString &text);

// The byte for one character, or -1 when the code page lacks it.
int encodeChar(char16_t c);

} // namespace Cp1252
