// The wide mode's figures other than tracks: polygons and surfaces (their tool outline when they have a
// pen width, then a hatch), rectangles, ovals, square holes, thermal lands, the fillet outlines and the
// second-side buffer of the track outlines.
#include "drawmodes/kpat_dsm_wide.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "drawmodes/kpat_tool_outline.h"
#include "foundation/kgeo_round.h"
#include "foundation/kgeo_round_both.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_evector.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thermal_land.h"
#include "pattern/kpat_vertex_itr.h"
#include "pattern/kpat_vertex_triple.h"

// ---- The second-side buffer ----

// As the primitive buffer's: a holder is counted once the records are there (a throwing assign leaves
// them as they were, and the mode that asked is never made).
void KpatSecondSide::Attach()
{
    if (holders_ == 0) {
        records_.assign(1024, KpatVertex{});
        count_ = 0;
    }
    ++holders_;
}

void KpatSecondSide::Detach()
{
    if (holders_ > 0 && --holders_ == 0) {
        std::vector<KpatVertex>().swap(records_);
        count_ = 0;
    }
}

int KpatSecondSide::Grow(int n)
{
    return KpatGrowRecords(records_, count_, n);
}

bool KpatSecondSide::RoomFor(int n)
{
    Grow(n);
    return n >= 0 && static_cast<long long>(count_) + n <= Capacity();
}

bool KpatSecondSide::AppendGrowing(const KpatVertex& record)
{
    if (!RoomFor(1))
        return false;
    records_[static_cast<std::size_t>(count_++)] = record;
    return true;
}

bool KpatSecondSide::AppendAllGrowing(const KpatVertex* records, int n)
{
    bool all = true;
    for (int k = 0; k < n; ++k)
        all = Append(records[k]) && all;
    return all;
}

std::int32_t KpatRecordWidth(const KpatVertex& record)
{
    return record.WidthWord();
}

// ---- Life cycle and entry ----

KpatDsmWide::KpatDsmWide()
{
    KpatSecondSide::Shared().Attach();
}

KpatDsmWide::~KpatDsmWide()
{
    KpatSecondSide::Shared().Detach();
}

void KpatDsmWide::Enter()
{
    KpatDsmBase::Enter();
    KpatSecondSide::Shared().SetCount(0);
    chainsCut_ = false;
}

// ---- Chains ----

void KpatDsmWide::LeftAppendPoint(const KgeoPoint& p)
{
    KpatVertex v;
    v.SetPoint(p);
    LeftAppend(v);
}

void KpatDsmWide::RightAppendPoint(const KgeoPoint& p)
{
    KpatVertex v;
    v.SetPoint(p);
    RightAppend(v);
}

namespace {

// Writes the arc triple at `in` reversed into the three records at `out`, as KgeoArc::Reverse and SetArc
// would, without making the arc (every close of a round track reverses the arcs of its right side): the
// direction toggled, start and end swapped, and the vector worked out again from the new start to the
// same centre, in the same operations (its two components rounded at once, with KgeoRound's answers).
// The rare triples whose records SetVectorArc would write otherwise (a whole circle, radius 0, start on
// end) go through the arc.
void WriteReversedTriple(const KpatVertex* in, KpatVertex* out)
{
    const std::uint16_t flags = in[0].ValueHalf();
    const std::int32_t radius = in[0].width;
    const KgeoPoint start{in[1].x, in[1].y};
    const KgeoPoint end{in[2].x, in[2].y};
    if ((flags & KgeoArc::WholeCircle) != 0 || radius == 0 || start == end) {
        KgeoArc arc;
        KpatReadArcTriple(in, arc);
        arc.Reverse();
        out->SetArc(arc);
        return;
    }
    const std::uint16_t reversed =
        static_cast<std::uint16_t>(((flags & KgeoArc::Clockwise) ^ KgeoArc::Clockwise) | (flags & KgeoArc::TangentMark));
    const double cx = KgeoRoundReal(start.x + static_cast<double>(radius) * in[0].x / KgeoUnitScale);
    const double cy = KgeoRoundReal(start.y + static_cast<double>(radius) * in[0].y / KgeoUnitScale);
    const double k = KgeoUnitScale / radius;
    const KgeoRoundedPair unit = KgeoRoundBoth(k * (cx - end.x), k * (cy - end.y));
    const KgeoEVector toCentre = KgeoEVector::FromComponents(unit.x, unit.y);
    out->SetVectorArc(end, toCentre, start, radius, reversed);
}

}  // namespace

