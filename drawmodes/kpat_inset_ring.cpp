// The inset ring: the path, half the pen width inside a clockwise polygon, of a pen whose outer edge
// follows the polygon. Each edge is moved inwards (to the right of travel) by w / 2, consecutive moved
// edges are joined at their crossing or bridged by a straight piece, and a ring that then crosses itself
// keeps its largest piece. The ring is left in the vertex scratch; the stream is not touched.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "drawmodes/kpat_dsm_base.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_cross_point.h"
#include "pattern/kpat_edge.h"
#include "pattern/kpat_element_cross.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_vertex_itr.h"
#include "relations/crossing/kpat_outline_cross.h"

namespace {

// A moved edge: a line (isArc false) or an arc.
struct InnerEdge {
    bool isArc = false;
    KgeoLine line;
    KgeoArc arc;
    bool bridged = false;   // its end is not the next edge's start: a straight piece bridges them

    KgeoPoint Start() const { return isArc ? arc.start : line.start; }
    KgeoPoint End() const { return isArc ? arc.end : line.end; }
};

// The arc moved to the right of travel by h (towards the centre of a clockwise arc); false when it
// collapses.
bool InnerArc(const KgeoArc& arc, double h, KgeoArc& out)
{
    const double r = arc.IsClockwise() ? arc.radius - h : arc.radius + h;
    if (r < 1.0 || arc.radius == 0)
        return false;
    const KgeoRealPoint c = arc.RealCentre();
    auto moved = [&](const KgeoPoint& p) {
        const double k = r / arc.radius;
        return KgeoPoint{KgeoRound(c.x + (p.x - c.x) * k), KgeoRound(c.y + (p.y - c.y) * k)};
    };
    out = KgeoArc(moved(arc.start), KgeoPoint{KgeoRound(c.x), KgeoRound(c.y)}, moved(arc.end), KgeoRound(r),
                  static_cast<std::uint16_t>(arc.flags & (KgeoArc::Clockwise | KgeoArc::WholeCircle)));
    out.SetCentreVector(c);
    return true;
}

// The point lies beyond the end of the line as seen from its start (the angle at the end between the
// start and the point is obtuse).
bool BeyondEnd(const KgeoLine& line, const KgeoPoint& p)
{
    return line.Dx() * (static_cast<double>(p.x) - line.end.x) + line.Dy() * (static_cast<double>(p.y) - line.end.y) > 0;
}

// The crossing nearer to the vertex, of n found.
KgeoPoint Nearer(const KgeoPoint* points, int n, const KgeoPoint& vertex)
{
    if (n == 2 && KgeoSquaredDistance(points[1], vertex) < KgeoSquaredDistance(points[0], vertex))
        return points[1];
    return points[0];
}

void Join(InnerEdge& a, InnerEdge& b, const KgeoPoint& vertex)
{
    if (!a.isArc && !b.isArc) {
        double s = 0, u = 0;
        if (a.line.IntersectParams(b.line, &s, &u) != 0) {
            const KgeoPoint x{KgeoRound(a.line.start.x + s * a.line.Dx()), KgeoRound(a.line.start.y + s * a.line.Dy())};
            const bool cross = s >= 0 && s <= 1 && u >= 0 && u <= 1;
            if (cross || BeyondEnd(a.line, x)) {
                a.line.end = x;
                b.line.start = x;
                return;
            }
        }
        a.bridged = true;
        return;
    }
    KgeoPoint points[4];
    int n = 0;
    if (a.isArc && b.isArc)
        n = KgeoCrossPointsArcArc(a.arc, b.arc, points);
    else if (a.isArc)
        n = a.arc.CrossLine(b.line, points);
    else
        n = b.arc.CrossLine(a.line, points);
    if (n > 0) {
        const KgeoPoint x = Nearer(points, std::min(n, 2), vertex);
        KgeoArc moved;
        if (a.isArc) {
            moved = a.arc;
            if (moved.SetEnd(x))
                a.arc = moved;
        } else {
            a.line.end = x;
        }
        if (b.isArc) {
            moved = b.arc;
            if (moved.SetStart(x))
                b.arc = moved;
        } else {
            b.line.start = x;
        }
        if (a.End() == b.Start())
            return;
    }
    a.bridged = true;
}

// Whether a short moved line crosses the polygon's outline.
bool CrossesOutline(const KpatPolygon& polygon, const KgeoLine& line)
{
    for (KpatVertexItr it(polygon); it.IsValid() && it.Current() != nullptr; it.Next()) {
        KgeoPoint points[2];
        if (KpatIsProperSegment(*it.Current()) && KpatCrossElements(*it.Current(), line, points) > 0)
            return true;
    }
    return false;
}

// The moved edges of the working polygon with the vertex each one starts at.
void CollectEdges(const KpatPolygon& work, std::int32_t w, std::vector<InnerEdge>& edges, std::vector<KgeoPoint>& vertices)
{
    const double h = w / 2.0;
    for (KpatVertexItr it(work); it.IsValid() && it.Current() != nullptr; it.Next()) {
        const KgeoFigure& e = *it.Current();
        if (!KpatIsProperSegment(e))
            continue;
        InnerEdge inner;
        if (e.TypeCode() == KgeoTypeArc) {
            const auto& arc = static_cast<const KgeoArc&>(e);
            if (!InnerArc(arc, h, inner.arc))
                continue;
            inner.isArc = true;
            vertices.push_back(arc.start);
        } else {
            const auto& line = static_cast<const KgeoLine&>(e);
            KpatLine(line, w, 0).SideLine2(inner.line);
            if (line.RealLength() <= 99 && !CrossesOutline(work, inner.line))
                continue;
            vertices.push_back(line.start);
        }
        edges.push_back(inner);
    }
}

void WriteRing(const std::vector<InnerEdge>& edges, std::int32_t w, std::vector<KpatVertex>& out)
{
    for (const InnerEdge& e : edges) {
        KpatVertex v;
        if (e.isArc) {
            KpatVertex triple[3];
            triple[0].SetPatArc(KpatArc(e.arc, w, w));
            out.insert(out.end(), triple, triple + 3);
            continue;
        }
        v.SetPoint(e.line.start);
        out.push_back(v);
        if (e.bridged) {
            v.SetPoint(e.line.end);
            out.push_back(v);
        }
    }
}

// A whole-circle arc left in the ring becomes a point at its start, or goes when a neighbour is there.
void DropWholeCircles(std::vector<KpatVertex>& ring)
{
    for (std::size_t i = 0; i + 2 < ring.size();) {
        KgeoArc arc;
        if (!(ring[i].IsArcCentre() && ring[i].GetArc(arc, ring) && arc.IsFullCircle())) {
            i += ring[i].IsArcCentre() ? 3 : 1;
            continue;
        }
        const std::size_t n = ring.size();
        const KpatVertex& before = ring[(i + n - 1) % n];
        const KpatVertex& after = ring[(i + 3) % n];
        const KgeoPoint beforePoint{before.x, before.y}, afterPoint{after.x, after.y};
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i), ring.begin() + static_cast<std::ptrdiff_t>(i) + 3);
        if (ring.size() > 0 && !(before.IsPoint() && beforePoint == arc.start) &&
            !(after.IsPoint() && afterPoint == arc.start)) {
            KpatVertex p;
            p.SetPoint(arc.start);
            ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(i), p);
            ++i;
        }
    }
}

