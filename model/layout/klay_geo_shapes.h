// The padstack shapes: each joins the shape base KlayGeometry (klay_geometry.h) with one figure class, so a
// shape is its figure for every geometric purpose (it answers the figure's type code and transforms) and at
// the same time a member that its owner streams. The family differs only in the figure, its record and two
// numbers; one template holds what they share.
//
//   class            class id  kind  figure (type code)      figure record (klay_geo_records.h ...)
//   KlayGeoCircle    101       101   KgeoCircle (3)           circle
//   KlayGeoPolyline  12036     102   KpatPolyline (25)        polyline; plain records below version 704
//   KlayGeoSurface   12041     103   KpatSurface (27)         surface; old form below 704
//   KlayGeoText      12042     104   KgeoVectorText (7)       vector text
//   KlayGeoDonut     12034     105   KgeoDonut (5)            donut
//   KlayGeoOblong    12035     106   KgeoOblong (8)           oblong
//   KlayGeoSqHole    12038     107   KpatSquareHole (33)      square hole
//   KlayGeoRdLand    12037     108   KpatThrmRndLand (35)     thermal land
//   KlayGeoSqLand    12039     109   KpatThrmSqrLand (36)     thermal land
//   KlayGeoRect      12040     110   KpatRectangle (29)       board rectangle
//   KlayGeoOval      12043     111   KgeoOval (14)            oval
//
// The stored form is the class id, the base part (u16 value, u8, u8) and the figure record. The figure's
// storage hooks allocate in the heap that holds the shape, and every shape releases that storage in its own
// destructor (the figure's destructor would use the figure's default hooks). The shapes built on the pattern
// figures of surfaces, holes, lands and board rectangles are in klay_geo_pat_shapes.h.
#pragma once

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_geo_records.h"
#include "model/layout/klay_geometry.h"
#include "model/layout/klay_poly_records.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_mem_heap.h"
#include "pattern/kpat_polyline.h"

#include <new>

// How a figure class is stored in a shape or a primitive, copied and released. Specialised per figure; Read
// takes the owner's format version (records of polylines and surfaces change form at 704). KlayCopyFigure
// is the figure's assignment (which allocates through the target's hooks) unless a specialisation says
// more.
template <class Figure>
struct KlayShapeRecord;

template <class Figure>
void KlayCopyFigure(Figure& to, const Figure& from)
{
    to = from;
}
// A vector text also carries the three attribute bytes that only the stored record gives a meaning.
template <>
inline void KlayCopyFigure<KgeoVectorText>(KgeoVectorText& to, const KgeoVectorText& from)
{
    to = from;
    for (int i = 0; i < 3; ++i)
        to.reserved[i] = from.reserved[i];
}

template <>
struct KlayShapeRecord<KgeoCircle> {
    static void Write(PkArchive& a, const KgeoCircle& f) { KlayWriteCircle(a, f); }
    static void Read(PkArchive& a, KgeoCircle& f, int) { KlayReadCircle(a, f); }
    static void Release(KgeoCircle&) {}
};
template <>
struct KlayShapeRecord<KgeoDot> {
    static void Write(PkArchive& a, const KgeoDot& f) { KlayWriteDot(a, f); }
    static void Read(PkArchive& a, KgeoDot& f, int) { KlayReadDot(a, f); }
    static void Release(KgeoDot&) {}
};
template <>
struct KlayShapeRecord<KgeoDonut> {
    static void Write(PkArchive& a, const KgeoDonut& f) { KlayWriteDonut(a, f); }
    static void Read(PkArchive& a, KgeoDonut& f, int) { KlayReadDonut(a, f); }
    static void Release(KgeoDonut&) {}
};
template <>
struct KlayShapeRecord<KgeoOblong> {
    static void Write(PkArchive& a, const KgeoOblong& f) { KlayWriteOblong(a, f); }
    static void Read(PkArchive& a, KgeoOblong& f, int) { KlayReadOblong(a, f); }
    static void Release(KgeoOblong&) {}
};
template <>
struct KlayShapeRecord<KgeoOval> {
    static void Write(PkArchive& a, const KgeoOval& f) { KlayWriteOval(a, f); }
    static void Read(PkArchive& a, KgeoOval& f, int) { KlayReadOval(a, f); }
    static void Release(KgeoOval&) {}
};
template <>
struct KlayShapeRecord<KgeoVectorText> {
    static void Write(PkArchive& a, const KgeoVectorText& f) { KlayWriteText(a, f); }
    static void Read(PkArchive& a, KgeoVectorText& f, int) { KlayReadText(a, f); }
    static void Release(KgeoVectorText& f) { f.FreeString(); }
};
template <>
struct KlayShapeRecord<KpatPolyline> {
    static void Write(PkArchive& a, const KpatPolyline& f) { KlayWritePolyline(a, f); }
    static void Read(PkArchive& a, KpatPolyline& f, int version) { KlayReadPolylineOf(a, f, version); }
    static void Release(KpatPolyline& f) { f.FreeVertices(); }
};

