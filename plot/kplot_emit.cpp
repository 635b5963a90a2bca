// KplotConversion, emission: the primitive buffer read back into figures, areas with holes painted in
// strips where the drawing mode cannot fill them, arcs corrected, figures placed on the paper (mirror,
// rotation, fit, centring or offset), clipped to the clip window and handed to the post (see
// kplot_conversion.h).
//
// The primitive buffer (drawmodes/kpat_primitive_buffer.h), read as 32-bit words from its start:
//   kind 0 polyline   0, hole mark, n, -, n vertex records (4 words each)
//   kind 1 polygon    1, hole mark, n, -, n vertex records
//   kind 2 circle     2, hole mark, -, -, centre x, centre y, radius, -
//   kind 3 box        3, hole mark, -, -, x1, y1, x2, y2      (taken as the polygon of its corners)
// A hole mark of 0 marks an outer area. A record that would run past the buffer's end, or of an unknown
// kind, ends the reading.
#include "plot/kplot_conversion.h"

#include "drawmodes/kpat_dsm_photo.h"
#include "drawmodes/kpat_dsm_wide.h"
#include "drawmodes/kpat_primitive_buffer.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_text.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_outline_maker.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_region_front.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_thermal_land.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "plot/kplot_arc_check.h"
#include "plot/kplot_core.h"
#include "relations/crossing/kpat_figures_cross.h"
#include "relations/proximity/kpat_figure_contains.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// Reads the shared primitive buffer back into figures and sends them to the current post. The emit
// methods copy the records into a list, adapt it to the drawing mode and pass it to
// ClipAndEmitFigures, or in some modes run each figure through a second conversion first. Clipping
// works in the figures' own coordinates. EmitFigure then scales and moves the figure in place, so
// a figure must not be sent twice. The hatching and polyline methods work a step earlier, setting
// widths and angles or drawing through a mode whose primitives come back by EmitPrimitives. The
// correction functions at the end rebuild outlines whose arcs are rejected.
constexpr double kPi = 3.141592653589793;

// The painting angle turned with the page: mirrored to 180 - a, a quarter turn adds 90 degrees.
double TurnedDegrees(double degrees, int mirror, int rotation)
{
    // Mirror comes before the turn, the order in which PlaceFigure moves the figure itself. With
    // 30 degrees, a mirror and rotation 1 the result is 150 + 90 = 240; it is not reduced to a
    // range.
    if (mirror != 0)
        degrees = 180.0 - degrees;
    // Rotation 2 adds nothing because a half turn leaves the direction of a painting line
    // unchanged; for the same reason rotation 3 can share the 90 degrees of rotation 1.
    if (rotation == 1 || rotation == 3)
        degrees += 90.0;
    return degrees;
}

void SetPolygonFlags(KpatPolygon& polygon)
{
    polygon.flags = 0;
}

// The outline surfaces of a wide polyline (the caller owns them).
void PolylineOutlines(const KpatPolyline& polyline, KObjArray<KgeoFigure>& out)
{
    KpatOutlineMaker maker(0, nullptr, nullptr, KpatOutlineMaker::TextStrokes);
    maker.MakeOutline(polyline, out, 0, 1, 0, 0);
}

} // namespace

