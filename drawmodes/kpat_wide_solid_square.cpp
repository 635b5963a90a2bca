// The outline of a solid track run with square ends: horizontal and vertical lines join with mitred
// corners and end square; any other line is drawn alone with round ends, and every arc alone as its whole
// outline. A single point is a square of the run's width.
#include "drawmodes/kpat_dsm_wide.h"
#include "geometry/kgeo_box.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_wide_vertex_itr.h"

// Walks the run element by element while one outline at a time grows in two shared chains, one per
// side of travel. A line's far end stays unwritten, held in the previous line, until the next
// element decides whether it becomes a mitred corner or a square end. Whatever cannot be mitred
// first closes the open outline, so outlines come out in track order.
void KpatDsmWide::DrawSolidSquareRun(const KpatVertex* records, int count)
{
    if (count <= 0 || records == nullptr)
        return;
    const std::int32_t w = records[0].IsArcCentre() && count >= 3 ? records[1].width : KpatRecordWidth(records[0]);
    if (count == 1) {
        const KgeoBox box(KgeoPoint{records[0].x, records[0].y}, w, w);
        const KgeoPoint corners[5] = {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}, {box.x1, box.y1}};
        KpatVertex square[5];
        for (int k = 0; k < 5; ++k)
            square[k].SetPoint(corners[k]);
        EmitOutline(square, 5, KpatPrimSolid);
        return;
    }
    // The first width decides for the whole run; later records are not consulted.
    if (w == 0) {
        AddVertexPolyline(records, count, KpatPrimSolid);
        return;
    }
    bool open = false;
    KpatLine previous;
    auto close = [&] {
        if (!open)
            return;
        KgeoPoint left, right;
        previous.EndCorners(&left, &right);
        LeftAppendPoint(left);
        RightAppendPoint(right);
        CloseChains();
        open = false;
    };
    for (KpatWideVertexItr it(records, count); it.IsValid() && it.Current() != nullptr; it.Next()) {
        const KgeoFigure& element = *it.Current();
        // One element appends at most three left and two right points: one each for closing, then
        // two and one for opening.
        Buffer().ReserveVertices(6);
        KpatSecondSide::Shared().Grow(6);
        if (element.TypeCode() == KgeoTypePatArc) {
            close();
            KpatVertex outline[KpatArc::kMaxOutlineRecords];
            const int n = static_cast<const KpatArc&>(element).OutlineVertices(outline);
            EmitOutline(outline, n, KpatPrimSolid);
        } else if (element.TypeCode() == KgeoTypePatLine) {
            const auto& e = static_cast<const KpatLine&>(element);
            if (e.IsHorizontalOrVertical() != 0) {
                KgeoPoint left, right;
                if (open && previous.MitreJoinPoints(e.end, &left, &right) != 0) {
                    LeftAppendPoint(left);
                    RightAppendPoint(right);
                    previous = e;
                    continue;
                }
                close();
                // Reversing the line makes its end corners those of the start edge, sides swapped.
                // The first goes into both chains, so the reversed right chain ends where the left
                // began: two mitred lines give 4 + 3 points, a closed six-cornered outline.
                KpatLine backwards(e.end, e.start, e.width, 0);
                KgeoPoint first, second;
                backwards.EndCorners(&first, &second);
                LeftAppendPoint(first);
                LeftAppendPoint(second);
                RightAppendPoint(first);
                previous = e;
                open = true;
            } else {
                close();
                KpatVertex outline[7];
                e.OutlineVertices(outline);
                // Repeats the first cap's start point to close the contour.
                outline[6].SetPoint({outline[1].x, outline[1].y});
                EmitOutline(outline, 7, KpatPrimSolid);
            }
        }
    }
    // Writes the last line's pending end; does nothing after an arc or oblique line.
    close();
}
