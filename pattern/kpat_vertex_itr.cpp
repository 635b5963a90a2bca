// The plain vertex iterator: the open walk of polylines and the closed walk of polygons, with rounded
// corners expanded into tangent arcs or chords and fillets handed out as fillet figures.
#include "pattern/kpat_vertex_itr.h"

#include "pattern/kpat_polygon.h"
#include "pattern/kpat_tan_arc.h"

// Turns vertex records into a sequence of lines, arcs, chords and fillets. The constructors load
// the records and call First, which, like Next, picks the open or closed step by closed_. A step
// reads the record at next_, fills the scratch figures, pushes them last one first and lets Emit
// pop the first; later steps empty pending_ before they read on. point_ carries the end of one
// vertex's elements to the next, and Consume saves it in previous_ as the incoming point of a
// corner.
KpatVertexItr::KpatVertexItr(const KgeoFigure& polyline)
{
    const KpatVertexSpan records = KpatRecordsOf(polyline);
    SetRecords(records.data(), static_cast<int>(records.size()), false);
    First();
}

KpatVertexItr::KpatVertexItr(const KpatPolygon& polygon)
{
    const KpatVertexSpan records = polygon.UsedRecords();
    SetRecords(records.data(), static_cast<int>(records.size()), true);
    First();
}

// During construction the virtual step called by First is this class's own, even when a derived
// iterator is being built, so a derived class that wants its own first step must restart the walk
// itself.
KpatVertexItr::KpatVertexItr(const KpatVertex* records, int count, int closed)
{
    SetRecords(records, count, closed != 0);
    First();
}

void KpatVertexItr::SetRecords(const KpatVertex* records, int count, bool closed)
{
    if (records == nullptr || count < 0)
        count = 0;
    records_ = KpatVertexSpan(records, static_cast<std::size_t>(count));
    end_ = count;
    // One past end_ marks the walk as over, so the iterator is invalid until First runs.
    next_ = end_ + 1;
    closed_ = closed;
    element_ = nullptr;
    pending_.Clear();
}

int KpatVertexItr::First()
{
    element_ = nullptr;
    pending_.Clear();
    if (end_ == 0) {
        next_ = end_ + 1;
        return 0;
    }
    next_ = 0;
    return closed_ ? FirstClosed() : FirstOpen();
}

int KpatVertexItr::Next()
{
    // next_ equal to end_ is not yet the end: all records are read, but pending pieces or the
    // closing edge may still follow.
    if (next_ > end_)
        return 0;
    return closed_ ? NextClosed() : NextOpen();
}

KpatVertexItr& KpatVertexItr::Advance()
{
    Next();
    return *this;
}

int KpatVertexItr::CurrentTypeCode() const
{
    return element_ != nullptr ? element_->TypeCode() : 0;
}

int KpatVertexItr::Emit()
{
    element_ = pending_.Pop();
    if (element_ == nullptr)
        return Stop();
    return 1;
}

int KpatVertexItr::Stop()
{
    element_ = nullptr;
    pending_.Clear();
    next_ = end_ + 1;
    return 0;
}

void KpatVertexItr::Consume(int index)
{
    current_ = index;
    previous_ = point_;
    line_.start = point_;
}

bool KpatVertexItr::IsArcAt(int index) const
{
    return index >= 0 && index < end_ && RecordAt(index).IsArcRecord();
}

bool KpatVertexItr::ArcAt(int index, KgeoArc* arc) const
{
    return IsArcAt(index) && RecordAt(index).GetArc(*arc, records_);
}

int KpatVertexItr::StartPoint(KgeoPoint& out) const
{
    if (end_ == 0)
        return 0;
    if (RecordAt(0).IsArcRecord()) {
        if (end_ < 2)
            return 0;
        out = PointAt(1);
        return 1;
    }
    out = PointAt(0);
    return 1;
}

int KpatVertexItr::LastPoint(KgeoPoint& out) const
{
    if (end_ == 0)
        return 0;
    if (RecordAt(end_ - 1).IsArcRecord()) {
        KgeoArc arc;
        if (!ArcAt(end_ - 1, &arc))
            return 0;
        out = arc.end;
        return 1;
    }
    out = PointAt(end_ - 1);
    return 1;
}

int KpatVertexItr::NextPoint(KgeoPoint& out, int index) const
{
    // Only one fillet is stepped over: from index 4 with a fillet at 5, record 6 is read. A second
    // fillet there is neither point nor arc and gives 0.
    int j = index + 1;
    if (IsFilletAt(j))
        ++j;
    if (j < 0 || j >= end_)
        return 0;
    if (RecordAt(j).IsPoint()) {
        out = PointAt(j);
        return 1;
    }
    KgeoArc arc;
    if (!ArcAt(j, &arc))
        return 0;
    out = arc.start;
    return 1;
}

