// The board polygon as a list of element figures and back, as an open polyline, and with its corners and
// pen resolved for area filling.
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kgeo_tangent_helpers.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_tan_vertex_itr.h"
#include "relations/crossing/kpat_pen_outline.h"

namespace {


// Translates the closed outline between vertex records and element figures. Going out, an iterator
// walks the outline and each figure is copied; coming back, each figure is read together with its
// cyclic predecessor, because that decides whether their joint needs a point record of its own or
// is already implied by an arc end or a rounded corner. The polyline form opens the outline and
// ends it by repeating its first point. Resolving copies the records, adds one closing record and
// lets Resolver write every corner out explicitly.
KgeoFigure* CopyOfElement(const KgeoFigure& e)
{
    switch (e.TypeCode()) {
    case KgeoTypeArc: return new KgeoArc(static_cast<const KgeoArc&>(e));
    case KgeoTypeLine: return new KgeoLine(static_cast<const KgeoLine&>(e));
    case KgeoTypePatTanArc: return new KpatTanArc(static_cast<const KpatTanArc&>(e));
    case KgeoTypePatOmitTanArc: return new KpatOmitTanArc(static_cast<const KpatTanArc&>(e));
    default: return nullptr;
    }
}

bool IsTangentArc(const KgeoFigure* e)
{
    return e != nullptr && (e->TypeCode() == KgeoTypePatTanArc || e->TypeCode() == KgeoTypePatOmitTanArc);
}

KgeoPoint PointOf(const KpatVertex& r)
{
    return {r.x, r.y};
}

}  // namespace

int KpatIsStraightAngle(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c)
{
    const double d = std::fabs(KgeoRealDirectionAngle(KgeoRealPoint(a), KgeoRealPoint(b)) -
                               KgeoRealDirectionAngle(KgeoRealPoint(a), KgeoRealPoint(c)));
    return d > 3.1405926535897932 && d < 3.142592653589793 ? 1 : 0;
}

KpatPolygon::KpatPolygon(const KObjArray<KgeoFigure>& elements)
{
    SetFromElements(elements);
}

// Positions without a figure are passed over. A figure type that cannot be copied ends the walk
// with 0, and the copies added before it stay in the list.
int KpatPolygon::CollectElements(KObjArray<KgeoFigure>& list) const
{
    for (KpatTanVertexItr it(*this); it.IsValid(); it.Next()) {
        if (it.Current() == nullptr)
            continue;
        KgeoFigure* copy = CopyOfElement(*it.Current());
        if (copy == nullptr)
            return 0;
        list.Add(copy);
    }
    return 1;
}

// The old records and repair flags go first, so a failure part way leaves the polygon partly
// rebuilt. An empty list gives an empty polygon and 1.
int KpatPolygon::SetFromElements(const KObjArray<KgeoFigure>& list)
{
    FreeRecords();
    flags = 0;
    const int n = list.Count();
    for (int i = 0; i < n; ++i) {
        const KgeoFigure* e = list.Items()[i];
        // For i = 0 this is the last element, so the joint that closes the outline is judged like
        // the others.
        const KgeoFigure* previous = list.Items()[(i + n - 1) % n];
        const int type = e != nullptr ? e->TypeCode() : -1;
        if (type == KgeoTypeArc) {
            if (AppendVertex(static_cast<const KgeoArc&>(*e)) < 0)
                return 0;
        } else if (type == KgeoTypeLine) {
            const auto& line = static_cast<const KgeoLine&>(*e);
            const int prevType = previous != nullptr ? previous->TypeCode() : -1;
            // A line contributes only its start; its end comes from the element that follows. Four
            // lines in a square thus give four points.
            bool skip = prevType != KgeoTypeLine && prevType != KgeoTypeArc && !IsTangentArc(previous);
            // An arc record already holds its end, so the line's start is added only when it lies
            // elsewhere.
            if (prevType == KgeoTypeArc)
                skip = KgeoIsSamePoint(static_cast<const KgeoArc*>(previous)->end, line.start) != 0;
            if (IsTangentArc(previous)) {
                // The line leaves the corner along its outgoing leg: it starts at the tangent point.
                const auto* corner = static_cast<const KpatTanArc*>(previous);
                skip = KpatIsStraightAngle(line.start, corner->Corner(), line.end) != 0;
            }
            if (!skip && AppendPoint(line.start) < 0)
                return 0;
        } else if (IsTangentArc(e)) {
            const auto& corner = static_cast<const KpatTanArc&>(*e);
            if (previous != nullptr && previous->TypeCode() == KgeoTypeLine) {
                // A line along the incoming leg ends at the tangent point, which the corner stands for.
                const auto* line = static_cast<const KgeoLine*>(previous);
                if (!KpatIsStraightAngle(line->end, line->start, corner.Corner()) && AppendPoint(line->end) < 0)
                    return 0;
            } else if (IsTangentArc(previous)) {
                // Two corners in a row share a leg. A point both name as neighbour is stored only
                // if the outline bends there; on a straight leg it would add nothing.
                const auto* before = static_cast<const KpatTanArc*>(previous);
                if (before->Next() == corner.Previous() &&
                    !KpatIsStraightAngle(corner.Previous(), before->Corner(), corner.Corner()) &&
                    AppendPoint(corner.Previous()) < 0)
                    return 0;
            }
            KpatVertex record;
            record.SetPointWidth(corner.Corner(), corner.radius);
            if (type == KgeoTypePatOmitTanArc)
                record.SetTangentArcOmitted(1);
            if (AppendRecord(record) < 0)
                return 0;
        } else {
            return KReportError(KgeoStatusNullDirection);
        }
    }
    return 1;
}

