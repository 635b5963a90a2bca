// The photo-aperture mode's areas (ring and hatch), rectangles, ovals and traces (centre lines in runs,
// dashed runs). Its tapered arcs and fillets are in kpat_dsm_photo_strokes.cpp.
#include "drawmodes/kpat_dsm_photo.h"

#include <vector>

#include "drawmodes/kpat_dash_pattern.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "relations/crossing/kpat_offsets.h"

// Turns polygons, surfaces and rectangles into a closed boundary stroke with hatching inside it,
// and traces into runs of centre line. The figure entries call Enter(), reduce the figure to
// points or vertex records and write those as polylines or segments; areas then go on to
// HatchFill. DrawPolygon and DrawCentreLines build their records in the buffer's vertex scratch,
// so its count has to be right before each step that reads it. Square holes and thermal lands
// write nothing and return 0.
int KpatDsmPhotoAperture::DrawSquareHole(const KpatSquareHole&)
{
    Enter();
    return 0;
}

int KpatDsmPhotoAperture::DrawThermalLand(const KpatThermalLand&)
{
    Enter();
    return 0;
}

namespace {

// Where a ring of records begins: its first point, the start of its leading arc, or for a leading rounded
// corner the start of the corner's tangent arc (of its chord when the arc is omitted).
KgeoPoint RingStart(const KpatVertex* records, int count)
{
    const KpatVertexSpan span(records, static_cast<std::size_t>(count));
    KgeoArc arc;
    if (records[0].IsArcCentre() && records[0].GetArc(arc, span))
        return arc.start;
    if (records[0].IsRoundedCorner()) {
        KgeoLine chord;
        if (records[0].Has(KpatVertexOmitted) && records[0].GetOmitTanArcLine(chord, span))
            return chord.start;
        if (records[0].GetTangentArc(arc, span))
            return arc.start;
    }
    // Also the fallback when the leading arc or corner could not be resolved.
    return {records[0].x, records[0].y};
}

}  // namespace

int KpatDsmPhotoAperture::DrawPolygon(const KpatPolygon& polygon)
{
    Enter();
    if (polygon.VertexCount() == 0)
        return 0;
    KpatPolygon copy(polygon);
    // InsetRing is handed a clockwise ring whichever way the polygon came; the reversal is done on
    // a copy, so the caller's order stays.
    if (copy.IsClockwise() == 0)
        copy.Reverse();
    InsetRing(copy);
    KpatPrimitiveBuffer& b = Buffer();
    const int ring = b.VerticesUsed();
    if (ring == 0)
        return 0;
    KpatVertex close;
    close.SetPoint(RingStart(b.Vertices(), ring));
    if (!b.AppendVertex(close))
        return 0;
    // The closing point counts for the stroke only: a ring of 4 records is stroked as 5, while the
    // area below takes the 4.
    AddVertexPolyline(b.Vertices(), ring + 1, KpatPrimSolid);
    KpatSurface area(b.Vertices(), ring);
    area.paintWidth = polygon.penWidth;
    HatchFill(area, 1);
    return 1;
}

int KpatDsmPhotoAperture::DrawSurface(const KpatSurface& surface)
{
    KObjArray<KgeoFigure> pieces;
    // The offset is taken before Enter(), unlike the work of the other entries: crossing code can
    // build a photo laser mode of its own, and the modes share one buffer.
    KpatOffsetByPenWidth(pieces, surface, 0);
    Enter();
    StrokeAndHatch(pieces, surface.paintWidth, surface.PaintAngle());
    pieces.DeleteAll();
    return 1;
}