// Copies the buffer's records into list as new figures, which the caller must delete. The three
// flags describe the records met, not the figures kept: a skipped small polygon still counts as
// outer or hole, and a polygon reduced to a polyline still sets hasPolygon. The buffer and its
// cursor are left as they were.
void KplotConversion::ReadPrimitives(KObjArray<KgeoFigure>& list, bool asSurfaces, bool skipSmallPolygons,
                                     bool& hasPolygon, bool& hasOuter, bool& hasHole, std::vector<int>* marks)
{
    const KpatPrimitiveBuffer& buffer = KpatPrimitiveBuffer::Shared();
    const std::int32_t* w = buffer.Words();
    const int end = buffer.Cursor();
    hasPolygon = hasOuter = hasHole = false;
    int p = 0;
    while (w != nullptr && p + KpatPrimitiveBuffer::kHeaderWords <= end) {
        const std::int32_t kind = w[p];
        const std::int32_t mark = w[p + 1];
        std::unique_ptr<KgeoFigure> figure;
        int length = 8;
        if (kind == KpatPrimPolyline || kind == KpatPrimPolygon) {
            const std::int32_t n = w[p + 2];
            // The count is checked by division before 4 * n is formed, so a huge n cannot overflow
            // the test. With 12 words left, (12 - 4) / 4 = 2 vertices fit, and n = 2 gives a
            // length of exactly 12.
            if (n < 0 || n > (end - p - 4) / 4)
                break;
            length = 4 + 4 * n;
            const auto* records = reinterpret_cast<const KpatVertex*>(w + p + 4);
            if (kind == KpatPrimPolyline) {
                // A polyline of fewer than two vertices yields no figure, but its record is still
                // stepped over and its mark still counted.
                if (n > 1)
                    figure = std::make_unique<KpatPolyline>(records, n);
            } else if (!(skipSmallPolygons && n <= 2)) {
                hasPolygon = true;
                std::unique_ptr<KpatPolygon> polygon = asSurfaces ? std::make_unique<KpatSurface>(records, n)
                                                                  : std::make_unique<KpatPolygon>(records, n);
                SetPolygonFlags(*polygon);
                // A polygon without area has nothing to fill, so it is kept as a polyline and
                // reaches the post as an outline. Its type is then no longer polygon, and the
                // strip painting in EmitPrimitives passes over it.
                if (polygon->Area() == 0.0)
                    figure = std::make_unique<KpatPolyline>(records, n);
                else
                    figure = std::move(polygon);
            }
        } else if (kind == KpatPrimCircle || kind == KpatPrimBox) {
            if (p + 8 > end)
                break;
            if (kind == KpatPrimCircle) {
                KgeoCircle circle;
                circle.centre = {w[p + 4], w[p + 5]};
                circle.radius = w[p + 6];
                if (asSurfaces) {
                    auto surface = std::make_unique<KpatSurface>(circle);
                    SetPolygonFlags(*surface);
                    figure = std::move(surface);
                } else {
                    figure = std::make_unique<KgeoCircle>(circle);
                }
            } else {
                hasPolygon = true;
                const KgeoBox box(w[p + 4], w[p + 5], w[p + 6], w[p + 7]);
                figure = asSurfaces ? std::unique_ptr<KgeoFigure>(std::make_unique<KpatSurface>(box))
                                    : std::unique_ptr<KgeoFigure>(std::make_unique<KpatPolygon>(box));
            }
        } else {
            break;
        }
        (mark == 0 ? hasOuter : hasHole) = true;
        if (figure) {
            // The mark is stored only together with a figure, which keeps marks[i] the mark of
            // list item i. EmitPrimitives indexes both with the same i.
            list.Add(figure.release());
            if (marks != nullptr)
                marks->push_back(mark);
        }
        p += length;
    }
}

// Emits the buffer as plain figures, with two special cases by drawing mode: strips for areas with
// holes, and bare outlines in mode 6. Needs the buffer filled by a preceding draw through a mode.
void KplotConversion::EmitPrimitives()
{
    KObjArray<KgeoFigure> list;
    std::vector<int> marks;
    bool hasPolygon, hasOuter, hasHole;
    ReadPrimitives(list, false, false, hasPolygon, hasOuter, hasHole, &marks);
    const int mode = c.m_drawingMode;
    if (hasPolygon && (mode == 4 || mode == 1002 || mode == 1006) && hasOuter && hasHole) {
        // Areas with holes are painted in strips; the other primitives of the buffer are dropped.
        KObjArray<KgeoFigure> strips;
        std::unique_ptr<KpatSurface> surface;
        for (int i = 0; i < list.Count(); ++i) {
            const KgeoFigure& f = *list.Items()[i];
            if (f.TypeCode() != KgeoTypePatPolygon)
                continue;
            const auto& polygon = static_cast<const KpatPolygon&>(f);
            // The order of the records ties holes to areas: a mark of 0 paints the surface
            // collected so far and starts the next, any other mark cuts a window into the current
            // one. For outer A, hole, hole, outer B, the surface A with two windows is painted
            // when B is met, and B after the loop. A hole ahead of the first outer area is
            // ignored.
            if (marks[static_cast<std::size_t>(i)] == 0) {
                if (surface)
                    surface->PaintStrips(strips);
                surface = std::make_unique<KpatSurface>(polygon);
            } else if (surface) {
                surface->AddNewWindow(polygon.Records(), polygon.VertexCount());
            }
        }
        if (surface)
            surface->PaintStrips(strips);
        list.DeleteAll();
        // The strips change hands here: list takes the pointers and strips is set to size 0
        // without deleting them, so the DeleteAll at the end of the method frees each strip once.
        for (int i = 0; i < strips.Count(); ++i)
            list.Add(strips.Items()[i]);
        strips.SetSize(0);
    }
    if (hasPolygon && mode == 6) {
        for (int i = 0; i < list.Count(); ++i) {
            // A reference to the array slot, so that the new polyline takes the deleted polygon's
            // place and the list stays complete for the emission.
            KgeoFigure*& f = list.Items()[i];
            if (f->TypeCode() != KgeoTypePatPolygon)
                continue;
            auto* polyline = new KpatPolyline;
            static_cast<KpatPolygon*>(f)->ToPolyline(*polyline);
            delete f;
            f = polyline;
        }
    }
    ClipAndEmitFigures(list);
    list.DeleteAll();
}

