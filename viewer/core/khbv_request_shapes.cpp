// The shape listings of the object information report: see khbv_request_shapes.h.
#include "viewer/core/khbv_request_shapes.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_oblong.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_mesh_pattern.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thermal_land.h"
#include "pattern/kpat_vertex.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_figures.h"
#include "viewer/core/khbv_request_text.h"
#include "viewer/core/khbv_units.h"

#include <cmath>
#include <cstdio>
#include <span>

using namespace khbv_request;

namespace {

// Labels of the listings.
enum : int {
    // Label numbers passed to Label, Heading and Line. Names do not carry over to the list in
    // khbv_request_report.cpp: kPenWidth is 57831 here but 57801 there, and 57801 is called
    // kPenWidthColumn here.
    kMeshArrangement = 12371, kMeshDiameter = 12372, kMeshPitch = 12373, kMeshConductor = 12374, kPieces = 12533,
    kMesh = 12590, kMeshAngle = 12591, kArrangeAngle = 12592, kWidth = 57763, kHeight = 57764, kAngle = 57765,
    kLength = 57770, kCoordinate = 57761, kCircle = 57784, kSquare = 57785, kRectangle = 57786, kDonut = 57787,
    kRoundThermal = 57788, kSquareThermal = 57789, kLine = 57790, kSquareLine = 57791, kArea = 57792,
    kOddShape = 57793, kDiameter = 57795, kOuterDiameter = 57796, kInnerDiameter = 57797, kSlitCount = 57798,
    kSlitWidth = 57799, kStartAngle = 57800, kPenWidthColumn = 57801, kNumber = 57802, kAttribute = 57803,
    kAttributeInformation = 57804, kBegin = 57805, kMiddle = 57806, kEnd = 57807, kFilletSuffix = 57808,
    kTangent = 57809, kArcTangent = 57810, kWideWidth = 57811, kNarrowWidth = 57812, kRadius = 57813,
    kArcTangentRadius = 57814, kArcBegin = 57815, kArcCentre = 57816, kArcEnd = 57817, kTangentArc = 57818,
    kPenSquare = 57819, kPenOctagon = 57820, kPenType = 57821, kLineType = 57822, kBrokenLine = 57823,
    kPhantomLine = 57824, kDoublePhantom = 57825, kDash1 = 57826, kDash2 = 57827, kSpacing = 57828,
    kLineLength = 57829, kCutout = 57830, kPenWidth = 57831, kAreaSize = 57832, kPaintingWidth = 57833,
    kPaintingAngle = 57834, kFourPoints = 57869, kFivePoints = 57870, kRound = 57871, kDia = 57872,
    kSquareHoles = 57873, kDiameterWidth = 57866,
};

// Turns the diagonal of a square into its side for the diamond line in DefinitionLines.
constexpr double kSquareRootOfTwo = 1.4142135623730951;

// The format must hold exactly one %s. The string goes in as c_str(), because a std::string cannot
// be passed to snprintf's variable arguments. Results longer than 511 characters are cut off.
std::string Format(const char* format, const std::string& a)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, a.c_str());
    return buffer;
}

// The format must take exactly one int; the overload is chosen by the type of the second argument.
std::string Format(const char* format, int n)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

// "\n%4d:[x,y]" with fixed coordinates.
std::string RowStart(int row, const KgeoPoint& p)
{
    // The line feed stands in front, not at the end, so callers can go on adding attributes to the
    // row. Whoever writes the last row must therefore add the closing line feed.
    return "\n" + Format("%4d", row) + ":[" + Fixed(p.x) + "," + Fixed(p.y) + "]:";
}

// The leading colon closes the width column of the vertex list. Outline rows have no such column
// and format their attribute without it.
std::string Attribute(int label)
{
    return Format(":%-15s:", Label(label));
}

// Gives null for a primitive without figures, so callers test the result before asking for its
// type.
const KgeoFigure* FirstFigure(const KhbvDBPrim& prim)
{
    return prim.FigureCount() > 0 ? prim.FigureAt(0) : nullptr;
}

// The taper of a fillet record: its name and its values in parentheses, written around an arrow.
struct Taper {
    std::string name;
    std::string values;
    // The arrow is left to the caller, because the same taper is drawn in one direction or the
    // other depending on which point it is attached to.
    std::string With(const char* arrow) const { return name + arrow + values; }
};

