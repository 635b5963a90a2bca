// The corner and fillet figures of vertex records: the rounding arc or chord of a rounded corner, and the
// conversion between a fillet record and a KpatFillet. They read the neighbouring records of the same
// array, each through a bounds-checked Neighbour; a missing neighbour answers 0.
#include <cstdint>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_vertex.h"

namespace {

// The point that the record at `offset` gives as the corner's previous (backward) or next neighbour: across
// one fillet record anchored away from the corner, the end of an arc before it or the start of an arc after
// it, or a point. False when the records do not allow a corner there.
bool CornerNeighbour(const KpatVertex& corner, KpatVertexSpan records, int step, KgeoPoint* out)
{
    const KpatVertex* r = corner.Neighbour(records, step);
    if (r == nullptr)
        return false;
    if (r->IsFilletRecord()) {
        // A fillet anchored at the corner leaves no straight leg for the arc.
        const std::uint16_t anchoredAtCorner = step < 0 ? 0 : 1;
        if (r->ValueHalf() == anchoredAtCorner)
            return false;
        r = corner.Neighbour(records, 2 * step);
        if (r == nullptr || r->IsFilletRecord())
            return false;
    }
    KgeoArc arc;
    if (r->IsArcRecord()) {
        if (!r->GetArc(arc, records))
            return false;
        *out = step < 0 ? arc.end : arc.start;
        return true;
    }
    return r->GetPoint(*out) != 0;
}

// The tangent arc of a rounded corner record with its neighbours; false when there is none.
bool CornerOf(const KpatVertex& corner, KpatVertexSpan records, KpatTanArc* tangent)
{
    KgeoPoint previous, next;
    if (!corner.IsRoundedCorner() || !CornerNeighbour(corner, records, -1, &previous) ||
        !CornerNeighbour(corner, records, 1, &next))
        return false;
    *tangent = KpatTanArc(KgeoPoint{corner.x, corner.y}, corner.width, previous, next, 0);
    return tangent->IsValid() != 0;
}

}  // namespace

int KpatVertex::GetTangentArc(KgeoArc& out, KpatVertexSpan records) const
{
    KpatTanArc tangent;
    if (Has(KpatVertexOmitted) || !CornerOf(*this, records, &tangent))
        return 0;
    return tangent.GetArc(out);
}

int KpatVertex::GetOmitTanArcLine(KgeoLine& out, KpatVertexSpan records) const
{
    KpatTanArc tangent;
    if (!Has(KpatVertexOmitted) || !CornerOf(*this, records, &tangent))
        return 0;
    KgeoLine chord;
    tangent.ChordLine(chord);
    out.start = chord.start;
    out.end = chord.end;
    return 1;
}

int KpatVertex::SetFillet(const KpatFillet& fillet, KpatVertexSpan records)
{
    header = 0x00080000;
    std::int32_t filletWidth = fillet.width;
    const KpatVertex* before = Neighbour(records, -1);
    if (before != nullptr && before->IsFilletRecord()) {
        if (filletWidth == -1 && before->width != -1)
            filletWidth = before->width;
        const KpatVertex* twoBefore = Neighbour(records, -2);
        if (twoBefore != nullptr && !twoBefore->IsPoint() && !twoBefore->IsArcRecord())
            return 1;
    }
    header |= static_cast<std::uint16_t>(fillet.side);
    x = fillet.tipRadius;
    y = fillet.Length();
    width = filletWidth;
    if (fillet.HasArcFlanks())
        SetFlagHalf(FlagHalf() | KpatVertexFilletOption);
    else
        SetFlagHalf(FlagHalf() & ~KpatVertexFilletOption);
    return 1;
}