// Converts every figure of the list again with a temporary wide mode in place of the layer's (then the
// list is emptied).
void KplotConversion::ConvertEach(KObjArray<KgeoFigure>& list, bool withFonts)
{
    // The layer's mode is set aside because conversion works through c.m_mode. It has to be put
    // back before returning, or the layer's remaining figures would be drawn with the temporary
    // wide mode.
    std::unique_ptr<KpatDsmBase> layerMode = std::move(c.m_mode);
    c.m_mode = std::make_unique<KpatDsmWide>();
    Prepare(*c.m_mode, withFonts);
    for (int i = 0; i < list.Count(); ++i)
        ConvertFigure(*list.Items()[i]);
    c.m_mode = std::move(layerMode);
    list.DeleteAll();
}

// Like EmitPrimitives but with areas read as surfaces, which carry the paint width and angle that
// hatching needs. Modes 1003 to 1005 convert the surfaces again instead of sending them to the
// post directly.
void KplotConversion::EmitPrimitivesAsSurfaces()
{
    KObjArray<KgeoFigure> list;
    bool hasPolygon, hasOuter, hasHole;
    ReadPrimitives(list, true, false, hasPolygon, hasOuter, hasHole, nullptr);
    const int mode = c.m_drawingMode;
    if (mode == 1003 || mode == 1004 || mode == 1005) {
        ConvertEach(list, false);
        return;
    }
    ClipAndEmitFigures(list);
    list.DeleteAll();
}

// Only modes 1004 and 1005 take the surface route here; unlike in EmitPrimitivesAsSurfaces, mode
// 1003 is emitted plainly. Polygons of two vertices or fewer are skipped, and the temporary mode
// is prepared with fonts.
void KplotConversion::EmitDimensionPrimitives()
{
    const int mode = c.m_drawingMode;
    if (mode != 1004 && mode != 1005) {
        EmitPrimitives();
        return;
    }
    KObjArray<KgeoFigure> list;
    bool hasPolygon, hasOuter, hasHole;
    ReadPrimitives(list, true, true, hasPolygon, hasOuter, hasHole, nullptr);
    ConvertEach(list, true);
}

// Corrects arcs where asked, then sends each figure whole, in pieces or not at all, depending on
// how it lies to the clip window. The caller keeps the list and deletes it afterwards; its figures
// may have been replaced, scaled and moved by then.
void KplotConversion::ClipAndEmitFigures(KObjArray<KgeoFigure>& list)
{
    // Correction runs only at a magnification above 1. Where a correction function answers 0, the
    // figure stays in its slot as it was.
    if (!KplotNotIllArcCheck() && c.m_arcCorrectionMark == 1 && KplotMagnification() > 1.0) {
        for (int i = 0; i < list.Count(); ++i) {
            KgeoFigure*& f = list.Items()[i];
            const int code = f->TypeCode();
            if (code == KgeoTypePatPolyline) {
                auto corrected = std::make_unique<KpatPolyline>();
                if (KplotCorrectPolylineArcs(static_cast<const KpatPolyline&>(*f), *corrected)) {
                    delete f;
                    f = corrected.release();
                }
            } else if (code == KgeoTypePatPolygon || code == KgeoTypePatSurface) {
                // A polygon is wrapped as a surface so that one function serves both types. The
                // corrected figure is then a surface even if a polygon went in, and EmitFigure
                // sends its outline as a polygon again.
                const KpatSurface source = code == KgeoTypePatSurface ? KpatSurface(static_cast<const KpatSurface&>(*f))
                                                                      : KpatSurface(static_cast<const KpatPolygon&>(*f));
                auto corrected = std::make_unique<KpatSurface>();
                if (KplotCorrectSurfaceArcs(source, *corrected)) {
                    delete f;
                    f = corrected.release();
                }
            }
        }
    }
    const KgeoBox& clip = c.m_clipWindow;
    // An empty clip window means no clipping, and with placement off the window is ignored too.
    if (clip.Length() == 0 || c.m_placementOff == 1) {
        EmitFigures(list);
        return;
    }
    for (int i = 0; i < list.Count(); ++i) {
        KgeoFigure& f = *list.Items()[i];
        // The window is compared before EmitFigure scales and places the figure, since
        // m_clipWindow is in the same unscaled units as the figures. Clipping after the placement
        // would compare paper positions with design positions.
        if (KpatBoxContains(clip, f)) {
            EmitFigure(f);
            continue;
        }
        if (!KpatFiguresCross(clip, f))
            continue;
        KObjArray<KgeoFigure> pieces;
        switch (f.TypeCode()) {
        case KgeoTypeCircle:
            // A circle cut by the window is no longer a circle, so it is turned into a polygon and
            // cut as a surface.
            KpatIntersectAsSurfaces(KpatSurface(KpatPolygon(static_cast<const KgeoCircle&>(f))), clip, pieces);
            break;
        case KgeoTypePatPolygon:
            KpatIntersectAsSurfaces(KpatSurface(static_cast<const KpatPolygon&>(f)), clip, pieces);
            break;
        case KgeoTypePatSurface:
            KpatIntersectAsSurfaces(static_cast<const KpatSurface&>(f), clip, pieces);
            break;
        case KgeoTypePatPolyline:
            static_cast<const KpatPolyline&>(f).ClipToBox(clip, pieces);
            break;
        // A figure of another type that crosses the window leaves pieces empty and so is not
        // plotted.
        default:
            break;
        }
        EmitFigures(pieces);
        pieces.DeleteAll();
    }
}

