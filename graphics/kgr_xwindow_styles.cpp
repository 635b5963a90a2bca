// Line styles and fill patterns of the window device: the styled polyline (dash sequences cut into pieces,
// dotted lines through 8 x 8 brushes or the dotted pen, style 4 through a 3-pixel geometric pen) and the
// polygon and polygon-set fills (outline, solid, hatch, cross-hatch; a user pattern fills solid through the
// pattern brush).
#include <algorithm>
#include <cmath>

#include "foundation/kgeo_round.h"
#include "graphics/kgr_hatch.h"
#include "graphics/kgr_point_helpers.h"
#include "graphics/kgr_xwindow.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;

// Style 4's dash entries through a signed 8-bit conversion: 0 becomes 1, and entries above 127 pixels
// (which the conversion would turn negative) are held at 127.
int StyleFourEntry(std::uint32_t v)
{
    if (v == 0)
        return 1;
    return static_cast<int>(std::min<std::uint32_t>(v, 127));
}

}  // namespace

// The dash sequence of the line style as doubles (on, off, ...); answers its length minus 2.
int KgrXWindow::DashSequence(double* seq) const
{
    const std::uint32_t* t = DashTable().words;
    switch (LineStyle()) {
    case 2:
        seq[0] = t[2];
        seq[1] = t[3];
        seq[2] = t[4];
        seq[3] = t[3];
        return 2;
    case 3:
        seq[0] = t[5];
        seq[1] = t[6];
        seq[2] = t[7];
        seq[3] = t[6];
        seq[4] = t[7];
        seq[5] = t[6];
        return 4;
    default:
        seq[0] = t[0];
        seq[1] = t[1];
        return 0;
    }
}

// A dotted style-2 line drawn segment by segment: axis-parallel segments through the dotted brushes from
// the segment's own start, slanted ones with the dotted pen.
static void DottedSegments(KgrXWindow* w, const KgeoPoint* points, int count, bool gap3, GdiColor colour)
{
    const GdiPen dotPen = GdiPen::Dot(colour);
    for (int i = 0; i + 1 < count; ++i) {
        const KgeoPoint& a = points[i];
        const KgeoPoint& b = points[i + 1];
        if (a.x == b.x && a.y != b.y) {
            w->BackPatBltDotted(a.x, std::min(a.y, b.y), 1, std::abs(b.y - a.y), true, gap3, a.x, 0);
        } else if (a.y == b.y) {
            w->BackPatBltDotted(std::min(a.x, b.x), a.y, std::abs(b.x - a.x), 1, false, gap3, 0, a.y);
        } else {
            const KgeoPoint line[2] = {a, b};
            w->BackLineWithPen(dotPen, line, 2);
        }
    }
}

void KgrXWindow::DrawStyledPolyline(const KgeoPoint* points, int count, int h)
{
    if (count < 1)
        return;
    double seq[6];
    const int n = DashSequence(seq);
    const int length = n + 2;
    const int width = GetLineWidth();
    BeginBatch();
    if (width <= 1 || LineStyle() == 4) {
        if (LineStyle() == 2 && std::any_of(seq, seq + n, [](double v) { return v == 0.0; })) {
            DottedSegments(this, points, count, seq[1] == 3.0, RgbOf(Color()));
            EndBatch();
            return;
        }
        if (LineStyle() == 4) {
            const GdiPen pen = GdiPen::Geometric(RgbOf(Color()), 3,
                                                 {StyleFourEntry(DashTable().words[0]), StyleFourEntry(DashTable().words[1])});
            if (count >= 2)
                BackLineWithPen(pen, points, count);
            EndBatch();
            return;
        }
    }
    double sum = 0;
    for (int i = 0; i < length; ++i)
        sum += seq[i];
    if (sum <= 0) {   // a sequence of nothing but zeros has no dashes: draw the line whole
        BackPolyline(points, count);
        EndBatch();
        return;
    }
    // The dash walker: position and entry carry over from segment to segment.
    int entry = -1;
    double position = 0;
    double pieceLength = 0;
    for (int k = 0; k + 1 < count; ++k) {
        const KgeoPoint& a = points[k];
        const KgeoPoint& b = points[k + 1];
        double ux, uy;
        const double segment = KgrDistanceAndDirection(a, b, &ux, &uy);
        KgeoPoint pieceStart = a;
        while (position < segment) {
            const KgeoPoint p{KgeoRound(a.x + position * ux), KgeoRound(a.y + position * uy)};
            if (entry >= 0 && entry % 2 == 0)
                DashPiece(a, b, pieceStart, p, pieceLength, h);
            pieceStart = p;
            entry = (entry + 1) % length;
            position += seq[entry];
            pieceLength = seq[entry];
        }
        const double overhang = position - segment;
        position = overhang;
        pieceLength = seq[std::max(entry, 0)] - overhang;
        if (entry >= 0 && entry % 2 == 0)
            DashPiece(a, b, pieceStart, b, pieceLength, h);
        pieceLength = overhang;
    }
    EndBatch();
}

// ---- Polygons ----