// Gives 0 for fewer than three records, for an index out of range, and for a record that is not a
// rounded corner or has its arc omitted.
int KpatPolygon::WideSegmentAt(KpatTanArc& out, int index) const
{
    const int count = VertexCount();
    if (count < 3 || index < 0 || index >= count)
        return 0;
    const KpatVertex& r = Records()[index];
    if (!r.IsRoundedCorner() || r.Has(KpatVertexOmitted))
        return 0;
    KgeoPoint incoming, outgoing;
    const int next = (index + 1) % count;
    // A triple begins with its centre, which is not on the outline, so the outgoing leg aims at
    // the record after it. With 5 records, index 4 and a triple at 0 to 2, next is 0 and after is
    // 1.
    const int after = Records()[next].IsArcCentre() ? (next + 1) % count : next;
    if (!GetVertexPoint(incoming, (index + count - 1) % count) || !GetVertexPoint(outgoing, after))
        return 0;
    out = KpatTanArc(PointOf(r), r.width, incoming, outgoing, 0);
    return 1;
}

int KpatPolygon::ToPolyline(KpatPolyline& out) const
{
    std::unique_ptr<KpatPolygon> pen;
    if (penWidth > 0)
        pen = KpatPolygonPenOutline(*this);
    // Without a pen, or when no pen outline is returned, the polygon's own records are used. The
    // pen must outlive source and the span taken from it.
    const KpatPolygon& source = pen != nullptr ? *pen : *this;
    const KpatVertexSpan used = source.UsedRecords();
    out.Assign(KpatPolyline(used.data(), static_cast<int>(used.size())));
    // The first vertex of an open polyline has no incoming leg to round against. Starting at the
    // arc's start supplies one, and the closing point below then repeats that start; if no arc can
    // be formed, the corner becomes a plain point.
    if (out.VertexCount() > 0 && out.Records()[0].IsRoundedCorner()) {
        KgeoArc arc;
        if (source.ArcAt(arc, 0))
            out.InsertPoint(arc.start, 0);
        else
            out.Records()[0].SetTangentArc(0);
    }
    if (out.VertexCount() > 0)
        out.AppendPoint(out.FirstPoint());
    out.SetWidth(0, -1);
    return 1;
}

namespace {

// The resolution of one run: corners and arcs of the source written as fill records.
class Resolver {
public:
    // Half the pen width is rounded up, 5 giving 3 and 4 giving 2. The 64-bit sum keeps the
    // largest width from overflowing.
    Resolver(KpatVertexSpan records, std::int32_t penWidth)
        : r_(records), pen_(penWidth), h_(static_cast<std::int32_t>((std::int64_t{penWidth} + 1) / 2))
    {
    }

