// The photo-laser mode: polygons and surfaces as closed outlines (with a pen width, the outline a round
// tool of that width exposes), rectangles with their corners rounded by half the pen width, tapered arcs as
// their outlines and fillets as the path of the pen's centre with the tip closed.
#include "drawmodes/kpat_dsm_photo.h"

#include <memory>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_surface.h"

namespace {

// Writes areas as closed polygon records and leaves the walk along traces to the photo aperture
// mode, whose DrawCentreLines calls back into DrawTaperedPiece and DrawFillet here. Those two do
// not call Enter(), since DrawPolyline has already done so. For an area with a pen,
// DrawPolygonWithArcs leaves the tool outline in the vertex scratch and returns its count, and
// AddVertexPolygon must write it before the scratch is used again. The flags below are the repairs
// a surface needs before its outline is drawn.
constexpr int kOrientationRepairs = KpatPolygon::RepairedDuplicates | KpatPolygon::RepairedCollinear |
                                    KpatPolygon::OrientationKnown;

bool HasPen(const KpatPolygon& p)
{
    // The flag wins over the width: with NoPenOutline set, the outline is drawn as given, whatever
    // penWidth says.
    return (p.flags & KpatPolygon::NoPenOutline) == 0 && p.penWidth != 0;
}

}  // namespace

int KpatDsmPhotoLaser::DrawPolygon(const KpatPolygon& polygon)
{
    Enter();
    if (polygon.VertexCount() == 0)
        return 0;
    KpatPolygon copy(polygon);
    // Only a surface lacking at least one of the three flags is repaired. The copy is a plain
    // KpatPolygon, so a surface handed in here is drawn without its windows.
    if (polygon.TypeCode() == KgeoTypePatSurface && (polygon.flags & kOrientationRepairs) != kOrientationRepairs) {
        copy.Repair(0xFF);
        if (copy.VertexCount() < 3)
            return 0;
    }
    if (!HasPen(polygon)) {
        AddPolygon(copy, KpatPrimSolid);
        return 1;
    }
    // A window keeps the direction it came with; other outlines are turned clockwise before the
    // tool outline is made.
    if (polygon.TypeCode() != KgeoTypePatWindow && copy.IsClockwise() == 0)
        copy.Reverse();
    const int n = DrawPolygonWithArcs(copy, 0);
    AddVertexPolygon(Buffer().Vertices(), n, KpatPrimSolid);
    return 1;
}

int KpatDsmPhotoLaser::DrawSurface(const KpatSurface& surface)
{
    Enter();
    KpatSurface copy(surface);
    copy.Repair(kOrientationRepairs);
    const auto ring = [&](const KpatPolygon& polygon, int value) {
        // The surface's pen decides for its windows too, and its width replaces their own in the
        // working copy below.
        if (!HasPen(surface)) {
            AddPolygon(polygon, value);
            return;
        }
        KpatPolygon work(polygon);
        work.penWidth = surface.penWidth;
        const int n = DrawPolygonWithArcs(work, 0);
        AddVertexPolygon(Buffer().Vertices(), n, value);
    };
    if (copy.VertexCount() == 0)
        return 0;
    ring(copy, KpatPrimSolid);
    for (const KpatWindow* w = copy.FirstWindow(); w != nullptr; w = copy.NextWindow(w))
        ring(*w, KpatPrimHole);
    return 1;
}