// The right chain from its last record to its first: points copied, each arc triple reversed as a whole,
// fillet records with their flag half cleared, anything else left out.
int KpatDsmWide::WriteReversed(const KpatVertex* r, int count, KpatVertex* out)
{
    int written = 0;
    for (int i = count - 1; i >= 0;) {
        if (r[i].IsArcRecord() && i >= 2 && r[i - 2].IsArcCentre()) {
            WriteReversedTriple(r + i - 2, out + written);
            written += 3;
            i -= 3;
            continue;
        }
        if (r[i].IsPoint()) {
            out[written++] = r[i];
        } else if (r[i].IsFilletRecord()) {
            out[written] = r[i];
            out[written++].SetFlagHalf(0);
        }
        --i;
    }
    return written;
}

bool KpatDsmWide::AppendReversedSecondSide()
{
    KpatSecondSide& right = KpatSecondSide::Shared();
    KpatPrimitiveBuffer& left = Buffer();
    if (!left.VertexRoomFor(right.Count()))
        return false;
    left.SetVerticesUsed(left.VerticesUsed() + WriteReversed(right.Records(), right.Count(), left.Vertices() + left.VerticesUsed()));
    right.SetCount(0);
    return true;
}

void KpatDsmWide::DropChains()
{
    KpatSecondSide::Shared().SetCount(0);
    Buffer().SetVerticesUsed(0);
    chainsCut_ = false;
    Buffer().CutFigure();
}

void KpatDsmWide::CloseChains()
{
    if (chainsCut_) {
        DropChains();
        return;
    }
    // Emitted as a polygon, the outline is written into the stream as it is joined: the left chain, then
    // the right chain reversed, without gathering both in the vertex scratch first.
    if (emitter_ == &KpatDsmBase::AddVertexPolygon) {
        KpatSecondSide& right = KpatSecondSide::Shared();
        KpatPrimitiveBuffer& b = Buffer();
        KpatVertex* out = PolygonRoom(b.VerticesUsed() + right.Count());
        if (out == nullptr) {   // the figure is cut: nothing more of it is written
            DropChains();
            return;
        }
        const int n = b.VerticesUsed();
        std::copy(b.Vertices(), b.Vertices() + n, out);
        FinishVertexPolygon(out, n + WriteReversed(right.Records(), right.Count(), out + n), KpatPrimSolid);
        right.SetCount(0);
        b.SetVerticesUsed(0);
        return;
    }
    // An outline without its second side is no outline: without memory to join them, the whole outline goes.
    if (!AppendReversedSecondSide()) {
        DropChains();
        return;
    }
    KpatPrimitiveBuffer& b = Buffer();
    EmitOutline(b.Vertices(), b.VerticesUsed(), KpatPrimSolid);
    b.SetVerticesUsed(0);
}

// ---- Polygons and surfaces ----

namespace {

thread_local std::vector<KpatVertex> spareVertices;

}  // namespace

KpatSpareVertices::KpatSpareVertices() : records_(std::move(spareVertices))
{
    records_.clear();
}

KpatSpareVertices::~KpatSpareVertices()
{
    if (records_.capacity() > spareVertices.capacity())
        spareVertices = std::move(records_);
}

