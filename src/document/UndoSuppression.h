#pragma once

#include "document/EinzelEtikett.h"

// While it lives, the design's recording operations record nothing: a
// command that recorded its own step calls other recording commands.
class UndoSuppression
{
public:
    explicit UndoSuppression(TEinzelEtikett &design)
        : m_design(design)
        , m_was(design.UndoSuppressed())
    {
        m_design.SetUndoSuppressed(true);
    }
    ~UndoSuppression() { m_design.SetUndoSuppressed(m_was); }
    UndoSuppression(const UndoSuppression &) = delete;
    UndoSuppression &operator=(const UndoSuppression &) = delete;

private:
    TEinzelEtikett &m_design;
    bool m_was;
};
