// Stored records of the board polyline and polygon (pattern/kpat_polyline.h, kpat_polygon.h), written inline
// by their owners. Every slot of the figure's record array is stored, the empty ones at its end included;
// reading gives the figure exactly the records stored (its capacity). Big-endian:
//
//   polyline, current (format 704 on)        polyline, old (before 704)
//     i32 dash1, dash2, dash3                  i32 dash1, dash2, dash3
//     u32 W (packed words)                     u16 N (records); u16 flags
//     u16 flags                                N plain records of 16 bytes (header, x, y, width)
//     W packed words (path packing)
//
//   polygon, current                         polygon, old
//     i32 pen width; u32 W; u16 flags          i32 pen width; u16 N; u16 flags; N plain records
//     W packed words (outline packing)
//
// Packing: klay_vertex_packing.h. A word count the image cannot hold or words that do not unpack refuse the
// image. The caller picks the reader by the owner's stored version (old below 704).
#pragma once

class KpatPolygon;
class KpatPolyline;
class PkArchive;

inline constexpr int KlayPackedFormatVersion = 704;

int KlayWritePolyline(PkArchive& archive, const KpatPolyline& polyline);
int KlayReadPolyline(PkArchive& archive, KpatPolyline& polyline);
int KlayReadPolylineOld(PkArchive& archive, KpatPolyline& polyline);
int KlayWritePolygon(PkArchive& archive, const KpatPolygon& polygon);
int KlayReadPolygon(PkArchive& archive, KpatPolygon& polygon);
int KlayReadPolygonOld(PkArchive& archive, KpatPolygon& polygon);
// The reader of the owner's format version.
int KlayReadPolylineOf(PkArchive& archive, KpatPolyline& polyline, int version);
int KlayReadPolygonOf(PkArchive& archive, KpatPolygon& polygon, int version);