Taper TaperAt(KpatVertexSpan records, std::size_t i)
{
    const KpatVertex& record = records[i];
    KpatFillet fillet;
    // When no fillet can be made from the record, the taper is still described, with a narrow
    // width of 0 and as an ordinary tangent.
    const bool found = record.GetFillet(fillet, records) != 0;
    const bool arcTangent = found && fillet.HasArcFlanks() != 0;
    double radius = 0.0;
    if (found && record.Has(KpatVertexFilletOption)) {
        KgeoArc right, left;
        fillet.SideArcs(&right, &left);
        // Only the right side arc is read for the radius, and its sign is dropped.
        radius = std::abs(right.radius);
    }
    // In a fillet record x holds half the wide width, hence the doubling, and y holds the length.
    std::string values = "(" + Label(kWideWidth) + "=" + Short(2.0 * record.x) + "," + Label(kLength) + "=" +
                       Short(record.y) + "," + Label(kNarrowWidth) + "=" + Short(found ? fillet.width : 0);
    if (arcTangent)
        values += "," + Label(kArcTangentRadius) + "=" + Short(radius);
    return {Label(arcTangent ? kArcTangent : kTangent), values + ")"};
}

}  // namespace

// Looks only at the first figure and writes nothing unless that is a polyline.
void KhbvRequestLineStyle(std::string& out, const KhbvDBPrim& prim)
{
    const KgeoFigure* first = FirstFigure(prim);
    if (first == nullptr || first->TypeCode() != KgeoTypePatPolyline)
        return;
    const auto& polyline = static_cast<const KpatPolyline&>(*first);
    // The low four bits of the flags are the line style, the next four the pen. Flags 0x21 mean
    // style 1, a broken line, and pen 2, an octagon.
    const int style = polyline.flags & 0xF;
    const int pen = (polyline.flags >> 4) & 0xF;
    if (style == 1) {
        out += Heading(kLineType) + Label(kBrokenLine) + " (" + Label(kDash1) + "=" + Short(polyline.dash1) + "," +
               Label(kSpacing) + "=" + Short(polyline.dash2) + ")\n";
    } else if (style == 2 || style == 3) {
        // The labels do not follow the field names: the second dash is stored in dash3, and dash2
        // is the spacing, as it is for the broken line.
        out += Heading(kLineType) + Label(style == 2 ? kPhantomLine : kDoublePhantom) + " (" + Label(kDash1) + "=" +
               Short(polyline.dash1) + "," + Label(kDash2) + "=" + Short(polyline.dash3) + "," + Label(kSpacing) +
               "=" + Short(polyline.dash2) + ")\n";
    }
    // Other pen values, 0 among them, get no pen line.
    if (pen == 1 || pen == 2)
        out += Heading(kPenType) + Label(pen == 1 ? kPenSquare : kPenOctagon) + "\n";
}

// The caller names the type it expects, and nothing is written when the first figure has another
// one. Both types in use, surface and mesh plane, are read through KpatSurface.
void KhbvRequestSurfaceLines(std::string& out, const KhbvDBPrim& prim, int typeCode)
{
    const KgeoFigure* first = FirstFigure(prim);
    if (first == nullptr || first->TypeCode() != typeCode)
        return;
    const auto& surface = static_cast<const KpatSurface&>(*first);
    out += Line(kPenWidth, Short(surface.penWidth));
    out += Line(kPaintingWidth, Short(surface.paintWidth));
    // The painting direction is a vector; atan2 gives its angle in radians for every quadrant, so
    // (1, 1) becomes 45 degrees.
    out += Line(kPaintingAngle, Degrees(std::atan2(static_cast<double>(surface.paintDirection.y),
                                                   static_cast<double>(surface.paintDirection.x))));
}

