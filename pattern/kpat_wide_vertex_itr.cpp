// The wide vertex iterator: the open walk of a polyline with widths.
#include "pattern/kpat_wide_vertex_itr.h"

#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_tan_arc.h"

// Walks an open polyline and hands out wide lines, arcs and fillets one at a time. FirstOpen
// starts the walk and NextOpen continues it: once the pending stack is empty, Step picks the arc,
// fillet or point handler, which pushes its elements in reverse order and moves point_, width_ and
// next_ past the records it used. The elements are members that later steps reuse, so one handed
// out may change as the walk goes on. Virtual calls made during construction run this class's
// versions, not those of a derived iterator.
KpatWideVertexItr::KpatWideVertexItr(const KgeoFigure& polyline)
{
    const KpatVertexSpan records = KpatRecordsOf(polyline);
    SetRecords(records.data(), static_cast<int>(records.size()), false);
    First();
}

KpatWideVertexItr::KpatWideVertexItr(const KpatVertex* records, int count)
{
    SetRecords(records, count, false);
    First();
}

void KpatWideVertexItr::PushPiece(const KgeoPoint& to, std::int32_t width)
{
    // There is one pieceLine_, so a step may push only one straight piece; a second would
    // overwrite the first while it is still pending.
    pieceLine_ = KpatLine(line_.start, to, width, 0);
    Push(&pieceLine_);
}

int KpatWideVertexItr::EmitMarked()
{
    const int result = Emit();
    // Tested after Emit, since only then is it known that nothing is pending behind the fillet;
    // next_ can lie beyond end_, hence >=.
    if (pending_.IsEmpty() && next_ >= end_ && element_ == &fillet_ && fillet_.side == 0)
        fillet_.option |= KpatFillet::OptionPathEnd;
    return result;
}

bool KpatWideVertexItr::ExpandWideCorner(int index, const KgeoPoint& incoming, const KgeoPoint& outgoing)
{
    KpatTanArc corner;
    if (!CornerAt(index, incoming, outgoing, width_, &corner))
        return false;
    bool omitted = false;
    if (!CornerPiece(index, corner, &omitted))
        return false;
    // The corner goes on the stack before the piece that leads to it, so the piece comes out
    // first. width_ stays as it is, because this record's fourth word is a radius.
    Push(WideCornerElement(corner, omitted));
    PushPiece(omitted ? chord_.start : arc_.start, width_);
    point_ = omitted ? chord_.end : arc_.end;
    return true;
}

KgeoFigure* KpatWideVertexItr::WideCornerElement(const KpatTanArc&, bool omitted)
{
    if (omitted) {
        // The chord needs a line of its own: pieceLine_ is pending at the same time.
        chordLine_ = KpatLine(chord_, width_, 0);
        return &chordLine_;
    }
    pieceArc_ = KpatArc(arc_, width_, width_);
    return &pieceArc_;
}

std::int32_t KpatWideVertexItr::EndRecordWidth(int index) const
{
    const KpatVertex& r = RecordAt(index);
    // The end record is the third of the triple: two records on from the first, one from the start
    // record, none from the end record itself.
    const int back = r.Has(KpatVertexArcStart) ? 1 : r.Has(KpatVertexArcEnd) ? 2 : 0;
    const KpatVertex* end = r.Neighbour(records_, 2 - back);
    return end != nullptr ? end->width : width_;
}

int KpatWideVertexItr::TakeWideArc(int index, bool arcWidthAfterArc)
{
    KpatArc arc;
    if (!RecordAt(index).GetPatArc(arc, records_))
        return Stop();
    const bool afterFillet = IsFilletAt(index - 1);
    // A fillet with value half 0 has already covered the way to the arc, so no straight piece is
    // pushed below.
    const bool towardsArc = afterFillet && RecordAt(index - 1).ValueHalf() == 0;
    std::int32_t pieceWidth = width_;
    if (afterFillet && RecordAt(index - 1).width != -1)
        pieceWidth = RecordAt(index - 1).width;
    else if (arcWidthAfterArc && index > 0 && RecordAt(index - 1).Has(KpatVertexArcEnd) && point_ == arc.start)
        pieceWidth = arc.startWidth;   // a zero-length piece between two arcs
    Consume(index);
    pieceArc_ = arc;
    Push(&pieceArc_);
    if (!towardsArc)
        PushPiece(arc.start, pieceWidth);
    point_ = arc.end;
    width_ = EndRecordWidth(index);
    next_ = index + 3;
    return 1;
}

