#pragma once

#include <QPainterPath>
#include <QRegion>

// A device region as a few outline polygons, for devices that keep their
// clip as a path (PDF pages, and so every printer queue). Qt hands such a
// device a region as one rectangle per band of rows: an ellipse at 1200 dpi
// is thousands of them, written out again at every clip change of a page,
// which makes pages of megabytes and jobs that spend their time compressing
// them. The outline follows the region's pixel edges (right and bottom
// exclusive) to within |tolerance| pixels: the staircase of a curved edge
// becomes straight pieces across it, a difference no printer can show at its
// own resolution.
//
// Bands whose spans join one to one form one polygon each; where spans split
// or merge (a ring around a hole, a shape with two arms) a new polygon starts
// at the band edge. The polygons do not overlap, so either fill rule gives
// the region.
QPainterPath RegionOutline(const QRegion &region, double tolerance = 1.0);
