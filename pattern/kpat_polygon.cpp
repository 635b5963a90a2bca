// The board polygon: construction, record storage and editing, reversal, vertex positions and equality.
#include "pattern/kpat_polygon.h"

#include <vector>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_figure_store.h"
#include "geometry/kgeo_poly_points.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_vertex_bounds.h"

namespace {

// Builds, edits and queries a closed outline held as vertex records in `store_`. Single records,
// points and arcs are inserted through the private Insert, whole figures through InsertFigure, and
// the appends call these with VertexCount() as the index. Inserting, removing or replacing records
// clears the repair flags, while reversing drops only the orientation flag. Position queries read
// the records in use, whereas copying, equality and ReverseAll go over every slot, spare ones
// included.
constexpr KgeoPoint kNoPoint{0x7fffffff, 0x7fffffff};

KpatVertex PointRecord(const KgeoPoint& p)
{
    KpatVertex v;
    v.SetPoint(p);
    return v;
}

}  // namespace

// The casts also accept classes derived from the two, so surfaces built on the polygon give their
// records too. Any other figure gives an empty span, which InsertFigure then treats as nothing to
// add.
KpatVertexSpan KpatRecordsOf(const KgeoFigure& figure)
{
    if (const auto* polyline = dynamic_cast<const KpatPolyline*>(&figure))
        return polyline->UsedRecords();
    if (const auto* polygon = dynamic_cast<const KpatPolygon*>(&figure))
        return polygon->UsedRecords();
    return {};
}

KpatPolygon::KpatPolygon(int count)
{
    store_.Reset(*this, count);
}

KpatPolygon::KpatPolygon(const KgeoPoint* points, int count)
{
    if (!store_.Reset(*this, count))
        return;
    for (int i = 0; i < count; ++i)
        store_.Data()[i].SetPoint(points[i]);
}

KpatPolygon::KpatPolygon(const KpatVertex* records, int count)
{
    store_.Assign(*this, records, count, count);
}

// The caller's block must have room for count records. A null buffer, a null block or a negative
// count leaves the polygon without records.
KpatPolygon::KpatPolygon(const KpatVertex* records, int count, KpatVertex** buffer)
{
    if (buffer == nullptr || *buffer == nullptr || count < 0)
        return;
    for (int i = 0; i < count; ++i)
        (*buffer)[i] = records[i];
    store_.Borrow(*this, *buffer, count);
}

KpatPolygon::KpatPolygon(const KgeoPolyPoints& points) : KpatPolygon(points.Points(), points.PointCount()) {}

KpatPolygon::KpatPolygon(const KgeoBox& box)
{
    const KgeoPoint corners[4] = {{box.x2, box.y2}, {box.x2, box.y1}, {box.x1, box.y1}, {box.x1, box.y2}};
    if (!store_.Reset(*this, 4))
        return;
    for (int i = 0; i < 4; ++i)
        store_.Data()[i].SetPoint(corners[i]);
}

KpatPolygon::KpatPolygon(const KgeoCircle& circle)
{
    // SetArc on the first record fills the whole triple, hence the three slots. The equal start
    // and end angles stand for the full circle.
    if (store_.Reset(*this, 3))
        store_.Data()[0].SetArc(KgeoArc(circle.centre, circle.radius, 0.0, 0.0, KgeoArc::Clockwise));
}

KpatPolygon::KpatPolygon(const KpatPolygon& other) : KgeoFigure(other), flags(other.flags), penWidth(other.penWidth)
{
    store_.Assign(*this, other.store_.Data(), other.Capacity(), other.Capacity());
}

// A delegating constructor can have no other initializers, so flags and pen width are set in the
// body.
KpatPolygon::KpatPolygon(const KpatPolygon& other, KpatVertex** buffer)
    : KpatPolygon(other.store_.Data(), other.Capacity(), buffer)
{
    flags = other.flags;
    penWidth = other.penWidth;
}

// The slots are only borrowed from the store, so the store must outlive this copy.
KpatPolygon::KpatPolygon(const KpatPolygon& other, KgeoFigureStore& store)
    : KgeoFigure(other), flags(other.flags), penWidth(other.penWidth)
{
    store_.Borrow(*this, KpatCopySlotsInto(other.store_.Slots(), store), other.Capacity());
}

KpatPolygon::~KpatPolygon()
{
    store_.Release(*this);
}

KgeoPoint* KpatPolygon::ReferencePoint(KgeoPoint* out) const
{
    KgeoBoxRep box;
    *out = BoundingBox(&box)->Centre();
    return out;
}

KgeoBoxRep* KpatPolygon::BoundingBox(KgeoBoxRep* out) const
{
    const KpatVertexSpan used = UsedRecords();
    return KpatVertexBoundingBox(*out, used.data(), static_cast<int>(used.size()));
}

KgeoFigure* KpatPolygon::Clone() const
{
    return new KpatPolygon(*this);
}

