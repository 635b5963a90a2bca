// The drawing-mode base: life cycle against the shared buffer, the entry protocol, the record emitters,
// the short-arc rule, the base figure entries and the collection of the stream into figures.
#include "drawmodes/kpat_dsm_base.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <utility>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_square_hole.h"

// Writes drawn figures as records into one word buffer and turns such records back into figures.
// The constructor attaches to that buffer and the destructor detaches. A figure entry calls Enter
// first, then the emitters, which check for room, fill in a header and its data, and move the
// cursor last, so a record that does not fit leaves the stream as it was. Vertex lists may have
// their short arcs straightened on the way. CollectPrimitives walks the finished stream and
// depends on the same record layout.
KpatDsmBase::KpatDsmBase()
{
    Buffer().Attach();
}

KpatDsmBase::~KpatDsmBase()
{
    batch_ = 0;
    Buffer().Detach();
}

void KpatDsmBase::SetDefaultFonts(KgeoFont* font, KgeoFont* wideFont)
{
    // The pointers are just stored, and the destructor deletes neither font.
    defaultFont_ = font;
    defaultWideFont_ = wideFont;
}

void KpatDsmBase::Enter()
{
    // While a batch is open no new figure is begun, but the count of used vertices is still reset
    // for every entry.
    if (batch_ == 0)
        Buffer().BeginFigure();
    Buffer().SetVerticesUsed(0);
}

void KpatDsmBase::OpenBatch()
{
    // Enter has to come before batch_ is set, otherwise the batch's own BeginFigure would be
    // skipped.
    Enter();
    batch_ = 1;
}

// ---- Base figure entries ----

int KpatDsmBase::DrawSurface(const KpatSurface&)
{
    // The base has no drawing for this kind and answers 0, yet it still enters, so the buffer is
    // prepared just as for a figure that is drawn.
    Enter();
    return 0;
}

int KpatDsmBase::DrawPolygon(const KpatPolygon&)
{
    Enter();
    return 0;
}

int KpatDsmBase::DrawPolyline(const KgeoFigure&)
{
    Enter();
    return 0;
}

int KpatDsmBase::DrawSquareHole(const KpatSquareHole& hole)
{
    Enter();
    const std::unique_ptr<KpatPolygon> outline = hole.ToPolygon();
    // A hole without an outline answers 0 and adds no record, although the figure has already been
    // entered.
    if (outline == nullptr || outline->VertexCount() == 0)
        return 0;
    AddPolygon(*outline, KpatPrimHole);
    return 1;
}

int KpatDsmBase::DrawThermalLand(const KpatThermalLand&)
{
    Enter();
    return 0;
}

int KpatDsmBase::DrawRectangle(const KgeoRectangle&)
{
    Enter();
    return 0;
}

int KpatDsmBase::DrawOblong(const KgeoOblong& oblong)
{
    Enter();
    // The oblong is treated as a straight line of its own width, whose outline takes six vertices.
    // The answer is 1 even if the buffer had no room for the record.
    const KpatLine line(oblong.start, oblong.end, oblong.width, 0);
    KpatVertex outline[6];
    line.OutlineVertices(outline);
    AddVertexPolygon(outline, 6, KpatPrimHole);
    return 1;
}

int KpatDsmBase::DrawOval(const KgeoOval&)
{
    Enter();
    return 0;
}

// ---- Point emitters ----

namespace {

void WritePointRecord(std::int32_t* at, const KgeoPoint& p)
{
    // Going through KpatVertex gives the header word the same form as in copied vertex records;
    // CollectPrimitives reads both kinds through a KpatVertex pointer.
    KpatVertex v;
    v.SetPoint(p);
    at[0] = v.header;
    at[1] = v.x;
    at[2] = v.y;
    at[3] = 0;
}

void WriteHeader(std::int32_t* at, std::int32_t kind, int value, int count)
{
    at[0] = kind;
    at[1] = value;
    at[2] = count;
    at[3] = 0;
}

}  // namespace

