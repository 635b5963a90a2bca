// The square thermal land: pieces of the square annulus between the spokes, bounded by the spoke edges
// that meet on the bisector of each gap, and spoke bars reaching the squares' corners.
#include "pattern/kpat_thrm_sqr_land.h"

#include <cmath>
#include <vector>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_figure_store.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_surface.h"

KpatThrmSqrLand::KpatThrmSqrLand(const KpatThermalLand& other) : KpatThermalLand()
{
    static_cast<KgeoDonut&>(*this) = other;
    CopySpokes(other);
}

KgeoFigure* KpatThrmSqrLand::Clone() const
{
    return new KpatThrmSqrLand(*this);
}

KgeoFigure* KpatThrmSqrLand::CopyInto(KgeoFigureStore& store) const
{
    return KgeoCopyPlainInto(*this, store);
}

int KpatThrmSqrLand::TypeCode() const
{
    return KgeoTypePatThrmSqrLand;
}

double KpatThrmSqrLand::SpokeMeetRadius(double* half) const
{
    *half = spokeCount > 0 ? 3.14159265358979323846 / spokeCount : 0.0;
    return MeetRadius();
}

namespace {

// The axis-parallel square of side 2 r about c (sizes past the coordinate range saturate).
KgeoBox SquareOf(const KgeoPoint& c, std::int32_t r)
{
    return KgeoBox(c, KgeoClamp32(2 * std::int64_t{r}), KgeoClamp32(2 * std::int64_t{r}));
}

// a - b, saturating.
std::int32_t Less(std::int32_t a, std::int32_t b)
{
    return KgeoClamp32(std::int64_t{a} - b);
}

// Where the segment from t outwards leaves the square (the crossing that lies on the segment).
bool ExitPoint(const KgeoBox& square, const KgeoLine& segment, KgeoPoint* out)
{
    KgeoPoint corners[4];
    square.Corners(corners);
    for (int i = 0; i < 4; ++i) {
        const KgeoLine side(corners[i], corners[(i + 1) % 4]);
        double s = 0.0, u = 0.0;
        if (segment.IntersectParams(side, &s, &u) && s >= 0.0 && s <= 1.0 && u >= 0.0 && u <= 1.0) {
            *out = {KgeoRound(segment.start.x + s * segment.Dx()), KgeoRound(segment.start.y + s * segment.Dy())};
            return true;
        }
    }
    return false;
}

// The boundary of one gap on one square: the spoke edges' exits and the corners within the gap's span, in
// counter-clockwise order about the land's centre; the meeting point alone when it lies outside.
std::vector<KgeoPoint> GapBoundary(const KgeoBox& square, const KgeoArc& span, const KgeoPoint& centre)
{
    const KgeoPoint t = span.Centre();
    if (!square.ContainsPoint(t))
        return {t};
    std::vector<KgeoPoint> points;
    KgeoPoint exit;
    if (ExitPoint(square, KgeoLine(t, span.start), &exit))
        points.push_back(exit);
    const KgeoPoint corners[4] = {{square.x1, square.y1}, {square.x2, square.y1}, {square.x2, square.y2}, {square.x1, square.y2}};
    for (const KgeoPoint& c : corners) {
        if (span.InSpan(c))
            points.push_back(c);
    }
    if (ExitPoint(square, KgeoLine(t, span.end), &exit))
        points.push_back(exit);
    for (std::size_t pass = 0; pass < points.size(); ++pass) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            if (KgeoCrossProduct(centre, points[i], points[i + 1]) < 0.0)
                std::swap(points[i], points[i + 1]);
        }
    }
    return points;
}

}  // namespace

int KpatThrmSqrLand::CopperPieces(Pieces& pieces) const
{
    for (auto& p : pieces)
        p.reset();
    const int n = spokeCount;
    if (n <= 0)
        return 0;
    const KgeoBox outer = SquareOf(centre, radius);
    const KgeoBox innerSquare = SquareOf(centre, inner);
    if (n == 1)
        return SingleSpokePiece(pieces, outer, innerSquare);
    double half = 0.0;
    const double a = SpokeMeetRadius(&half);
    const double first = FirstSpokeAngle();
    const KgeoPoint t{KgeoRound(centre.x + a * std::cos(first + half)), KgeoRound(centre.y + a * std::sin(first + half))};
    if (!outer.ContainsPoint(t))
        return n;   // the spoke edges meet outside the land: no copper between them
    KgeoArc span(t, KgeoClamp32(4 * std::int64_t{radius}), first, first + SpokeStep(), 0);
    for (int k = 0; k < n; ++k) {
        const std::vector<KgeoPoint> in = GapBoundary(innerSquare, span, centre);
        const std::vector<KgeoPoint> out = GapBoundary(outer, span, centre);
        std::vector<KgeoPoint> outline(in.begin(), in.end());
        outline.insert(outline.end(), out.rbegin(), out.rend());
        pieces[static_cast<std::size_t>(k)] = std::make_unique<KpatPolygon>(outline.data(), static_cast<int>(outline.size()));
        span.Rotate(SpokeStep(), centre);
    }
    return n;
}

int KpatThrmSqrLand::SingleSpokePiece(Pieces& pieces, const KgeoBox& o, const KgeoBox& i) const
{
    const std::int32_t t = static_cast<std::int16_t>(spokeAngle * 45);
    const std::int32_t turn = t - t % 90;
    std::vector<KgeoPoint> points;
    if (t % 90 != 0) {
        const double c = spokeWidth / std::sqrt(2.0);
        if (2.0 * radius < c)
            return 1;
        const std::int32_t k = KgeoRound(c);
        points = {{Less(i.x2, k), i.y2}, {i.x1, i.y2}, {i.x1, i.y1}, {i.x2, i.y1}, {i.x2, Less(i.y2, k)},
                  {o.x2, Less(o.y2, k)}, {o.x2, o.y1}, {o.x1, o.y1}, {o.x1, o.y2}, {Less(o.x2, k), o.y2}};
    } else {
        if (radius < spokeWidth / 2.0)
            return 1;
        const std::int32_t v = KgeoRound(spokeWidth / 2.0);
        const std::int32_t cy = centre.y;
        points = {{i.x2, Less(cy, -v)}, {i.x2, i.y2}, {i.x1, i.y2}, {i.x1, i.y1}, {i.x2, i.y1}, {i.x2, Less(cy, v)},
                  {o.x2, Less(cy, v)}, {o.x2, o.y1}, {o.x1, o.y1}, {o.x1, o.y2}, {o.x2, o.y2}, {o.x2, Less(cy, -v)}};
    }
    pieces[0] = std::make_unique<KpatPolygon>(points.data(), static_cast<int>(points.size()));
    if (turn != 0)
        pieces[0]->Rotate(turn * 3.14159265358979323846 / 180.0, centre);
    return 1;
}

int KpatThrmSqrLand::SpokePolygons(Spokes& spokes) const
{
    return SpokeBars(spokes, radius * 1.4142135623730951);
}

std::unique_ptr<KgeoFigure> KpatThrmSqrLand::Ring() const
{
    auto ring = std::make_unique<KpatSurface>(SquareOf(centre, radius));
    ring->AddNewWindow(SquareOf(centre, inner));
    return ring;
}