int KpatVertexItr::PreviousPoint(KgeoPoint& out, int index) const
{
    int j = index - 1;
    while (IsFilletAt(j))
        --j;
    if (j < 0 || j >= end_)
        return 0;
    if (!RecordAt(j).IsPoint() && !RecordAt(j).IsArcRecord())
        return 0;
    out = PointAt(j);
    return 1;
}

void KpatVertexItr::Close()
{
    // Handing out the closing edge leaves next_ alone, so the iterator stays valid while that line
    // is current.
    if (state_ & 1)
        return;
    state_ |= 1;
    line_.start = point_;
    line_.end = start_;
    element_ = &line_;
}

bool KpatVertexItr::CornerAt(int index, const KgeoPoint& incoming, const KgeoPoint& outgoing, std::int32_t width,
                             KpatTanArc* corner) const
{
    *corner = KpatTanArc(PointAt(index), RecordAt(index).width, incoming, outgoing, width);
    return corner->IsValid() != 0;
}

bool KpatVertexItr::ExpandCorner(int index, const KgeoPoint& outgoing, bool hasOutgoing)
{
    KpatTanArc corner;
    if (!hasOutgoing || !CornerAt(index, previous_, outgoing, 0, &corner))
        return false;
    bool omitted = false;
    if (!CornerPiece(index, corner, &omitted))
        return false;
    // For a corner at (100, 0) reached from (0, 0), with an arc from (90, 0) to (100, 10), the
    // line ends at (90, 0) and point_ becomes (100, 10). The next corner's incoming leg then
    // starts there, not at the sharp vertex. A false answer leaves line_ and point_ unchanged for
    // the caller's sharp case.
    line_.end = omitted ? chord_.start : arc_.start;
    point_ = omitted ? chord_.end : arc_.end;
    Push(CornerElement(corner, omitted));
    return true;
}

bool KpatVertexItr::CornerPiece(int index, const KpatTanArc& corner, bool* omitted)
{
    *omitted = RecordAt(index).Has(KpatVertexOmitted);
    if (*omitted)
        return corner.ChordLine(chord_) != 0;
    return corner.GetArc(arc_) != 0;
}

KgeoFigure* KpatVertexItr::CornerElement(const KpatTanArc&, bool omitted)
{
    return omitted ? static_cast<KgeoFigure*>(&chord_) : &arc_;
}

int KpatVertexItr::TakePoint(int index, const KgeoPoint& outgoing, bool hasOutgoing)
{
    // Must come before ExpandCorner, which takes previous_ as the incoming point and then moves
    // point_.
    Consume(index);
    const bool rounded = RecordAt(index).IsRoundedCorner() && ExpandCorner(index, outgoing, hasOutgoing);
    if (!rounded) {
        line_.end = PointAt(index);
        point_ = line_.end;
    }
    // Pushed after any corner piece, so that the line is popped first.
    Push(&line_);
    next_ = index + 1;
    return Emit();
}

void KpatVertexItr::TakeArc(int index, bool withLine)
{
    // The caller must have loaded arc_ already, since both the line's end and the new point_ come
    // from it.
    Consume(index);
    line_.end = arc_.start;
    Push(&arc_);
    if (withLine)
        Push(&line_);
    point_ = arc_.end;
    next_ = index + 3;
}

// Open walk.

int KpatVertexItr::FirstOpen()
{
    current_ = 0;
    if (RecordAt(0).IsArcRecord()) {
        if (!ArcAt(0, &arc_))
            return Stop();
        point_ = arc_.end;
        next_ = 3;
        Push(&arc_);
        return Emit();
    }
    point_ = previous_ = line_.start = PointAt(0);
    // A lone point gives one line of zero length; next_ equals end_, so it is valid until the next
    // step.
    if (end_ == 1) {
        line_.end = point_;
        next_ = 1;
        Push(&line_);
        return Emit();
    }
    next_ = 1;
    if (IsFilletAt(1) && RecordAt(1).ValueHalf() == 0) {
        // A fillet towards the second vertex: the walk goes on from the fillet's start point.
        if (!RecordAt(1).GetFillet(fillet_, records_))
            return Stop();
        Consume(1);
        fillet_.EndPoint(&line_.end);
        point_ = fillet_.start;
        // The fillet already reaches the point in record 2, so that record is skipped; an arc
        // centre there is kept, because its arc has yet to be handed out.
        next_ = IsArcAt(2) ? 2 : 3;
        Push(&fillet_);
        Push(&line_);
        return Emit();
    }
    return NextOpen();
}

