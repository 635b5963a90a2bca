// Display records as the device reads them: the small value objects that the device's record operations
// take (dots, lines, boxes, circles, arcs, donuts, oblongs and ovals, rectangles), the polygon sets of its
// area operations, the dash table of the styled lines and the two marker attributes. Coordinates are
// world coordinates (database units). The world-coordinate operations of the device build these records on
// the fly from figures; the display list stores them packed (the header word's low 7 bits are the kind).
// This file holds the in-memory form and the constructors the device uses; the packed form belongs to the
// display list.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/kgeo_point.h"

class KgeoAffine;
class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoDonut;
class KgeoLine;
class KgeoOblong;
class KgeoOval;
class KgeoSurface;

// The dash patterns of line styles 1 to 3 in device pixels: style 1 words 0-1, style 2 words 2-4, style 3
// words 5-7.
struct KgrDashTable {
    std::uint32_t words[8] = {10, 3, 20, 3, 3, 20, 3, 3};

    void Assign(const KgrDashTable& other) { *this = other; }
    // Each copies one pattern; a pattern whose lengths add up to 0 gets 1 as its second length.
    void SetStyle1(const std::uint32_t w[2]);
    void SetStyle2(const std::uint32_t w[3]);
    void SetStyle3(const std::uint32_t w[3]);
};

// One int setting with a virtual setter; the device owns the marker size and the marker type.
class KgrAttribute {
public:
    explicit KgrAttribute(int v) : value(v) {}
    virtual ~KgrAttribute() = default;
    virtual int Set(int v)
    {
        value = v;
        return 1;
    }
    int value;
};

class KgrMarkerSize : public KgrAttribute {
public:
    using KgrAttribute::KgrAttribute;
};

class KgrMarkerType : public KgrAttribute {
public:
    using KgrAttribute::KgrAttribute;
};

// The common base of display records (kind in the header's low 7 bits).
class KgrFigure {
public:
    virtual ~KgrFigure() = default;
    int Kind() const { return static_cast<int>(header & 0x7F); }

    std::int32_t header = 0;
};

class KgrDot : public KgrFigure {
public:
    KgrDot(const KgeoPoint& p, std::int32_t shift = 0);
    std::int32_t x = 0, y = 0;
};

class KgrLine : public KgrFigure {
public:
    KgrLine() = default;
    KgrLine(const KgeoLine& line, std::int32_t shift = 0);
    KgrLine(const KgeoPoint& a, const KgeoPoint& b);
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Origin, width and height.
class KgrBox : public KgrFigure {
public:
    KgrBox(const KgeoBox& box, std::int32_t shift = 0);
    KgrBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

class KgrCircle : public KgrFigure {
public:
    KgrCircle() = default;
    KgrCircle(const KgeoPoint& centre, std::int32_t radius);
    explicit KgrCircle(const KgeoCircle& circle, std::int32_t shift = 0);
    std::int32_t cx = 0, cy = 0, radius = 0;
};

// Centre, radius, start and end directions as unit vectors, counter-clockwise from start to end in the
// record's coordinates; the full-circle flag is 1, 0 or 99 (undecided: asked of the directions).
class KgrArc : public KgrCircle {
public:
    KgrArc() { header = 0x487; }
    // From an arc figure; a clockwise figure's directions are exchanged. With boxFlag 0 the record's box is
    // the figure's bounding box; otherwise it is left unset (drawing at once needs none).
    KgrArc(const KgeoArc& arc, int boxFlag, std::int32_t shift = 0);
    KgrArc(const KgeoPoint& centre, std::int32_t radius, const KgeoPoint& start, const KgeoPoint& end);

    int IsFullCircle() const;
    void Assign(const KgrArc& other) { *this = other; }
    // This record becomes the source mapped through the affine record (centre, box corners, radius by the
    // ratio, directions by the angle's quarter class and the mirror signs; a mirror exchanges the ends).
    void Transform(const KgeoAffine& t, const KgrArc& source);

    std::int32_t boxX1 = 0, boxY1 = 0, boxX2 = 0, boxY2 = 0;
    int fullCircle = 99;
    double startX = 1, startY = 0, endX = 1, endY = 0;
};

class KgrDonut : public KgrCircle {
public:
    explicit KgrDonut(const KgeoDonut& donut, std::int32_t shift = 0);
    KgrDonut(const KgeoPoint& centre, std::int32_t outer, std::int32_t inner);
    std::int32_t inner = 0;
};

// A centre line with a half width.
class KgrOblong : public KgrLine {
public:
    KgrOblong() { header = 0x48E; }
    explicit KgrOblong(const KgeoOblong& oblong, std::int32_t shift = 0);
    std::int32_t halfWidth = 0;
};

// An oval as an oblong: the centre line runs along its length, inset by the half width at both ends.
class KgrOval : public KgrOblong {
public:
    explicit KgrOval(const KgeoOval& oval, std::int32_t shift = 0);
};

class KgrRectangle : public KgrFigure {
public:
    KgrRectangle(const KgeoPoint& centre, std::int32_t width, std::int32_t height, double angle);
    std::int32_t cx = 0, cy = 0, width = 0, height = 0;
    double angle = 0;
};

// Rings of points for the area operations: ring 0 the outline, the others holes.
class KgrPolygonSet {
public:
    KgrPolygonSet() = default;
    explicit KgrPolygonSet(const KgeoSurface& surface);
    KgrPolygonSet(const KgeoPoint* points, int count);
    void AddRing(const KgeoPoint* points, int count);

    int RingCount() const { return static_cast<int>(rings_.size()); }
    int PointCount(int ring) const { return static_cast<int>(rings_[static_cast<std::size_t>(ring)].size()); }
    const KgeoPoint* Points(int ring) const { return rings_[static_cast<std::size_t>(ring)].data(); }

private:
    std::vector<std::vector<KgeoPoint>> rings_;
};