void KgrXWindow::PolygonFill(int pattern, const KgeoPoint* points, int count, const KgeoBoxRep* repeatFreeBox)
{
    switch (pattern) {
    case 0: PolygonOutline(points, count); break;
    case 2: PolygonHatch(points, count); break;
    case 3: PolygonCrossHatch(points, count); break;
    default: PolygonSolid(points, count, repeatFreeBox); break;
    }
}

void KgrXWindow::PolygonOutline(const KgeoPoint* points, int count)
{
    if (count <= 0)
        return;
    BeginBatch();
    if (LineStyle() == 4) {
        const KgeoPoint edge[2] = {points[0], points[count - 1]};
        DrawStyledPolyline(edge, 2, 0);
        DrawStyledPolyline(points, count, 0);
    } else {
        outline_.assign(points, points + count);
        outline_.push_back(points[0]);
        BackPolyline(outline_.data(), count + 1);
    }
    EndBatch();
}

// The points less those equal to the one before them (the first two always kept), into `out`; answers
// their number.
int KgrXWindow::DropRepeatedPoints(const KgeoPoint* points, int count, std::vector<KgeoPoint>& out)
{
    out.clear();
    for (int i = 0; i < count; ++i) {
        if (i >= 2 && points[i] == out.back())
            continue;
        out.push_back(points[i]);
    }
    return static_cast<int>(out.size());
}

// The points less repeats go straight into the raster engine's form, boxed on the way. An outline drawn
// before the fill (a user pattern's, or that of three points or fewer) draws through those points first:
// the fill then takes its points again.
void KgrXWindow::PolygonSolid(const KgeoPoint* points, int count, const KgeoBoxRep* repeatFreeBox)
{
    if (count <= 0)
        return;
    const GdiRect box = ToGdiPointsDroppingRepeats(points, count, repeatFreeBox);
    const int m = static_cast<int>(gdiPoints_.size());
    const bool user = FillPattern() > 6;
    BeginBatch();
    if ((user || m <= 3) && PatternOutline() == 1) {
        // The outline's own count: the drop rule is written twice (here and in the raster form), and
        // outline_ must never be read past what it holds.
        const int kept = DropRepeatedPoints(points, count, outline_);
        work2_.assign(outline_.begin(), outline_.end());
        if (!(points[m - 1] == points[0]))
            work2_.push_back(points[0]);
        BackPolyline(work2_.data(), static_cast<int>(work2_.size()));
        SetPatternFill(user ? 1 : 0);
        if (kept > 2)
            BackPolygon(outline_.data(), kept);
    } else {
        SetPatternFill(user ? 1 : 0);
        if (m > 2)
            BackGdiPolygon(box, m);
    }
    SetPatternFill(0);
    EndBatch();
}

// One ring in the hatch frame: turned by the angle, consecutive equal points dropped.
static std::vector<KgeoPoint> Rotated(const KgeoPoint* points, int count, double c, double s)
{
    std::vector<KgeoPoint> out;
    out.reserve(static_cast<std::size_t>(count) + 2);
    for (int i = 0; i < count; ++i) {
        const double x = points[i].x, y = points[i].y;
        const KgeoPoint p{KgeoRound(s * y + c * x), KgeoRound(c * y - s * x)};
        if (out.empty() || !(p == out.back()))
            out.push_back(p);
    }
    return out;
}

// Closes a ring by its first point, the closing point moving back over points equal to it.
static void CloseRing(std::vector<KgeoPoint>& ring)
{
    if (ring.empty())
        return;
    const KgeoPoint first = ring.front();
    while (ring.size() > 1 && ring.back() == first)
        ring.pop_back();
    ring.push_back(first);
}

void KgrXWindow::HatchScan(const std::vector<std::vector<KgeoPoint>>& rings, double c, double s)
{
    std::vector<KgrHatchSegment> segments;
    int pitch = GetDashPitch();
    KgrHatchRings(rings, c, s, pitch <= 0 ? 1 : pitch, HatchScanLow(), HatchScanHigh(), segments);
    for (const KgrHatchSegment& seg : segments)
        BackLine(seg.a.x, seg.a.y, seg.b.x, seg.b.y);
}

void KgrXWindow::PolygonHatch(const KgeoPoint* points, int count)
{
    BeginBatch();
    if (PatternOutline() == 1)
        PolygonOutline(points, count);
    if (count >= 3) {
        const double theta = -TextAngle() * kDegrees;
        const double c = std::cos(theta), s = std::sin(theta);
        std::vector<std::vector<KgeoPoint>> rings(1, Rotated(points, count, c, s));
        std::vector<KgeoPoint>& ring = rings[0];
        ring.resize(static_cast<std::size_t>(KgrSimplifyOutline(ring.data(), static_cast<int>(ring.size()))));
        if (!ring.empty()) {
            const KgeoPoint first = ring[0];
            ring.push_back({KgeoClamp32(std::int64_t{first.x} + 1), KgeoClamp32(std::int64_t{first.y} + 1)});
            ring.push_back(first);
            HatchScan(rings, c, s);
        }
    }
    EndBatch();
}

