// A polyline taken apart into element figures (wide lines, board arcs, fillets, tangent arcs and omitted
// tangent arcs) and put together again from such a list, and the reversal built on the two.
#include <algorithm>
#include <utility>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_tan_vertex_itr.h"

// 1 when the height of the triangle over its longest side exceeds one database unit.
int KpatPointsNotCollinear(KgeoPoint a, KgeoPoint b, KgeoPoint c)
{
    // The cross product is twice the triangle's area, so the height over the longest side is cross
    // / longest; comparing the squares avoids a root. With a = (0,0), b = (10,0), c = (5,1),
    // cross² is 100 against 100, which gives 0; c = (5,2) gives 400 against 100, so 1. Three equal
    // points give 0.
    const double d1 = KgeoSquaredDistance(a, b), d2 = KgeoSquaredDistance(b, c), d3 = KgeoSquaredDistance(a, c);
    const double cross = KgeoCrossProduct(a, b, c);
    return cross * cross > std::max({d1, d2, d3}) ? 1 : 0;
}

namespace {

// The caller owns the copy. Null means a kind that has no place in an element list.
KgeoFigure* CopyOf(const KgeoFigure& element)
{
    switch (element.TypeCode()) {
    case KgeoTypePatArc:
        return new KpatArc(element);
    case KgeoTypePatLine:
        return new KpatLine(static_cast<const KpatLine&>(element));
    case KgeoTypePatFillet:
        return new KpatFillet(static_cast<const KpatFillet&>(element));
    case KgeoTypePatTanArc:
        return new KpatTanArc(static_cast<const KpatTanArc&>(element));
    case KgeoTypePatOmitTanArc:
        return new KpatOmitTanArc(static_cast<const KpatTanArc&>(element));
    default:
        return nullptr;
    }
}

// The state of a rebuild: what the previous element was and the last element of each kind.
struct Rebuild {
    KpatPolyline& polyline;
    int previousType = 0;
    // These three point at figures in the list being rebuilt from, so that list must outlive the
    // rebuild.
    const KpatLine* line = nullptr;
    const KpatArc* arc = nullptr;
    const KpatFillet* fillet = nullptr;
    // Index of the first record of what was added last: for an arc, its third record is lastIndex
    // + 2.
    int lastIndex = -1;
    bool firstTakesNextWidth = false;

    bool Append(const KgeoPoint& p, std::int32_t width)
    {
        lastIndex = polyline.AppendPoint(p);
        if (lastIndex < 0)
            return false;
        polyline.Records()[lastIndex].width = width;
        return true;
    }

    // The first record takes the width of the element after a leading tangent arc.
    void GiveFirstWidth(std::int32_t width)
    {
        if (firstTakesNextWidth && polyline.VertexCount() > 0)
            polyline.Records()[0].width = width;
        // Cleared at the first line or arc, so later elements leave record 0 alone.
        firstTakesNextWidth = false;
    }