// One record of the polygon's records, closed back to where it began: a leading arc by a point at its
// start, a leading rounded corner whose walk starts with its tangent arc by that arc (the first record
// becoming a plain point at the arc's end), anything else by the first record again.
void KpatDsmWide::WritePolygonRecord(const KpatPolygon& polygon, int value)
{
    const int count = polygon.VertexCount();
    if (count == 0)
        return;
    const std::int32_t kind = OutlineEmitter() == &KpatDsmBase::AddVertexPolyline ? KpatPrimPolyline : KpatPrimPolygon;
    // Most polygons start with a plain point: it closes them, and the records go straight into the stream.
    const KpatVertex& start = polygon.Records()[0];
    if (start.IsPoint() && !start.IsRoundedCorner()) {
        AddClosedVertexRecord(kind, polygon.Records(), count, value);
        return;
    }
    KpatSpareVertices spare;
    std::vector<KpatVertex>& records = spare.Records();
    records.assign(polygon.Records(), polygon.Records() + count);
    const KpatVertex& first = records[0];
    KgeoArc arc;
    if (!first.IsPoint()) {
        KpatVertex close;
        close.SetPoint({records.size() > 1 ? records[1].x : first.x, records.size() > 1 ? records[1].y : first.y});
        records.push_back(close);
    } else if (first.IsRoundedCorner() && !first.Has(KpatVertexOmitted) && polygon.TangentArcAt(0, arc) != 0) {
        KpatVertex triple[3];
        triple[0].SetArc(arc);
        records.insert(records.end(), triple, triple + 3);
        records[0].SetPoint(arc.end);
    } else {
        records.push_back(first);
    }
    AddVertexRecord(kind, records.data(), static_cast<int>(records.size()), value);
}

int KpatDsmWide::DrawPolygon(const KpatPolygon& polygon)
{
    Enter();
    std::unique_ptr<KpatPolygon> drawn;
    if ((polygon.flags & KpatPolygon::NoPenOutline) == 0 && polygon.penWidth != 0)
        drawn = KpatToolOutlinePolygon(polygon, 0);
    if (drawn == nullptr)   // no pen, or a pen outline that gave nothing: the polygon as it is
        drawn = std::make_unique<KpatPolygon>(polygon);
    drawn->Repair(KpatPolygon::RepairedDuplicates | KpatPolygon::RepairedCollinear);
    if (drawn->VertexCount() == 0)
        return 0;
    WritePolygonRecord(*drawn, KpatPrimSolid);
    HatchFillWithArcs(KpatSurface(*drawn), 0.0, drawn->penWidth, 0, kNoBound, kNoBound);
    return 1;
}

// A surface drawn without a pen outline is drawn from a repaired copy, unless the repair would change
// nothing (most surfaces of a board are already clean): then from the surface itself, with no copy made.
int KpatDsmWide::DrawSurface(const KpatSurface& surface)
{
    Enter();
    std::unique_ptr<KpatSurface> made;
    if ((surface.flags & KpatPolygon::NoPenOutline) == 0 && surface.penWidth != 0) {
        made = KpatToolOutlineSurface(surface, 0);
        if (made != nullptr)
            made->Repair(KpatPolygon::RepairedDuplicates | KpatPolygon::RepairedCollinear);
    }
    if (made == nullptr && KpatNeedsWindowRepair(surface)) {
        made = std::make_unique<KpatSurface>(surface);
        made->RepairWindows();
    }
    const KpatSurface& drawn = made != nullptr ? *made : surface;
    if (drawn.VertexCount() == 0)
        return 0;
    WritePolygonRecord(drawn, KpatPrimSolid);
    for (const KpatWindow* w = drawn.FirstWindow(); w != nullptr; w = drawn.NextWindow(w))
        WritePolygonRecord(*w, KpatPrimHole);
    HatchFillWithArcs(drawn, surface.PaintAngle(), surface.paintWidth, 0, kNoBound, kNoBound);
    return 1;
}

// ---- Rectangles, ovals, holes, lands ----