void KhbvRequestShapes(std::string& out, const KhbvDBPrim& prim, bool surfaceLines)
{
    // These lines describe the first figure only and come once, ahead of all listings.
    if (surfaceLines)
        KhbvRequestSurfaceLines(out, prim, KgeoTypePatSurface);
    for (int i = 0; i < prim.FigureCount(); ++i) {
        const KgeoFigure* figure = prim.FigureAt(i);
        if (figure == nullptr)
            continue;
        // Polylines are listed with their widths, surfaces and mesh planes as outlines. Figures of
        // other types are passed over without a mark.
        const int type = figure->TypeCode();
        if (type == KgeoTypePatPolyline)
            KhbvRequestVertexList(out, *figure);
        else if (type == KgeoTypePatSurface || type == KgeoTypePatMeshPlane)
            KhbvRequestAreaOutline(out, *figure);
    }
}

// Lists the vertices of a polyline, one row per point and three per arc. Fillet records get no
// row; their taper is added to the row of the point it belongs to. Two values are carried from
// record to record: the current width and a taper still waiting for its point.
void KhbvRequestVertexList(std::string& out, const KgeoFigure& figure)
{
    if (figure.TypeCode() != KgeoTypePatPolyline)
        return;
    const auto& polyline = static_cast<const KpatPolyline&>(figure);
    out += Line(kLineLength, Short(polyline.Length())) + "\n";
    out += Format("%4s", Label(kNumber)) + Format(":%23s", Label(kCoordinate)) + Format(":%10s", Label(kPenWidthColumn)) +
           Format(":%-15s", Label(kAttribute)) + ":" + Label(kAttributeInformation);
    const KpatVertexSpan records = polyline.UsedRecords();
    // Returning here also keeps records.size() - 1 below from wrapping around.
    if (records.empty()) {
        out += "\n";
        return;
    }
    const std::size_t last = records.size() - 1;
    // Counts printed rows, not records, since an arc fills several rows and a fillet none.
    int row = 1;
    // Rounded and fillet points do not supply a line width, so the last known one is shown for
    // them; before any is known it is 0.
    std::int32_t width = 0;
    bool taperPending = false;
    Taper pending;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const KpatVertex& record = records[i];
        switch (record.Kind()) {
        case KpatKindArc: {
            KpatArc arc;
            // A record that gives no arc adds no row, and the loop goes on with the very next
            // record.
            if (record.Has(KpatVertexArcStart | KpatVertexArcEnd) || !record.GetPatArc(arc, records.subspan(i)))
                break;
            out += RowStart(row++, arc.start) + Fixed(arc.startWidth) + Attribute(kArcBegin) + Label(kRadius) + "=" +
                   Short(std::abs(arc.radius));
            // When the arc's first record is also the last in the list, only its begin row is
            // written.
            if (i != last)
                out += RowStart(row++, arc.Centre()) + Fixed(arc.startWidth) + Attribute(kArcCentre);
            if (i != last)
                out += RowStart(row++, arc.end) + Fixed(arc.endWidth) + Attribute(kArcEnd);
            // Points behind the arc that carry no width of their own continue with the width at
            // its end.
            width = arc.endWidth;
            // An arc takes three records; with the loop's own step this moves from record 4 to
            // record 7.
            i += 2;
            break;
        }
        case KpatKindPoint: {
            if (!record.Has(KpatVertexRounded) && !record.Has(KpatVertexFillet))
                width = record.width;
            // A fillet record with a non-zero ValueHalf() belongs to the point before it. Looking
            // one record ahead is needed because the point's name is written before the fillet is
            // reached.
            const bool taperFollows =
                i < last && records[i + 1].Kind() == KpatKindFillet && records[i + 1].ValueHalf() != 0;
            // Begin and end go by record index, so a point followed by a fillet as the last record
            // is named a middle one, and a single point is named begin.
            std::string name = Label(i == 0 ? kBegin : i == last ? kEnd : kMiddle);
            if (taperPending || taperFollows)
                name += Label(kFilletSuffix);
            out += RowStart(row++, {record.x, record.y}) + Fixed(width) + Format(":%-15s:", name);
            // For a rounded point the width field holds the value of the tangent arc, which is why
            // it was not taken as a line width above.
            if (record.Has(KpatVertexRounded))
                out += Label(kTangentArc) + "=" + Short(record.width);
            if (taperPending) {
                out += pending.With(" -<= ");
                taperPending = false;
            }
            break;
        }
        case KpatKindFillet: {
            const Taper taper = TaperAt(records, i);
            if (record.ValueHalf() != 0) {
                // In the order fillet, point, fillet the point between can already have a taper in
                // its row, so the second one is set off with a semicolon.
                if (i >= 2 && records[i - 2].Kind() == KpatKindFillet)
                    out += "; ";
                out += taper.With(" =>- ");
            } else {
                // This taper belongs to the next point, whose row does not exist yet. It is held
                // here and written once that row has been started.
                pending = taper;
                taperPending = true;
            }
            break;
        }
        default:
            break;
        }
    }
    out += "\n";
}

