// The tangent vertex iterators: the closed walk with corner figures, and the open wide walk with corner
// figures and the running width.
#include "pattern/kpat_tan_vertex_itr.h"

#include "foundation/kgeo_round.h"
#include "pattern/kpat_polygon.h"

// Walks vertex records and yields figures, with rounded corners delivered as tangent arcs or
// omitted tangent arcs. Each constructor hands over the records, closed for the plain walk and
// open for the wide one, and then calls First. In the wide walk a step takes one element, pushes
// its figures, and leaves the end point, running width and next index for the following step.
KpatTanVertexItr::KpatTanVertexItr(const KpatPolygon& polygon)
{
    const KpatVertexSpan records = polygon.UsedRecords();
    SetRecords(records.data(), static_cast<int>(records.size()), true);
    First();
}

KpatTanVertexItr::KpatTanVertexItr(const KpatVertex* records, int count)
{
    SetRecords(records, count, true);
    First();
}

// Returns a member, not a new object: the caller must not delete it, and the next corner of the
// same kind overwrites it. The assignment copies values only, so the type code still tells the two
// kinds apart.
KgeoFigure* KpatCornerFigures::Take(const KpatTanArc& corner, bool omitted)
{
    if (omitted) {
        omitTanArc = corner;
        return &omitTanArc;
    }
    tanArc = corner;
    return &tanArc;
}

KgeoFigure* KpatTanVertexItr::CornerElement(const KpatTanArc& corner, bool omitted)
{
    return corners_.Take(corner, omitted);
}

KpatTanWideVertexItr::KpatTanWideVertexItr(const KgeoFigure& polyline)
{
    const KpatVertexSpan records = KpatRecordsOf(polyline);
    SetRecords(records.data(), static_cast<int>(records.size()), false);
    First();
}

KpatTanWideVertexItr::KpatTanWideVertexItr(const KpatVertex* records, int count)
{
    SetRecords(records, count, false);
    First();
}

KgeoFigure* KpatTanWideVertexItr::WideCornerElement(const KpatTanArc& corner, bool omitted)
{
    return corners_.Take(corner, omitted);
}

int KpatTanWideVertexItr::TakeFilletRecord(int index, bool firstStep)
{
    if (!RecordAt(index).GetFillet(fillet_, records_))
        return Stop();
    Consume(index);
    Push(&fillet_);
    // With a nonzero value half the walk goes on from the fillet's end point at its width, and
    // only this record is used up.
    if (RecordAt(index).ValueHalf() != 0) {
        if (firstStep)
            fillet_.option |= KpatFillet::OptionPathEnd;   // it starts the path
        fillet_.EndPoint(&point_);
        width_ = fillet_.width;
        next_ = index + 1;
        return 1;
    }
    KgeoPoint e;
    PushPiece(*fillet_.EndPoint(&e), fillet_.width);
    point_ = fillet_.start;
    if (IsArcAt(index + 1)) {
        // Doubled in 64 bits, then clamped: a tip radius of 1500000000 would overflow 32 bits,
        // while 40 simply gives 80.
        width_ = KgeoClamp32(2 * std::int64_t{fillet_.tipRadius});
        next_ = index + 1;
    } else {
        // The following record supplies only its width here and is stepped over; when the fillet
        // is the last record, the running width stays as it was.
        if (index + 1 < end_)
            width_ = WidthWordAt(index + 1);
        next_ = index + 2;
    }
    return 1;
}

int KpatTanWideVertexItr::TakeVertex(int index)
{
    Consume(index);
    const std::int32_t before = width_;
    KgeoPoint outgoing;
    // Rounding needs a point on both sides, so a vertex without a following point, or one whose
    // corner cannot be expanded, falls through to a plain vertex.
    if (RecordAt(index).IsRoundedCorner() && NextPoint(outgoing, index) && ExpandWideCorner(index, previous_, outgoing)) {
        next_ = index + 1;
        return 1;   // the running width passes through the corner
    }
    point_ = PointAt(index);
    PushPiece(point_, before);
    // A vertex's width applies after it: arriving at width 20 with a width word of 30, the piece
    // up to the vertex gets 20 and the next one starts at 30.
    width_ = WidthWordAt(index);
    next_ = index + 1;
    return 1;
}

int KpatTanWideVertexItr::Step(int index, bool firstStep)
{
    if (IsArcAt(index))
        return TakeWideArc(index, false);
    if (IsFilletAt(index))
        return TakeFilletRecord(index, firstStep);
    // Whatever is neither arc nor fillet is taken as a vertex.
    return TakeVertex(index);
}