// A ring that crosses itself is cut at its crossings into simple pieces; the largest stays.
void KeepLargestPiece(KpatPolygon& ring)
{
    std::vector<KpatCrossPoint> crossings;
    crossings.reserve(static_cast<std::size_t>(ring.VertexCount()) * 4);
    ring.OutlineCrossPoints(ring, -1, -1, &crossings, 1);
    if (crossings.empty())
        return;
    const int n = static_cast<int>(crossings.size());
    std::vector<KpatEdge> edges(static_cast<std::size_t>(2 * n));
    KpatSplitPolygonAtChains(ring, edges.data(), crossings.data(), n);
    KObjArray<KgeoFigure> pieces;
    KpatCollectChainPolygons(edges.data(), 2 * n, pieces);
    const KgeoFigure* best = nullptr;
    for (int i = 0; i < pieces.Count(); ++i) {
        const KgeoFigure* piece = pieces.Items()[i];
        if (piece != nullptr && (best == nullptr || piece->Area() > best->Area()))
            best = piece;
    }
    if (best != nullptr)
        ring.Assign(*static_cast<const KpatPolygon*>(best));
    pieces.DeleteAll();
}

}  // namespace

void KpatDsmBase::InsetRing(const KpatPolygon& polygon)
{
    KpatPrimitiveBuffer& b = Buffer();
    b.SetVerticesUsed(0);
    if (polygon.VertexCount() == 0)
        return;
    KpatPolygon work;
    polygon.ResolveTangentArcs(work);
    work.NormalizeVertices(-1);
    b.ReserveVertices(4 * work.VertexCount());
    std::vector<InnerEdge> edges;
    std::vector<KgeoPoint> vertices;
    CollectEdges(work, polygon.penWidth, edges, vertices);
    if (edges.empty())
        return;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const std::size_t j = (i + 1) % edges.size();
        if (j != i)
            Join(edges[i], edges[j], vertices[j]);
    }
    std::vector<KpatVertex> records;
    WriteRing(edges, polygon.penWidth, records);
    DropWholeCircles(records);
    if (records.empty())
        return;
    KpatPolygon ring(records.data(), static_cast<int>(records.size()));
    ring.Repair(KpatPolygon::RepairedDuplicates | KpatPolygon::RepairedCollinear);
    KeepLargestPiece(ring);
    const int count = ring.VertexCount();
    if (!b.VertexRoomFor(count))
        return;
    std::copy(ring.Records(), ring.Records() + count, b.Vertices());
    b.SetVerticesUsed(count);
}
