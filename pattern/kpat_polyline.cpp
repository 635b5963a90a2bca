// The board polyline: construction (with partial arc triples at the ends cut back to points), record
// editing, the record queries and the box of its wide elements.
#include "pattern/kpat_polyline.h"

#include <algorithm>
#include <new>
#include <vector>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_figure_store.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"

namespace {

// Answered by VertexPoint and FirstPoint when a record gives no position. Test for it before
// computing with the result, as adding to these coordinates overflows.
constexpr KgeoPoint kNoPoint{0x7fffffff, 0x7fffffff};

KpatVertex PointRecord(const KgeoPoint& p, std::int32_t width)
{
    KpatVertex v;
    v.SetPoint(p);
    v.width = width;
    return v;
}

}  // namespace

KpatPolyline::KpatPolyline(int capacity)
{
    store_.Reset(*this, capacity);
}

KpatPolyline::KpatPolyline(const KgeoPoint* points, int count)
{
    if (!store_.Reset(*this, count))
        return;
    for (int i = 0; i < count; ++i)
        store_.Data()[i].SetPoint(points[i]);
}

// The records with partial triples at both ends cut back: a leading start or end record becomes a point
// at the arc's end, a trailing start record (with its centre record) a point at the arc's start, and a
// trailing centre record, whose start lies beyond the records, is dropped.
void KpatPolyline::CopyTrimmed(const KpatVertex* records, int count, KpatVertex* out, int* written) const
{
    // An arc triple lies as centre, start, end, so a run cut out of a longer one can begin or end
    // inside a triple. Example: start, end, P, centre, start gives from = 2 and to = 3, and the
    // output is the end point, P and the start point. Each point written replaces at least one
    // record, so out never needs more than count slots.
    int from = 0, to = count, n = 0;
    if (count > 0 && records[0].IsArcRecord() && records[0].Has(KpatVertexArcStart)) {
        const KpatVertex& endRecord = count > 1 ? records[1] : records[0];
        out[n++] = PointRecord({endRecord.x, endRecord.y}, endRecord.width);
        from = count > 1 ? 2 : 1;
    } else if (count > 0 && records[0].IsArcRecord() && records[0].Has(KpatVertexArcEnd)) {
        out[n++] = PointRecord({records[0].x, records[0].y}, records[0].width);
        from = 1;
    }
    KpatVertex tail;
    bool hasTail = false;
    if (to > from && records[to - 1].IsArcCentre()) {
        --to;
    } else if (to > from && records[to - 1].IsArcRecord() && records[to - 1].Has(KpatVertexArcStart)) {
        tail = PointRecord({records[to - 1].x, records[to - 1].y}, records[to - 1].width);
        hasTail = true;
        // The centre record goes with its start record, but only if it lies at or after from;
        // records already consumed by the leading cut are not looked at again.
        to -= to - 1 > from && records[to - 2].IsArcCentre() ? 2 : 1;
    }
    for (int i = from; i < to; ++i)
        out[n++] = records[i];
    if (hasTail)
        out[n++] = tail;
    *written = n;
}

KpatPolyline::KpatPolyline(const KpatVertex* records, int count)
{
    if (records == nullptr || count <= 0)
        return;
    std::vector<KpatVertex> trimmed(static_cast<std::size_t>(count));
    int n = 0;
    CopyTrimmed(records, count, trimmed.data(), &n);
    if (!store_.Assign(*this, trimmed.data(), n, n))
        KReportSevereError(KgeoStatusNoMemory);
}

KpatPolyline::KpatPolyline(const KpatVertex* records, int count, KpatVertex** buffer)
{
    if (buffer == nullptr || *buffer == nullptr) {
        KReportSevereError(KgeoStatusNoMemory);
        return;
    }
    int n = 0;
    if (records != nullptr && count > 0) {
        // The trimmed records are complete in a temporary array before the block is written, so
        // records may point into *buffer itself. The block needs room for the trimmed count, which
        // is at most count.
        std::vector<KpatVertex> trimmed(static_cast<std::size_t>(count));
        CopyTrimmed(records, count, trimmed.data(), &n);
        for (int i = 0; i < n; ++i)
            (*buffer)[i] = trimmed[static_cast<std::size_t>(i)];
    }
    store_.Borrow(*this, *buffer, n);
}

