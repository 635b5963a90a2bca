// Stored records of the board-shape figures of the pattern library (square holes, thermal lands, board
// rectangles, surfaces, mesh planes), written inline by their owners as klay_geo_records.h describes.
// Big-endian; a direction vector is the unit vector scaled by 2^30 (x, y).
//
//   record           bytes  fields
//   board rectangle  44     the rectangle record (28); pen width, paint width (the two corner values);
//                           paint direction x, y
//   square hole      28     centre; direction x, y; width, height, corner radius
//   thermal land     24     the donut record (16); i16 spoke angle; i16 spoke count (0-8 kept); i32 width
//   surface          var    the outline's polygon record (current or old form, klay_poly_records.h);
//                           i32 paint word, paint width, paint direction x, y; u32 window count n; n window
//                           polygon records (same form as the outline)
//   mesh pattern     var    origin (x 0x7fffffff: unset); pitch, diameter, clearance; u32 L; u16 bytes per
//                           row; u8 hole shape; u8 arrangement; L bitmap bytes; f64 arrange angle; rotation
//                           centre; f64 mesh angle; 2 i32 further values; u32 V; V plain 16-byte area
//                           vertex records; name (u32 n and n bytes, 0 for none)
//   mesh plane       var    the surface record; clip box; the mesh pattern fields for the plane's own grid;
//                           u32 pattern count; each pattern as a mesh pattern record
//
// Reading a surface keeps its stored flags (adding windows would clear one). Reading a mesh plane whose
// rotation centre is unset sets it to the plane's reference point. Counts and lengths the image cannot hold
// refuse the image; storage comes from the figure's own hooks.
#pragma once

struct KpatMeshPattern;
class KpatMeshPlane;
class KpatRectangle;
class KpatSquareHole;
class KpatSurface;
class KpatThermalLand;
class PkArchive;
struct KpatMeshGrid;

inline constexpr int KlayBoardRectRecordSize = 44;
inline constexpr int KlaySquareHoleRecordSize = 28;
inline constexpr int KlayThermalLandRecordSize = 24;

int KlayWriteBoardRect(PkArchive& archive, const KpatRectangle& rectangle);
int KlayReadBoardRect(PkArchive& archive, KpatRectangle& rectangle);
int KlayWriteSquareHole(PkArchive& archive, const KpatSquareHole& hole);
int KlayReadSquareHole(PkArchive& archive, KpatSquareHole& hole);
int KlayWriteThermalLand(PkArchive& archive, const KpatThermalLand& land);
int KlayReadThermalLand(PkArchive& archive, KpatThermalLand& land);
int KlayWriteSurface(PkArchive& archive, const KpatSurface& surface);
int KlayReadSurface(PkArchive& archive, KpatSurface& surface);
int KlayReadSurfaceOld(PkArchive& archive, KpatSurface& surface);
int KlayReadSurfaceOf(PkArchive& archive, KpatSurface& surface, int version);
int KlayWriteMeshPattern(PkArchive& archive, const KpatMeshPattern& pattern);
int KlayReadMeshPattern(PkArchive& archive, KpatMeshPattern& pattern);
int KlayWriteMeshPlane(PkArchive& archive, const KpatMeshPlane& plane);
int KlayReadMeshPlane(PkArchive& archive, KpatMeshPlane& plane);
int KlayReadMeshPlaneOld(PkArchive& archive, KpatMeshPlane& plane);
int KlayReadMeshPlaneOf(PkArchive& archive, KpatMeshPlane& plane, int version);
