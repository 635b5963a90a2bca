// Stored geometry value records: the figures that layout primitives, padstack shapes and padstack instances
// carry are not objects of their own in a layout database; their owner writes the figure's values inline in
// its own image and reads them back in the same order. Nothing in a record names its kind or length: the
// owner knows which record follows. Every number is big-endian; points are x then y; angles are doubles
// (radians). Storage a reader allocates (strings) comes from the heap of the archive's database.
//
//   record           bytes  fields
//   point            8      x, y
//   dot              8      the point
//   box              16     x1, y1, x2, y2
//   circle           12     centre, radius
//   donut            16     centre, outer radius, inner radius
//   oblong           20     first and second centre-line point, width
//   rectangle, oval  28     centre, width, height, 4 padding bytes (written 0, never read), angle
//   text attributes  52     see the table below
//   vector text      56+n   text attributes, u16 font number, u16 wide font number, record string (u32 n,
//                           n bytes without terminator; 0 = no string)
//
// Text attributes (offset, width, field of KgeoText):
//   0 4 characterWidth    4 4 characterHeight   8 4 spacing   12 4 penWidth (the fourth metric)
//   16 4 lineGap          20 8 angle            28 8 origin
//   36 1 directionCode    37 1 reverse          38 1 alignment  39 1 mirrorFlags  40 1 frameFlags
//   41 3 reserved bytes   44 4 margin1          48 4 margin2
//
// Readers fill a figure constructed empty and return 1; a record cut short by the end of the image refuses
// the image (PkArchive::Corrupt). Writers return 1.
#pragma once

#include "foundation/kgeo_point.h"

#include <cstddef>
#include <cstdint>

class KgeoBox;
class KgeoCircle;
class KgeoDonut;
class KgeoDot;
class KgeoOblong;
class KgeoOval;
class KgeoRectangle;
class KgeoText;
class KgeoVectorText;
class PkArchive;

inline constexpr std::size_t KlayRectangleRecordSize = 28;
inline constexpr std::size_t KlayTextAttrRecordSize = 52;

int KlayWritePoint(PkArchive& archive, const KgeoPoint& point);
int KlayReadPoint(PkArchive& archive, KgeoPoint& point);
int KlayWriteDot(PkArchive& archive, const KgeoDot& dot);
int KlayReadDot(PkArchive& archive, KgeoDot& dot);
int KlayWriteBox(PkArchive& archive, const KgeoBox& box);
int KlayReadBox(PkArchive& archive, KgeoBox& box);
int KlayWriteCircle(PkArchive& archive, const KgeoCircle& circle);
int KlayReadCircle(PkArchive& archive, KgeoCircle& circle);
int KlayWriteDonut(PkArchive& archive, const KgeoDonut& donut);
int KlayReadDonut(PkArchive& archive, KgeoDonut& donut);
int KlayWriteOblong(PkArchive& archive, const KgeoOblong& oblong);
int KlayReadOblong(PkArchive& archive, KgeoOblong& oblong);
int KlayWriteRectangle(PkArchive& archive, const KgeoRectangle& rectangle);
int KlayReadRectangle(PkArchive& archive, KgeoRectangle& rectangle);
// An oval is stored as exactly its rectangle part.
int KlayWriteOval(PkArchive& archive, const KgeoOval& oval);
int KlayReadOval(PkArchive& archive, KgeoOval& oval);
int KlayWriteTextAttr(PkArchive& archive, const KgeoText& text);
int KlayReadTextAttr(PkArchive& archive, KgeoText& text);
// The string is written from its current length; reading sets it through the figure's own storage hooks.
int KlayWriteText(PkArchive& archive, const KgeoVectorText& text);
int KlayReadText(PkArchive& archive, KgeoVectorText& text);
