// Shapes and shape owners: see klay_geometry.h.
#include "model/layout/klay_geometry.h"

#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_figure.h"
#include "geometry/kgeo_status.h"
#include "model/layout/klay_figure_tests.h"
#include "model/layout/klay_geo_pat_shapes.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_register.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_mem_heap.h"

// Streams shapes polymorphically and lets an owner hold at most one of them. Writing puts a class
// id before the shape's own data; reading looks that id up in the shape table and lets the
// descriptor's factory build the shape from the rest. Owners forward moves, turns and mirrors to
// the shape's figure, which changes in place. This variable is shared by the whole process and is
// not reset after a read, so it has to be set before shapes of another format version are loaded.
std::int32_t KlayShapeReadVersion = 0;

KlayGeometry::KlayGeometry(PkArchive& archive)
{
    // The class id has already been consumed by KlayReadGeometry; these four bytes come next, and
    // the figure record is read after them by the derived constructor.
    m_value = archive.ReadBe<std::uint16_t>();
    m_byte1 = archive.ReadBe<std::uint8_t>();
    m_byte2 = archive.ReadBe<std::uint8_t>();
}

void* KlayGeometry::operator new(std::size_t size, PkMemHeap* heap) noexcept
{
    // A null heap selects the process heap. Because the function is noexcept, a null block makes
    // the new expression yield null without running the constructor.
    return (heap ? heap : PkMemHeap::GetProcHeap())->Alloc(size);
}

void KlayGeometry::operator delete(void* block, PkMemHeap*) noexcept
{
    // The language calls this form when a constructor throws inside new (heap). The heap argument
    // is not needed, since the block itself leads to its heap.
    operator delete(block);
}

void KlayGeometry::operator delete(void* block)
{
    if (block)
        PkMemHeap::Of(block)->Free(block);
}

void KlayGeometry::Write(PkArchive& archive) const
{
    archive.WriteBe<std::uint16_t>(m_value);
    archive.WriteBe<std::uint8_t>(m_byte1);
    archive.WriteBe<std::uint8_t>(m_byte2);
}

int KlayGeometry::IsInside(const KgeoFigure& figure) const
{
    // The arguments swap roles: the given figure is the container and goes first, this shape's
    // figure is the one tested.
    return KlayFigureContains(figure, *GetFigure());
}

int KlayGeometry::ContainsPoint(const KgeoPoint& point) const
{
    return KlayFigureHasPoint(*GetFigure(), point);
}

bool KlayGeometry::GetBox(KgeoBoxRep* box) const
{
    // Measuring into a local box leaves the caller's box unchanged when the result is empty.
    KgeoBoxRep own;
    GetFigure()->BoundingBox(&own);
    if (KlayIsEmptyBox(own))
        return false;
    *box = own;
    return true;
}

void KlayGeometry::SetValues(std::uint16_t value, std::uint8_t byte1, std::uint8_t byte2)
{
    m_value = value;
    m_byte1 = byte1;
    m_byte2 = byte2;
}

bool KlayIsEmptyBox(const KgeoBoxRep& box)
{
    // x1 at the limit is enough by itself, but x2 at the limit counts only together with y2: a box
    // with x2 = 0x7fffffff and y2 = 500 is not empty.
    return box.x1 == 0x7fffffff || (box.x2 == 0x7fffffff && box.y2 == 0x7fffffff);
}

void KlayWriteGeometry(PkArchive& archive, const KlayGeometry* shape)
{
    archive.WriteBe<std::int32_t>(shape ? shape->GetClassId() : KlayClassGeometry);
    if (shape)
        shape->Write(archive);
}

KlayGeometry* KlayReadGeometry(PkArchive& archive)
{
    const std::int32_t classId = archive.ReadBe<std::int32_t>();
    if (classId == KlayClassGeometry)
        return nullptr;
    // Every descriptor of the shape table is a shape class; any other identifier is damage.
    const auto* descriptor = dynamic_cast<const KlayGeoClass*>(KlayGeoClassTable()->Find(classId));
    // Catches both an unknown id and a table entry of another descriptor type. Corrupt has to end
    // the read, as the next step dereferences the descriptor.
    if (!descriptor)
        archive.Corrupt();
    KlayGeometry* shape = descriptor->NewShape(archive);
    // The factory gives null when it gets no memory block. Refusing here keeps a null result for
    // one meaning, a stored "no shape".
    if (!shape)
        archive.Corrupt();
    return shape;
}