void KpatDsmPhotoAperture::StrokeAndHatch(const KObjArray<KgeoFigure>& surfaces, std::int32_t paintWidth, double paintAngle)
{
    auto stroke = [&](const KpatPolygon& ring) {
        const int count = ring.VertexCount();
        if (count == 0)
            return;
        std::vector<KpatVertex> records;
        // An open polyline has no record before its first, so a leading rounded corner gets a
        // plain point at its own coordinates ahead of it. RingStart then returns that point, and 4
        // records become 6 with the closing one.
        if (ring.Records()[0].IsRoundedCorner()) {
            KpatVertex plain;
            plain.SetPoint({ring.Records()[0].x, ring.Records()[0].y});
            records.push_back(plain);
        }
        records.insert(records.end(), ring.Records(), ring.Records() + count);
        KpatVertex close;
        close.SetPoint(RingStart(records.data(), static_cast<int>(records.size())));
        records.push_back(close);
        AddVertexPolyline(records.data(), static_cast<int>(records.size()), KpatPrimSolid);
    };
    for (int i = 0; i < surfaces.Count(); ++i) {
        const KgeoFigure* figure = surfaces.Items()[i];
        if (figure == nullptr || figure->TypeCode() != KgeoTypePatSurface)
            continue;
        auto piece = *static_cast<const KpatSurface*>(figure);
        stroke(piece);
        for (const KpatWindow* w = piece.FirstWindow(); w != nullptr; w = piece.NextWindow(w))
            stroke(*w);
        piece.paintWidth = paintWidth;
        piece.SetPaintAngle(paintAngle);
        HatchFill(piece, 1);
    }
}

int KpatDsmPhotoAperture::DrawRectangle(const KgeoRectangle& rectangle)
{
    Enter();
    const auto* board = rectangle.TypeCode() == KgeoTypePatRectangle ? static_cast<const KpatRectangle*>(&rectangle) : nullptr;
    const std::int32_t pen = board != nullptr ? board->penWidth : 0;
    KgeoBox box(rectangle.centre, rectangle.width, rectangle.height);
    // Half the pen comes off every side, so the aperture's edge runs along the rectangle's own: a
    // width of 100 with a pen of 10 gives a path 90 wide.
    box.Expand(-KpatHalfWidth(pen));
    KgeoPoint corners[5];
    box.Corners(corners);
    for (int k = 0; k < 4; ++k) {
        if (rectangle.angle != 0.0)
            corners[k].RotateAbout(rectangle.angle, rectangle.centre);
    }
    corners[4] = corners[0];
    AddPolyline(corners, 5, KpatPrimSolid);
    KpatSurface area(corners, 4);
    area.paintWidth = board != nullptr ? board->paintWidth : 0;
    // The hatch turns with the rectangle: an angle of 0.5 and a paint angle of 0.25 give 0.75.
    area.SetPaintAngle(rectangle.angle + (board != nullptr ? board->PaintAngle() : 0.0));
    HatchFill(area, 0);
    return 1;
}

int KpatDsmPhotoAperture::DrawOval(const KgeoOval& oval)
{
    Enter();
    KgeoOblong oblong;
    // An oval is exposed as one stroke along the axis of its oblong; the width is not written.
    if (oval.ToOblong(&oblong) == 0)
        return 0;
    AddSegment(oblong.start, oblong.end, KpatPrimSolid);
    return 1;
}

// ---- Traces ----

int KpatDsmPhotoAperture::DrawPolyline(const KgeoFigure& figure)
{
    Enter();
    if (figure.TypeCode() == KgeoTypePatPolyline) {
        DrawCentreLines(static_cast<const KpatPolyline&>(figure));
        return 1;
    }
    if (figure.TypeCode() == KgeoTypePatLine) {
        KpatPolyline polyline;
        polyline.SetFromLine(static_cast<const KpatLine&>(figure));
        DrawCentreLines(polyline);
        return 1;
    }
    return 0;
}