void KgrXWindow::PolygonCrossHatch(const KgeoPoint* points, int count)
{
    BeginBatch();
    if (PatternOutline() == 1)
        PolygonOutline(points, count);
    if (count >= 3) {
        for (const int angle : {TextAngle(), TextAngle() + CharAngle()}) {
            const double theta = -angle * kDegrees;
            const double c = std::cos(theta), s = std::sin(theta);
            std::vector<std::vector<KgeoPoint>> rings(1, Rotated(points, count, c, s));
            CloseRing(rings[0]);
            HatchScan(rings, c, s);
        }
    }
    EndBatch();
}

// ---- Polygon sets: an outline followed by holes ----

void KgrXWindow::PolygonSetFill(int pattern, const std::vector<std::vector<KgeoPoint>>& rings)
{
    switch (pattern) {
    case 0: PolygonSetOutlines(rings); break;
    case 2: PolygonSetHatch(rings, false); break;
    case 3: PolygonSetHatch(rings, true); break;
    default: PolygonSetSolid(rings); break;
    }
}

void KgrXWindow::PolygonSetOutlines(const std::vector<std::vector<KgeoPoint>>& rings)
{
    BeginBatch();
    for (const auto& ring : rings)
        PolygonOutline(ring.data(), static_cast<int>(ring.size()));
    EndBatch();
}

// The outline and its holes joined into one polygon along bridges between nearest vertices: into each
// hole and, after the last one, back out the same way, so that a winding fill leaves the holes empty. The
// rings, bridges and joined polygon are the device's scratch, kept with their room from set to set.
void KgrXWindow::PolygonSetSolid(const std::vector<std::vector<KgeoPoint>>& input)
{
    if (input.size() < 2)
        return;
    std::vector<std::vector<KgeoPoint>>& rings = joinRings_;
    rings.resize(input.size());
    for (std::size_t r = 0; r < input.size(); ++r)
        rings[r].assign(input[r].begin(), input[r].end());
    std::vector<KgeoPoint>& outline = rings[0];
    const int orientation = KgrPointsOrientation(outline.data(), static_cast<int>(outline.size()));
    if (orientation == 0)
        return;
    const int opposite = orientation == 1 ? 2 : 1;
    int i = 0, j = 0;
    KgrNearestPair(outline.data(), static_cast<int>(outline.size()), rings[1].data(),
                   static_cast<int>(rings[1].size()), &i, &j);
    KgrReorderRing(outline.data(), static_cast<int>(outline.size()), orientation, i);
    KgrReorderRing(rings[1].data(), static_cast<int>(rings[1].size()), opposite, j);
    const std::size_t holes = rings.size() - 1;
    std::vector<int>& bridge = bridges_;   // per hole: the vertex nearest to the next hole
    bridge.assign(rings.size(), 0);
    for (std::size_t h = 1; h < holes; ++h) {
        KgrNearestPair(rings[h].data(), static_cast<int>(rings[h].size()), rings[h + 1].data(),
                       static_cast<int>(rings[h + 1].size()), &i, &j);
        bridge[h] = i;
        KgrReorderRing(rings[h + 1].data(), static_cast<int>(rings[h + 1].size()), opposite, j);
    }
    std::vector<KgeoPoint>& joined = joined_;
    joined.assign(outline.begin(), outline.end());
    joined.push_back(outline[0]);
    for (std::size_t h = 1; h < holes; ++h)
        joined.insert(joined.end(), rings[h].begin(), rings[h].begin() + bridge[h] + 1);
    joined.insert(joined.end(), rings[holes].begin(), rings[holes].end());
    joined.push_back(rings[holes][0]);
    for (std::size_t h = holes - 1; h >= 1; --h) {
        joined.insert(joined.end(), rings[h].begin() + bridge[h], rings[h].end());
        joined.push_back(rings[h][0]);
    }
    joined.push_back(outline[0]);
    PolygonSolid(joined.data(), static_cast<int>(joined.size()));
}

void KgrXWindow::PolygonSetHatch(const std::vector<std::vector<KgeoPoint>>& input, bool cross)
{
    BeginBatch();
    if (PatternOutline() == 1)
        PolygonSetOutlines(input);
    const int angles[2] = {TextAngle(), TextAngle() + CharAngle()};
    for (int pass = 0; pass < (cross ? 2 : 1); ++pass) {
        const double theta = -angles[pass] * kDegrees;
        const double c = std::cos(theta), s = std::sin(theta);
        std::vector<std::vector<KgeoPoint>> rings;
        for (std::size_t r = 0; r < input.size(); ++r) {
            std::vector<KgeoPoint> ring = Rotated(input[r].data(), static_cast<int>(input[r].size()), c, s);
            ring.resize(static_cast<std::size_t>(KgrSimplifyOutline(ring.data(), static_cast<int>(ring.size()))));
            CloseRing(ring);
            if (r > 0) {
                while (ring.size() > 2 && KgrDistance(ring[ring.size() - 2], ring.back()) < 2)
                    ring.erase(ring.end() - 2);
            }
            if (r == 0 && ring.size() < 4) {   // fewer than 3 points before the closing one
                EndBatch();
                return;
            }
            rings.push_back(std::move(ring));
        }
        HatchScan(rings, c, s);
    }
    EndBatch();
}