int KpatVertexItr::NextOpen()
{
    if (!pending_.IsEmpty())
        return Emit();
    if (next_ >= end_) {
        // Moves the cursor from end_ to end_ + 1, which is what makes IsValid answer false.
        ++next_;
        element_ = nullptr;
        return 0;
    }
    const int i = next_;
    if (IsArcAt(i)) {
        if (!ArcAt(i, &arc_))
            return Stop();
        // After a fillet with value 0 the walk already stands at the arc's start, so a line there
        // would have no length.
        TakeArc(i, !(IsFilletAt(i - 1) && RecordAt(i - 1).ValueHalf() == 0));
        return Emit();
    }
    if (IsFilletAt(i)) {
        if (!RecordAt(i).GetFillet(fillet_, records_))
            return Stop();
        Consume(i);
        // A fillet with a nonzero value starts at the preceding point, so the walk goes on from
        // its far end and the following record is read as usual.
        if (RecordAt(i).ValueHalf() != 0) {
            fillet_.EndPoint(&point_);
            next_ = i + 1;
            Push(&fillet_);
            return Emit();
        }
        KgeoPoint anchor;
        if (!NextPoint(anchor, i))
            return Stop();
        fillet_.EndPoint(&line_.end);
        point_ = anchor;
        // With the fillet at record 3, a point at 4 is already reached and reading resumes at 5,
        // while an arc centre at 4 is still to be read.
        next_ = i + (IsArcAt(i + 1) ? 1 : 2);
        Push(&fillet_);
        Push(&line_);
        return Emit();
    }
    // The last vertex of an open walk is never rounded.
    KgeoPoint outgoing;
    const bool hasOutgoing = i + 1 < end_ && NextPoint(outgoing, i) != 0;
    return TakePoint(i, outgoing, hasOutgoing);
}

// Closed walk.

int KpatVertexItr::FirstClosed()
{
    // Clears the closing mark, so that a restarted walk hands out its closing edge again.
    state_ = 0;
    current_ = 0;
    if (RecordAt(0).IsArcRecord()) {
        if (!ArcAt(0, &arc_))
            return Stop();
        start_ = arc_.start;
        point_ = arc_.end;
        next_ = 3;
        Push(&arc_);
        return Emit();
    }
    point_ = line_.start = start_ = PointAt(0);
    // The first vertex's incoming leg comes from the last one, which a rounded first corner needs.
    if (!LastPoint(previous_))
        previous_ = point_;
    if (end_ == 1) {
        line_.end = point_;
        state_ |= 1;
        next_ = 1;
        Push(&line_);
        return Emit();
    }
    if (RecordAt(0).IsRoundedCorner()) {
        KgeoPoint outgoing;
        // outgoing is passed by reference and NextPoint fills it before the body of ExpandCorner
        // runs, whatever the order in which the arguments are evaluated.
        if (ExpandCorner(0, outgoing, NextPoint(outgoing, 0) != 0)) {
            // The closing edge must end where the first corner's piece begins, not at the sharp
            // vertex.
            start_ = RecordAt(0).Has(KpatVertexOmitted) ? chord_.start : arc_.start;
        } else {
            line_.end = point_;
            Push(&line_);
        }
        next_ = 1;
        return Emit();
    }
    if (end_ == 2) {
        line_.end = PointAt(1);
        // Marks the walk as closed already, so two records give a single line and no second one
        // back over it.
        state_ |= 1;
        next_ = 2;
        Push(&line_);
        return Emit();
    }
    next_ = 1;
    return NextClosed();
}

int KpatVertexItr::NextClosed()
{
    if (!pending_.IsEmpty())
        return Emit();
    if (state_ & 1) {
        ++next_;
        element_ = nullptr;
        return 0;
    }
    if (next_ >= end_) {
        // Points A, B, C give A-B, B-C and then C-A from here with next_ at 3; the following step
        // raises it to 4 and ends the walk.
        Close();
        return 1;
    }
    const int i = next_;
    if (IsArcAt(i)) {
        if (!ArcAt(i, &arc_))
            return Stop();
        TakeArc(i, true);
        return Emit();
    }
    // The last vertex of a closed walk turns towards the first one.
    KgeoPoint outgoing;
    const bool hasOutgoing = i + 1 == end_ ? StartPoint(outgoing) != 0 : NextPoint(outgoing, i) != 0;
    return TakePoint(i, outgoing, hasOutgoing);
}