int KpatDsmWide::DrawRectangle(const KgeoRectangle& rectangle)
{
    Enter();
    const auto* board = rectangle.TypeCode() == KgeoTypePatRectangle ? static_cast<const KpatRectangle*>(&rectangle) : nullptr;
    const std::int32_t corner = board != nullptr ? board->penWidth : 0;
    const std::int32_t r = KgeoClamp32((std::int64_t{corner} + 1) >> 1);
    KgeoBox box(rectangle.centre, rectangle.width, rectangle.height);
    KpatSurface outline;
    outline.paintWidth = board != nullptr ? board->paintWidth : 0;
    outline.SetPaintAngle(rectangle.angle);
    if (r == 0) {
        KgeoPoint corners[4];
        box.Corners(corners);
        for (const KgeoPoint& p : corners)
            outline.AppendPoint(p);
        outline.AppendPoint(corners[0]);
    } else {
        box.Expand(-r);
        const std::int32_t x1 = box.x1, y1 = box.y1, x2 = box.x2, y2 = box.y2;
        const auto quarter = [&](KgeoPoint c, KgeoPoint from, KgeoPoint to) {
            outline.KpatPolygon::AppendVertex(KgeoArc(from, c, to, KgeoArc::Clockwise));
        };
        quarter({x1, y1}, {x1, y1 - r}, {x1 - r, y1});
        quarter({x1, y2}, {x1 - r, y2}, {x1, y2 + r});
        quarter({x2, y2}, {x2, y2 + r}, {x2 + r, y2});
        quarter({x2, y1}, {x2 + r, y1}, {x2, y1 - r});
        outline.AppendPoint({x1, y1 - r});
    }
    if (rectangle.angle != 0.0)
        outline.KpatPolygon::Rotate(rectangle.angle, rectangle.centre);
    HatchFill(outline, 0);
    EmitOutline(outline.Records(), outline.VertexCount(), KpatPrimSolid);
    return 1;
}

int KpatDsmWide::DrawOval(const KgeoOval& oval)
{
    Enter();
    KgeoOblong oblong;
    if (oval.ToOblong(&oblong) == 0)
        return 0;
    const KpatLine line(oblong.start, oblong.end, oblong.width, 0);
    KpatVertex outline[7];
    line.OutlineVertices(outline);
    outline[6].SetPoint({outline[1].x, outline[1].y});
    EmitOutline(outline, 7, KpatPrimSolid);
    return 1;
}

namespace {

// The polygon's records and a closing point: its first point, or the start of a leading arc.
std::vector<KpatVertex> ClosedRecords(const KpatPolygon& polygon)
{
    std::vector<KpatVertex> records(polygon.Records(), polygon.Records() + polygon.VertexCount());
    if (records.empty())
        return records;
    KpatVertex close;
    const KpatVertex& at = !records[0].IsPoint() && records.size() > 1 ? records[1] : records[0];
    close.SetPoint({at.x, at.y});
    records.push_back(close);
    return records;
}

}  // namespace

int KpatDsmWide::DrawSquareHole(const KpatSquareHole& hole)
{
    Enter();
    const std::unique_ptr<KpatPolygon> polygon = hole.ToPolygon();
    if (polygon == nullptr || polygon->VertexCount() == 0)
        return 0;
    const std::vector<KpatVertex> records = ClosedRecords(*polygon);
    EmitOutline(records.data(), static_cast<int>(records.size()), KpatPrimHole);
    return 1;
}

int KpatDsmWide::DrawThermalLand(const KpatThermalLand& land)
{
    Enter();
    KpatThermalLand::Pieces pieces;
    const int count = std::min(land.CopperPieces(pieces), static_cast<int>(pieces.size()));
    for (int i = 0; i < count; ++i) {
        if (pieces[static_cast<std::size_t>(i)] == nullptr)
            continue;
        const std::vector<KpatVertex> records = ClosedRecords(*pieces[static_cast<std::size_t>(i)]);
        EmitOutline(records.data(), static_cast<int>(records.size()), KpatPrimHole);
    }
    return count > 0 ? 1 : 0;
}

// ---- Tracks ----

