// Conversion out of the region engine: loops into figures (the pieces the engine cut from one element
// joined again, rounded corners back as tangent arcs) and regions into outlines with windows.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_tan_arc.h"
#include "relations/crossing/kg3_exact.h"
#include "relations/crossing/kg3_offset_curves.h"
#include "relations/crossing/kg3_region_convert.h"

namespace {

// Two curves of one source element that continue each other: segments of one direction, or arcs of one
// circle turning the same way.
bool canJoin(const Kg3Curve& a, const Kg3Curve& b)
{
    if (a.tag != b.tag || a.IsArc() != b.IsArc())
        return false;
    if (!a.IsArc()) {
        const Kg3Int128 ax = static_cast<Kg3Int128>(a.end.x) - a.start.x, ay = static_cast<Kg3Int128>(a.end.y) - a.start.y;
        const Kg3Int128 bx = static_cast<Kg3Int128>(b.end.x) - b.start.x, by = static_cast<Kg3Int128>(b.end.y) - b.start.y;
        return ax * by - ay * bx == 0 && ax * bx + ay * by > 0;
    }
    const auto& p = static_cast<const Kg3Arc&>(a);
    const auto& q = static_cast<const Kg3Arc&>(b);
    return p.ccw == q.ccw && Kg3ArcCentre(p) == Kg3ArcCentre(q) && Kg3ArcRadius(p) == Kg3ArcRadius(q);
}

// One curve from the first curve's start to the last's end, on the first curve's line or circle.
Kg3Curve* joined(const Kg3Curve& first, const Kg3Curve& last)
{
    Kg3Curve* c = first.Clone();
    c->end = last.end;
    c->SetEndFlags((first.EndFlags() & 1) | (last.EndFlags() & 2));
    if (c->IsArc()) {
        auto* arc = static_cast<Kg3Arc*>(c);
        arc->Set(arc->start, Kg3ArcCentre(*arc), arc->end, Kg3ArcRadius(*arc), arc->ccw);
    }
    return c;
}

// The loop's curves with each run of joinable curves made one; the last and the first joined too.
std::vector<Kg3Curve*> joinRuns(const Kg3CurveList& loop)
{
    std::vector<Kg3Curve*> out;
    const Kg3Curve* runFirst = nullptr;
    const Kg3Curve* runLast = nullptr;
    const auto flush = [&] {
        if (runFirst)
            out.push_back(runFirst == runLast ? runFirst->Clone() : joined(*runFirst, *runLast));
    };
    for (Kg3CurveIterator it = loop.Begin(); !it.AtEnd(); it.Next()) {
        const Kg3Curve* c = it.Curve();
        if (runLast && canJoin(*runLast, *c)) {
            runLast = c;
            continue;
        }
        flush();
        runFirst = runLast = c;
    }
    flush();
    if (out.size() > 1 && canJoin(*out.back(), *out.front())) {
        Kg3Curve* both = joined(*out.back(), *out.front());
        delete out.back();
        delete out.front();
        out.pop_back();
        out.erase(out.begin());
        out.push_back(both);
    }
    return out;
}

KgeoArc plainArc(const Kg3Arc& arc)
{
    std::uint16_t flags = arc.ccw ? 0 : KgeoArc::Clockwise;
    if (arc.start == arc.end)
        flags |= KgeoArc::WholeCircle;
    return KgeoArc(arc.start, Kg3ArcCentre(arc), arc.end, Kg3ArcRadius(arc), flags);
}

// A curve marked as a whole rounded corner comes back as a tangent arc, its radius read back (less the
// offset for the corners the side selects); a corner too small for that stays a plain arc.
KgeoFigure* cornerFigure(const Kg3Arc& arc, int offset, Kg3OffsetSide side)
{
    const KgeoArc plain = plainArc(arc);
    auto* corner = new KpatTanArc(plain, 0);
    if (corner->radius != 0) {
        std::int64_t r = Kg3ArcRadius(arc);
        if (offset != 0 && (side == Kg3OffsetSide::kRight) == (arc.ccw != 0))
            r -= offset;
        corner->radius = KgeoClamp32(r);
        if (KgeoCompare(corner->radius, 0) == 1)
            return corner;
    }
    delete corner;
    return new KgeoArc(plain);
}

KgeoFigure* figureOf(const Kg3Curve& c, int offset, Kg3OffsetSide side)
{
    if (!c.IsArc())
        return new KgeoLine(c.start, c.end);
    const auto& arc = static_cast<const Kg3Arc&>(c);
    if (arc.SweepAngle() < std::numbers::pi && !(arc.start == arc.end) && KgeoIsSamePoint(arc.start, arc.end))
        return new KgeoLine(arc.start, arc.end);
    if (arc.EndFlags() == 3)
        return cornerFigure(arc, offset, side);
    return new KgeoArc(plainArc(arc));
}

}  // namespace