    bool AddArc(const KpatArc& a);
    bool AddLine(const KpatLine& l, const KgeoFigure* previous);
    bool AddFillet(const KpatFillet& f, const KgeoFigure* previous);
    bool AddCorner(const KpatTanArc& t, bool first, bool last);
};

bool Rebuild::AddArc(const KpatArc& a)
{
    GiveFirstWidth(a.startWidth);
    lastIndex = polyline.AppendPatArc(a);
    arc = &a;
    return lastIndex >= 0;
}

// Writes at most the line's start side; its end is left to the next element or to the close of
// RebuildFromElements. Which start records are needed depends on what the previous element already
// left.
bool Rebuild::AddLine(const KpatLine& l, const KgeoFigure* previous)
{
    GiveFirstWidth(l.width);
    const KgeoPoint& s = l.start;
    bool ok = true;
    switch (previousType) {
    case KgeoTypePatFillet:
        if (!(polyline.Records()[lastIndex].ValueHalf() != 0 && l.KgeoLine::ContainsPoint(fillet->start)))
            ok = Append(s, l.width);
        break;
    case KgeoTypePatTanArc:
    case KgeoTypePatOmitTanArc: {
        KgeoLine lead;
        static_cast<const KpatTanArc*>(previous)->ChordLine(lead);
        const KgeoLineEqu equ(l);
        // The chord's end gets its own record when the line does not pass through it.
        if (!equ.IsNull() && !equ.SegmentContains(lead.end, nullptr))
            ok = Append(lead.end, l.width);
        // No record is needed when the line starts at the chord's end and runs on straight from
        // the corner. Corner (0,0), chord end (10,0) and line end (50,0) add nothing; with line
        // end (50,20) the path bends, so s is recorded.
        if (ok && (lead.end != s || KpatPointsNotCollinear(static_cast<const KpatTanArc*>(previous)->Corner(),
                                                           lead.end, l.end)))
            ok = Append(s, l.width);
        break;
    }
    case KgeoTypePatArc:
        // With equal widths the line is taken to start at the arc's end, and no record is added.
        if (l.width == arc->endWidth)
            break;
        // A change of width at a uniform arc's end goes into the arc's third record. A tapered
        // arc, or a line starting elsewhere, gets a separate record instead.
        if (s == arc->end && arc->IsUniform())
            polyline.Records()[lastIndex + 2].width = l.width;
        else
            ok = Append(s, l.width);
        break;
    default:
        ok = Append(s, l.width);
        break;
    }
    line = &l;
    return ok;
}

bool Rebuild::AddFillet(const KpatFillet& f, const KgeoFigure* previous)
{
    bool ok = true;
    if (previousType == KgeoTypePatLine) {
        KgeoPoint e;
        if (f.side == 1 || *f.EndPoint(&e) == f.direction)
            ok = Append(line->end, line->width);
    } else if (previousType == KgeoTypePatFillet) {
        // Doubled in 64 bits and then clamped: a tipRadius of 1500000000 gives 2147483647 rather
        // than overflowing.
        ok = Append(fillet->start, KgeoClamp32(2 * std::int64_t{fillet->tipRadius}));
    } else if (previous == nullptr) {
        // A leading fillet needs a point before it; side tells which of its two points comes
        // first. The close of RebuildFromElements picks the opposite one.
        ok = Append(f.side == 1 ? f.start : f.direction, f.width);
    }
    if (!ok)
        return false;
    const int index = polyline.VertexCount();
    if (!polyline.InsertFillet(f, index))
        return false;
    lastIndex = index;
    fillet = &f;
    return true;
}

// Mirrors the tangent arc case of AddLine on the incoming side: the line's end and the chord's
// start are recorded where the line does not lead straight into the corner.
bool Rebuild::AddCorner(const KpatTanArc& t, bool first, bool last)
{
    KgeoLine lead;
    t.ChordLine(lead);
    KgeoArc rounding;
    t.GetArc(rounding);
    bool ok = true;
    if (previousType == KgeoTypePatLine) {
        const KgeoLineEqu equ(*line);
        if (!equ.IsNull() && !equ.SegmentContains(lead.start, nullptr))
            ok = Append(line->end, line->width);
        if (ok && (lead.start != line->end || KpatPointsNotCollinear(line->start, lead.start, t.Corner())))
            ok = Append(lead.start, line->width);
    } else if (first) {
        // The start of the rounding has t.width for now; GiveFirstWidth replaces it when a line or
        // arc follows.
        firstTakesNextWidth = true;
        ok = Append(rounding.start, t.width);
    }
    // A corner's record holds the rounding's radius in its width field.
    if (!ok || !Append(t.Corner(), t.radius))
        return false;
    KpatVertex& corner = polyline.Records()[lastIndex];
    corner.SetTangentArc(1);
    if (t.TypeCode() == KgeoTypePatOmitTanArc)
        corner.SetTangentArcOmitted(1);
    // With no element to follow, the end of the rounding must be recorded here.
    return !last || Append(rounding.end, t.width);
}

}  // namespace