int KpatWideVertexItr::TakeWideFillet(int index, bool firstStep)
{
    if (!RecordAt(index).GetFillet(fillet_, records_))
        return Stop();
    Consume(index);
    KgeoPoint e;
    fillet_.EndPoint(&e);
    const double toEnd = KgeoDistance(fillet_.start, e);
    const double toDirection = KgeoDistance(fillet_.start, fillet_.direction);
    // Tells whether the fillet reaches past its direction point; at equal distances it does not.
    const bool endBeyondDirection = KgeoCompareDouble(toEnd, toDirection) > 0;
    if (RecordAt(index).ValueHalf() != 0) {
        if (firstStep)
            fillet_.option |= KpatFillet::OptionPathEnd;   // it starts the path
        width_ = fillet_.width;
        point_ = endBeyondDirection ? fillet_.direction : e;
        next_ = index + 1;
        Push(&fillet_);
        return 1;
    }
    KgeoPoint anchor = fillet_.start;
    // As the first step there is no earlier piece to continue from, so the anchor is taken from
    // the neighbouring point instead of the fillet's start.
    if (firstStep && !NextPoint(anchor, index))
        return Stop();
    point_ = anchor;
    Push(&fillet_);
    if (!endBeyondDirection)
        PushPiece(e, fillet_.width);
    // The record after the fillet decides the width and where the walk goes on.
    if (IsArcAt(index + 1)) {
        // Doubled in 64 bits and then clamped, as twice a large radius would overflow 32 bits. The
        // arc itself is left for the next step.
        width_ = KgeoClamp32(2 * std::int64_t{fillet_.tipRadius});
        next_ = index + 1;
    } else {
        width_ = index + 1 < end_ ? WidthWordAt(index + 1) : width_;
        // The point record after the fillet is used up here too. For a fillet in the last record
        // this gives end_ + 1.
        next_ = index + 2;
    }
    return 1;
}

int KpatWideVertexItr::TakeWidePoint(int index)
{
    Consume(index);
    const KgeoPoint vertex = PointAt(index);
    const std::int32_t before = width_;
    point_ = vertex;
    bool rounded = false;
    // A corner needs a point on both sides, so a rounded last vertex is treated as sharp.
    if (RecordAt(index).IsRoundedCorner() && index + 1 < end_) {
        KgeoPoint incoming, outgoing;
        if (PreviousPoint(incoming, index) && NextPoint(outgoing, index))
            rounded = ExpandWideCorner(index, incoming, outgoing);
    }
    if (!rounded) {
        // The piece that arrives keeps the old width; the vertex's own width applies only from
        // here on.
        PushPiece(vertex, before);
        width_ = WidthWordAt(index);
    }
    next_ = index + 1;
    return 1;
}

int KpatWideVertexItr::Step(int index, bool firstStep)
{
    if (IsArcAt(index))
        return TakeWideArc(index, true);
    if (IsFilletAt(index))
        return TakeWideFillet(index, firstStep);
    return TakeWidePoint(index);
}

int KpatWideVertexItr::FirstOpen()
{
    current_ = 0;
    if (IsArcAt(0)) {
        if (!RecordAt(0).GetPatArc(pieceArc_, records_))
            return Stop();
        point_ = pieceArc_.end;
        width_ = EndRecordWidth(0);
        next_ = 3;
        Push(&pieceArc_);
        return Emit();
    }
    point_ = line_.start = previous_ = PointAt(0);
    width_ = WidthWordAt(0);
    if (end_ == 1) {
        // A single record still gives one element, a line of zero length with the record's width.
        PushPiece(point_, width_);
        next_ = 1;
        return Emit();
    }
    if (!Step(1, true))
        return 0;
    return EmitMarked();
}

int KpatWideVertexItr::NextOpen()
{
    if (pending_.IsEmpty()) {
        if (next_ >= end_) {
            ++next_;
            element_ = nullptr;
            return 0;
        }
        if (!Step(next_, false))
            return 0;
    }
    return EmitMarked();
}
