/*
 * Recognises the nine magic bytes, ignoring case. Any other length or text yields no encoding.
 */
#include "core/stream/TypedValue.h"

namespace DesignFileMagic {

std::optional<TypedEncoding> encodingOf(QByteArrayView magic)
{
    if (magic.size() != Length)
        return std::nullopt;
    if (magic.compare(QByteArrayView(Compact), Qt::CaseInsensitive) == 0)
        return TypedEncoding::Compact;
    if (magic.compare(QByteArrayView(Current), Qt::CaseInsensitive) == 0)
        return TypedEncoding::Current;
    return std::nullopt;
}

} // namespace DesignFileMagic