void KpatDsmBase::AddPolyline(const KgeoPoint* points, int count, int value)
{
    if (count <= 0 || points == nullptr)
        return;
    KpatPrimitiveBuffer& b = Buffer();
    // The size is computed in 64 bits because 4 * count would overflow an int for very large
    // counts. Three points need 4 + 12 = 16 words.
    if (!b.RoomFor(4 + 4 * std::int64_t{count}))
        return;
    std::int32_t* at = b.Words() + b.Cursor();
    WriteHeader(at, KpatPrimPolyline, value, count);
    for (int i = 0; i < count; ++i)
        WritePointRecord(at + 4 + 4 * i, points[i]);
    b.SetCursor(b.Cursor() + 4 + 4 * count);
}

void KpatDsmBase::AddSegment(const KgeoPoint& a, const KgeoPoint& b, int value)
{
    const KgeoPoint points[2] = {a, b};
    AddPolyline(points, 2, value);
}

void KpatDsmBase::AddPolyline3(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c, int value)
{
    const KgeoPoint points[3] = {a, b, c};
    AddPolyline(points, 3, value);
}

void KpatDsmBase::AddTriangle(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c, int value)
{
    KpatPrimitiveBuffer& buffer = Buffer();
    // Four header words and three points of four words each. No closing point is written.
    if (!buffer.RoomFor(16))
        return;
    std::int32_t* at = buffer.Words() + buffer.Cursor();
    WriteHeader(at, KpatPrimPolygon, value, 3);
    WritePointRecord(at + 4, a);
    WritePointRecord(at + 8, b);
    WritePointRecord(at + 12, c);
    buffer.SetCursor(buffer.Cursor() + 16);
}

void KpatDsmBase::AddCircle(const KgeoCircle& circle, int value)
{
    KpatPrimitiveBuffer& b = Buffer();
    if (!b.RoomFor(8))
        return;
    std::int32_t* at = b.Words() + b.Cursor();
    // The count stays 0 because the body has a fixed size of four words, which makes the record 8
    // words long.
    WriteHeader(at, KpatPrimCircle, value, 0);
    at[4] = circle.centre.x;
    at[5] = circle.centre.y;
    at[6] = circle.radius;
    at[7] = 0;
    b.SetCursor(b.Cursor() + 8);
}

void KpatDsmBase::AddBox(const KgeoBox& box, int value)
{
    KpatPrimitiveBuffer& b = Buffer();
    if (!b.RoomFor(8))
        return;
    std::int32_t* at = b.Words() + b.Cursor();
    WriteHeader(at, KpatPrimBox, value, 0);
    at[4] = box.x1;
    at[5] = box.y1;
    at[6] = box.x2;
    at[7] = box.y2;
    b.SetCursor(b.Cursor() + 8);
}

// Scan segments: the crossings of one scan line, sorted by x, paired (0, 1), (2, 3) ... (an odd last point
// is left out), written left to right or, with direction set, from the last pair to the first and right
// to left; the direction flips for the next scan line. Each segment is turned back by the angle.
void KpatDsmBase::AddScanSegments(int count, double angle, int& direction)
{
    KpatPrimitiveBuffer& b = Buffer();
    std::vector<KgeoPoint>& points = b.Points();
    // The crossings are read from the buffer's shared point list, so a count beyond its size is
    // cut down to it.
    count = std::clamp(count, 0, static_cast<int>(points.size()));
    // A pair becomes a two-point polyline of 4 + 8 = 12 words, hence 6 per crossing, plus 8 to
    // spare: five crossings ask for 38 and use 24. Without room the whole scan line is left out
    // and direction does not flip.
    if (!b.RoomFor(6 * std::int64_t{count} + 8))
        return;
    std::sort(points.begin(), points.begin() + count,
              [](const KgeoPoint& p, const KgeoPoint& q) { return p.x < q.x; });
    const int pairs = count / 2;
    const bool backwards = direction != 0;
    // The flip happens even when there are fewer than two crossings and nothing is written.
    direction = backwards ? 0 : 1;
    for (int k = 0; k < pairs; ++k) {
        // Crossings at x 1, 3, 4, 8 and 9 make two pairs. Forwards they give 1 to 3 and 4 to 8;
        // backwards i runs 2, 0 and gives 8 to 4 and 3 to 1.
        const int i = backwards ? 2 * (pairs - 1 - k) : 2 * k;
        KgeoLine segment = backwards ? KgeoLine(points[i + 1], points[i]) : KgeoLine(points[i], points[i + 1]);
        // Turning comes last because sorting and pairing by x hold only while the scan line is
        // still level.
        if (angle != 0.0)
            segment.Rotate(angle, KgeoPoint{0, 0});
        AddSegment(segment.start, segment.end, KpatPrimSolid);
    }
}

