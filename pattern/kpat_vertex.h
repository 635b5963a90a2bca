// KpatVertex: the 16-byte vertex record in which polygons, polylines, surface outlines and windows of a
// board keep their shape. One record is a point, a rounded corner, a third of an arc or a fillet that sits
// on the segment between two points. This header is the codec: the only operations through which other
// code writes and reads records, and the stored form.
//
// Words: header (high half: the flag half, kind and options; low half: the value half, the arc's flag
// word on an arc's centre record or the fillet's side on a fillet record), x, y, width.
//   point          0x0800   x, y the vertex; width of the segment that starts here
//   rounded corner 0x0880   (0x0C80 when its tangent arc is omitted) x, y the corner; width = radius
//   arc            three records: centre 0x0001 (0x1001 tapered): x, y = unit vector from the start towards
//                  the centre scaled by 2^30, width = radius; start 0x0003: start point and start width;
//                  end 0x0005: end point and end width (read as the start width unless tapered)
//   fillet         0x0008 (0x0208 with its option bit); value half = side 0 or 1; x = tip radius,
//                  y = length, width = width (-1 in x or width: taken from the neighbours when read)
//   auxiliary      0x0010 (sub-kinds 0x0020, 0x0040): classified, never written
//   empty          flag half 0: the free tail of a record buffer
//
// Stored form (layout databases), 16 bytes per record, each word most significant byte first:
//   offset 0  header (bytes 0-1 the flag half, 2-3 the value half)
//   offset 4  x
//   offset 8  y
//   offset 12 width
//
// Records that look at their neighbours take the array they belong to (KpatVertexSpan) and check every
// neighbour against its bounds: a record list read from a file can end anywhere, so a missing neighbour
// gives the answer for a record of the wrong kind (0, output untouched).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_evector.h"

class KgeoLine;
class KpatArc;
class KpatFillet;
struct KpatVertex;

using KpatVertexSpan = std::span<const KpatVertex>;

// Bits of the flag half.
enum : std::uint16_t {
    KpatVertexArc = 0x0001,
    KpatVertexArcStart = 0x0002,
    KpatVertexArcEnd = 0x0004,
    KpatVertexFillet = 0x0008,
    KpatVertexAux = 0x0010,
    KpatVertexAuxSub1 = 0x0020,
    KpatVertexAuxSub2 = 0x0040,
    KpatVertexRounded = 0x0080,
    KpatVertexFilletOption = 0x0200,
    KpatVertexOmitted = 0x0400,
    KpatVertexPoint = 0x0800,
    KpatVertexTapered = 0x1000,
};

// Kinds as KpatVertex::Kind reports them.
enum : int {
    KpatKindEmpty = 0,
    KpatKindPoint = 1,
    KpatKindArc = 2,
    KpatKindAux = 3,
    KpatKindFillet = 4,
};

struct KpatVertex {
    static constexpr std::size_t kStoredSize = 16;

    std::int32_t header = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;

    std::uint16_t FlagHalf() const { return static_cast<std::uint16_t>(static_cast<std::uint32_t>(header) >> 16); }
    std::uint16_t ValueHalf() const { return static_cast<std::uint16_t>(static_cast<std::uint32_t>(header) & 0xffff); }
    bool Has(std::uint16_t flag) const { return (FlagHalf() & flag) != 0; }
    void SetFlagHalf(std::uint16_t flags);
    bool IsEmpty() const { return FlagHalf() == 0; }
    bool IsPoint() const { return Has(KpatVertexPoint); }
    bool IsRoundedCorner() const { return IsPoint() && Has(KpatVertexRounded); }
    bool IsArcRecord() const { return Has(KpatVertexArc); }
    bool IsArcCentre() const { return IsArcRecord() && !Has(KpatVertexArcStart | KpatVertexArcEnd); }
    bool IsFilletRecord() const { return Has(KpatVertexFillet); }
    // The width word of a record read as a width: a fillet record keeps it in x (its tip radius).
    std::int32_t WidthWord() const { return IsFilletRecord() ? x : width; }

