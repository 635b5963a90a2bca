// Geometry lists: see klay_geo_list.h.
#include "model/layout/klay_geo_list.h"

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_status.h"
#include "model/layout/klay_geo_pat_shapes.h"
#include "model/layout/klay_geo_shapes.h"
#include "model/layout/klay_messages.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_mem_heap.h"

#include <new>

KlayGeoList::KlayGeoList(std::uint16_t n)
{
    Reserve(n);
}

// The shapes have to be deleted here, because the base array holds them as plain words.
KlayGeoList::~KlayGeoList()
{
    DeleteAll();
}

// Free slots are reused before the list grows, so a new shape does not always come last. With
// slots A, null, C the next shape gets index 1 and the one after it index 3. On -1 the caller
// still owns the shape.
std::int32_t KlayGeoList::Add(KlayGeometry* shape)
{
    const std::int32_t count = ItemCount();
    for (std::int32_t i = 0; i < count; ++i) {
        if (!m_items[i]) {
            m_items[i] = reinterpret_cast<KlayWord>(shape);
            return i;
        }
    }
    // The limit is tested before the cast, so the index is at most 65534 and fits 16 bits.
    if (count >= kMaxItems || !SetAt(static_cast<std::uint16_t>(count), reinterpret_cast<KlayWord>(shape)))
        return -1;
    return count;
}

// Each slot is nulled once its shape is gone, so no slot keeps a dangling pointer while the loop
// runs. The slot storage is released last.
void KlayGeoList::DeleteAll()
{
    for (std::int32_t i = 0; i < Count(); ++i) {
        delete ShapeAt(i);
        m_items[i] = 0;
    }
    ReleaseStorage();
}

// Shared body of the typed adders: it builds a shape around the figure in the list's own heap and
// hands it to Add. If Add refuses it, the shape is deleted here, since nobody else owns it yet.
// The index is written only on success, so a caller must not read it after a null result.
template <class Shape, class Figure>
KlayGeometry* KlayGeoList::AddNew(const Figure& figure, std::int32_t* index)
{
    KlayGeometry* shape = new (Heap()) Shape(figure);
    if (!shape)
        return nullptr;
    const std::int32_t at = Add(shape);
    if (at < 0) {
        delete shape;
        return nullptr;
    }
    if (index)
        *index = at;
    return shape;
}

KlayGeometry* KlayGeoList::AddCircle(const KgeoCircle& circle, std::int32_t* index)
{
    return AddNew<KlayGeoCircle>(circle, index);
}

KlayGeometry* KlayGeoList::AddPolyline(const KpatPolyline& polyline, std::int32_t* index)
{
    return AddNew<KlayGeoPolyline>(polyline, index);
}

// Under the process code sets of this system a conversion changes nothing: the shape takes the text as given.
KlayGeometry* KlayGeoList::AddText(const KgeoVectorText& text, bool, std::int32_t* index)
{
    return AddNew<KlayGeoText>(text, index);
}

KlayGeometry* KlayGeoList::AddDonut(const KgeoDonut& donut, std::int32_t* index)
{
    return AddNew<KlayGeoDonut>(donut, index);
}

KlayGeometry* KlayGeoList::AddOblong(const KgeoOblong& oblong, std::int32_t* index)
{
    return AddNew<KlayGeoOblong>(oblong, index);
}

KlayGeometry* KlayGeoList::AddOval(const KgeoOval& oval, std::int32_t* index)
{
    return AddNew<KlayGeoOval>(oval, index);
}

KlayGeometry* KlayGeoList::AddSurface(const KpatSurface& surface, std::int32_t* index)
{
    return AddNew<KlayGeoSurface>(surface, index);
}

KlayGeometry* KlayGeoList::AddSqHole(const KpatSquareHole& hole, std::int32_t* index)
{
    return AddNew<KlayGeoSqHole>(hole, index);
}

KlayGeometry* KlayGeoList::AddRdLand(const KpatThrmRndLand& land, std::int32_t* index)
{
    return AddNew<KlayGeoRdLand>(land, index);
}

KlayGeometry* KlayGeoList::AddSqLand(const KpatThrmSqrLand& land, std::int32_t* index)
{
    return AddNew<KlayGeoSqLand>(land, index);
}

KlayGeometry* KlayGeoList::AddRect(const KpatRectangle& rectangle, std::int32_t* index)
{
    return AddNew<KlayGeoRect>(rectangle, index);
}