void KplotConversion::EmitFigures(KObjArray<KgeoFigure>& list)
{
    for (int i = 0; i < list.Count(); ++i)
        EmitFigure(*list.Items()[i]);
}

// Changes the figure it is given: scaling and placement act on the object itself, after which it
// goes to the post by its type. Types not listed are placed but not sent.
void KplotConversion::EmitFigure(KgeoFigure& figure)
{
    ScaleAndPlaceFigure(figure);
    switch (figure.TypeCode()) {
    case KgeoTypeCircle:
        Post().PlotFigure(KpatPolygon(static_cast<const KgeoCircle&>(figure)));
        break;
    case KgeoTypePatPolyline:
        Post().PlotOutline(figure);
        break;
    case KgeoTypePatPolygon:
        Post().PlotFigure(static_cast<const KpatPolygon&>(figure));
        break;
    case KgeoTypePatSurface:
        Post().PlotFigure(KpatPolygon(static_cast<const KpatPolygon&>(figure)));   // the windows stay behind
        break;
    default:
        break;
    }
}

void KplotConversion::ScaleAndPlaceFigure(KgeoFigure& figure)
{
    // The unit scale applies even with placement off. It is taken about the origin, which is why
    // PlaceFigure can bring its boxes to the same units with ScaledBox alone.
    if (UnitScale() != 1.0)
        figure.Scale(UnitScale(), KgeoPoint{0, 0});
    if (c.m_placementOff != 1)
        PlaceFigure(figure);
}

