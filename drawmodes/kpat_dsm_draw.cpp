// The draw mode: polygon records for outlines, and fillets through the fillet outline.
#include "drawmodes/kpat_dsm_draw.h"

#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_polygon.h"
#include "relations/crossing/kpat_fillet_outline.h"

namespace {

// The fillet's outline with its piece of track; empty when the fillet has none.
KpatPolygon FilletOutline(const KpatFillet& fillet)
{
    KpatPolygon outline;
    if (fillet.tipRadius != -1 && fillet.width > 0 && fillet.start != fillet.direction)
        KpatFilletOutline(fillet, outline);
    return outline;
}

bool IsRound(const KpatFillet& f)
{
    return f.HasArcFlanks() != 0;
}

}  // namespace

KpatDsmDraw::KpatDsmDraw()
{
    SetEmitter(&KpatDsmBase::AddVertexPolygon);
}

void KpatDsmDraw::DrawRoundFillet(const KpatFillet& fillet)
{
    const KpatPolygon outline = FilletOutline(fillet);
    if (outline.VertexCount() > 0)
        AddVertexPolygon(outline.Records(), outline.VertexCount(), KpatPrimSolid);
}

void KpatDsmDraw::DrawSquareFillet(const KpatFillet& fillet)
{
    DrawRoundFillet(fillet);
}

// Two fillets that meet or stay apart are drawn as one polygon record; fillets that overlap each as its
// own.
void KpatDsmDraw::DrawFilletPair(const KpatFillet& a, const KpatFillet& b)
{
    const double apart = KgeoDistance(a.start, b.start);
    const int order = KgeoCompareDouble(apart, static_cast<double>(a.Length()) + b.Length());
    KpatPolygon first = FilletOutline(a);
    const KpatPolygon second = FilletOutline(b);
    if (order > 0 || (order == 0 && IsRound(a) && IsRound(b))) {
        if (first.VertexCount() > 0 && second.VertexCount() > 0)
            first.AppendPolygon(second);
        const KpatPolygon& one = first.VertexCount() > 0 ? first : second;
        if (one.VertexCount() > 0)
            EmitOutline(one.Records(), one.VertexCount(), KpatPrimSolid);
        return;
    }
    const KpatPolygon* both[2] = {&first, &second};
    for (const KpatPolygon* p : both) {
        if (p->VertexCount() > 0)
            EmitOutline(p->Records(), p->VertexCount(), KpatPrimSolid);
    }
}
