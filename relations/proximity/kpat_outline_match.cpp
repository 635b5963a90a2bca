// The outline matcher of the equivalence relation: each outline becomes a closed point sequence (the
// start of every element, and an arc's midpoint after its start, marked), described at every position j by
// the three side lengths of the triangle p[j], p[j+1], p[j+2] and the exact turn sign of that triple (bit
// 2 toggled where the middle point is an arc midpoint). Two outlines match under a cyclic shift k when every
// descriptor of the first equals the second's at j + k (lengths within the tolerance, turns exactly).
#include <memory>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_vertex_itr.h"
#include "relations/proximity/kpat_figures_equivalent.h"

namespace {

// The outline as elements: lines of length zero (within the tolerance) dropped, lines as KgeoLine, every
// other element as KgeoArc.
std::vector<std::unique_ptr<KgeoFigure>> Elements(const KpatPolygon& p)
{
    std::vector<std::unique_ptr<KgeoFigure>> out;
    for (KpatVertexItr it(p); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        if (e->TypeCode() == KgeoTypeLine) {
            const auto& line = static_cast<const KgeoLine&>(*e);
            if (!KgeoIsSamePoint(line.start, line.end))
                out.push_back(std::make_unique<KgeoLine>(line));
        } else if (e->TypeCode() == KgeoTypeArc) {
            out.push_back(std::make_unique<KgeoArc>(static_cast<const KgeoArc&>(*e)));
        }
    }
    return out;
}

struct Sequence {
    std::vector<KgeoPoint> points;
    std::vector<bool> midpoint;
};

Sequence PointsOf(const std::vector<std::unique_ptr<KgeoFigure>>& elements)
{
    Sequence s;
    for (const auto& e : elements) {
        if (e->TypeCode() == KgeoTypeLine) {
            s.points.push_back(static_cast<const KgeoLine&>(*e).start);
            s.midpoint.push_back(false);
        } else {
            const auto& arc = static_cast<const KgeoArc&>(*e);
            s.points.push_back(arc.start);
            s.midpoint.push_back(false);
            s.points.push_back(arc.MidPoint());
            s.midpoint.push_back(true);
        }
    }
    return s;
}

struct Descriptor {
    double side[3];
    int turn;
};

std::vector<Descriptor> Describe(const Sequence& s)
{
    const std::size_t n = s.points.size();
    std::vector<Descriptor> out(n);
    for (std::size_t j = 0; j < n; ++j) {
        const KgeoPoint& p0 = s.points[j];
        const KgeoPoint& p1 = s.points[(j + 1) % n];
        const KgeoPoint& p2 = s.points[(j + 2) % n];
        out[j] = {{KgeoDistance(p0, p1), KgeoDistance(p0, p2), KgeoDistance(p1, p2)}, KgeoOrientation(p0, p1, p2)};
        if (s.midpoint[(j + 1) % n])
            out[j].turn ^= 2;
    }
    return out;
}

bool SameDescriptor(const Descriptor& a, const Descriptor& b)
{
    return a.turn == b.turn && KgeoCompareDouble(a.side[0], b.side[0]) == 0 && KgeoCompareDouble(a.side[1], b.side[1]) == 0 &&
           KgeoCompareDouble(a.side[2], b.side[2]) == 0;
}

// The smallest shift k >= from under which the descriptors match; -1 when none does.
int FindCyclicShift(const std::vector<Descriptor>& a, const std::vector<Descriptor>& b, int from)
{
    const int n = static_cast<int>(a.size());
    for (int k = from < 0 ? 0 : from; k < n; ++k) {
        bool all = true;
        for (int j = 0; j < n && all; ++j)
            all = SameDescriptor(a[static_cast<std::size_t>(j)], b[static_cast<std::size_t>((j + k) % n)]);
        if (all)
            return k;
    }
    return -1;
}

int Fail(int enumerate, int* state, int* finished)
{
    if (enumerate) {
        *state = 0;
        ++*finished;
    }
    return 0;
}

// One element each: the rows decide; a line enumerates its two directions.
int SingleElement(const KgeoFigure& a, const KgeoFigure& b, int enumerate, int* state, int* finished, KDoubleArray* angles)
{
    if (a.TypeCode() != b.TypeCode() || !KpatFiguresEquivalent(a, b, nullptr))
        return Fail(enumerate, state, finished);
    if (!enumerate)
        return 1;
    if (a.TypeCode() != KgeoTypeLine) {
        *state = -1;
        ++*finished;
        return 1;
    }
    const auto& la = static_cast<const KgeoLine&>(a);
    const auto& lb = static_cast<const KgeoLine&>(b);
    if (*state == 0) {
        KpatAppendAlignmentAngle(la.start, la.end, lb.start, lb.end, angles);
        *state = 1;
    } else {
        KpatAppendAlignmentAngle(la.start, la.end, lb.end, lb.start, angles);
        *state = 0;
        ++*finished;
    }
    return 1;
}

// The two outline elements are the same in place: lines by their ends, arcs by flags and radius, then
// the centre of a whole circle or the two ends.
bool SameElement(const KgeoFigure& a, const KgeoFigure& b)
{
    if (a.TypeCode() != b.TypeCode())
        return false;
    if (a.TypeCode() == KgeoTypeLine)
        return static_cast<const KgeoLine&>(a) == static_cast<const KgeoLine&>(b);
    const auto& x = static_cast<const KgeoArc&>(a);
    const auto& y = static_cast<const KgeoArc&>(b);
    if (x.Direction() != y.Direction() || x.radius != y.radius)
        return false;
    if (x.IsFullCircle())
        return KgeoIsSamePoint(x.Centre(), y.Centre()) != 0;
    return KgeoIsSamePoint(x.start, y.start) && KgeoIsSamePoint(x.end, y.end);
}

}  // namespace