// Lists the outer outline of a polygon and, for surfaces and mesh planes, the outline of each
// cut-out. Widths are not shown, so the table has no width column.
void KhbvRequestOutline(std::string& out, const KpatPolygon& polygon)
{
    out += "\n" + Format("%4s", Label(kNumber)) + Format(":%23s", Label(kCoordinate)) + Format(":%-15s", Label(kAttribute)) +
           ":" + Label(kAttributeInformation);
    int row = 1;
    // The row counter is captured by reference, so the numbers run on through the cut-outs: after
    // an outer outline of 4 rows the first cut-out starts with 5.
    auto rows = [&out, &row](const KpatPolygon& outline) {
        const KpatVertexSpan records(outline.Records(), static_cast<std::size_t>(outline.VertexCount()));
        // An empty outline must not compute size() - 1, which would wrap around for an unsigned
        // type.
        const std::size_t last = records.empty() ? 0 : records.size() - 1;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const KpatVertex& record = records[i];
            if (record.Kind() == KpatKindArc) {
                KpatArc arc;
                if (record.Has(KpatVertexArcStart | KpatVertexArcEnd) || !record.GetPatArc(arc, records.subspan(i)))
                    continue;
                out += RowStart(row++, arc.start) + Format("%-15s:", Label(kArcBegin)) + Label(kRadius) + "=" +
                       Short(std::abs(arc.radius));
                out += RowStart(row++, arc.Centre()) + Format("%-15s:", Label(kArcCentre));
                out += RowStart(row++, arc.end) + Format("%-15s:", Label(kArcEnd));
                // Steps over the other two records of the arc, which its three rows already cover.
                i += 2;
            } else if (record.Kind() == KpatKindPoint) {
                out += RowStart(row++, {record.x, record.y}) +
                       Format("%-15s:", Label(i == 0 ? kBegin : i == last ? kEnd : kMiddle));
                // As in the vertex list, the width field of a rounded point holds the tangent arc
                // value.
                if (record.Has(KpatVertexRounded))
                    out += Label(kTangentArc) + "=" + Short(record.width);
            }
        }
        out += "\n";
    };
    rows(polygon);
    // Only these two types are read as KpatSurface, which the walk through the windows needs. Any
    // other polygon ends with its outer outline.
    if (polygon.TypeCode() != KgeoTypePatSurface && polygon.TypeCode() != KgeoTypePatMeshPlane)
        return;
    const auto& surface = static_cast<const KpatSurface&>(polygon);
    for (const KpatWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w)) {
        // No line feed is needed here, because the rows start with one and the lambda closes even
        // an empty outline.
        out += "---- " + Label(kCutout) + " ----";
        rows(*w);
    }
}

void KhbvRequestAreaOutline(std::string& out, const KgeoFigure& figure)
{
    const int type = figure.TypeCode();
    if (type != KgeoTypePatSurface && type != KgeoTypePatMeshPlane)
        return;
    // The area of a mesh plane is left to KhbvRequestMesh, which writes it before it calls this
    // function; doing it here too would show it twice.
    if (type == KgeoTypePatSurface) {
        static constexpr double kPerMm[] = {1.0, 0.03937007874015748, 39.37007874015748, 1000.0};
        const int unit = KhbvDisplayUnit();
        // Also keeps the index inside the four factors; for another display unit the area line is
        // left out.
        if (unit >= 1 && unit <= 4) {
            // The factor converts a length, so the area is multiplied by it twice. In unit 1, a
            // square with sides of 100000 has an area of 1e10, and 1e10 * 0.00001 * 0.00001 gives
            // 1.
            const double f = 0.00001 * kPerMm[unit - 1];
            out += Line(kAreaSize, KhbvFormatReal(figure.Area() * f * f));
        }
    }
    KhbvRequestOutline(out, static_cast<const KpatPolygon&>(static_cast<const KpatSurface&>(figure)));
}