KgeoFigure* KpatPolygon::CopyInto(KgeoFigureStore& store) const
{
    // The object itself also lies in the store's memory, so it must not be passed to delete.
    return new (store.Allocate(sizeof(KpatPolygon))) KpatPolygon(*this, store);
}

// Compares slot by slot, so the same outline in 4 slots and in 6 slots is unequal. Flags and pen
// width are not compared.
int KpatPolygon::IsEqual(const KgeoFigure& other) const
{
    if (other.TypeCode() != TypeCode())
        return 0;
    const auto* o = dynamic_cast<const KpatPolygon*>(&other);
    if (o == nullptr || o->Capacity() != Capacity())
        return 0;
    for (int i = 0; i < Capacity(); ++i) {
        if (!Records()[i].IsEqual(o->Records()[i], 0))
            return 0;
    }
    return 1;
}

int KpatPolygon::TypeCode() const
{
    return KgeoTypePatPolygon;
}

// The flags are cleared only once the store has taken the records; a refused insertion leaves them
// as they were.
int KpatPolygon::Insert(const KpatVertex* records, int n, int index)
{
    if (!store_.Insert(*this, index, records, n))
        return 0;
    flags = 0;
    return 1;
}

int KpatPolygon::InsertRecord(const KpatVertex& record, int index)
{
    if (index < 0 || index > Capacity())
        return 0;
    // The index has already been checked, so a refusal here is reported as lack of memory.
    if (!Insert(&record, 1, index))
        return KReportSevereError(KgeoStatusNoMemory);
    return 1;
}

int KpatPolygon::InsertPoint(const KgeoPoint& p, int index)
{
    return InsertRecord(PointRecord(p), index);
}

int KpatPolygon::InsertVertex(const KgeoArc& arc, int index)
{
    if (index < 0 || index > Capacity())
        return 0;
    KpatVertex triple[3];
    triple[0].SetArc(arc);
    return Insert(triple, 3, index);
}

int KpatPolygon::AppendRecord(const KpatVertex& record)
{
    // Taken before the insertion, which changes the count. With 4 records in 6 slots the new one
    // goes to index 4, the first free slot, and 4 is returned.
    const int index = VertexCount();
    return InsertRecord(record, index) ? index : -1;
}

int KpatPolygon::AppendPoint(const KgeoPoint& p)
{
    return AppendRecord(PointRecord(p));
}

int KpatPolygon::AppendVertex(const KgeoArc& arc)
{
    const int index = VertexCount();
    return InsertVertex(arc, index) ? index : -1;
}

int KpatPolygon::RemoveVertex(int index)
{
    if (index < 0 || index >= Capacity())
        return 0;
    const KpatVertex& r = Records()[index];
    int n = 1;
    if (r.IsArcRecord()) {
        // A triple is stored as centre, start, end. For a triple at 4 to 6, index 6 is the end
        // record, so it steps back 2 and records 4, 5 and 6 go together.
        index -= r.Has(KpatVertexArcStart) ? 1 : r.Has(KpatVertexArcEnd) ? 2 : 0;
        // An end record at index 1 would step back to -1; the clamp keeps the removal inside the
        // array.
        if (index < 0)
            index = 0;
        n = 3;
    }
    store_.Remove(index, n);
    flags = 0;
    return 1;
}

int KpatPolygon::InsertFigure(const KgeoFigure& polyline, int index)
{
    const KpatVertexSpan added = KpatRecordsOf(polyline);
    if (index < 0 || index > Capacity())
        return 0;
    const KpatVertexSpan own = UsedRecords();
    // The index may lie among the spare slots, but the records in use must stay a prefix. With 4
    // used of 8 slots, index 6 becomes 4 and the records are appended.
    const auto at = static_cast<std::size_t>(std::min<int>(index, static_cast<int>(own.size())));
    // The result is put together in a separate vector, so a polygon can be inserted into itself.
    // The store then gets exactly n slots, which drops any spare ones.
    std::vector<KpatVertex> joined(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(at));
    joined.insert(joined.end(), added.begin(), added.end());
    joined.insert(joined.end(), own.begin() + static_cast<std::ptrdiff_t>(at), own.end());
    const int n = static_cast<int>(joined.size());
    if (!store_.Assign(*this, joined.data(), n, n))
        return KReportSevereError(KgeoStatusNoMemory);
    flags = 0;
    return 1;
}

int KpatPolygon::InsertPolygon(const KpatPolygon& other, int index)
{
    return InsertFigure(other, index);
}

int KpatPolygon::AppendFigure(const KgeoFigure& polyline)
{
    return InsertFigure(polyline, VertexCount());
}

int KpatPolygon::AppendPolygon(const KpatPolygon& other)
{
    return InsertFigure(other, VertexCount());
}

KpatPolygon& KpatPolygon::Assign(const KpatPolygon& other)
{
    if (this == &other)
        return *this;
    flags = other.flags;
    penWidth = other.penWidth;
    // The other's slots, then empty ones up to this polygon's own capacity when that is larger.
    const KpatVertexSpan slots = other.store_.Slots();
    // The capacity never shrinks here: 10 slots assigned from a polygon with 6 stay 10.
    const int capacity = std::max(Capacity(), other.Capacity());
    if (!store_.Assign(*this, slots.data(), static_cast<int>(slots.size()), capacity))
        KReportSevereError(KgeoStatusNoMemory);
    return *this;
}

