// The padstack shapes built on the pattern figures of surfaces, square holes, thermal lands and board
// rectangles (klay_geo_shapes.h lists the whole family), with the record traits of those figures and of
// the mesh plane, which the primitives of the same figures share.
#pragma once

#include "model/layout/klay_geo_shapes.h"
#include "model/layout/klay_pat_records.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "pattern/kpat_thrm_sqr_land.h"

template <>
struct KlayShapeRecord<KpatSurface> {
    static void Write(PkArchive& a, const KpatSurface& f) { KlayWriteSurface(a, f); }
    static void Read(PkArchive& a, KpatSurface& f, int version) { KlayReadSurfaceOf(a, f, version); }
    static void Release(KpatSurface& f) { f.Clear(); }
};
template <>
struct KlayShapeRecord<KpatMeshPlane> {
    static void Write(PkArchive& a, const KpatMeshPlane& f) { KlayWriteMeshPlane(a, f); }
    static void Read(PkArchive& a, KpatMeshPlane& f, int version) { KlayReadMeshPlaneOf(a, f, version); }
    static void Release(KpatMeshPlane& f) { f.Clear(); }
};
template <>
struct KlayShapeRecord<KpatSquareHole> {
    static void Write(PkArchive& a, const KpatSquareHole& f) { KlayWriteSquareHole(a, f); }
    static void Read(PkArchive& a, KpatSquareHole& f, int) { KlayReadSquareHole(a, f); }
    static void Release(KpatSquareHole&) {}
};
template <>
struct KlayShapeRecord<KpatThrmRndLand> {
    static void Write(PkArchive& a, const KpatThrmRndLand& f) { KlayWriteThermalLand(a, f); }
    static void Read(PkArchive& a, KpatThrmRndLand& f, int) { KlayReadThermalLand(a, f); }
    static void Release(KpatThrmRndLand&) {}
};
template <>
struct KlayShapeRecord<KpatThrmSqrLand> {
    static void Write(PkArchive& a, const KpatThrmSqrLand& f) { KlayWriteThermalLand(a, f); }
    static void Read(PkArchive& a, KpatThrmSqrLand& f, int) { KlayReadThermalLand(a, f); }
    static void Release(KpatThrmSqrLand&) {}
};
template <>
struct KlayShapeRecord<KpatRectangle> {
    static void Write(PkArchive& a, const KpatRectangle& f) { KlayWriteBoardRect(a, f); }
    static void Read(PkArchive& a, KpatRectangle& f, int) { KlayReadBoardRect(a, f); }
    static void Release(KpatRectangle&) {}
};

// The lands declare copy constructors only; their values are those of the land base.
template <>
inline void KlayCopyFigure<KpatThrmRndLand>(KpatThrmRndLand& to, const KpatThrmRndLand& from)
{
    static_cast<KpatThermalLand&>(to) = from;
}
template <>
inline void KlayCopyFigure<KpatThrmSqrLand>(KpatThrmSqrLand& to, const KpatThrmSqrLand& from)
{
    static_cast<KpatThermalLand&>(to) = from;
}

using KlayGeoSurface = KlayGeoShape<KpatSurface, KlayClassGeoSurface, KlayShapeSurface>;
using KlayGeoSqHole = KlayGeoShape<KpatSquareHole, KlayClassGeoSqHole, KlayShapeSqHole>;
using KlayGeoRdLand = KlayGeoShape<KpatThrmRndLand, KlayClassGeoRdLand, KlayShapeRdLand>;
using KlayGeoSqLand = KlayGeoShape<KpatThrmSqrLand, KlayClassGeoSqLand, KlayShapeSqLand>;
using KlayGeoRect = KlayGeoShape<KpatRectangle, KlayClassGeoRect, KlayShapeRect>;