// Places a figure on the paper: mirrored and turned within the data window, fitted or scaled, and moved
// to the centre of the printable box or by the offset and the margins.
void KplotConversion::PlaceFigure(KgeoFigure& figure)
{
    // The sums and differences of the corners run in 64 bits because two large 32-bit coordinates
    // can exceed the 32-bit range.
    const KgeoBox window = ScaledBox(c.m_dataWindow, UnitScale());
    const KgeoPoint centre{static_cast<std::int32_t>((std::int64_t{window.x1} + window.x2) >> 1),
                           static_cast<std::int32_t>((std::int64_t{window.y1} + window.y2) >> 1)};
    if (c.m_mirrorMode == 2 || c.m_mirrorMode == 4)
        figure.MirrorY(centre);
    else if (c.m_mirrorMode == 1 || c.m_mirrorMode == 3)
        figure.MirrorX(centre);
    const std::int32_t w = static_cast<std::int32_t>((std::int64_t{window.x2} - window.x1) / 2);
    const std::int32_t h = static_cast<std::int32_t>((std::int64_t{window.y2} - window.y1) / 2);
    // The pivots of the quarter turns keep the turned window on its lower left corner. For a
    // window from (0, 0) to (200, 100), h is 50 and w is 100: a turn of 90 degrees anticlockwise
    // about (50, 50) or of 270 about (100, 100) both give the box from (0, 0) to (100, 200).
    // Turning about the centre would shift the window.
    if (c.m_rotation == 1)
        figure.Rotate(kPi / 2, KgeoPoint{window.x1 + h, window.y1 + h});
    else if (c.m_rotation == 2)
        figure.Rotate(kPi, centre);
    else if (c.m_rotation == 3)
        figure.Rotate(4.71238898038469, KgeoPoint{window.x1 + w, window.y1 + w});

    KgeoBox extent = ScaledBox(c.m_dataExtent, UnitScale());
    // With m_fitToPaper at 1 the ratio is worked out anew from extent, paper and margins, and
    // m_fitScale is not used; otherwise m_fitScale is the ratio.
    double ratio = c.m_fitScale;
    if (c.m_fitToPaper == 1) {
        ratio = FitRatio(extent, c.m_paper, c.m_margins);
        if (ratio != 1.0) {
            figure.Scale(ratio, KgeoPoint{0, 0});
            extent = ScaledBox(extent, ratio);
        }
    } else if (ratio != 1.0) {
        figure.Scale(ratio, KgeoPoint{0, 0});
        // The widths held as members are multiplied separately and cut to whole units: a width of
        // 7 at a ratio of 0.5 becomes 3.
        const auto scaled = [ratio](std::int32_t& v) { v = static_cast<std::int32_t>(v * ratio); };
        const int code = figure.TypeCode();
        if (code == KgeoTypePatSurface) {
            scaled(static_cast<KpatSurface&>(figure).penWidth);
            scaled(static_cast<KpatSurface&>(figure).paintWidth);
        } else if (code == KgeoTypePatRectangle) {
            scaled(static_cast<KpatRectangle&>(figure).penWidth);
            scaled(static_cast<KpatRectangle&>(figure).paintWidth);
        } else if (code == KgeoTypeText) {
            scaled(static_cast<KgeoText&>(figure).penWidth);
            scaled(static_cast<KgeoText&>(figure).margin2);
        }
    }
    KgeoPoint move;
    if (c.m_centreOnPaper == 1) {
        // The middle of the printable box is the mean of its two edges. With a paper width of 100,
        // a left margin of 10 and a right margin of 20, the box runs from 10 to 80 and px is (10 +
        // 100 - 20) / 2 = 45.
        const std::int64_t px = (std::int64_t{c.m_margins[0]} + c.m_paper.width - c.m_margins[2]) / 2;
        const std::int64_t py = (std::int64_t{c.m_margins[1]} + c.m_paper.height - c.m_margins[3]) / 2;
        move = {static_cast<std::int32_t>(px - (std::int64_t{extent.x1} + extent.x2) / 2),
                static_cast<std::int32_t>(py - (std::int64_t{extent.y1} + extent.y2) / 2)};
    } else {
        move = {c.m_offset.x + c.m_margins[0], c.m_offset.y + c.m_margins[1]};
        if (c.m_clipWindow.Length() != 0) {
            // The clip window gets the same two scales as the figure, so subtracting its lower
            // left corner brings that corner to the offset plus margin. With x1 = 100, ratio 0.5,
            // margin 10 and no offset, the corner lies at 50 after scaling, move.x is 10 - 50 =
            // -40, and it ends at 10.
            const KgeoBox clip = ScaledBox(ScaledBox(c.m_clipWindow, UnitScale()), ratio);
            move.x -= clip.x1;
            move.y -= clip.y1;
        }
    }
    figure.Move(move);

    const int code = figure.TypeCode();
    if (code == KgeoTypePatSurface || code == KgeoTypePatRectangle) {
        const bool surface = code == KgeoTypePatSurface;
        const double angle = surface ? static_cast<KpatSurface&>(figure).PaintAngle()
                                     : static_cast<KpatRectangle&>(figure).PaintAngle();
        // The paint angle is kept in radians while TurnedDegrees works in degrees, hence the
        // conversion both ways. Without this step the painting lines would keep their old
        // direction in a turned figure.
        const double turned = TurnedDegrees(angle * 180.0 / kPi, c.m_mirrorMode, c.m_rotation) * kPi / 180.0;
        if (surface)
            static_cast<KpatSurface&>(figure).SetPaintAngle(turned);
        else
            static_cast<KpatRectangle&>(figure).SetPaintAngle(turned);
    } else if (code == KgeoTypePatThermalLand || code == KgeoTypePatThrmRndLand || code == KgeoTypePatThrmSqrLand) {
        auto& land = static_cast<KpatThermalLand&>(figure);
        // spokeAngle counts steps of 45 degrees and must stay within 0 to 7. Step 1 mirrored and
        // turned once gives 180 - 45 + 90 = 225, step 5. Step 6 mirrored gives 180 - 270 = -90,
        // lifted to 270 so that the remainder below does not turn negative.
        int degrees = land.spokeAngle * 45;
        if (c.m_mirrorMode != 0) {
            degrees = 180 - degrees;
            if (degrees < 0)
                degrees += 360;
        }
        degrees += c.m_rotation >= 1 && c.m_rotation <= 3 ? 90 * c.m_rotation : 0;
        land.spokeAngle = static_cast<std::int16_t>((degrees % 360) / 45 % 8);
    }
}

