// Cutting a self-crossing polygon outline into edges at its crossings, linking the edges into chains and
// turning each chain into a polygon.
#include "pattern/kpat_edge.h"

#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc_points.h"
#include "pattern/kpat_element_cross.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_vertex_itr.h"

// Cuts a self-crossing outline at its crossings and rebuilds it as separate polygons. The split
// walks the outline once, filling edge slots in order and noting in which element each edge starts
// and ends; the linking then uses those numbers and the end points to set the next pointers, and
// the collector follows them. The caller's edge array carries the state between the steps, so the
// edges must be fresh when the split starts and stay alive until the polygons are collected.
void KpatCollectCrossings(int key, std::vector<KpatCrossPoint>& out, const KpatCrossPoint* records, int n)
{
    for (int i = 0; i < n; ++i) {
        if (records[i].first == key || records[i].second == key)
            out.push_back(records[i]);
    }
}

namespace {

// The walk's output: the edge slots in order, then the scratch edge for the tail after the last crossing.
class EdgeCursor {
public:
    EdgeCursor(KpatEdge* edges, int slots) : edges_(edges), slots_(slots) {}

    // Once all slots are used, vertices go to the scratch edge, so the walk needs no bounds test
    // of its own.
    KpatEdge& Current() { return index_ < slots_ ? edges_[index_] : scratch_; }

    // Closes the current edge at a crossing met in element k and opens the next one there.
    void Cross(int k, const KpatCrossPoint& crossing, bool appendPoint)
    {
        KpatEdge& closing = Current();
        closing.endKey = k;
        closing.endPartner = crossing.second;
        if (appendPoint)
            closing.AppendPoint(crossing.Point());
        ++index_;
        // Remembers the element of the crossing that used up the last slot, which is where the
        // tail begins.
        if (index_ >= slots_ && tailKey_ < 0)
            tailKey_ = k;
        KpatEdge& opening = Current();
        opening.AppendPoint(crossing.Point());
        opening.startKey = k;
    }

    // The tail after the last crossing joins the head across the outline's start.
    void Finish()
    {
        if (scratch_.VertexCount() == 0 || slots_ == 0)
            return;
        // The walk begins in the middle of an edge, so edge 0 holds only that edge's second half.
        // The tail is put in front of it, and edge 0 then starts at the last crossing.
        edges_[0].InsertFigure(scratch_, 0);
        edges_[0].startKey = tailKey_;
        edges_[0].edgeFlags = KpatEdge::WrapsStart;
    }

private:
    KpatEdge* edges_;
    int slots_;
    int index_ = 0;
    int tailKey_ = -1;
    KpatEdge scratch_;
};

}  // namespace

void KpatSplitPolygonAtChains(const KpatPolygon& polygon, KpatEdge* edges, const KpatCrossPoint* records, int n)
{
    EdgeCursor cursor(edges, 2 * n);
    int k = 0;
    std::vector<KpatCrossPoint> crossings;
    for (KpatVertexItr it(polygon); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        // Skipped elements do not advance k, because the crossing records number the proper
        // elements only.
        if (e == nullptr || !KpatIsProperSegment(*e))
            continue;
        crossings.clear();
        KpatCollectCrossings(k, crossings, records, n);
        if (e->TypeCode() == KgeoTypeArc) {
            const auto& arc = static_cast<const KgeoArc&>(*e);
            if (crossings.empty()) {
                cursor.Current().AppendArc(arc);
            } else {
                std::vector<KgeoArc> pieces;
                KpatSplitArcAtCrossings(crossings.data(), static_cast<int>(crossings.size()), pieces, arc);
                for (std::size_t i = 0; i < pieces.size(); ++i) {
                    const KgeoArc& piece = pieces[i];
                    KpatEdge& edge = cursor.Current();
                    // A piece whose ends coincide is entered as two equal points instead of an
                    // arc.
                    if (piece.start == piece.end) {
                        edge.AppendPoint(piece.start);
                        edge.AppendPoint(piece.end);
                    } else {
                        edge.AppendArc(piece);
                    }
                    // Relies on crossing i lying at the end of piece i. Three pieces close two
                    // edges; the last piece stays open for the next element. The piece already
                    // brings its end point, so none is appended.
                    if (i + 1 < pieces.size())
                        cursor.Cross(k, crossings[i], false);
                }
            }
        } else if (e->TypeCode() == KgeoTypeLine) {
            const auto& line = static_cast<const KgeoLine&>(*e);
            // Only the start is entered, since the line's end arrives as the start of the next
            // element.
            cursor.Current().AppendPoint(line.start);
            // Edges must be cut in walking order, so the crossings are sorted outward from the
            // line's start.
            KpatSortCrossingsByDistance(crossings.data(), static_cast<int>(crossings.size()), line.start);
            for (const KpatCrossPoint& crossing : crossings)
                cursor.Cross(k, crossing, true);
        }
        ++k;
    }
    // Must come before the linking, which needs the final start point and startKey of edge 0.
    cursor.Finish();
    KpatLinkEdgeChains(edges, records, n);
}

namespace {

KgeoPoint FirstOf(const KpatEdge& edge)
{
    return edge.FirstPoint();
}

KgeoPoint LastOf(const KpatEdge& edge)
{
    return edge.VertexPoint(edge.VertexCount() - 1);
}

// Links from to to when to begins where from ends: exactly, or within the tolerance while from has no link.
void LinkIfMeeting(KpatEdge& from, KpatEdge& to)
{
    if (from.VertexCount() == 0 || to.VertexCount() == 0)
        return;
    const KgeoPoint end = LastOf(from), start = FirstOf(to);
    // An exact meeting replaces an earlier link, while a near one only fills an empty link, so
    // rounding cannot displace a true match.
    if (start == end || (from.next == nullptr && KgeoIsSamePoint(start, end)))
        from.next = &to;
}

}  // namespace

void KpatLinkEdgeChains(KpatEdge* edges, const KpatCrossPoint* records, int n)
{
    const int count = 2 * n;
    for (int r = 0; r < n; ++r) {
        for (int i = 0; i < count; ++i) {
            // i and j may be equal, since an edge can close on itself. In a four-sided bow tie
            // whose sides 0 and 2 cross, edge 0 runs from side 2 to side 0 and edge 1 from 0 to 2;
            // each links to itself and gives one triangle.
            for (int j = 0; j < count; ++j) {
                KpatEdge& p = edges[i];
                KpatEdge& q = edges[j];
                if (p.endKey == records[r].first && q.startKey == records[r].second)
                    LinkIfMeeting(p, q);
                if (p.startKey == records[r].first && q.endKey == records[r].second)
                    LinkIfMeeting(q, p);
            }
        }
    }
}

int KpatCollectChainPolygons(KpatEdge* edges, int count, KObjArray<KgeoFigure>& list)
{
    for (;;) {
        KpatEdge* edge = nullptr;
        for (int i = 0; i < count && edge == nullptr; ++i) {
            if (!edges[i].used)
                edge = &edges[i];
        }
        if (edge == nullptr)
            return count;
        auto* polygon = new KpatPolygon;
        // The used mark ends the walk when the chain returns to its first edge, and also if it
        // runs into an edge taken earlier.
        while (edge != nullptr && !edge->used) {
            edge->used = 1;
            polygon->AppendFigure(*edge);
            edge = edge->next;
        }
        // Edges that received no vertices give an empty polygon, which is dropped.
        if (polygon->VertexCount() > 0)
            list.Add(polygon);
        else
            delete polygon;
    }
}
