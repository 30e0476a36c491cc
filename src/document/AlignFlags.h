#pragma once

// The flag bits of TEinzelEtikett::AlignSelection and of the align dialog.
// The first bit set of each group counts; one of the three relations is
// meant to be set with alignment.
namespace AlignFlag {
// Horizontal alignment of the visible left edges, centres, right edges.
constexpr int Left = 1;
constexpr int HCentre = 2;
constexpr int Right = 4;
// Vertical alignment of the visible top edges, centres, bottom edges.
constexpr int Top = 8;
constexpr int VCentre = 16;
constexpr int Bottom = 32;
// Horizontal distribution by left edges, centres, right edges, equal gaps.
constexpr int DistributeLeft = 64;
constexpr int DistributeHCentre = 128;
constexpr int DistributeRight = 256;
constexpr int DistributeHGaps = 512;
// Vertical distribution by top edges, centres, bottom edges, equal gaps.
constexpr int DistributeTop = 1024;
constexpr int DistributeVCentre = 2048;
constexpr int DistributeBottom = 4096;
constexpr int DistributeVGaps = 8192;
// What alignment refers to.
constexpr int ToSelection = 16384;
constexpr int ToLabel = 32768;
constexpr int ToLastSelected = 65536;
// Distribution first puts the outer figures on the label's edges.
constexpr int OverWholeLabel = 131072;

constexpr int HorizontalAlign = Left | HCentre | Right;
constexpr int VerticalAlign = Top | VCentre | Bottom;
constexpr int HorizontalDistribution = DistributeLeft | DistributeHCentre | DistributeRight | DistributeHGaps;
constexpr int VerticalDistribution = DistributeTop | DistributeVCentre | DistributeBottom | DistributeVGaps;
} // namespace AlignFlag

// What the align dialog may offer for the current selection.
struct AlignOffer
{
    int selected = 0;
    // At least three figures selected and distribution switched on in the
    // settings ("Ausrichten" / "Verteilen").
    bool distribution = false;
    // Fewer than two figures selected: only alignment on the label.
    bool labelOnly = true;
};