template <class Figure, std::int32_t Id, int Kind>
class KlayGeoShape final : public KlayGeometry, public Figure {
public:
    static constexpr std::int32_t kClassId = Id;
    static constexpr int kShapeKind = Kind;

    // A new shape holding a copy of the figure; its storage is copied through this shape's hooks.
    explicit KlayGeoShape(const Figure& figure) { KlayCopyFigure<Figure>(*this, figure); }
    explicit KlayGeoShape(PkArchive& archive) : KlayGeometry(archive)
    {
        try {
            KlayShapeRecord<Figure>::Read(archive, *this, KlayShapeReadVersion);
        } catch (...) {
            KlayShapeRecord<Figure>::Release(*this);
            throw;
        }
    }
    ~KlayGeoShape() override { KlayShapeRecord<Figure>::Release(*this); }

    std::int32_t GetClassId() const override { return Id; }
    void Write(PkArchive& archive) const override
    {
        KlayGeometry::Write(archive);
        KlayShapeRecord<Figure>::Write(archive, *this);
    }
    int ShapeKind() const override { return Kind; }
    const KgeoFigure* GetFigure() const override { return static_cast<const Figure*>(this); }
    KgeoFigure* GetFigure() override { return static_cast<Figure*>(this); }
    KlayGeometry* CloneShape() const override { return CloneInHeap(PkMemHeap::GetProcHeap()); }
    KlayGeometry* CloneInHeap(PkMemHeap* heap) const override
    {
        return new (heap) KlayGeoShape(static_cast<const Figure&>(*this));
    }

    // The figure's storage lives in the heap that holds the shape.
    void* Alloc(std::size_t size) const override { return PkMemHeap::Of(this)->Alloc(size); }
    void* Realloc(void* block, std::size_t size) const override { return PkMemHeap::Of(this)->Realloc(block, size); }
    void Free(void* block) const override
    {
        if (block)
            PkMemHeap::Of(block)->Free(block);
    }

    // The descriptor in the shape table; the process keeps one reference to it.
    static KlayGeoClass* Descriptor()
    {
        static KlayGeoClass* const descriptor = [] {
            auto* made = new KlayGeoClass(Id, &NewFromStream);
            made->AddRef();
            return made;
        }();
        return descriptor;
    }

private:
    static KlayGeometry* NewFromStream(PkArchive& archive)
    {
        PkDatabase* database = archive.Database();
        void* block = KlayGeometry::operator new(sizeof(KlayGeoShape), database ? database->Heap() : nullptr);
        if (!block)
            return nullptr;
        try {
            return ::new (block) KlayGeoShape(archive);
        } catch (...) {
            KlayGeometry::operator delete(block);
            throw;
        }
    }
};

using KlayGeoCircle = KlayGeoShape<KgeoCircle, KlayClassGeoCircle, 101>;
using KlayGeoPolyline = KlayGeoShape<KpatPolyline, KlayClassGeoPolyline, 102>;
using KlayGeoText = KlayGeoShape<KgeoVectorText, KlayClassGeoText, 104>;
using KlayGeoDonut = KlayGeoShape<KgeoDonut, KlayClassGeoDonut, 105>;
using KlayGeoOblong = KlayGeoShape<KgeoOblong, KlayClassGeoOblong, 106>;
using KlayGeoOval = KlayGeoShape<KgeoOval, KlayClassGeoOval, 111>;

// Shape kinds (KlayGeometry::ShapeKind).
enum : int {
    KlayShapeCircle = 101, KlayShapePolyline, KlayShapeSurface, KlayShapeText, KlayShapeDonut, KlayShapeOblong,
    KlayShapeSqHole, KlayShapeRdLand, KlayShapeSqLand, KlayShapeRect, KlayShapeOval,
};