namespace {

// What one side of a fillet record gives: the point there, the width there and, when the neighbour is
// another fillet record, its length.
struct FilletSide {
    KgeoPoint point{0, 0};
    std::int32_t width = 0;
    bool viaFillet = false;
    std::int32_t filletLength = -1;
};

// The width word of the record reached from a point by stepping back over rounded corners.
std::int32_t WidthBefore(const KpatVertex& point, KpatVertexSpan records)
{
    const KpatVertex* r = &point;
    int back = 0;
    while (r != nullptr && r->Has(KpatVertexRounded))
        r = point.Neighbour(records, --back);
    return r != nullptr ? r->WidthWord() : 0;
}

bool PrecedingSide(const KpatVertex& fillet, KpatVertexSpan records, FilletSide* side)
{
    const KpatVertex* r = fillet.Neighbour(records, -1);
    if (r == nullptr)
        return false;
    KgeoArc arc;
    KpatArc wide;
    if (r->IsPoint()) {
        if (!r->IsRoundedCorner() || !r->GetTangentArc(arc, records))
            arc.end = {r->x, r->y};
        side->point = arc.end;
        side->width = WidthBefore(*r, records);
        return true;
    }
    if (r->IsArcRecord()) {
        if (!r->GetPatArc(wide, records))
            return false;
        side->point = wide.end;
        side->width = wide.endWidth;
        return true;
    }
    if (!r->IsFilletRecord())
        return false;
    side->viaFillet = true;
    side->filletLength = r->y;
    side->width = r->width;
    const KpatVertex* beyond = fillet.Neighbour(records, -2);
    if (beyond == nullptr)
        return false;
    if (beyond->IsPoint()) {
        side->point = {beyond->x, beyond->y};
    } else if (beyond->IsArcRecord() && beyond->GetArc(arc, records)) {
        side->point = arc.end;
    } else {
        return false;
    }
    if (side->width == -1)
        side->width = beyond->WidthWord();
    return true;
}

// The start point and end width of the arc triple whose centre record is at `centre`.
bool FollowingArc(const KpatVertex& centre, KpatVertexSpan records, KgeoPoint* start, std::int32_t* endWidth)
{
    const KpatVertex* s = centre.Neighbour(records, 1);
    const KpatVertex* e = centre.Neighbour(records, 2);
    if (!centre.IsArcRecord() || s == nullptr || e == nullptr)
        return false;
    *start = {s->x, s->y};
    *endWidth = e->width;
    return true;
}

bool FollowingSide(const KpatVertex& fillet, KpatVertexSpan records, const KgeoPoint& p, FilletSide* side)
{
    const KpatVertex* r = fillet.Neighbour(records, 1);
    if (r == nullptr)
        return false;
    KgeoArc arc;
    if (r->IsPoint()) {
        if (!r->IsRoundedCorner() || !r->GetTangentArc(arc, records))
            arc.start = {r->x, r->y};
        side->point = arc.start;
        side->width = r->width;
        return true;
    }
    if (r->IsArcRecord())
        return FollowingArc(*r, records, &side->point, &side->width);
    if (!r->IsFilletRecord())
        return false;
    side->viaFillet = true;
    side->width = r->width;
    const KpatVertex* beyond = fillet.Neighbour(records, 2);
    if (beyond == nullptr || beyond->IsRoundedCorner())
        return false;
    KgeoPoint far;
    std::int32_t farWidth = 0;
    if (beyond->IsPoint()) {
        far = {beyond->x, beyond->y};
        farWidth = beyond->width;
    } else if (!FollowingArc(*beyond, records, &far, &farWidth)) {
        return false;
    }
    if (side->width == -1)
        side->width = farWidth;
    KgeoLine(p, far).PointAfterEnd(&side->point, -static_cast<double>(r->y));
    return true;
}

}  // namespace

int KpatVertex::GetFillet(KpatFillet& out, KpatVertexSpan records) const
{
    if (!IsFilletRecord())
        return 0;
    if (Has(KpatVertexFilletOption))
        out.option |= KpatFillet::OptionArcFlanks;
    else
        out.option &= ~KpatFillet::OptionArcFlanks;
    FilletSide before, after;
    if (!PrecedingSide(*this, records, &before) || !FollowingSide(*this, records, before.point, &after))
        return 0;
    KgeoPoint p = before.point;
    if (before.viaFillet && before.filletLength != -1 && !after.viaFillet)
        KgeoLine(p, after.point).PointBeforeStart(&p, -static_cast<double>(before.filletLength));
    const KgeoPoint& q = after.point;
    out.side = ValueHalf();
    if (out.side == 1) {
        out.start = p;
        out.direction = q;
        out.tipRadius = x != -1 ? x : before.width >> 1;
        out.width = width != -1 ? width : after.width;
    } else {
        out.start = q;
        out.direction = p;
        out.tipRadius = x != -1 ? x : after.width >> 1;
        out.width = width != -1 ? width : before.width;
    }
    out.length = y;
    return 1;
}
