// Mesh planes on the window: the outline list of the record, then its holes row by row, each filled in
// the hole colour (the background, or the erasing colour of the plane being drawn) and outlined in the
// current colour. Holes too small to show leave the outline alone.
#include <cmath>
#include <cstdlib>

#include "foundation/kgeo_round.h"
#include "graphics/kgr_batch.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_dsm_data.h"
#include "graphics/kgr_xwindow.h"

namespace {

// Draws one mesh record into the window. The first row's size and pitch in pixels decide whether
// holes are drawn at all. Each hole centre is then worked out in world units, mapped to pixels and
// tested against the window box, and drawn either as a figure list under a pushed transform or as
// a box, ellipse or diamond through the back end. Colour, fill pattern, transform and colour lock
// are window state shared with other drawing, so each is put back.
constexpr double kStraightAngle = 0.00017453292519943296;   // 0.01 degree: rows this close run along x

}  // namespace

void KgrXWindow::DrawMeshPlaneRecord(const KgrMeshPlane& mesh)
{
    KgrBatch batch(this);
    const KgrHoleRows* rows = mesh.Rows();
    // Only the first row is measured, and its emptiness is tested before rows[0] is read. This
    // return comes before any state is changed, so it has nothing to restore.
    if (rows == nullptr || rows->rows.empty() || MapLength(rows->rows[0].pitch) < 3 ||
        (FillPattern() != 0 && MapLength(rows->rows[0].size) < 2)) {
        DrawCompactFigureList(mesh.Data(), mesh.count, mesh.flags);
        return;
    }
    const int colourLock = GetColorStackLock();
    SetColorStackLock(0);
    const int colour = Color();
    const KgrXWinColor* table = Context() != nullptr ? Context()->ColorTable() : nullptr;
    const int selector = std::abs(PlaneSelector());
    // The sign of the selector is dropped, so drawing and erasing share an index: with a Total()
    // of 16, selectors 2 and -2 both give 17.
    const int holeColour = selector == 0 || table == nullptr ? 0 : table->Total() + selector - 1;
    DrawCompactFigureList(mesh.Data(), mesh.count, mesh.flags);
    const KgeoBox& w = WindowBox();
    for (const KgrHoleRow& row : rows->rows) {
        const bool straight = std::fabs(row.arrangeAngle) <= kStraightAngle;
        const double c = std::cos(row.arrangeAngle), s = std::sin(row.arrangeAngle);
        const int d = MapLength(row.size);
        const int t = KgeoRound(d * 0.5);
        for (int k = 0; k < row.count; ++k) {
            const double along = static_cast<double>(k) * row.pitch;
            // Each offset is taken from the row start, so rounding does not add up along the row.
            // The straight case cuts the fraction: pitch 2.5 at k = 3 gives 7.
            const KgeoPoint world = straight ? KgeoPoint{KgeoClamp32(row.x + static_cast<std::int64_t>(along)), row.y}
                                             : KgeoPoint{KgeoRound(row.x + along * c), KgeoRound(row.y + along * s)};
            const KgeoPoint p = MapPoint(world);
            if (std::int64_t{p.x} + t < w.x1 || std::int64_t{p.x} - t > w.x2 || std::int64_t{p.y} + t < w.y1 ||
                std::int64_t{p.y} - t > w.y2)
                continue;
            if (row.figure != nullptr && t >= 3) {
                KgeoAffine move, top, placed;
                move.Move(world);
                TopTransform(&top);
                // The shift to the hole is combined with the transform already in force, so the
                // figure follows both.
                KgeoComposeAffine(&placed, top, move);
                PushTransform(placed);
                const int fill = FillPattern();
                SetFillPattern(1);
                SetColor(holeColour);
                DrawCompactFigureList(row.figure->Data(), row.figure->count, row.figure->flags);
                SetFillPattern(0);
                SetColor(colour);
                DrawCompactFigureList(row.figure->Data(), row.figure->count, row.figure->flags);
                SetFillPattern(fill);
                KgeoAffine popped;
                PopTransform(&popped);
                continue;
            }
            // Holes with t below 3 become boxes whatever their shape or figure.
            if (row.shape == 2 || t < 3) {
                SetColor(holeColour);
                BackFilledBox(p.x - t, p.y - t, d, d);
                SetColor(colour);
                BackBoxOutline(p.x - t, p.y - t, d, d);
            } else if (row.shape == 1) {
                SetColor(holeColour);
                BackEllipseFill(p.x - t, p.y - t, d, d);
                SetColor(colour);
                BackEllipseOutline(p.x - t, p.y - t, d, d);
            } else if (row.shape == 4) {
                // The fifth point repeats the first to close the outline; the fill takes only
                // four.
                KgeoPoint diamond[5] = {{p.x - t, p.y}, {p.x, p.y - t}, {p.x + t, p.y}, {p.x, p.y + t}, {p.x - t, p.y}};
                SetColor(holeColour);
                FillPolygonPattern(diamond, 4);
                SetColor(colour);
                DrawClosedPolyline(diamond, 5);
            }
        }
    }
    SetColor(colour);
    SetColorStackLock(colourLock);
}