int KpatPolygon::AssignRecords(const KpatVertex* records, int count)
{
    // Cleared before the copy, so the flags are 0 even when memory runs out.
    flags = 0;
    if (!store_.Assign(*this, records, count, count))
        return KReportSevereError(KgeoStatusNoMemory);
    return 1;
}

int KpatPolygon::Shrink()
{
    const int count = VertexCount();
    // An empty polygon answers 0 with nothing posted and keeps its slots; lack of memory also
    // answers 0 but is posted.
    if (count == 0)
        return 0;
    if (!store_.Shrink(*this))
        return KReportSevereError(KgeoStatusNoMemory);
    return count;
}

void KpatPolygon::FreeRecords()
{
    store_.Release(*this);
}

KpatVertex* KpatPolygon::DetachRecords()
{
    return store_.Detach();
}

namespace {

// The records in reverse order: arc triples read, reversed and rewritten; every other record copied.
std::vector<KpatVertex> Reversed(KpatVertexSpan records)
{
    std::vector<KpatVertex> out(records.size());
    // Reading runs forward while writing runs back from the end. For a point, a triple and a point
    // (5 records), the first point goes to 4, the triple to 1 to 3 and the last point to 0.
    std::size_t write = records.size();
    for (std::size_t i = 0; i < records.size();) {
        KgeoArc arc;
        // A triple is taken as a whole only from its centre record with both others present.
        // Copied singly, its records would come out as end, start, centre.
        if (records[i].IsArcCentre() && i + 2 < records.size() && records[i].GetArc(arc, records)) {
            arc.Reverse();
            write -= 3;
            out[write].SetArc(arc);
            i += 3;
        } else {
            out[--write] = records[i++];
        }
    }
    return out;
}

}  // namespace

int KpatPolygon::Reverse()
{
    const std::vector<KpatVertex> reversed = Reversed(UsedRecords());
    const int n = static_cast<int>(reversed.size());
    if (!store_.Assign(*this, reversed.data(), n, n))
        return 0;
    // Reversing changes the direction but not the shape, so the repair flags stay valid and only
    // the orientation must be found again.
    flags &= ~OrientationKnown;
    return 1;
}

// Writes back into the existing array, so the capacity stays the same. An empty slot at the end
// would land at the front and break the prefix of used records.
int KpatPolygon::ReverseAll()
{
    const std::vector<KpatVertex> reversed = Reversed(store_.Slots());
    for (std::size_t i = 0; i < reversed.size(); ++i)
        Records()[i] = reversed[i];
    flags &= ~OrientationKnown;
    return 1;
}

KgeoPoint KpatPolygon::VertexPoint(int index) const
{
    const KpatVertexSpan used = UsedRecords();
    if (index < 0 || index >= static_cast<int>(used.size()))
        return kNoPoint;
    const KpatVertex& r = used[static_cast<std::size_t>(index)];
    KgeoArc arc;
    // Only a centre record takes its position from the arc. Start and end records, and a centre
    // whose triple cannot be read, give their own x and y.
    if (r.IsArcCentre() && r.GetArc(arc, used))
        return arc.Centre();
    return {r.x, r.y};
}

int KpatPolygon::GetVertexPoint(KgeoPoint& out, int index) const
{
    const KgeoPoint p = VertexPoint(index);
    // A vertex lying exactly at the marker position also counts as missing. On 0 the output is
    // left untouched.
    if (index < 0 || index >= VertexCount() || p == kNoPoint)
        return 0;
    out = p;
    return 1;
}

int KpatPolygon::IsSinglePoint() const
{
    const KpatVertexSpan used = UsedRecords();
    // An outline with no records counts as a single point too.
    if (used.size() <= 1)
        return 1;
    if (used[0].IsArcRecord())
        return 0;
    for (const KpatVertex& r : used) {
        if (r.IsArcRecord() || r.x != used[0].x || r.y != used[0].y)
            return 0;
    }
    return 1;
}

int KpatPolygon::FirstPoint(KgeoPoint& out) const
{
    const KpatVertexSpan used = UsedRecords();
    return KpatVertexFirstPoint(used.data(), static_cast<int>(used.size()), out);
}

int KpatPolygon::LastPoint(KgeoPoint& out) const
{
    const KpatVertexSpan used = UsedRecords();
    if (used.empty())
        return 0;
    const KpatVertex& last = used.back();
    KgeoArc arc;
    // The end comes from the arc read out of its whole triple, which is why GetArc needs the span
    // and not just the last record.
    if (last.IsArcRecord()) {
        if (!last.GetArc(arc, used))
            return 0;
        out = arc.end;
        return 1;
    }
    out = {last.x, last.y};
    return 1;
}
