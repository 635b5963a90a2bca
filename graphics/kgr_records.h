// Display records: the small value objects that describe one thing to draw (dot, line, box, circle, arc,
// donut, oblong, rectangle, point list, text, marker) or one attribute change of a device (pen colour, line
// width, style, fill pattern, dash table, ...), with the dash table, the two marker attributes and the
// polygon sets of the device's area operations. Coordinates are world coordinates (database units).
// The device's record operations take these objects; its world operations build them on the fly; the
// display list stores them packed into 32-bit words (kgr_records_pack.cpp) and replay rebuilds them from
// the words. The drawing-mode data records (kinds 31 and 34) are in kgr_dsm_data.h.
//
// Kinds and packed sizes (words without payload): 1 push transform 10, 2 pop transform 1, 3 dot 3, 4 line
// 5, 5 box 5, 6 circle 4, 7 arc 17, 8/9/10 point lists 6 (+2 words a point), 12 text 25 (+ the string),
// 13 donut 5, 14 and 33 oblong 6, 15..29 attributes 2 (25 the dash table: 9), 30 marker 3, 31 drawing-mode
// data 7 (+ its words), 32 rectangle 8, 34 mesh plane 10 (+ its words). Kind 11 does not exist.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/kgeo_point.h"

class KgeoAffine;
class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoDonut;
class KgeoFigure;
class KgeoLine;
class KgeoOblong;
class KgeoOval;
class KgeoSurface;
class KgeoText;

// The dash patterns of line styles 1 to 3 in device pixels: style 1 words 0-1, style 2 words 2-4, style 3
// words 5-7.
struct KgrDashTable {
    std::uint32_t words[8] = {10, 3, 20, 3, 3, 20, 3, 3};

    void Assign(const KgrDashTable& other) { *this = other; }
    // Copies the pattern of line style 1 (two lengths), 2 or 3 (three lengths each); other styles have no
    // pattern and change nothing. A pattern whose lengths add up to 0 gets 1 as its second length.
    void SetStylePattern(int style, const std::uint32_t* lengths);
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

// The common base of display records. A record knows its packed size in 32-bit words (without its
// payload), whether its extent can touch a clip box, and how to pack itself into the one process-wide
// scratch of 25 words (the display list copies the scratch before the next record is packed). Records
// with a payload (point lists, texts, drawing-mode data) also copy it behind their packed words. Every
// class has a constructor from packed words (a pointer to the header word), used by replay: such a record
// points into the words and never frees them.
//
// Header word: bits 0-6 the kind (1..34, 0 ends a chain); 0x2000 push and 0x4000 pop select the variant of
// the attribute kinds 15, 21, 22, 26 and 27; 0x100 marks a payload of points, 0x1000 of drawing-mode data.
inline constexpr int KgrPackScratchWords = 25;
inline constexpr std::int32_t KgrHeaderPush = 0x2000;
inline constexpr std::int32_t KgrHeaderPop = 0x4000;

class KgrBox;

class KgrFigure {
public:
    virtual ~KgrFigure() = default;
    int Kind() const { return static_cast<int>(header & 0x7F); }

    // Words of the packed record without its payload.
    virtual int Size() const = 0;
    // 1 when the record's extent meets the clip box (closed intervals), or the clip box is 0 wide and 0
    // high; attribute records answer 0 and are never asked.
    virtual int Overlaps(const KgrBox&) const { return 0; }
    // The packed words in the shared scratch, valid until the next Pack.
    virtual const std::int32_t* Pack() const = 0;
    // The payload behind the packed words: its size in words and the copy.
    virtual int PayloadWords() const { return 0; }
    virtual void CopyPayload(std::int32_t*) const {}