int KpatMatchOutlines(const KpatPolygon& a, const KpatPolygon& b, int enumerate, int* state, int* finished,
                      KDoubleArray* angles)
{
    if (a.VertexCount() == 0 || b.VertexCount() == 0)
        return Fail(enumerate, state, finished);
    const auto ea = Elements(a);
    const auto eb = Elements(b);
    if (ea.size() != eb.size() || ea.empty())
        return Fail(enumerate, state, finished);
    if (ea.size() == 1)
        return SingleElement(*ea[0], *eb[0], enumerate, state, finished, angles);
    const Sequence sa = PointsOf(ea);
    const Sequence sb = PointsOf(eb);
    if (sa.points.size() != sb.points.size())
        return Fail(enumerate, state, finished);
    if (enumerate && *finished != 0)
        return 0;
    const int k = FindCyclicShift(Describe(sa), Describe(sb), enumerate ? *state : 0);
    if (k < 0) {
        if (enumerate) {
            *state = 0;
            *finished = 1;
        }
        return 0;
    }
    if (enumerate) {
        const std::size_t n = sb.points.size();
        KpatAppendAlignmentAngle(sa.points[0], sa.points[1], sb.points[static_cast<std::size_t>(k)],
                                 sb.points[(static_cast<std::size_t>(k) + 1) % n], angles);
        *state = k + 1;
    }
    return 1;
}

int KpatSameOutline(const KpatPolygon& a, const KpatPolygon& b)
{
    if (a.penWidth != b.penWidth)
        return 0;
    const auto ea = Elements(a);
    const auto eb = Elements(b);
    if (ea.size() != eb.size() || ea.empty())
        return 0;
    std::size_t shift = 0;
    while (shift < eb.size() && !SameElement(*ea[0], *eb[shift]))
        ++shift;
    if (shift == eb.size())
        return 0;
    for (std::size_t i = 0; i < ea.size(); ++i) {
        if (!SameElement(*ea[i], *eb[(i + shift) % eb.size()]))
            return 0;
    }
    return 1;
}
