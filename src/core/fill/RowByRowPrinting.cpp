#include "core/fill/RowByRowPrinting.h"

namespace {
// Only the user-interface thread prints and draws.
bool useScanlines = false;
} // namespace

bool UseBMPScanlines()
{
    return useScanlines;
}

void SetUseBMPScanlines(bool on)
{
    useScanlines = on;
}