int KpatDsmWide::DrawPolyline(const KgeoFigure& figure)
{
    Enter();
    // A single line is drawn as a polyline of its own, made only for it.
    std::optional<KpatPolyline> converted;
    const KpatPolyline* polyline = nullptr;
    if (figure.TypeCode() == KgeoTypePatPolyline) {
        polyline = static_cast<const KpatPolyline*>(&figure);
    } else if (figure.TypeCode() == KgeoTypePatLine) {
        converted.emplace().SetFromLine(static_cast<const KpatLine&>(figure));
        polyline = &*converted;
    } else {
        return 0;
    }
    const int endStyle = (polyline->flags >> 4) & 0xF;
    if (endStyle == 0)
        DrawRoundPolyline(*polyline);
    else if (endStyle == 1)
        DrawSquarePolyline(*polyline);
    else
        return endStyle - 1;
    return 1;
}

// ---- Fillets ----

namespace {

// A fillet's sides: for a round kind its two flank arcs, for a straight kind its two flank lines; each
// runs from the track's edge to the tip circle. The first is the right side, the second the left.
struct FilletSides {
    bool round = false;
    KgeoArc arcs[2];
    KgeoLine lines[2];

    explicit FilletSides(const KpatFillet& f)
    {
        round = f.HasArcFlanks() != 0;
        if (round)
            f.SideArcs(&arcs[0], &arcs[1]);
        else
            f.SideLines(&lines[0], &lines[1]);
    }
    // Side k written forward (edge to tip) or backwards.
    void Write(int k, bool forward, std::vector<KpatVertex>& out) const
    {
        if (round) {
            KgeoArc arc = arcs[k];
            if (!forward)
                arc.Reverse();
            KpatVertex triple[3];
            triple[0].SetArc(arc);
            out.insert(out.end(), triple, triple + 3);
            return;
        }
        KpatVertex a, b;
        a.SetPoint(forward ? lines[k].start : lines[k].end);
        b.SetPoint(forward ? lines[k].end : lines[k].start);
        out.push_back(a);
        out.push_back(b);
    }
};

bool WiderThanTrack(const KpatFillet& f)
{
    return static_cast<std::int64_t>(f.width) < 2LL * f.tipRadius - 4;
}

}  // namespace

void KpatDsmWide::DrawFilletOutline(const KpatFillet& fillet, bool square)
{
    const KpatLine track(fillet.start, fillet.direction, fillet.width, 0);
    KpatVertex outline[6];
    track.OutlineVertices(outline);
    std::vector<KpatVertex> records;
    const bool squareEnd = square && track.IsHorizontalOrVertical() != 0;
    auto writeEnd = [&] {
        if (squareEnd) {
            KgeoPoint left, right;
            track.EndCorners(&left, &right);
            KpatVertex a, b;
            a.SetPoint(left);
            b.SetPoint(right);
            records.push_back(a);
            records.push_back(b);
        } else {
            records.insert(records.end(), outline + 3, outline + 6);
        }
    };
    if (WiderThanTrack(fillet)) {
        const FilletSides sides(fillet);
        sides.Write(1, false, records);
        writeEnd();
        sides.Write(0, true, records);
    } else {
        KpatVertex p;
        p.SetPoint({outline[2].x, outline[2].y});
        records.push_back(p);
        writeEnd();
        p.SetPoint({outline[1].x, outline[1].y});
        records.push_back(p);
    }
    EmitOutline(records.data(), static_cast<int>(records.size()), KpatPrimSolid);
}

void KpatDsmWide::DrawRoundFillet(const KpatFillet& fillet)
{
    DrawFilletOutline(fillet, false);
}

void KpatDsmWide::DrawSquareFillet(const KpatFillet& fillet)
{
    DrawFilletOutline(fillet, true);
}

void KpatDsmWide::DrawFilletPair(const KpatFillet& a, const KpatFillet& b)
{
    const FilletSides sa(a), sb(b);
    std::vector<KpatVertex> first, second;
    sa.Write(0, false, first);
    sb.Write(1, true, first);
    sb.Write(0, false, second);
    sa.Write(1, true, second);
    AddVertexPolyline(first.data(), static_cast<int>(first.size()), KpatPrimSolid);
    AddVertexPolyline(second.data(), static_cast<int>(second.size()), KpatPrimSolid);
}