// Writes the name of the shape and then its measures. Shapes drawn as a line, an area or a
// rectangle with a pen width also carry the odd-shape mark behind the name.
void KhbvRequestPadShape(std::string& out, const KgeoFigure& figure)
{
    const std::string oddShape = "(" + Label(kOddShape) + ")\n";
    switch (figure.TypeCode()) {
    case KgeoTypeCircle:
        out += Label(kCircle) + "\n" + Line(kDiameter, Short(2.0 * static_cast<const KgeoCircle&>(figure).radius));
        break;
    case KgeoTypeDonut: {
        const auto& donut = static_cast<const KgeoDonut&>(figure);
        out += Label(kDonut) + "\n" + Line(kOuterDiameter, Short(2.0 * donut.radius)) +
               Line(kInnerDiameter, Short(2.0 * donut.inner));
        break;
    }
    case KgeoTypeOblong: {
        const auto& oblong = static_cast<const KgeoOblong&>(figure);
        out += Label(kLine) + oddShape;
        const KgeoPoint ends[] = {oblong.start, oblong.end};
        // The oblong is listed through a temporary polyline from start to end, so that it gets the
        // same table as a real line; the width is set for the width column.
        KpatPolyline line(ends, 2);
        line.SetWidth(oblong.width, -1);
        KhbvRequestVertexList(out, line);
        break;
    }
    case KgeoTypePatPolyline: {
        // Same pen bits as in KhbvRequestLineStyle. Only the square pen has a name of its own
        // here, the octagon is shown as a plain line.
        const int pen = (static_cast<const KpatPolyline&>(figure).flags >> 4) & 0xF;
        out += Label(pen == 1 ? kSquareLine : kLine) + oddShape;
        KhbvRequestVertexList(out, figure);
        break;
    }
    case KgeoTypePatSurface:
        out += Label(kArea) + oddShape + Line(kPenWidthColumn, Short(static_cast<const KpatSurface&>(figure).penWidth));
        KhbvRequestAreaOutline(out, figure);
        break;
    case KgeoTypePatRectangle: {
        const auto& rectangle = static_cast<const KpatRectangle&>(figure);
        out += Label(rectangle.width == rectangle.height ? kSquare : kRectangle);
        // A pen width of 1 or more adds the odd-shape mark and the pen line. Otherwise only the
        // line feed is added to finish the name.
        if (rectangle.penWidth < 1)
            out += "\n";
        else
            out += oddShape + Line(kPenWidthColumn, Short(rectangle.penWidth));
        out += Line(kWidth, Short(rectangle.width)) + Line(kHeight, Short(rectangle.height)) +
               Line(kAngle, Degrees(rectangle.angle));
        break;
    }
    case KgeoTypePatThrmRndLand:
    case KgeoTypePatThrmSqrLand: {
        const auto& land = static_cast<const KpatThermalLand&>(figure);
        // Radii are doubled into diameters. The spoke angle counts steps of 45 degrees, so 1 is
        // printed as 45 and 2 as 90.
        out += Label(figure.TypeCode() == KgeoTypePatThrmRndLand ? kRoundThermal : kSquareThermal) + "\n" +
               Line(kOuterDiameter, Short(2.0 * land.radius)) + Line(kInnerDiameter, Short(2.0 * land.inner)) +
               Line(kSlitWidth, Short(land.spokeWidth)) + Heading(kSlitCount) + Format("%d\n", land.spokeCount) +
               Heading(kStartAngle) + Format("%d\n", land.spokeAngle * 45);
        break;
    }
    default:
        out += "-----\n";
        break;
    }
}