KpatPolyline::KpatPolyline(const KpatPolyline& other) : KgeoFigure(other)
{
    Assign(other);
}

KpatPolyline::KpatPolyline(const KObjArray<KgeoFigure>& elements)
{
    RebuildFromElements(elements);
}

KpatPolyline::~KpatPolyline()
{
    store_.Release(*this);
}

KgeoPoint* KpatPolyline::ReferencePoint(KgeoPoint* out) const
{
    KgeoBoxRep box;
    *out = BoundingBox(&box)->Centre();
    return out;
}

KgeoFigure* KpatPolyline::Clone() const
{
    return new KpatPolyline(*this);
}

// Empty slots take part: the same three records in three and in four slots are unequal. The flags
// and dash lengths are not compared.
int KpatPolyline::IsEqual(const KgeoFigure& other) const
{
    if (other.TypeCode() != TypeCode())
        return 0;
    const auto* o = dynamic_cast<const KpatPolyline*>(&other);
    if (o == nullptr || o->Capacity() != Capacity())
        return 0;
    for (int i = 0; i < Capacity(); ++i) {
        if (Records()[i] != o->Records()[i])
            return 0;
    }
    return 1;
}

int KpatPolyline::TypeCode() const
{
    return KgeoTypePatPolyline;
}

int KpatPolyline::VertexKind(int index) const
{
    if (index < 0 || index >= VertexCount())
        return KindNone;
    const KpatVertex& r = Records()[index];
    // Omitted is reported only together with the rounded flag; a point record without that flag is
    // a plain point whatever else it carries.
    if (r.IsPoint())
        return !r.Has(KpatVertexRounded) ? KindPoint : r.Has(KpatVertexOmitted) ? KindOmitted : KindRounded;
    if (r.IsArcRecord())
        return r.Has(KpatVertexArcStart) ? KindArcStart : r.Has(KpatVertexArcEnd) ? KindArcEnd : KindArcCentre;
    if (r.IsFilletRecord())
        return r.Has(KpatVertexFilletOption) ? KindFilletOption : KindFillet;
    if (r.Has(KpatVertexAux))
        return r.Has(KpatVertexAuxSub1) ? KindAuxSub1 : r.Has(KpatVertexAuxSub2) ? KindAuxSub2 : KindAux;
    return KindNone;
}

KgeoPoint KpatPolyline::VertexPoint(int index) const
{
    const KpatVertexSpan used = UsedRecords();
    const int count = static_cast<int>(used.size());
    if (index < 0 || index >= count)
        return kNoPoint;
    // A fillet record stands for its neighbour: the record before for side 1, the record after for side 0.
    const int step = used[static_cast<std::size_t>(index)].IsFilletRecord() &&
                             used[static_cast<std::size_t>(index)].ValueHalf() != 0
                         ? -1
                         : 1;
    // The direction is fixed by the first fillet record, so a run of several is crossed one way.
    // Running off either end leaves no position to answer.
    while (index >= 0 && index < count && used[static_cast<std::size_t>(index)].IsFilletRecord())
        index += step;
    if (index < 0 || index >= count)
        return kNoPoint;
    const KpatVertex& r = used[static_cast<std::size_t>(index)];
    KgeoArc arc;
    // The centre is computed from the whole triple, as the arc needs its start and end records
    // too; an incomplete triple fails in GetArc and gives kNoPoint.
    if (r.IsArcCentre())
        return r.GetArc(arc, used) ? arc.Centre() : kNoPoint;
    if (r.IsPoint() || r.IsArcRecord())
        return {r.x, r.y};
    return kNoPoint;
}