    std::int32_t header = 0;

protected:
    // The shared scratch, with the header already in word 0.
    std::int32_t* Scratch() const;
};

// Whether the extent [x1, x2] x [y1, y2] (any order) meets a clip box, by the rule of Overlaps.
int KgrExtentOverlaps(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, const KgrBox& clip);

// Kind 1: a transform record; replay duplicates the top transform (the record's transform is the identity).
class KgrPushTrans : public KgrFigure {
public:
    KgrPushTrans() { header = 1; }
    explicit KgrPushTrans(const std::int32_t* words) { header = words[0]; }
    int Size() const override { return 10; }
    const std::int32_t* Pack() const override;
};

// Kind 2: pops the transform that kind 1 pushed.
class KgrPopTrans : public KgrFigure {
public:
    KgrPopTrans() { header = 2; }
    explicit KgrPopTrans(const std::int32_t* words) { header = words[0]; }
    int Size() const override { return 1; }
    const std::int32_t* Pack() const override;
};

// The two-word attribute records (kinds 15..29 but 25): header and one value. The named classes set
// their header; the kinds without a class of their own (19, 20, 22..24, 26..29) use this one directly.
class KgrValueRecord : public KgrFigure {
public:
    KgrValueRecord(std::int32_t headerWord, std::int32_t v) : value(v) { header = headerWord; }
    explicit KgrValueRecord(const std::int32_t* words) : value(words[1]) { header = words[0]; }
    int Size() const override { return 2; }
    const std::int32_t* Pack() const override;
    std::int32_t value = 0;
};

// Pen colour (kind 15): the colour index, 16 bits; push and pop are header bits.
class KgrChangePen : public KgrValueRecord {
public:
    KgrChangePen(int colour, std::int32_t pushPop = 0) : KgrValueRecord(0x8F | pushPop, colour & 0xFFFF) {}
    using KgrValueRecord::KgrValueRecord;
};

class KgrLineWidth : public KgrValueRecord {
public:
    explicit KgrLineWidth(std::int32_t width) : KgrValueRecord(0x890, width) {}
    using KgrValueRecord::KgrValueRecord;
};

class KgrLineWidthMode : public KgrValueRecord {
public:
    explicit KgrLineWidthMode(std::int32_t mode) : KgrValueRecord(0x891, mode) {}
    using KgrValueRecord::KgrValueRecord;
};

class KgrLineStyle : public KgrValueRecord {
public:
    explicit KgrLineStyle(std::int32_t style) : KgrValueRecord(0x892, style) {}
    using KgrValueRecord::KgrValueRecord;
};

class KgrFillPattern : public KgrValueRecord {
public:
    KgrFillPattern(std::int32_t pattern, std::int32_t pushPop = 0) : KgrValueRecord(0x895 | pushPop, pattern) {}
    using KgrValueRecord::KgrValueRecord;
};

// Kind 25: a dash table.
class KgrDPitch : public KgrFigure {
public:
    explicit KgrDPitch(const KgrDashTable& t) : table(t) { header = 25; }
    explicit KgrDPitch(const std::int32_t* words);
    int Size() const override { return 9; }
    const std::int32_t* Pack() const override;
    KgrDashTable table;
};

class KgrDot : public KgrFigure {
public:
    KgrDot(const KgeoPoint& p, std::int32_t shift = 0);
    explicit KgrDot(const std::int32_t* words) : x(words[1]), y(words[2]) { header = words[0]; }
    int Size() const override { return 3; }
    int Overlaps(const KgrBox& clip) const override;
    const std::int32_t* Pack() const override;
    std::int32_t x = 0, y = 0;
};

// A marker at a point (kind 30), packed as a dot.
class KgrMark : public KgrDot {
public:
    explicit KgrMark(const KgeoPoint& p) : KgrDot(p) { header = 0x49E; }
    using KgrDot::KgrDot;
};

class KgrLine : public KgrFigure {
public:
    KgrLine() { header = 0x484; }
    KgrLine(const KgeoLine& line, std::int32_t shift = 0);
    KgrLine(const KgeoPoint& a, const KgeoPoint& b);
    explicit KgrLine(const std::int32_t* words);
    int Size() const override { return 5; }
    int Overlaps(const KgrBox& clip) const override;
    const std::int32_t* Pack() const override;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Origin, width and height.
class KgrBox : public KgrFigure {
public:
    KgrBox(const KgeoBox& box, std::int32_t shift = 0);
    KgrBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    explicit KgrBox(const std::int32_t* words);
    int Size() const override { return 5; }
    int Overlaps(const KgrBox& clip) const override;
    const std::int32_t* Pack() const override;
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

class KgrCircle : public KgrFigure {
public:
    KgrCircle() { header = 0x486; }
    KgrCircle(const KgeoPoint& centre, std::int32_t radius);
    explicit KgrCircle(const KgeoCircle& circle, std::int32_t shift = 0);
    explicit KgrCircle(const std::int32_t* words);
    int Size() const override { return 4; }
    int Overlaps(const KgrBox& clip) const override;
    const std::int32_t* Pack() const override;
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
    explicit KgrArc(const std::int32_t* words);
    int Size() const override { return 17; }
    int Overlaps(const KgrBox& clip) const override;
    const std::int32_t* Pack() const override;

    int IsFullCircle() const;
    void Assign(const KgrArc& other) { *this = other; }
    // This record becomes the source mapped through the affine record (centre, box corners, radius by the
    // ratio, directions by the angle's quarter class and the mirror signs; a mirror exchanges the ends).
    void Transform(const KgeoAffine& t, const KgrArc& source);
    // As Transform, but the centre and the box stay the source's: for a walk whose centre the caller maps.
    void TransformShape(const KgeoAffine& t, const KgrArc& source);