// ---- Vertex-list emitters ----

void KpatDsmBase::AddVertexRecord(std::int32_t kind, const KpatVertex* records, int count, int value)
{
    WriteVertexRecord(kind, records, count, false, value);
}

void KpatDsmBase::AddClosedVertexRecord(std::int32_t kind, const KpatVertex* records, int count, int value)
{
    WriteVertexRecord(kind, records, count, true, value);
}

// The records are copied straight behind the header; a closed ring gets its first record once more.
void KpatDsmBase::WriteVertexRecord(std::int32_t kind, const KpatVertex* records, int count, bool closed, int value)
{
    if (count < 1 || records == nullptr)
        return;
    const int n = closed ? count + 1 : count;
    KpatPrimitiveBuffer& b = Buffer();
    if (!b.RoomFor(4 + 4 * std::int64_t{n}))
        return;
    std::int32_t* at = b.Words() + b.Cursor();
    auto* copy = reinterpret_cast<KpatVertex*>(at + 4);
    // Working on the copy in the buffer leaves the caller's records unchanged when arcs are
    // straightened.
    std::copy(records, records + count, copy);
    if (closed)
        copy[count] = records[0];
    // Room was asked for n records, but straightening can lower the number, so the header and the
    // cursor must use written.
    int written = n;
    if (minimumArcLength_ != 0)
        StraightenShortArcs(copy, written);
    WriteHeader(at, kind, value, written);
    b.SetCursor(b.Cursor() + 4 + 4 * written);
}

void KpatDsmBase::AddVertexPolyline(const KpatVertex* records, int count, int value)
{
    AddVertexRecord(KpatPrimPolyline, records, count, value);
}

namespace {

// The records a polygon keeps: one that starts with an arc and repeats the arc's start as its last point
// drops that point, the ring closes by itself. The arc is the triple whose centre record comes first (a
// start or end record there has no centre before it), its start the second record.
inline int PolygonCount(const KpatVertex* records, int count)
{
    // A centre, start (0, 0), end, (50, 80) and (0, 0) shrink from 5 records to 4. A list of 4 or
    // fewer is left alone.
    if (count > 4 && records[0].IsArcCentre() && records[count - 1].IsPoint() &&
        KgeoIsSamePoint(KgeoPoint{records[1].x, records[1].y}, KgeoPoint{records[count - 1].x, records[count - 1].y}))
        --count;
    return count;
}

}  // namespace

void KpatDsmBase::AddVertexPolygon(const KpatVertex* records, int count, int value)
{
    AddVertexRecord(KpatPrimPolygon, records, PolygonCount(records, count), value);
}

KpatVertex* KpatDsmBase::PolygonRoom(int most)
{
    KpatPrimitiveBuffer& b = Buffer();
    // A negative size must be caught before RoomFor, which would otherwise be asked for a
    // meaningless amount.
    if (most < 0) {   // a figure no stream can hold
        b.CutFigure();
        return nullptr;
    }
    if (!b.RoomFor(4 + 4 * std::int64_t{most}))
        return nullptr;
    // The caller fills the records in place, behind the space for the header. The cursor has not
    // moved, so no other record may be added before FinishVertexPolygon, which must get this same
    // pointer and at most the requested number of records.
    return reinterpret_cast<KpatVertex*>(b.Words() + b.Cursor() + 4);
}

void KpatDsmBase::FinishVertexPolygon(KpatVertex* records, int count, int value)
{
    // Leaving here drops the requested room simply because the cursor was never moved.
    if (count < 1 || records == nullptr)
        return;
    count = PolygonCount(records, count);
    if (minimumArcLength_ != 0)
        StraightenShortArcs(records, count);
    KpatPrimitiveBuffer& b = Buffer();
    // The header goes to the current cursor and nothing is copied, which works because the records
    // already stand four words further on.
    WriteHeader(b.Words() + b.Cursor(), KpatPrimPolygon, value, count);
    b.SetCursor(b.Cursor() + 4 + 4 * count);
}