KlayGeoOwner::~KlayGeoOwner()
{
    delete m_shape;
}

int KlayGeoOwner::Move(const KgeoPoint& v)
{
    return m_shape ? m_shape->GetFigure()->Move(v) : 1;
}

int KlayGeoOwner::MoveTo(const KgeoPoint& p)
{
    return m_shape ? m_shape->GetFigure()->MoveTo(p) : 1;
}

int KlayGeoOwner::Rotate(double angle, const KgeoPoint& centre)
{
    return m_shape ? m_shape->GetFigure()->Rotate(angle, centre) : 1;
}

int KlayGeoOwner::MirrorPoint(const KgeoPoint& p)
{
    return m_shape ? m_shape->GetFigure()->MirrorPoint(p) : 1;
}

int KlayGeoOwner::MirrorX(const KgeoPoint& p)
{
    return m_shape ? m_shape->GetFigure()->MirrorX(p) : 1;
}

int KlayGeoOwner::MirrorY(const KgeoPoint& p)
{
    return m_shape ? m_shape->GetFigure()->MirrorY(p) : 1;
}

int KlayGeoOwner::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    return m_shape ? m_shape->GetFigure()->MirrorLine(a, b) : 1;
}

void KlayGeoOwner::Transform(const KgeoAffine& t)
{
    if (m_shape)
        m_shape->GetFigure()->Transform(t);
}

int KlayGeoOwner::ReferencePoint(KgeoPoint* out) const
{
    if (m_shape)
        m_shape->GetFigure()->ReferencePoint(out);
    else
        *out = {0, 0};
    return 1;
}

void KlayGeoOwner::Read(PkArchive& archive)
{
    delete m_shape;
    // Cleared before reading because the read can throw; otherwise the destructor would delete the
    // old shape a second time.
    m_shape = nullptr;
    m_shape = KlayReadGeometry(archive);
}

int KlayGeoOwner::GetBox(KgeoBoxRep* box) const
{
    return m_shape && m_shape->GetBox(box) ? 1 : 0;
}

int KlayGeoOwner::RemoveShape()
{
    if (!m_shape)
        return KgeoPostError(KlayMsgShapeMissing);
    delete m_shape;
    m_shape = nullptr;
    return 1;
}

KlayGeometry* KlayGeoOwner::SetPolyline(const KpatPolyline& figure)
{
    if (m_shape) {
        KgeoPostError(KlayMsgShapeAlreadySet);
        return nullptr;
    }
    // The heap is found from the owner's own address, so shape and owner share one heap.
    m_shape = new (PkMemHeap::Of(this)) KlayGeoPolyline(figure);
    return m_shape;
}

KlayGeometry* KlayGeoOwner::SetSurface(const KpatSurface& figure)
{
    if (m_shape) {
        KgeoPostError(KlayMsgShapeAlreadySet);
        return nullptr;
    }
    m_shape = new (PkMemHeap::Of(this)) KlayGeoSurface(figure);
    return m_shape;
}

KlayGeometry* KlayGeoOwner::SetCopy(const KlayGeometry& shape)
{
    if (m_shape) {
        KgeoPostError(KlayMsgShapeAlreadySet);
        return nullptr;
    }
    // The clone takes over the figure alone, so value, byte 1 and byte 2 start at 0 and need
    // SetValues if they matter.
    m_shape = shape.CloneInHeap(PkMemHeap::Of(this));
    return m_shape;
}

void KlayGeoOwner::Adopt(KlayGeometry* shape)
{
    // Unlike the Set functions, this replaces an existing shape without posting an error, and null
    // empties the owner. The argument must not be the shape already held, since that one is
    // deleted first.
    delete m_shape;
    m_shape = shape;
}