// On 0 the copies made so far stay in the list, and the caller still has to delete them.
int KpatPolyline::CollectElements(KObjArray<KgeoFigure>& list) const
{
    for (KpatTanWideVertexItr it(*this); it.IsValid(); it.Next()) {
        KgeoFigure* copy = CopyOf(*it.Current());
        if (copy == nullptr)
            return 0;
        list.Add(copy);
    }
    return 1;
}

// The old records go first, so a failure leaves a partly built polyline, not the former one. The
// list must therefore hold figures of its own, as CollectElements makes them. An empty list gives
// an empty polyline and 1.
int KpatPolyline::RebuildFromElements(const KObjArray<KgeoFigure>& list)
{
    store_.Release(*this);
    Rebuild r{*this};
    const int n = list.Count();
    for (int i = 0; i < n; ++i) {
        const KgeoFigure* e = list[i];
        const KgeoFigure* previous = i > 0 ? list[i - 1] : nullptr;
        bool ok;
        switch (e->TypeCode()) {
        case KgeoTypePatArc:
            ok = r.AddArc(static_cast<const KpatArc&>(*e));
            break;
        case KgeoTypePatLine:
            ok = r.AddLine(static_cast<const KpatLine&>(*e), previous);
            break;
        case KgeoTypePatFillet:
            ok = r.AddFillet(static_cast<const KpatFillet&>(*e), previous);
            break;
        case KgeoTypePatTanArc:
        case KgeoTypePatOmitTanArc:
            ok = r.AddCorner(static_cast<const KpatTanArc&>(*e), i == 0, i == n - 1);
            break;
        default:
            return KReportError(KgeoStatusNullDirection);
        }
        if (!ok)
            return 0;
        // Set after the element is added, since the Add methods read it as the kind before theirs.
        r.previousType = e->TypeCode();
    }
    // A last fillet or line still lacks its far point, which the next element would otherwise have
    // settled. Arcs and corners have already written theirs.
    if (r.previousType == KgeoTypePatFillet)
        return r.Append(r.fillet->side == 0 ? r.fillet->start : r.fillet->direction, r.fillet->width) ? 1 : 0;
    if (r.previousType == KgeoTypePatLine)
        return r.Append(r.line->end, r.line->width) ? 1 : 0;
    return 1;
}

namespace {

// Turns an element round in place: 1, or 0 for an element of another kind.
int Reversed(KgeoFigure* e)
{
    switch (e->TypeCode()) {
    case KgeoTypePatArc:
        static_cast<KpatArc*>(e)->Reverse();
        return 1;
    case KgeoTypePatLine: {
        auto* line = static_cast<KpatLine*>(e);
        std::swap(line->start, line->end);
        return 1;
    }
    case KgeoTypePatFillet: {
        auto* fillet = static_cast<KpatFillet*>(e);
        // The two points stay in place; flipping side swaps which one is met first.
        fillet->side = fillet->side == 0 ? 1 : 0;
        return 1;
    }
    case KgeoTypePatTanArc:
    case KgeoTypePatOmitTanArc: {
        auto* corner = static_cast<KpatTanArc*>(e);
        // The corner point and radius hold in both directions, so exchanging the neighbours is
        // enough.
        const KgeoPoint previous = corner->Previous();
        corner->SetPrevious(corner->Next());
        corner->SetNext(previous);
        return 1;
    }
    default:
        return 0;
    }
}

}  // namespace

// Lines A-B, B-C become C-B, B-A; the rebuild then records C and B as line starts and A at the
// close. If collecting or turning an element fails, the polyline is still unchanged, but a failed
// rebuild has already released its records.
int KpatPolyline::Reverse()
{
    KObjArray<KgeoFigure> forward;
    KObjArray<KgeoFigure> backward;
    int result = CollectElements(forward);
    for (int i = forward.Count() - 1; result && i >= 0; --i) {
        result = Reversed(forward[i]);
        // Both arrays hold the same figures, so they are deleted through forward alone, after the
        // rebuild has finished reading them.
        backward.Add(forward[i]);
    }
    if (result)
        result = RebuildFromElements(backward);
    forward.DeleteAll();
    return result;
}