// Sets the paint width and angle that the drawing mode wants on the surface before it is drawn;
// modes other than 1003 to 1005 leave it alone.
void KplotConversion::ApplySurfaceHatching(KpatSurface& surface)
{
    const int mode = c.m_drawingMode;
    if (mode == 1003) {
        // Dividing by the fit scale cancels the multiplication by m_fitScale in PlaceFigure: a pen
        // width of 20 at a scale of 0.5 is set as 40 and comes out as 20 on paper.
        surface.paintWidth = static_cast<std::int32_t>(c.m_penWidth / c.m_fitScale);
    } else if (mode == 1004 || mode == 1005) {
        // Cross hatching takes two passes. The cross direction goes through ThroughMode here; the
        // surface then leaves with the first hatch angle set, ready for the caller's own pass. The
        // order matters because both passes use the same object.
        if (mode == 1005) {
            surface.paintWidth = c.m_hatchWidth;
            surface.SetPaintAngle(TurnedDegrees(c.m_crossHatchAngle, c.m_mirrorMode, c.m_rotation) * kPi / 180.0);
            ThroughMode(surface);
        }
        surface.paintWidth = c.m_hatchWidth;
        surface.SetPaintAngle(TurnedDegrees(c.m_hatchAngle, c.m_mirrorMode, c.m_rotation) * kPi / 180.0);
    }
}

// Follows the same rules as ApplySurfaceHatching, on a rectangle's own members; a change to one
// belongs in the other as well, or rectangles and surfaces will be hatched differently.
void KplotConversion::ApplyRectangleHatching(KpatRectangle& rectangle)
{
    const int mode = c.m_drawingMode;
    if (mode == 1003) {
        rectangle.paintWidth = static_cast<std::int32_t>(c.m_penWidth / c.m_fitScale);
    } else if (mode == 1004 || mode == 1005) {
        if (mode == 1005) {
            rectangle.paintWidth = c.m_hatchWidth;
            rectangle.SetPaintAngle(TurnedDegrees(c.m_crossHatchAngle, c.m_mirrorMode, c.m_rotation) * kPi / 180.0);
            ThroughMode(rectangle);
        }
        rectangle.paintWidth = c.m_hatchWidth;
        rectangle.SetPaintAngle(TurnedDegrees(c.m_hatchAngle, c.m_mirrorMode, c.m_rotation) * kPi / 180.0);
    }
}

// Gives a polyline without width the layer's line width and dashes where the mode asks for it.
// Answers 1 when the caller still has to draw the polyline and 0 when it has already been drawn
// here.
int KplotConversion::ApplyPolylineDefaults(KpatPolyline& polyline)
{
    const int mode = c.m_drawingMode;
    const bool hasWidth = KpatVertexWidthAt(-1, polyline.VertexCount(), polyline.Records(), 0) > 0;
    const auto assign = [&] {
        // A fit scale of 0 is taken as 1 to avoid dividing by zero.
        const double fit = c.m_fitScale != 0.0 ? c.m_fitScale : 1.0;
        polyline.SetWidth(static_cast<std::int32_t>(c.m_lineWidth / fit), -1);
        polyline.SetFlagNibble0(c.m_dashKind);
        const auto dash = [&](int i) {
            // The table entry is divided by 100 in whole numbers before the fit scale is applied,
            // so its last two digits are lost: 2550 at a scale of 0.5 gives 25, then 50.
            return static_cast<std::int32_t>((static_cast<std::uint32_t>(c.m_dashTable[i]) / 100u) / fit);
        };
        if (c.m_dashKind == 1)
            polyline.SetDashPattern(dash(0), dash(1), -1);
        else if (c.m_dashKind == 2)
            polyline.SetDashPattern(dash(2), dash(3), dash(4));
        else if (c.m_dashKind == 3)
            polyline.SetDashPattern(dash(5), dash(6), dash(7));
    };
    if (mode == 1001) {
        if (!hasWidth)
            assign();
        return 1;
    }
    if (mode >= 1002 && mode <= 1005) {
        // A polyline with a width or a dash kind of its own, held in the low four flag bits, keeps
        // it; the layer's values only fill in when both are absent.
        if (c.m_widePolylines == 1 && !hasWidth && (polyline.flags & 0x0f) == 0)
            assign();
        // The width is read again because assign may just have set one; hasWidth still holds the
        // earlier answer. An MT6 post gets the polyline back through the answer 1, since
        // DrawWidePolyline does nothing for it.
        if (KpatVertexWidthAt(-1, polyline.VertexCount(), polyline.Records(), 0) > 0 && !IsMT6()) {
            DrawWidePolyline(polyline);
            return 0;
        }
    }
    return 1;
}