KgeoPoint KpatPolyline::FirstPoint() const
{
    if (Capacity() == 0)
        return {0, 0};
    const KpatVertexSpan slots(Records(), static_cast<std::size_t>(Capacity()));
    const KpatVertex& first = slots[0];
    if (first.IsPoint())
        return {first.x, first.y};
    // Slot 0 of an arc triple is its centre, so the path begins at the start record in slot 1.
    if (first.IsArcRecord() && slots.size() > 1)
        return {slots[1].x, slots[1].y};
    return kNoPoint;
}

KgeoPoint KpatPolyline::LineStartPoint() const
{
    const KpatVertexSpan used = UsedRecords();
    if (used.empty())
        return {0, 0};
    KpatFillet fillet;
    KgeoPoint e;
    // A fillet in record 1 needs a neighbour on both sides, hence at least three records. The line
    // then starts where the fillet ends; if the fillet can't be built, the plain first point is
    // used.
    if (used.size() > 2 && used[1].IsFilletRecord() && used[1].GetFillet(fillet, used))
        return *fillet.EndPoint(&e);
    return FirstPoint();
}

KgeoPoint KpatPolyline::LastRecordPoint() const
{
    const KpatVertexSpan used = UsedRecords();
    if (used.empty())
        return {0, 0};
    return {used.back().x, used.back().y};
}

int KpatVertexWidthAt(int index, int count, const KpatVertex* records, int lastExcluded)
{
    const KpatVertexSpan span(records, static_cast<std::size_t>(count > 0 ? count : 0));
    // Arc centres and rounded corners are left out because their fourth word is not a width. With
    // lastExcluded at 1 a last plain point is skipped too, since no straight piece starts there:
    // two points of widths 5 and 20 give 5, but 20 with lastExcluded at 0.
    if (index == -1) {
        std::int32_t widest = 0;
        for (int i = 0; i < count; ++i) {
            const KpatVertex& r = records[i];
            const bool counts = (r.IsPoint() && !r.Has(KpatVertexRounded) && !(lastExcluded == 1 && i == count - 1)) ||
                                (r.IsArcRecord() && !r.IsArcCentre()) || r.IsFilletRecord();
            if (counts && r.width > widest)
                widest = r.width;
        }
        return widest;
    }
    if (index < 0 || index >= count)
        return KReportError(KgeoStatusNullDirection);
    // Walks back to the nearest record that sets a width. For a point of width 10 followed by two
    // rounded corners, index 2 passes over both corners and answers 10.
    for (int i = index; i >= 0; --i) {
        const KpatVertex& r = records[i];
        // A centre record carries no width of its own, so it takes that of the start record after
        // it, or 0 when nothing follows.
        if (r.IsArcRecord())
            return r.IsArcCentre() ? (i + 1 < count ? records[i + 1].width : 0) : r.width;
        if (r.IsPoint() && (!r.Has(KpatVertexRounded) || i == 0))
            return r.width;
        if (r.IsFilletRecord()) {
            KpatFillet fillet;
            return r.GetFillet(fillet, span) ? fillet.width : r.width;
        }
    }
    return 0;
}

int KpatPolyline::WidthAt(int index) const
{
    const KpatVertexSpan used = UsedRecords();
    return KpatVertexWidthAt(index, static_cast<int>(used.size()), used.data(), 0);
}

// Editing.

int KpatPolyline::Insert(const KpatVertex* records, int n, int index)
{
    // The limit is the capacity, not the count of records in use, so inserting among or right
    // after the empty slots is allowed. A bad index answers 0 without posting an error.
    if (index < 0 || index > Capacity())
        return 0;
    if (!store_.Insert(*this, index, records, n))
        return KReportSevereError(KgeoStatusNoMemory);
    return 1;
}

int KpatPolyline::InsertVertex(const KpatVertex& record, int index)
{
    return Insert(&record, 1, index);
}

int KpatPolyline::InsertPoint(const KgeoPoint& p, int index)
{
    return InsertVertex(PointRecord(p, 0), index);
}

