#pragma once

#include "platform/dib/PackedDib.h"

#include <utility>

// Owner of one packed DIB, or of none. Used where a bare DIB is handed
// around between the picture code and its callers.
class TNZDib
{
public:
    TNZDib() = default;
    explicit TNZDib(PackedDib dib)
        : m_dib(std::move(dib))
    { }

    bool IsEmpty() const { return m_dib.isNull(); }
    const PackedDib &DIB() const { return m_dib; }
    void SetDIB(PackedDib dib) { m_dib = std::move(dib); }
    // Hands the DIB over and leaves this holder empty.
    PackedDib Release() { return std::exchange(m_dib, PackedDib()); }
    void Free() { m_dib = PackedDib(); }

private:
    PackedDib m_dib;
};