    // Needs count of at least 1 and one more record behind the counted ones, which NextPoint reads
    // for the last corner. The result is moved out, so an instance serves one run.
    std::vector<KpatVertex> Run(int count)
    {
        KgeoPoint previous = PointOf(r_[static_cast<std::size_t>(count - 1)]);
        for (int i = 0; i < count;) {
            const KpatVertex& r = r_[static_cast<std::size_t>(i)];
            KpatArc arc;
            if (r.IsArcCentre() && r.GetPatArc(arc, r_)) {
                arc.startWidth = arc.endWidth = pen_;
                Push(arc);
                previous = arc.end;
                i += 3;
                continue;
            }
            const KgeoPoint corner = PointOf(r);
            const KgeoPoint next = NextPoint(i);
            if (r.IsRoundedCorner())
                RoundedCorner(r, previous, corner, next);
            else if (r.IsPoint())
                SharpCorner(r, previous, corner, next);
            // The unrounded corner is kept even if an arc was written for it: it lies on the same
            // leg as the tangent point, so the next corner sees the same direction.
            previous = corner;
            ++i;
        }
        return std::move(out_);
    }

private:
    KgeoPoint NextPoint(int i) const
    {
        const KpatVertex& next = r_[static_cast<std::size_t>(i + 1)];
        KgeoArc arc;
        if (next.IsArcCentre() && next.GetArc(arc, r_))
            return arc.start;
        return PointOf(next);
    }

    // The three slots must exist before the call, since the arc is written from the first of them
    // onwards.
    void Push(const KpatArc& arc)
    {
        out_.resize(out_.size() + 3);
        out_[out_.size() - 3].SetPatArc(arc);
    }

    void PushPoint(const KgeoPoint& p, bool rounded, std::int32_t width)
    {
        KpatVertex v;
        v.SetPoint(p);
        if (rounded)
            v.SetPointWidth(p, width);
        else
            v.width = width;
        out_.push_back(v);
    }

    // An omitted arc becomes its chord, whose two ends are rounded by half the pen. Otherwise the
    // tangent arc is written with the pen width, and a corner without a valid arc falls back to a
    // plain point.
    void RoundedCorner(const KpatVertex& r, const KgeoPoint& previous, const KgeoPoint& corner, const KgeoPoint& next)
    {
        const KpatTanArc tangent(corner, r.width, previous, next, 0);
        KgeoArc arc;
        if (r.Has(KpatVertexOmitted)) {
            KgeoLine chord;
            tangent.ChordLine(chord);
            PushPoint(chord.start, true, h_);
            PushPoint(chord.end, true, h_);
        } else if (tangent.IsValid() && tangent.GetArc(arc)) {
            Push(KpatArc(arc, pen_, pen_));
        } else {
            PushPoint(corner, false, h_);
        }
    }

    // Only a corner with a negative cross product is rounded, and only with a pen; straight and
    // opposite turns keep their record unchanged.
    void SharpCorner(const KpatVertex& r, const KgeoPoint& previous, const KgeoPoint& corner, const KgeoPoint& next)
    {
        if (h_ > 0 && KgeoCrossProduct(previous, corner, next) < 0.0)
            PushPoint(corner, true, h_);
        else
            out_.push_back(r);
    }

    KpatVertexSpan r_;
    std::int32_t pen_;
    std::int32_t h_;
    std::vector<KpatVertex> out_;
};

}  // namespace

// An empty polygon gives 0 and leaves out untouched.
int KpatPolygon::ResolveTangentArcs(KpatPolygon& out) const
{
    const KpatVertexSpan used = UsedRecords();
    const int count = static_cast<int>(used.size());
    if (count == 0)
        return 0;
    std::vector<KpatVertex> work(used.begin(), used.end());
    KgeoPoint closing = PointOf(used[0]);
    KgeoArc arc;
    // An outline that begins with an arc closes at the arc's start, not its centre. A lone triple
    // closes at the midpoint of its ends, summed in 64 bits: 0 and 7 give 3.
    if (used[0].IsArcCentre() && used[0].GetArc(arc, used))
        closing = count == 3 ? KgeoPoint{static_cast<std::int32_t>((std::int64_t{arc.start.x} + arc.end.x) / 2),
                                         static_cast<std::int32_t>((std::int64_t{arc.start.y} + arc.end.y) / 2)}
                             : arc.start;
    KpatVertex close;
    close.SetPoint(closing);
    work.push_back(close);
    const std::vector<KpatVertex> resolved = Resolver(KpatVertexSpan(work), penWidth).Run(count);
    out.AssignRecords(resolved.data(), static_cast<int>(resolved.size()));
    out.penWidth = penWidth;
    return 1;
}