    std::int32_t boxX1 = 0, boxY1 = 0, boxX2 = 0, boxY2 = 0;
    int fullCircle = 99;
    double startX = 1, startY = 0, endX = 1, endY = 0;
};

// Overlaps as the circle: centre +- the outer radius.
class KgrDonut : public KgrCircle {
public:
    explicit KgrDonut(const KgeoDonut& donut, std::int32_t shift = 0);
    KgrDonut(const KgeoPoint& centre, std::int32_t outer, std::int32_t inner);
    explicit KgrDonut(const std::int32_t* words);
    int Size() const override { return 5; }
    const std::int32_t* Pack() const override;
    std::int32_t inner = 0;
};

// A centre line with a half width (kind 14; kind 33 has the same layout).
class KgrOblong : public KgrLine {
public:
    KgrOblong() { header = 0x48E; }
    explicit KgrOblong(const KgeoOblong& oblong, std::int32_t shift = 0);
    explicit KgrOblong(const std::int32_t* words);
    int Size() const override { return 6; }
    int Overlaps(const KgrBox& clip) const override;
    const std::int32_t* Pack() const override;
    std::int32_t halfWidth = 0;
};

// An oval as an oblong: the centre line runs along its length, inset by the half width at both ends.
class KgrOval : public KgrOblong {
public:
    explicit KgrOval(const KgeoOval& oval, std::int32_t shift = 0);
};

// Kind 32: a rectangle about its centre, turned by an angle in radians; it always overlaps.
class KgrRectangle : public KgrFigure {
public:
    KgrRectangle(const KgeoPoint& centre, std::int32_t width, std::int32_t height, double angle);
    explicit KgrRectangle(const std::int32_t* words);
    int Size() const override { return 8; }
    int Overlaps(const KgrBox&) const override { return 1; }
    const std::int32_t* Pack() const override;
    std::int32_t cx = 0, cy = 0, width = 0, height = 0;
    double angle = 0;
};

// Point lists (kinds 8, 9, 10): a count, the bounding box and the points as payload. A record made from a
// figure owns a copy of the points; one made from packed words points into them.
class KgrPolyPoints : public KgrFigure {
public:
    explicit KgrPolyPoints(const KgeoFigure& figure, std::int32_t shift = 0);
    explicit KgrPolyPoints(const std::int32_t* words);
    int Size() const override { return 6; }
    int Overlaps(const KgrBox& clip) const override;
    const std::int32_t* Pack() const override;
    int PayloadWords() const override { return 2 * count; }
    void CopyPayload(std::int32_t* out) const override;
    const KgeoPoint* Points() const { return packed_ != nullptr ? packed_ : owned_.data(); }

    std::int32_t count = 0;
    std::int32_t boxX1 = 0, boxY1 = 0, boxX2 = 0, boxY2 = 0;

private:
    std::vector<KgeoPoint> owned_;
    const KgeoPoint* packed_ = nullptr;   // the points in packed words, or null for owned points
};

class KgrPolyline : public KgrPolyPoints {
public:
    explicit KgrPolyline(const KgeoFigure& figure, std::int32_t shift = 0) : KgrPolyPoints(figure, shift) { header = 0x589; }
    using KgrPolyPoints::KgrPolyPoints;
};

class KgrPolygon : public KgrPolyPoints {
public:
    explicit KgrPolygon(const KgeoFigure& figure, std::int32_t shift = 0) : KgrPolyPoints(figure, shift) { header = 0x58A; }
    using KgrPolyPoints::KgrPolyPoints;
};

// Kind 12: a text with the layout the fonts need, and its string as payload (NUL-terminated, padded with
// zero bytes to whole words). Mirror flags: bit 0 in x, bit 1 in y; the angle is in 0.00001 degree.
class KgrText : public KgrFigure {
public:
    explicit KgrText(const KgeoText& text, std::int32_t shift = 0);
    explicit KgrText(const std::int32_t* words);
    int Size() const override { return 25; }
    int Overlaps(const KgrBox& clip) const override;
    const std::int32_t* Pack() const override;
    int PayloadWords() const override { return (length + 4) / 4; }
    void CopyPayload(std::int32_t* out) const override;
    const char* String() const { return packed_ != nullptr ? packed_ : owned_.c_str(); }

    std::int32_t length = 0;
    std::int32_t boxX1 = 0, boxY1 = 0, boxX2 = 0, boxY2 = 0;
    std::int32_t originX = 0, originY = 0;
    std::int32_t charWidth = 0, charHeight = 0, spacing = 0;
    std::int32_t mirror = 0;
    std::int32_t angle = 0;
    std::int32_t lineGap = 0;
    std::int32_t penWidth = 0;
    std::int32_t alignedX = 0, alignedY = 0;
    std::int32_t boxWidth = 0, boxHeight = 0;
    std::int32_t frame1 = 0, frame2 = 0;       // bit 0 (0 or 1) and bit 1 (0 or 2) of the frame flags
    std::int32_t margin1 = 0, margin2 = 0;
    std::int32_t fontNumber = 0, wideFontNumber = 0;

private:
    std::string owned_;
    const char* packed_ = nullptr;   // the string in packed words, or null for an owned string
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