void KpatDsmBase::AddPolygon(const KpatPolygon& polygon, int value)
{
    AddVertexPolygon(polygon.Records(), polygon.VertexCount(), value);
}

void KpatDsmBase::AddPatternPolyline(const KpatPolyline& polyline, int value)
{
    AddVertexPolyline(polyline.Records(), polyline.VertexCount(), value);
}

void KpatDsmBase::StraightenShortArcs(KpatVertex* records, int& count) const
{
    const double m = minimumArcLength_;
    int i = 0;
    while (i < count) {
        KpatArc arc;
        // The span is made anew in each round because count shrinks as arcs are replaced.
        const KpatVertexSpan span(records, static_cast<std::size_t>(count));
        // An arc needs its centre and two more records; the bound is tested before GetPatArc looks
        // at them. Anything else is stepped over singly.
        if (!records[i].IsArcCentre() || i + 2 >= count || !records[i].GetPatArc(arc, span)) {
            ++i;
            continue;
        }
        const double dx = static_cast<double>(arc.end.x) - arc.start.x;
        const double dy = static_cast<double>(arc.end.y) - arc.start.y;
        // An arc stays if its chord or its length reaches m. With m 10, a half circle of radius 4
        // has chord 8 but length 12.57 and stays; radius 3 gives 6 and 9.42 and is straightened.
        // The circumference test comes first, so a circle shorter than m is never kept by its
        // computed length.
        if (dx * dx + dy * dy >= m * m ||
            (2 * std::numbers::pi * arc.radius >= m && arc.Length() >= m)) {
            i += 3;
            continue;
        }
        const std::int32_t ws = arc.startWidth, we = arc.endWidth;
        // An arc that ends where it starts shrinks from three records to one point with the end
        // width, since a line would have no length.
        if (KgeoIsSamePoint(arc.start, arc.end)) {
            records[i].SetPoint(arc.start);
            records[i].width = we;
            std::copy(records + i + 3, records + count, records + i + 1);
            count -= 2;
            i += 1;
        } else {
            records[i].SetPoint(arc.start);
            records[i].width = ws;
            records[i + 1].SetPoint(arc.end);
            records[i + 1].width = we;
            // Three records become two, and the rest moves down by one. The ranges overlap, which
            // std::copy allows because the target lies before the source.
            std::copy(records + i + 3, records + count, records + i + 2);
            count -= 1;
            i += 2;
        }
    }
}

// ---- Replay into figures ----

void KpatDsmBase::CollectPrimitives(KObjArray<KgeoFigure>& list, int from) const
{
    const KpatPrimitiveBuffer& b = Buffer();
    const std::int32_t* words = b.Words();
    const int cursor = b.Cursor();
    // The start position must be the beginning of a record, since lengths are read from the header
    // found there.
    for (int pos = from; pos < cursor;) {
        const int length = KpatPrimitiveRecordLength(words, pos, cursor);
        if (length == 0)
            break;   // a stream this code did not write: nothing past it can be trusted
        const std::int32_t kind = words[pos], value = words[pos + 1];
        const auto* records = reinterpret_cast<const KpatVertex*>(words + pos + 4);
        // The vertex count follows from the checked record length, not from the header: 16 words
        // hold (16 - 4) / 4 = 3 records.
        const int count = (length - 4) / 4;
        KgeoFigure* figure = nullptr;
        if (kind == KpatPrimPolyline) {
            figure = new (std::nothrow) KpatPolyline(records, count);
        } else if (kind == KpatPrimPolygon) {
            auto* polygon = new (std::nothrow) KpatPolygon(records, count);
            // Solid polygons are handed out clockwise and those with other values
            // counter-clockwise, whichever way round they were written.
            if (polygon != nullptr && (value == KpatPrimSolid) != (polygon->IsClockwise() != 0))
                polygon->Reverse();
            figure = polygon;
        } else if (kind == KpatPrimCircle) {
            figure = new (std::nothrow) KgeoCircle(KgeoPoint{words[pos + 4], words[pos + 5]}, words[pos + 6]);
        } else {
            figure = new (std::nothrow) KgeoBox(words[pos + 4], words[pos + 5], words[pos + 6], words[pos + 7]);
        }
        list.Add(figure);
        pos += length;
    }
}