// Runs of centre line collect in the vertex scratch: lines extend the run, arcs of one width join it as
// arc triples, a tapered arc or a fillet ends it. The run state: 0 empty, 1 ends with a point, 2 with an
// arc.
void KpatDsmPhotoAperture::DrawCentreLines(const KpatPolyline& polyline)
{
    KpatPrimitiveBuffer& b = Buffer();
    const bool dashed = (polyline.flags & 0xF) != 0;
    int state = 0;
    auto flush = [&] {
        if (b.VerticesUsed() > 0) {
            // The run is copied out so that the many writes of a dashed run do not depend on the
            // scratch staying unchanged.
            const std::vector<KpatVertex> run(b.Vertices(), b.Vertices() + b.VerticesUsed());
            if (dashed)
                DrawDashedRun(run.data(), static_cast<int>(run.size()), polyline);
            else
                AddVertexPolyline(run.data(), static_cast<int>(run.size()), KpatPrimSolid);
        }
        b.SetVerticesUsed(0);
        state = 0;
    };
    auto point = [&](const KgeoPoint& p) {
        KpatVertex v;
        v.SetPoint(p);
        b.AppendVertex(v);
    };
    for (KpatWideVertexItr it(polyline); it.IsValid() && it.Current() != nullptr; it.Next()) {
        const KgeoFigure& e = *it.Current();
        // Three records are the most one element adds to the run: an arc triple, against two
        // points for a line.
        b.ReserveVertices(3);
        if (e.TypeCode() == KgeoTypePatLine) {
            const auto& line = static_cast<const KpatLine&>(e);
            // Inside a run only the end is added, the start being where the run already stands:
            // A-B and B-C give A, B, C. A line of no length cannot open a run.
            if (state != 0) {
                point(line.end);
                state = 1;
            } else if (line.start != line.end) {
                point(line.start);
                point(line.end);
                state = 1;
            }
        } else if (e.TypeCode() == KgeoTypePatArc) {
            const auto& arc = static_cast<const KpatArc&>(e);
            // An arc with a zero width at either end is not treated as tapered and joins the run
            // as a centre line.
            if (arc.startWidth != arc.endWidth && arc.startWidth != 0 && arc.endWidth != 0) {
                flush();
                DrawTaperedPiece(arc);
                b.SetVerticesUsed(0);
                continue;
            }
            // The triple carries the arc's own start, so the point ending the run would be there
            // twice: A, B and an arc from B become A and the triple, 4 records.
            if (state == 1)
                b.SetVerticesUsed(b.VerticesUsed() - 1);
            if (b.VertexRoomFor(3)) {
                b.Vertices()[b.VerticesUsed()].SetArc(arc);
                b.SetVerticesUsed(b.VerticesUsed() + 3);
            }
            state = 2;
        } else if (e.TypeCode() == KgeoTypePatFillet) {
            flush();
            // A virtual call: the photo laser mode shares this walk but draws its own fillet.
            DrawFillet(static_cast<const KpatFillet&>(e));
            b.SetVerticesUsed(0);
        }
    }
    flush();
}

void KpatDsmPhotoAperture::DrawDashedRun(const KpatVertex* records, int count, const KpatPolyline& polyline)
{
    const KpatDashPattern pattern(polyline);
    // The distance and the dash index are carried from element to element, so the pattern goes on
    // round corners and through arcs. They start afresh with each run, hence after a tapered arc
    // or a fillet.
    double s = 0;
    int index = -1;
    for (KpatVertexItr it(records, count, 0); it.IsValid() && it.Current() != nullptr; it.Next()) {
        const KgeoFigure& e = *it.Current();
        if (e.TypeCode() == KgeoTypeLine) {
            const auto& line = static_cast<const KgeoLine&>(e);
            pattern.WalkLine(line.start, line.end, s, index,
                             [&](const KgeoPoint& a, const KgeoPoint& c) { AddSegment(a, c, KpatPrimSolid); });
        } else if (e.TypeCode() == KgeoTypeArc) {
            pattern.WalkArc(static_cast<const KgeoArc&>(e), s, index, [&](const KgeoArc& piece, bool) {
                KpatVertex triple[3];
                triple[0].SetArc(piece);
                AddVertexPolyline(triple, 3, KpatPrimSolid);
            });
        }
    }
}