int KpatPolyline::InsertArc(const KgeoArc& arc, int index)
{
    KpatVertex triple[3];
    triple[0].SetArc(arc);
    // The triple goes in with a single insertion, so running out of memory can't leave part of an
    // arc behind.
    return Insert(triple, 3, index);
}

int KpatPolyline::InsertPatArc(const KpatArc& arc, int index)
{
    KpatVertex triple[3];
    triple[0].SetPatArc(arc);
    return Insert(triple, 3, index);
}

int KpatPolyline::InsertFillet(const KpatFillet& fillet, int index)
{
    // Checked here as well as in Insert, because the loop below reads the slots before index and
    // must stay inside the array.
    if (index < 0 || index > Capacity())
        return 0;
    // The fillet record reads the two records before its slot.
    KpatVertex window[3];
    for (int k = 0; k < 2; ++k) {
        const int at = index - 2 + k;
        if (at >= 0)
            window[k] = Records()[at];
    }
    // The span leaves out window entries that have no record behind them. At index 1 only
    // window[1] is filled, first is 1 and the span has two records; at index 0 it holds just the
    // fillet's own slot.
    const int first = index >= 2 ? 0 : 2 - index;
    window[2].SetFillet(fillet, KpatVertexSpan(window + first, static_cast<std::size_t>(3 - first)));
    // A fillet of width 0 takes the fourth word of the record before it; at index 0 there is no
    // such record and the width stays as SetFillet left it.
    if (index > 0 && fillet.width == 0)
        window[2].width = window[1].width;
    return InsertVertex(window[2], index);
}

int KpatPolyline::AppendVertex(const KpatVertex& record)
{
    // The index is taken before the insertion, since the count changes with it. Failure is -1
    // because 0 is a valid index.
    const int index = VertexCount();
    return InsertVertex(record, index) ? index : -1;
}

int KpatPolyline::AppendPoint(const KgeoPoint& p)
{
    const int index = VertexCount();
    return InsertPoint(p, index) ? index : -1;
}

int KpatPolyline::AppendArc(const KgeoArc& arc)
{
    // The index answered is that of the triple's first record, its centre.
    const int index = VertexCount();
    return InsertArc(arc, index) ? index : -1;
}

int KpatPolyline::AppendPatArc(const KpatArc& arc)
{
    const int index = VertexCount();
    return InsertPatArc(arc, index) ? index : -1;
}

int KpatPolyline::InsertFigure(const KpatPolyline& other, int pos)
{
    const KpatVertexSpan own = UsedRecords();
    const KpatVertexSpan added = other.UsedRecords();
    // A position out of range is clamped, not refused: with four records, 9 appends and -1 puts
    // the new records in front.
    const auto at = static_cast<std::ptrdiff_t>(std::clamp<int>(pos, 0, static_cast<int>(own.size())));
    // The result is joined in a separate array before the store changes, so other may be this same
    // polyline. Only records in use are joined, so spare slots on either side are lost, and the
    // flags and dashes of other are not taken over.
    std::vector<KpatVertex> joined(own.begin(), own.begin() + at);
    joined.insert(joined.end(), added.begin(), added.end());
    joined.insert(joined.end(), own.begin() + at, own.end());
    const int n = static_cast<int>(joined.size());
    if (!store_.Assign(*this, joined.data(), n, n))
        return KReportSevereError(KgeoStatusNoMemory);
    return 1;
}

int KpatPolyline::SetVertexPoint(const KgeoPoint& p, int index)
{
    if (index < 0 || index >= VertexCount())
        return KReportError(KgeoStatusNullDirection);
    KpatVertex& r = Records()[index];
    // Rounded corners are point records as well and can be moved. Arc and fillet records are
    // refused, because moving one of them alone would no longer match its neighbours.
    if (!r.IsPoint())
        return 0;
    r.x = p.x;
    r.y = p.y;
    return 1;
}

