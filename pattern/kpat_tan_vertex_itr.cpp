// The tangent vertex iterators: the closed walk with corner figures, and the open wide walk with corner
// figures and the running width.
#include "pattern/kpat_tan_vertex_itr.h"

#include "foundation/kgeo_round.h"
#include "pattern/kpat_polygon.h"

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

bool KpatTanVertexItr::ExpandCorner(int index, const KgeoPoint& outgoing, bool hasOutgoing)
{
    if (!hasOutgoing || !CornerAt(index, previous_, outgoing, 0, &omitTanArc_))
        return false;
    if (RecordAt(index).Has(KpatVertexOmitted)) {
        omitTanArc_.ChordLine(chord_);
        line_.end = chord_.start;
        Push(&omitTanArc_);
        point_ = chord_.end;
        return true;
    }
    if (!omitTanArc_.GetArc(arc_))
        return false;
    line_.end = arc_.start;
    tanArc_ = omitTanArc_;
    Push(&tanArc_);
    point_ = arc_.end;
    return true;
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

bool KpatTanWideVertexItr::TakeCorner(int index, const KgeoPoint& outgoing)
{
    if (!CornerAt(index, previous_, outgoing, width_, &omitTanArc_))
        return false;
    if (RecordAt(index).Has(KpatVertexOmitted)) {
        omitTanArc_.ChordLine(chord_);
        Push(&omitTanArc_);
        PushPiece(chord_.start, width_);
        point_ = chord_.end;
        return true;
    }
    if (!omitTanArc_.GetArc(arc_))
        return false;
    tanArc_ = omitTanArc_;
    Push(&tanArc_);
    PushPiece(arc_.start, width_);
    point_ = arc_.end;
    return true;
}

int KpatTanWideVertexItr::TakeArc(int index)
{
    KpatArc arc;
    if (!RecordAt(index).GetPatArc(arc, records_))
        return Stop();
    const bool afterFillet = IsFilletAt(index - 1);
    const std::int32_t pieceWidth = afterFillet && RecordAt(index - 1).width != -1 ? RecordAt(index - 1).width : width_;
    Consume(index);
    pieceArc_ = arc;
    Push(&pieceArc_);
    if (!(afterFillet && RecordAt(index - 1).ValueHalf() == 0))
        PushPiece(arc.start, pieceWidth);
    point_ = arc.end;
    width_ = EndRecordWidth(index);
    next_ = index + 3;
    return 1;
}

int KpatTanWideVertexItr::TakeFillet(int index, bool firstStep)
{
    if (!RecordAt(index).GetFillet(fillet_, records_))
        return Stop();
    Consume(index);
    Push(&fillet_);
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
        width_ = KgeoClamp32(2 * std::int64_t{fillet_.tipRadius});
        next_ = index + 1;
    } else {
        if (index + 1 < end_)
            width_ = WidthWordAt(index + 1);
        next_ = index + 2;
    }
    return 1;
}

int KpatTanWideVertexItr::TakePoint(int index)
{
    Consume(index);
    const std::int32_t before = width_;
    KgeoPoint outgoing;
    if (RecordAt(index).IsRoundedCorner() && NextPoint(outgoing, index) && TakeCorner(index, outgoing)) {
        next_ = index + 1;
        return 1;   // the running width passes through the corner
    }
    point_ = PointAt(index);
    PushPiece(point_, before);
    width_ = WidthWordAt(index);
    next_ = index + 1;
    return 1;
}

int KpatTanWideVertexItr::Step(int index, bool firstStep)
{
    if (IsArcAt(index))
        return TakeArc(index);
    if (IsFilletAt(index))
        return TakeFillet(index, firstStep);
    return TakePoint(index);
}

int KpatTanWideVertexItr::FirstOpen()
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
        PushPiece(point_, width_);
        next_ = 1;
        return Emit();
    }
    if (!Step(1, true))
        return 0;
    return EmitMarked();
}

int KpatTanWideVertexItr::NextOpen()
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
