// Patterned (dashed) track runs: dashes and gaps of the polyline's pattern lengths follow each other
// along the run across its vertices; each dash is a piece of the wide track with its own ends (round, or
// square on horizontal and vertical lines of square-ended runs). The pattern state carried from element to
// element is the position index in the sequence (-1 before the first dash, a gap) and the distance s from
// the start of the next element to the next boundary; every run starts afresh.
#include <cmath>
#include <numbers>

#include "drawmodes/kpat_dash_pattern.h"
#include "drawmodes/kpat_dsm_wide.h"
#include "geometry/kgeo_evector.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_wide_vertex_itr.h"

namespace {

// Draws one piece of a line: thin as a segment, wide as the outline of its own wide line.
void DrawLinePiece(KpatDsmWide& mode, const KgeoPoint& from, const KgeoPoint& to, std::int32_t w, bool squareEnds)
{
    if (w == 0) {
        mode.AddSegment(from, to, KpatPrimSolid);
        return;
    }
    if (squareEnds) {
        const KpatLine piece(from, to, w, 100);
        KpatVertex outline[5];
        piece.ExtendedOutlineVertices(outline);
        outline[4] = outline[0];
        mode.EmitOutline(outline, 5, KpatPrimSolid);
        return;
    }
    const KpatLine piece(from, to, w, 0);
    KpatVertex outline[7];
    piece.OutlineVertices(outline);
    outline[6].SetPoint({outline[1].x, outline[1].y});
    mode.EmitOutline(outline, 7, KpatPrimSolid);
}

}  // namespace

void KpatDsmWide::DrawPatternedRun(const KpatVertex* records, int count, const KpatPolyline& polyline, bool square)
{
    const KpatDashPattern pattern(polyline);
    double s = 0;
    int index = -1;
    for (KpatWideVertexItr it(records, count); it.IsValid() && it.Current() != nullptr; it.Next()) {
        const KgeoFigure& element = *it.Current();
        if (element.TypeCode() == KgeoTypePatArc) {
            const auto& arc = static_cast<const KpatArc&>(element);
            if (arc.IsUniform()) {
                DrawPatternedArc(arc, s, index, polyline);
            } else {
                KpatVertex outline[KpatArc::kMaxOutlineRecords];
                EmitOutline(outline, arc.OutlineVertices(outline), KpatPrimSolid);
                s = 0;
                index = -1;
            }
            continue;
        }
        if (element.TypeCode() != KgeoTypePatLine)
            continue;
        const auto& line = static_cast<const KpatLine&>(element);
        const bool squareEnds = square && line.IsHorizontalOrVertical() != 0;
        pattern.WalkLine(line.start, line.end, s, index,
                         [&](const KgeoPoint& a, const KgeoPoint& b) { DrawLinePiece(*this, a, b, line.width, squareEnds); });
    }
}

void KpatDsmWide::DrawPatternedRoundRun(const KpatVertex* records, int count, const KpatPolyline& polyline)
{
    DrawPatternedRun(records, count, polyline, false);
}

void KpatDsmWide::DrawPatternedSquareRun(const KpatVertex* records, int count, const KpatPolyline& polyline)
{
    DrawPatternedRun(records, count, polyline, true);
}

void KpatDsmWide::DrawPatternedArc(const KgeoArc& arc, double& s, int& index, const KpatPolyline& polyline)
{
    const KpatDashPattern pattern(polyline);
    const bool wide = arc.TypeCode() == KgeoTypePatArc && static_cast<const KpatArc&>(arc).startWidth != 0;
    const std::int32_t ws = wide ? static_cast<const KpatArc&>(arc).startWidth : 0;
    const std::int32_t we = wide ? static_cast<const KpatArc&>(arc).endWidth : 0;
    auto draw = [&](const KgeoArc& piece, bool whole) {
        if (!wide) {
            KpatVertex triple[3];
            triple[0].SetArc(piece);
            AddVertexPolyline(triple, 3, KpatPrimSolid);
            return;
        }
        KpatVertex outline[KpatArc::kMaxOutlineRecords];
        const int n = KpatArc(piece, ws, we).OutlineVertices(outline);
        // A piece's outline leaves out whole circles (the caps of a piece that is no longer than its width).
        KpatVertex kept[KpatArc::kMaxOutlineRecords];
        int m = 0;
        for (int k = 0; k < n;) {
            KgeoArc a;
            if (outline[k].IsArcCentre() && k + 2 < n && outline[k].GetArc(a, KpatVertexSpan(outline, static_cast<std::size_t>(n)))) {
                if (whole || a.IsFullCircle() == 0) {
                    std::copy(outline + k, outline + k + 3, kept + m);
                    m += 3;
                }
                k += 3;
            } else {
                kept[m++] = outline[k++];
            }
        }
        EmitOutline(kept, m, KpatPrimSolid);
    };
    pattern.WalkArc(arc, s, index, [&](const KgeoArc& piece, bool whole) { draw(piece, whole); });
}