int KpatDsmPhotoLaser::DrawRectangle(const KgeoRectangle& rectangle)
{
    Enter();
    const auto* board = rectangle.TypeCode() == KgeoTypePatRectangle ? static_cast<const KpatRectangle*>(&rectangle) : nullptr;
    const std::int32_t pen = board != nullptr ? board->penWidth : 0;
    const std::int32_t r = KpatHalfWidth(pen);
    KgeoBox box(rectangle.centre, rectangle.width, rectangle.height);
    KpatPolygon outline;
    if (r == 0) {
        KgeoPoint corners[4];
        box.Corners(corners);
        for (const KgeoPoint& p : corners)
            outline.AppendPoint(p);
    } else {
        // Arcs of radius r about the shrunken corners reach back to the original sides, so the
        // size stays and only the corners change: with a left side at 0 and r = 5, x1 is 5 and the
        // arcs touch 0 again.
        box.Expand(-r);
        const std::int32_t x1 = box.x1, y1 = box.y1, x2 = box.x2, y2 = box.y2;
        outline.AppendVertex(KgeoArc(KgeoPoint{x1, y1 - r}, KgeoPoint{x1, y1}, KgeoPoint{x1 - r, y1}, KgeoArc::Clockwise));
        outline.AppendVertex(KgeoArc(KgeoPoint{x1 - r, y2}, KgeoPoint{x1, y2}, KgeoPoint{x1, y2 + r}, KgeoArc::Clockwise));
        outline.AppendVertex(KgeoArc(KgeoPoint{x2, y2 + r}, KgeoPoint{x2, y2}, KgeoPoint{x2 + r, y2}, KgeoArc::Clockwise));
        outline.AppendVertex(KgeoArc(KgeoPoint{x2 + r, y1}, KgeoPoint{x2, y1}, KgeoPoint{x2, y1 - r}, KgeoArc::Clockwise));
    }
    if (rectangle.angle != 0.0)
        outline.Rotate(rectangle.angle, rectangle.centre);
    AddPolygon(outline, KpatPrimSolid);
    return 1;
}

void KpatDsmPhotoLaser::DrawTaperedPiece(const KpatArc& arc)
{
    KpatVertex outline[KpatArc::kMaxOutlineRecords];
    AddVertexPolyline(outline, arc.OutlineVertices(outline), KpatPrimSolid);
}

// The path of the pen's centre along the fillet's flanks; with a track, the area between the flanks is
// closed so that the tip is exposed too.
void KpatDsmPhotoLaser::DrawFillet(const KpatFillet& fillet)
{
    // A track about as wide as the tip's diameter leaves no flanks to draw, only the axis: for a
    // tip radius of 50 the limit is 96. The 64-bit sum keeps the doubling from overflowing.
    if (static_cast<std::int64_t>(fillet.width) >= 2LL * fillet.tipRadius - 4) {
        AddSegment(fillet.start, fillet.direction, KpatPrimSolid);
        return;
    }
    KpatFillet path(fillet);
    // The pen's centre runs half a track inside the flanks: a tip radius of 50 and a width of 20
    // give 40.
    path.tipRadius = KgeoRound(fillet.tipRadius - fillet.width / 2.0);
    path.width = 0;
    if (path.length < path.tipRadius)
        return;
    if (fillet.HasArcFlanks() != 0) {
        KgeoArc sides[2];
        path.SideArcs(&sides[0], &sides[1]);
        KpatVertex records[6];
        records[0].SetArc(sides[0]);
        AddVertexPolyline(records, 3, KpatPrimSolid);
        records[0].SetArc(sides[1]);
        AddVertexPolyline(records, 3, KpatPrimSolid);
        if (fillet.width > 0) {
            // The second flank is reversed so that the ring goes out along one side and comes back
            // along the other instead of crossing itself.
            KgeoArc back = sides[1];
            back.Reverse();
            records[0].SetArc(sides[0]);
            records[3].SetArc(back);
            AddVertexPolygon(records, 6, KpatPrimSolid);
        }
        return;
    }
    KgeoLine sides[2];
    path.SideLines(&sides[0], &sides[1]);
    AddPolyline3(sides[0].end, sides[0].start, sides[1].end, KpatPrimSolid);
    // With equal ends the triangle would have no area, and the flank stroke already covers it.
    if (fillet.width > 0 && sides[0].end != sides[1].end)
        AddTriangle(sides[0].end, sides[0].start, sides[1].end, KpatPrimSolid);
}
