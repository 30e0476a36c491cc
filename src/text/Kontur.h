#pragma once

#include "core/FloatPoint.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class QIODevice;

// Glyph and symbol outlines as closed contours of straight and Bezier strokes
// in single precision, x to the right and y downwards. A contour list is what
// a character symbol stores, what word art bends and what the render manager
// (RenderMan.h) flattens into device polygons.

// One drawing step of a contour.
struct TStroke
{
    enum Kind : quint8 {
        Move = 0, // to P1
        Line = 1, // to P1
        Quad = 2, // control P1, end P2
        Cubic = 3, // controls P1, P2, end P3 (read from stored data; converters of cubic faces)
    };
    quint8 StrokeKind = Move;
    TFloatPoint P1;
    TFloatPoint P2;
    TFloatPoint P3;

    // The end point of the stroke (P1, P2 or P3 by kind).
    TFloatPoint EndPoint() const;
    // The points of the stroke its kind uses (1 to 3).
    int UsedPoints() const;

    friend bool operator==(const TStroke &, const TStroke &) = default;
};

// Bounds of contours: min and max over every used point; (0, 0, 0, 0) for
// nothing.
struct TKonturBounds
{
    float MinX = 0;
    float MinY = 0;
    float MaxX = 0;
    float MaxY = 0;
};

// One closed outline: a move, then lines and curves; closed when drawn.
class TKontur
{
public:
    void Clear() { m_strokes.clear(); }
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void QuadTo(float cx, float cy, float x, float y);
    void CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void Add(const TStroke &stroke) { m_strokes.push_back(stroke); }

    int Count() const { return int(m_strokes.size()); }
    const TStroke &Stroke(int index) const { return m_strokes[size_t(index)]; }
    TStroke &Stroke(int index) { return m_strokes[size_t(index)]; }
    const std::vector<TStroke> &Strokes() const { return m_strokes; }

    TKonturBounds GetBounds() const;
    void Assign(const TKontur &source) { m_strokes = source.m_strokes; }

    // int32 stroke count; per stroke int32 kind (low byte meaningful) and six
    // Singles P1.x, P1.y, P2.x, P2.y, P3.x, P3.y.
    void WriteToStream(QIODevice &stream) const;
    // Clears first. Throws StreamError on a truncated or damaged record
    // (negative or oversized count, a kind above 3, a coordinate that is not
    // a finite number).
    void ReadFromStream(QIODevice &stream);

    friend bool operator==(const TKontur &, const TKontur &) = default;

private:
    std::vector<TStroke> m_strokes;
};

// An ordered list of contours. After Normalize every point lies in the unit
// square.
class TKonturList
{
public:
    TKonturList() = default;
    TKonturList(const TKonturList &other) { Assign(other); }
    TKonturList &operator=(const TKonturList &other)
    {
        Assign(other);
        return *this;
    }

    void Clear() { m_contours.clear(); }
    void Delete(int index);
    // Appends a new empty contour and returns it.
    TKontur &Add();
    void DeleteLast();
    int Count() const { return int(m_contours.size()); }
    const TKontur &Kontur(int index) const { return m_contours[size_t(index)]; }
    TKontur &Kontur(int index) { return m_contours[size_t(index)]; }
    bool IsEmpty() const { return m_contours.empty(); }

    TKonturBounds GetBounds() const;
    // Maps every used point to ((x - min x) / sx, (y - min y) / sy) with the
    // spans of the bounds (a span of 0 counts as 1).
    void Normalize();
    void Assign(const TKonturList &source) { m_contours = source.m_contours; }

    // int32 contour count, then each contour as TKontur writes it.
    void WriteToStream(QIODevice &stream) const;
    // Clears first; throws StreamError on a damaged list and leaves the list
    // empty then.
    void ReadFromStream(QIODevice &stream);

    friend bool operator==(const TKonturList &, const TKonturList &) = default;

private:
    std::vector<TKontur> m_contours;
};