    // 0 empty, 1 point, 2 arc record, 4 fillet record, 3 auxiliary, 0 for anything else (first match).
    int Kind() const;
    int CopyTo(KpatVertex& to) const;

    // Writers. SetArc and SetPatArc write this record and the two after it: the caller gives room for three.
    void SetPoint(const KgeoPoint& p);
    void SetPointWidth(const KgeoPoint& p, std::int32_t radius);   // a rounded corner
    void SetArc(const KgeoArc& arc);
    // SetArc of KpatVectorArc(start, toCentre, end, radius, flags), without making the arc.
    void SetVectorArc(const KgeoPoint& start, const KgeoEVector& toCentre, const KgeoPoint& end, std::int32_t radius,
                      std::uint16_t flags);
    void SetPatArc(const KpatArc& arc);
    void SetFilletLength(std::int32_t length);
    void SetTangentArc(int on);
    void SetTangentArcOmitted(int on);

    // Readers: 1 and the value, or 0 with the output untouched.
    int GetPoint(KgeoPoint& out) const;
    int GetArc(KgeoArc& out, KpatVertexSpan records) const;
    int GetPatArc(KpatArc& out, KpatVertexSpan records) const;

    // Translation: a point record moves; an arc's centre record moves the points of its start and end
    // records (its own vector and radius do not change); other records stay. `records` holds this record.
    void Move(const KgeoPoint& v, std::span<KpatVertex> records);

    bool operator==(const KpatVertex& other) const = default;
    // 1 when the values match: valuesOnly set, x, y and width; otherwise rounded corners and centre
    // records compare x, y and width, every other record header, x and y.
    int IsEqual(const KpatVertex& other, int valuesOnly) const;

    // Corner and fillet figures of the records around this one (kpat_vertex_corner.cpp).
    int GetTangentArc(KgeoArc& out, KpatVertexSpan records) const;
    int GetOmitTanArcLine(KgeoLine& out, KpatVertexSpan records) const;
    int GetFillet(KpatFillet& out, KpatVertexSpan records) const;
    // Writes this record as a fillet record, reading the records before it; returns 1.
    int SetFillet(const KpatFillet& fillet, KpatVertexSpan records);

    // The record `offset` places from this one in `records`, or null outside them (or when this record
    // does not belong to them).
    const KpatVertex* Neighbour(KpatVertexSpan records, std::ptrdiff_t offset) const;

    // Stored form.
    void Store(std::uint8_t out[kStoredSize]) const;
    static KpatVertex Load(const std::uint8_t in[kStoredSize]);
};

static_assert(sizeof(KpatVertex) == KpatVertex::kStoredSize);

// The header word of a record: its flag half above its value half.
constexpr std::int32_t KpatVertexHeader(std::uint16_t flagHalf, std::uint16_t valueHalf = 0)
{
    return static_cast<std::int32_t>((std::uint32_t{flagHalf} << 16) | valueHalf);
}

// The two writers every cap, join and side of a track outline goes through, inline for that reason.
inline void KpatVertex::SetPoint(const KgeoPoint& p)
{
    *this = {KpatVertexHeader(KpatVertexPoint), p.x, p.y, 0};
}

inline void KpatVertex::SetVectorArc(const KgeoPoint& start, const KgeoEVector& toCentre, const KgeoPoint& end,
                                     std::int32_t radius, std::uint16_t flags)
{
    const std::uint16_t arcFlags = start == end ? static_cast<std::uint16_t>(flags | KgeoArc::WholeCircle) : flags;
    this[0] = {KpatVertexHeader(KpatVertexArc, arcFlags), toCentre.x, toCentre.y, radius};
    this[1] = {KpatVertexHeader(KpatVertexArc | KpatVertexArcStart), start.x, start.y, 0};
    this[2] = {KpatVertexHeader(KpatVertexArc | KpatVertexArcEnd), end.x, end.y, 0};
}

// The records of a stored vertex array: 1 and every record, or 0 (nothing appended) when the size is not
// a whole number of records.
int KpatLoadVertices(const std::uint8_t* bytes, std::size_t size, std::vector<KpatVertex>* out);
void KpatStoreVertices(KpatVertexSpan records, std::vector<std::uint8_t>* out);