// Draws a wide polyline by one of several routes chosen by drawing mode: repeated pen passes,
// outlines of single elements, outlines of the whole line, or simply the layer's mode.
void KplotConversion::DrawWidePolyline(const KpatPolyline& polyline)
{
    if (IsMT6())
        return;
    const int mode = c.m_drawingMode;
    const double fit = c.m_fitScale != 0.0 ? c.m_fitScale : 1.0;
    // Mode 1003 first draws the polyline through a photo aperture, then traces outlines of growing
    // width to fill the line. It also reaches the last branch of the method, where the polyline
    // goes through the layer's mode once more.
    if (mode == 1003) {
        {
            KpatDsmPhotoAperture aperture;
            Prepare(aperture, false);
            aperture.DrawPolyline(polyline);
            EmitPrimitives();
        }
        // Widths run in 64 bits: twice a large pen width leaves 32 bits. A step that truncates to 0 would
        // never reach the line width: then no passes are made. A pen far thinner than the line would make
        // a pass per pen width, thousands of them: the step widens until kMaxPenPasses passes span the width.
        constexpr std::int64_t kMaxPenPasses = 256;
        const auto width = [](double w) { return static_cast<std::int64_t>(std::clamp(w, 0.0, double{INT32_MAX})); };
        std::int64_t step = width(2.0 * c.m_penWidth / fit);
        const std::int64_t limit = width(c.m_lineWidth / fit);
        if (step > 0 && limit / step > kMaxPenPasses)
            step = limit / kMaxPenPasses;
        // Passes lie two pen widths apart in line width, one pen width on each side. With a pen of
        // 10, a line of 50 and a fit scale of 1, the step is 20 and the outlines have widths 20
        // and 40.
        for (std::int64_t d = step; step > 0 && d < limit; d += step) {
            KpatPolyline pass(polyline);
            pass.SetWidth(static_cast<std::int32_t>(d), -1);
            KObjArray<KgeoFigure> outlines;
            PolylineOutlines(pass, outlines);
            for (int i = 0; i < outlines.Count(); ++i) {
                if (DrawThrough(*c.m_mode, *outlines.Items()[i]))
                    EmitPrimitives();
            }
            outlines.DeleteAll();
        }
    }
    const bool noDash = (polyline.flags & 0x0f) == 0;
    // Cuts the polyline into polylines of one element, so that each can be drawn by its own width:
    // an element with width by its outlines, one without through a photo aperture. Dashes are
    // carried over only on request, while the second flag nibble is copied each time.
    const auto byElements = [&](bool withDash) {
        for (KpatWideVertexItr it(polyline); it.IsValid(); it.Next()) {
            KObjArray<KgeoFigure> one;
            one.Add(it.Current()->Clone());
            KpatPolyline element(one);
            one.DeleteAll();
            element.SetFlagNibble1((polyline.flags >> 4) & 0x0f);
            if (withDash) {
                element.SetFlagNibble0(polyline.flags & 0x0f);
                element.SetDashPattern(polyline.dash1, polyline.dash2, polyline.dash3);
            }
            if (element.MinWidth() > 0) {
                KObjArray<KgeoFigure> outlines;
                PolylineOutlines(element, outlines);
                for (int i = 0; i < outlines.Count(); ++i)
                    ConvertFigure(*outlines.Items()[i]);
                outlines.DeleteAll();
            } else {
                KpatDsmPhotoAperture aperture;
                Prepare(aperture, false);
                aperture.DrawPolyline(element);
                EmitPrimitives();
            }
        }
    };
    if ((mode == 4 || mode == 1002 || mode == 1006) && noDash) {
        byElements(false);
    } else if (mode == 1004 || mode == 1005) {
        // The whole line can be outlined only if every element has a width; a smallest width of 0
        // sends it to byElements, which treats the thin elements apart.
        if (polyline.MinWidth() > 0) {
            KObjArray<KgeoFigure> outlines;
            PolylineOutlines(polyline, outlines);
            for (int i = 0; i < outlines.Count(); ++i)
                ConvertFigure(*outlines.Items()[i]);
            outlines.DeleteAll();
        } else {
            byElements(true);
        }
    } else {
        if (DrawThrough(*c.m_mode, polyline))
            EmitPrimitives();
    }
}