namespace {

// An unknown shape gives an empty name, which KhbvRequestMesh takes as the sign to use the
// definition's own name.
std::string HoleShapeName(int shape)
{
    switch (shape) {
    case KpatMeshRound:
        return Label(kRound);
    case KpatMeshSquare:
        return Label(kSquareHoles);
    case KpatMeshDia:
        return Label(kDia);
    default:
        return "";
    }
}

std::string Arrangement(int arrangement)
{
    // The own-transform bit can be set along with the arrangement and must be masked out, or
    // neither comparison would match.
    const int type = arrangement & ~KpatMeshOwnTransform;
    if (type != KpatMeshFourPoints && type != KpatMeshFivePoints)
        return "";
    return Line(kMeshArrangement, Label(type == KpatMeshFourPoints ? kFourPoints : kFivePoints));
}

// The lines of one mesh definition after its mesh line.
std::string DefinitionLines(const KpatMeshGrid& grid)
{
    std::string text = Line(kMeshAngle, Degrees(grid.meshAngle));
    // A diamond is given by its diagonal, so the side is added in parentheses: a diagonal of 1000
    // has a side of about 707.
    if (grid.holeShape == KpatMeshDia)
        text += Line(kDiameterWidth, Short(grid.diameter) + " (" + Short(grid.diameter / kSquareRootOfTwo) + ")");
    else
        text += Line(kMeshDiameter, Short(grid.diameter));
    text += Line(kMeshPitch, Short(grid.pitch)) + Line(kMeshConductor, Short(grid.clearance));
    return text + Arrangement(grid.arrangement) + Line(kArrangeAngle, Degrees(grid.arrangeAngle));
}

}  // namespace

// Writes the area and painting lines of the mesh plane, its default definition, its further
// definitions and at last the outlines. Nothing is written unless the first figure is a mesh
// plane.
void KhbvRequestMesh(std::string& out, const KhbvDBPrim& prim, bool everyDefinition)
{
    const KgeoFigure* first = FirstFigure(prim);
    if (first == nullptr || first->TypeCode() != KgeoTypePatMeshPlane)
        return;
    const auto& plane = static_cast<const KpatMeshPlane&>(*first);
    KhbvRequestSurfaceLines(out, prim, KgeoTypePatMeshPlane);
    static constexpr double kPerMm[] = {1.0, 0.03937007874015748, 39.37007874015748, 1000.0};
    const int unit = KhbvDisplayUnit();
    if (unit >= 1 && unit <= 4) {
        // The length factor applies twice here as well: in unit 4 it is 0.01, so an area of
        // 1000000 is shown as 100.
        const double f = 0.00001 * kPerMm[unit - 1];
        out += Line(kAreaSize, KhbvFormatReal(plane.Area() * f * f));
    }
    const int further = plane.PatternCount();
    // The word "default" is added only when further definitions follow from which it must be told
    // apart.
    out += further < 1 ? "--- Mesh Info. ---\n" : "--- Mesh Info. default ---\n";
    out += Heading(kMesh) + HoleShapeName(plane.grid.holeShape) + "(" + std::to_string(KhbvMeshHoleCount(&plane)) +
           Label(kPieces) + ")\n";
    out += DefinitionLines(plane.grid);
    int j = 1;
    // Stops at the end of the list or after the stated number of patterns, whichever comes first.
    for (const KpatMeshPattern* p = plane.patterns; p != nullptr && j <= further; p = p->next, ++j) {
        out += Format("--- Mesh Info. (%d) ---\n", j);
        std::string shape = HoleShapeName(p->grid.holeShape);
        if (shape.empty() && p->grid.name != nullptr)
            shape = p->grid.name;
        out += Heading(kMesh) + shape + "(" + std::to_string(KhbvMeshParamsHoleCount(p)) + Label(kPieces) + ")\n";
        // The full text asks for these lines, the report in pieces does not; the title and mesh
        // line above are written for both.
        if (everyDefinition)
            out += DefinitionLines(p->grid);
    }
    // Starts at figure 0 again, so the outline of the mesh plane itself is listed too, followed by
    // those of the other figures.
    for (int i = 0; i < prim.FigureCount(); ++i) {
        const KgeoFigure* figure = prim.FigureAt(i);
        if (figure == nullptr)
            continue;
        if (figure->TypeCode() == KgeoTypePatPolyline)
            KhbvRequestVertexList(out, *figure);
        else if (figure->TypeCode() == KgeoTypePatSurface || figure->TypeCode() == KgeoTypePatMeshPlane)
            KhbvRequestAreaOutline(out, *figure);
    }
}
