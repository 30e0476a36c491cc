#pragma once

#include <QByteArrayView>

#include <optional>

// The self-describing values of the design file and the clipboard format: a
// tag byte, then the payload. Tags 1 and 7 are unused.
enum class TypedValueTag : quint8 {
    Boolean = 0,
    Integer = 2,
    Longint = 3,
    Single = 4,
    Double = 5,
    String = 6,
    Stream = 8,
};

// Files of the older magic store Integers in 2 bytes and String lengths in
// 1 byte; everything else is the same. The program writes only Current.
enum class TypedEncoding {
    Current,
    Compact,
};

// Untagged bytes that mark the layout of a design file between the typed
// values. Figure records start with their own tag byte in the same place.
namespace DesignStructure {
constexpr quint8 EndOfList = 0; // closes a design's figure list and the clipboard data
constexpr quint8 DesignStart = 1;
constexpr quint8 StockBlock = 3;
constexpr quint8 FieldList = 13; // only in older files, right after a design's name
} // namespace DesignStructure

namespace DesignFileMagic {
constexpr qsizetype Length = 9;
constexpr char Current[] = "VOXA_0101";
constexpr char Compact[] = "VOXA_0196";
// Written after the magic as a Double; readers ignore it.
constexpr double FormatVersion = 2.0;

// The encoding a file's first nine bytes announce (compared without regard
// to case), or nothing when they are no design-file magic.
std::optional<TypedEncoding> encodingOf(QByteArrayView magic);
} // namespace DesignFileMagic