// The type code decides which class the figure is cast to, so each code must stay paired with its
// own figure class; the static casts check nothing. The shape must have a figure, as the pointer
// is followed without a test.
KlayGeometry* KlayGeoList::AddFigureCopy(const KlayGeometry& shape, std::int32_t* index)
{
    const KgeoFigure& figure = *shape.GetFigure();
    switch (figure.TypeCode()) {
    case KgeoTypeCircle: return AddCircle(static_cast<const KgeoCircle&>(figure), index);
    case KgeoTypeDonut: return AddDonut(static_cast<const KgeoDonut&>(figure), index);
    case KgeoTypeText: return AddText(static_cast<const KgeoVectorText&>(figure), false, index);
    case KgeoTypeOblong: return AddOblong(static_cast<const KgeoOblong&>(figure), index);
    case KgeoTypeOval: return AddOval(static_cast<const KgeoOval&>(figure), index);
    case KgeoTypePatPolyline: return AddPolyline(static_cast<const KpatPolyline&>(figure), index);
    case KgeoTypePatSurface: return AddSurface(static_cast<const KpatSurface&>(figure), index);
    case KgeoTypePatRectangle: return AddRect(static_cast<const KpatRectangle&>(figure), index);
    case KgeoTypePatSquareHole: return AddSqHole(static_cast<const KpatSquareHole&>(figure), index);
    case KgeoTypePatThrmRndLand: return AddRdLand(static_cast<const KpatThrmRndLand&>(figure), index);
    case KgeoTypePatThrmSqrLand: return AddSqLand(static_cast<const KpatThrmSqrLand&>(figure), index);
    default:
        KgeoPostError(KlayMsgShapeNotCopied);
        return nullptr;
    }
}

// Copies go through Add, so they fill free slots of this list first and need not keep the source's
// slot indexes. KlayCloneGeoList, in contrast, writes from index 0.
int KlayGeoList::Copy(const KlayGeoList& source)
{
    for (std::int32_t i = 0; i < source.ItemCount(); ++i) {
        if (const KlayGeometry* shape = source.ShapeAt(i); shape && !AddFigureCopy(*shape))
            return 0;
    }
    return 1;
}

int KlayGeoList::BoundingBox(KgeoBoxRep* box) const
{
    bool found = false;
    KgeoBox result;
    for (std::int32_t i = 0; i < ItemCount(); ++i) {
        KgeoBoxRep own;
        if (const KlayGeometry* shape = ShapeAt(i); shape && shape->GetBox(&own)) {
            // The first box is taken as it is, so the default value of result never enters the
            // union. Boxes (0,0)-(10,10) and (5,5)-(20,8) give (0,0)-(20,10).
            result = found ? (result | KgeoBox(own)) : KgeoBox(own);
            found = true;
        }
    }
    if (found)
        *box = result.Rep();
    return found ? 1 : 0;
}

// The search ends at the first shape that is not inside; free slots have no say in the result.
int KlayGeoList::IsInside(const KgeoFigure& figure) const
{
    for (std::int32_t i = 0; i < ItemCount(); ++i)
        if (const KlayGeometry* shape = ShapeAt(i); shape && !shape->IsInside(figure))
            return 0;
    return 1;
}

int KlayGeoList::ContainsPoint(const KgeoPoint& point) const
{
    for (std::int32_t i = 0; i < ItemCount(); ++i)
        if (const KlayGeometry* shape = ShapeAt(i); shape && shape->ContainsPoint(point))
            return 1;
    return 0;
}

// Common loop of the transforms below. Whatever the operation returns is dropped, so the result is
// 1 even for an empty list and tells nothing about single figures.
template <class Op>
int KlayGeoList::ForEachFigure(Op op)
{
    for (std::int32_t i = 0; i < ItemCount(); ++i)
        if (KlayGeometry* shape = ShapeAt(i))
            op(*shape->GetFigure());
    return 1;
}

int KlayGeoList::Move(const KgeoPoint& offset)
{
    return ForEachFigure([&](KgeoFigure& f) { f.Move(offset); });
}

// Every figure receives the same target point, whereas Move shifts all of them by one common
// offset.
int KlayGeoList::MoveTo(const KgeoPoint& point)
{
    return ForEachFigure([&](KgeoFigure& f) { f.MoveTo(point); });
}

int KlayGeoList::Rotate(double angle, const KgeoPoint& centre)
{
    return ForEachFigure([&](KgeoFigure& f) { f.Rotate(angle, centre); });
}