int Kg3LoopToFigures(const Kg3CurveList& loop, KObjArray<KgeoFigure>* figures, int offset, Kg3OffsetSide side,
                     std::ostream* stream)
{
    figures->DeleteAll();
    std::vector<Kg3Curve*> curves = joinRuns(loop);
    if (stream) {
        *stream << "[G3(merged)]" << '\n';
        for (const Kg3Curve* c : curves) {
            *stream << "[" << c->tag << "/" << c->EndFlags() << "] ";
            c->Print(*stream);
        }
    }
    for (Kg3Curve* c : curves) {
        figures->Add(figureOf(*c, offset, side));
        delete c;
    }
    return figures->Count();
}

int Kg3RegionLoopsToList(const Kg3CurveList& loop, KObjArray<KgeoFigure>* figures)
{
    return Kg3LoopToFigures(loop, figures, 0, Kg3OffsetSide::kLeft, nullptr);
}

// Lines give their start points, arcs their record triples, tangent arcs a rounded corner record at their
// corner (the line after a corner starts on the corner's leg and adds no point of its own).
std::unique_ptr<KpatPolygon> Kg3PolygonFromFigures(const KObjArray<KgeoFigure>& figures)
{
    auto polygon = std::make_unique<KpatPolygon>();
    bool afterCorner = false;
    for (int i = 0; i < figures.Count(); ++i) {
        const KgeoFigure& f = *figures.Items()[i];
        const int type = f.TypeCode();
        if (type == KgeoTypeLine) {
            if (!afterCorner)
                polygon->AppendPoint(static_cast<const KgeoLine&>(f).start);
        } else if (type == KgeoTypeArc) {
            polygon->AppendVertex(static_cast<const KgeoArc&>(f));
        } else if (type == KgeoTypePatTanArc) {
            const auto& corner = static_cast<const KpatTanArc&>(f);
            KpatVertex record;
            record.SetPointWidth(corner.Corner(), corner.radius);
            polygon->AppendRecord(record);
        }
        afterCorner = type == KgeoTypePatTanArc;
    }
    return polygon;
}

namespace {

std::unique_ptr<KpatPolygon> polygonOfLoop(const Kg3CurveList& loop, int offset, Kg3OffsetSide side)
{
    KObjArray<KgeoFigure> figures;
    if (Kg3LoopToFigures(loop, &figures, offset, side, nullptr) == 0)
        return nullptr;
    std::unique_ptr<KpatPolygon> polygon = Kg3PolygonFromFigures(figures);
    figures.DeleteAll();
    return polygon;
}

}  // namespace

std::unique_ptr<Kg3SurfacePiece> Kg3RegionToSurface(const Kg3Region& piece, Kg3LoopSign sign, int offset,
                                                    Kg3OffsetSide side)
{
    auto surface = std::make_unique<Kg3SurfacePiece>();
    const bool positive = sign == Kg3LoopSign::kPositive;
    const Kg3LoopList& outer = positive ? piece.positive : piece.negative;
    const Kg3LoopList& holes = positive ? piece.negative : piece.positive;
    if (outer.Head())
        surface->outline = polygonOfLoop(*outer.Head(), offset, side);
    if (!surface->outline)
        surface->outline = std::make_unique<KpatPolygon>();
    for (const Kg3CurveList& hole : holes) {
        if (std::unique_ptr<KpatPolygon> window = polygonOfLoop(hole, offset, side))
            surface->windows.push_back(std::move(window));
    }
    return surface;
}

int Kg3RegionToSurfaces(Kg3Region* region, std::vector<std::unique_ptr<Kg3SurfacePiece>>* out, Kg3LoopSign sign,
                        int offset, Kg3OffsetSide side)
{
    int appended = 0;
    for (const std::unique_ptr<Kg3Region>& piece : region->SplitPieces(sign)) {
        std::unique_ptr<Kg3SurfacePiece> surface = Kg3RegionToSurface(*piece, sign, offset, side);
        if (surface->outline->VertexCount() > 2) {
            out->push_back(std::move(surface));
            ++appended;
        }
    }
    return appended;
}

int Kg3RegionExtract(Kg3Region* region, std::vector<std::unique_ptr<Kg3SurfacePiece>>* out, Kg3LoopSign sign)
{
    return Kg3RegionToSurfaces(region, out, sign, 0, Kg3OffsetSide::kLeft);
}

std::unique_ptr<KpatSurface> Kg3SurfaceFromPiece(const Kg3SurfacePiece& piece)
{
    auto surface = piece.outline != nullptr ? std::make_unique<KpatSurface>(*piece.outline) : std::make_unique<KpatSurface>();
    for (const std::unique_ptr<KpatPolygon>& window : piece.windows)
        surface->AddNewWindow(*window);
    return surface;
}

int Kg3RegionToPatSurfaces(Kg3Region* region, std::vector<std::unique_ptr<KpatSurface>>* out, Kg3LoopSign sign,
                           int offset, Kg3OffsetSide side)
{
    std::vector<std::unique_ptr<Kg3SurfacePiece>> pieces;
    const int n = Kg3RegionToSurfaces(region, &pieces, sign, offset, side);
    for (const std::unique_ptr<Kg3SurfacePiece>& piece : pieces)
        out->push_back(Kg3SurfaceFromPiece(*piece));
    return n;
}