int KpatPolyline::Shrink()
{
    // An empty polyline gives up its array entirely. The answer 0 thus stands for no records as
    // well as for a failed shrink, which also posts an error.
    const int count = VertexCount();
    if (count == 0) {
        store_.Release(*this);
        return 0;
    }
    if (!store_.Shrink(*this))
        return KReportSevereError(KgeoStatusNoMemory);
    return count;
}

int KpatPolyline::Clear()
{
    store_.Release(*this);
    return 1;
}

void KpatPolyline::FreeVertices()
{
    store_.Release(*this);
}

KpatVertex* KpatPolyline::DetachRecords()
{
    // The store gives up the array here, and from then on the caller is responsible for it.
    return store_.Detach();
}

KpatPolyline& KpatPolyline::Assign(const KpatPolyline& other)
{
    if (this == &other)
        return *this;
    // The other's slots, then empty ones up to this polyline's own capacity when that is larger.
    const KpatVertexSpan slots = other.store_.Slots();
    const int capacity = std::max(Capacity(), other.Capacity());
    if (!store_.Assign(*this, slots.data(), static_cast<int>(slots.size()), capacity)) {
        KReportSevereError(KgeoStatusNoMemory);
        return *this;
    }
    // Copied only after the records are in place, so a failed assignment leaves the old style and
    // dashes.
    flags = other.flags;
    dash1 = other.dash1;
    dash2 = other.dash2;
    dash3 = other.dash3;
    return *this;
}

KgeoFigure* KpatPolyline::CopyInto(KgeoFigureStore& store) const
{
    // Object and slots both live in the store, and the copy only borrows its slots. It must not
    // outlive the store or be deleted like the result of Clone. Empty slots are copied too, which
    // keeps the capacity equal.
    auto* copy = new (store.Allocate(sizeof(KpatPolyline))) KpatPolyline();
    const KpatVertexSpan slots = store_.Slots();
    copy->store_.Borrow(*copy, KpatCopySlotsInto(slots, store), static_cast<int>(slots.size()));
    copy->flags = flags;
    copy->dash1 = dash1;
    copy->dash2 = dash2;
    copy->dash3 = dash3;
    return copy;
}

int KpatPolyline::AssignRecords(const KpatVertex* records, int count)
{
    if (!store_.Assign(*this, records, count, count))
        return KReportSevereError(KgeoStatusNoMemory);
    return 1;
}

int KpatPolyline::SetFromLine(const KpatLine& line)
{
    // Releasing first makes the two appended points records 0 and 1. The mask clears the line and
    // end styles and keeps bits 8-15. The width comes last because AppendPoint writes records of
    // width 0.
    store_.Release(*this);
    flags &= 0xff00;
    AppendPoint(line.start);
    AppendPoint(line.end);
    SetWidth(line.width, -1);
    return 1;
}

int KpatPolyline::SetFromFigure(const KgeoOval& oval)
{
    KgeoBoxRep centreLine;
    // The oval becomes a line along its centre line with the oval's width; clearing the low flag
    // byte resets the end style, so no square ends remain from before.
    oval.CentreLine(&centreLine);
    store_.Release(*this);
    flags &= 0xff00;
    AppendPoint(centreLine.First());
    AppendPoint(centreLine.Second());
    SetWidth(oval.width, -1);
    return 1;
}

void KpatPolyline::SetFlagNibble0(int style)
{
    flags = static_cast<std::uint16_t>((flags & 0xfff0) | (style & 0xff));
}

void KpatPolyline::SetFlagNibble1(int style)
{
    // Only bits 4-7 are cleared first, so the line style stays: flags 0x0103 with style 1 become
    // 0x0113.
    flags = static_cast<std::uint16_t>((flags & 0xff0f) | ((style & 0xff) << 4));
}

void KpatPolyline::SetDashPattern(std::int32_t d1, std::int32_t d2, std::int32_t d3)
{
    dash1 = d1;
    dash2 = d2;
    dash3 = d3;
}