int KlayGeoList::MirrorPoint(const KgeoPoint& point)
{
    return ForEachFigure([&](KgeoFigure& f) { f.MirrorPoint(point); });
}

int KlayGeoList::MirrorX(const KgeoPoint& point)
{
    return ForEachFigure([&](KgeoFigure& f) { f.MirrorX(point); });
}

int KlayGeoList::MirrorY(const KgeoPoint& point)
{
    return ForEachFigure([&](KgeoFigure& f) { f.MirrorY(point); });
}

int KlayGeoList::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    return ForEachFigure([&](KgeoFigure& f) { f.MirrorLine(a, b); });
}

int KlayGeoList::Transform(const KgeoAffine& affine)
{
    return ForEachFigure([&](KgeoFigure& f) { f.Transform(affine); });
}

// Free slots are written too, so shapes keep their slot indexes when the list is read back.
void KlayGeoList::Write(PkArchive& archive) const
{
    archive.WriteBe<std::int32_t>(Count());
    for (std::int32_t i = 0; i < Count(); ++i)
        KlayWriteGeometry(archive, ShapeAt(i));
}

// The list must be empty beforehand: the loop overwrites slots without deleting what they held.
// Resize leaves new slots null, so if a record fails to read partway, the destructor meets only
// complete shapes and nulls.
void KlayGeoList::Read(PkArchive& archive)
{
    const std::uint32_t count = archive.ReadCount(4);   // every slot takes at least its class id
    // The range test comes before the narrowing cast; otherwise a count of 65536 would turn into 0
    // and pass as an empty list.
    if (count > std::uint32_t(kMaxItems) || !Resize(static_cast<std::uint16_t>(count)))
        archive.Corrupt();
    for (std::int32_t i = 0; i < Count(); ++i)
        m_items[i] = reinterpret_cast<KlayWord>(KlayReadGeometry(archive));
}

// A list of two shapes is stored as 2, 2 and two records, an empty one as 0, 0, and no list as a
// single -1. This keeps an empty list distinct from a missing one.
void KlayGeoList::WriteOptional(PkArchive& archive, const KlayGeoList* list)
{
    if (!list) {
        archive.WriteBe<std::int32_t>(-1);
        return;
    }
    archive.WriteBe<std::int32_t>(list->Count());
    list->Write(archive);
}

KlayGeoList* KlayGeoList::ReadOptional(PkArchive& archive)
{
    // Only the sign of this first number matters; the slot count comes from the second one, which
    // Read takes.
    if (archive.ReadBe<std::int32_t>() < 0)
        return nullptr;
    PkDatabase* database = archive.Database();
    KlayGeoList* list = New(database ? database->Heap() : nullptr);
    if (!list)
        archive.Corrupt();
    try {
        list->Read(archive);
    } catch (...) {
        // The block came from New, so it must go back through Delete, which also frees the shapes
        // read so far. The exception then continues to the caller.
        Delete(list);
        throw;
    }
    return list;
}

// The list is constructed in place inside a raw heap block, so it must be released with Delete and
// not with a delete expression. Null means the heap had no room.
KlayGeoList* KlayGeoList::New(PkMemHeap* heap, std::uint16_t n)
{
    void* block = (heap ? heap : PkMemHeap::GetProcHeap())->Alloc(sizeof(KlayGeoList));
    return block ? ::new (block) KlayGeoList(n) : nullptr;
}

void KlayGeoList::Delete(KlayGeoList* list)
{
    if (!list)
        return;
    // The destructor runs before the block is freed, because it still needs the list's fields to
    // delete the shapes and release the slots.
    list->~KlayGeoList();
    PkMemHeap::Of(list)->Free(list);
}

// A source of A, null, C fills target slots 0 and 1. The target should be empty, since SetAt puts
// clones at these indexes without deleting shapes already there. The clones are made in the
// target's heap, where the list expects its shapes to live. The result is 1 in every case, so it
// does not show whether all shapes were cloned.
int KlayCloneGeoList(const KlayGeoList& source, KlayGeoList& target)
{
    std::uint16_t next = 0;
    for (std::int32_t i = 0; i < source.ItemCount(); ++i) {
        const KlayGeometry* shape = source.ShapeAt(i);
        KlayGeometry* clone = shape ? shape->CloneInHeap(target.Heap()) : nullptr;
        if (clone && !target.SetAt(next++, reinterpret_cast<KlayWord>(clone)))
            delete clone;
    }
    return 1;
}