// Fills result with copies of the elements, replacing rejected arcs. Sets *replaced to 1 but does
// not clear it, so the caller must start it at 0. An answer of 0 can leave result partly filled;
// the caller deletes it either way.
int KplotCorrectPolylineElements(const KObjArray<KgeoFigure>& elements, KObjArray<KgeoFigure>& result, int* replaced)
{
    const int count = elements.Count();
    for (int i = 0; i < count; ++i) {
        const KgeoFigure& e = *elements.Items()[i];
        switch (e.TypeCode()) {
        case KgeoTypePatArc: {
            const auto& arc = static_cast<const KpatArc&>(e);
            // An arc whose width varies is left alone if the switch says so. Otherwise a rejected
            // arc becomes a straight wide line with the arc's start width along its full length.
            if (!arc.IsUniform() && KplotNotCorrectDiffWidArc()) {
                result.Add(e.Clone());
            } else if (KplotCheckBoardArc(arc, 1)) {
                KplotAppendWideLine(result, arc.start, arc.end, arc.startWidth);
                *replaced = 1;
            } else {
                result.Add(e.Clone());
            }
            break;
        }
        case KgeoTypePatLine:
        case KgeoTypePatFillet:
            result.Add(e.Clone());
            break;
        case KgeoTypePatTanArc:
        case KgeoTypePatOmitTanArc: {
            const auto& tan = static_cast<const KpatTanArc&>(e);
            KgeoArc rounding;
            // A tangent arc that yields no arc, or whose arc is accepted, is copied unchanged.
            if (!tan.GetArc(rounding) || !KplotCheckBoardArc(KpatArc(rounding, tan.width, tan.width), 0)) {
                result.Add(e.Clone());
            } else if (i == 0 || i == count - 1) {
                return 0;   // a rejected tangent arc at an end has no neighbour to meet
            } else {
                KplotReplaceTangentArc(elements, result, tan, rounding, i);
                *replaced = 1;
            }
            break;
        }
        default:
            return 0;
        }
    }
    return 1;
}

// Answers 1 with a usable polyline in result, or 0 when the elements cannot be collected,
// corrected or rebuilt; ClipAndEmitFigures then keeps the original.
int KplotCorrectPolylineArcs(const KpatPolyline& source, KpatPolyline& result)
{
    KObjArray<KgeoFigure> elements;
    KObjArray<KgeoFigure> corrected;
    int replaced = 0;
    const int ok = source.CollectElements(elements) && KplotCorrectPolylineElements(elements, corrected, &replaced);
    int made = 0;
    // With nothing replaced the source is copied directly, which avoids a rebuild from elements.
    if (ok && !replaced) {
        result = source;
        made = 1;
    } else if (ok && result.RebuildFromElements(corrected)) {
        // The flags and dash lengths belong to the polyline and not to its elements, so they are
        // taken over from the source after the rebuild.
        result.SetFlagNibble0(source.flags & 0x0f);
        result.SetFlagNibble1((source.flags >> 4) & 0x0f);
        result.SetDashPattern(source.dash1, source.dash2, source.dash3);
        made = 1;
    }
    elements.DeleteAll();
    corrected.DeleteAll();
    return made;
}

// Corrects an outline's elements; rebuilt into out when something was replaced. 0 on failure.
static int CorrectOutline(const KpatPolygon& outline, KpatPolygon& out, int& replaced)
{
    KObjArray<KgeoFigure> elements;
    KObjArray<KgeoFigure> corrected;
    int here = 0;
    int ok = outline.CollectElements(elements) && KplotCorrectElementArcs(elements, corrected, &here);
    if (ok && here)
        ok = out.SetFromElements(corrected);
    else if (ok)
        out = outline;
    // The result is merged in, not assigned, so that one call after another over a surface's
    // windows keeps the note of an earlier replacement.
    replaced |= here;
    elements.DeleteAll();
    corrected.DeleteAll();
    return ok;
}

// Corrects the outline and each window separately and joins them into a new surface. One that
// fails ends the work with 0, and result is written only on success.
int KplotCorrectSurfaceArcs(const KpatSurface& source, KpatSurface& result)
{
    int replaced = 0;
    KpatPolygon outline;
    if (!CorrectOutline(source, outline, replaced))
        return 0;
    KpatSurface rebuilt(outline);
    int windowReplaced = 0;
    for (const KpatWindow* w = source.FirstWindow(); w != nullptr; w = source.NextWindow(w)) {
        KpatPolygon window;
        if (!CorrectOutline(*w, window, windowReplaced))
            return 0;
        if (KpatWindow* added = rebuilt.AddNewWindow(window.Records(), window.VertexCount()))
            added->penWidth = source.penWidth;
    }
    // Outline and windows are both tested here: the rebuilt surface is used as soon as either
    // changed, and otherwise result is a plain copy of the source.
    if (!replaced && !windowReplaced) {
        result = source;
        return 1;
    }
    // The rebuilt surface started from a bare outline, so its pen width, paint width and paint
    // angle have to be restored from the source.
    rebuilt.penWidth = source.penWidth;
    rebuilt.paintWidth = source.paintWidth;
    rebuilt.SetPaintAngle(source.PaintAngle());
    // This flag bit is cleared only when a window was replaced; a change to the outer outline
    // alone does not touch it.
    if (windowReplaced)
        rebuilt.flags &= ~0x4000;
    result = rebuilt;
    return 1;
}
