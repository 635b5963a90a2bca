// KplotPostMT6: framing, header, attributes, point lists and simple figures of the MT6400 binary plot
// file (see kplot_post_mt6.h).
#include "plot/kplot_post_mt6.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_dim_settings.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_vertex.h"
#include "plot/kplot_bytes.h"

#include <cstring>

namespace {

// The identifiers are part of the file format. kPen serves two records that differ by length:
// SetPen() sends 4 bytes, while a polygon point list has at least 4 + 8 * 2 = 20, even in a
// continuation record.
enum : std::int32_t {
    kHeader = 1,
    kNewPage = 2,
    kLineMode = 3,
    kPoints = 4,
    kDataWindow = 10,
    kClipWindow = 11,
    kMirror = 12,
    kRotation = 13,
    kScale = 14,
    kOffset = 15,
    kPen = 21,          // also the polygon point list (length above 4)
    kLineType = 22,
    kFillCode = 23,
    kHatch = 24,
    kFillPenWidth = 25,
    kDashTable = 27,
    kDashKind = 28,
    kLineWidth = 29,
    kOval = 48,
    kDimensionSettings = 50,
    kStringPair = 60,
    kBoardPolyline = 70,
    kExtraValue = 900,
    kEnd = 999,
    kAbort = 0,
};

// The limit counts new points. A continuation record also repeats one, so its payload can reach 4
// + 8 * 1024 = 8196 bytes.
constexpr int kFirstRecordPoints = 1023;
// Used where a stored angle is in radians but the record carries degrees: half of pi gives 90.
constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;

void PutBox(KplotBytes& b, const KgeoBox& box)
{
    b.PutInt(box.x1).PutInt(box.y1).PutInt(box.x2).PutInt(box.y2);
}

} // namespace

// Writes field by field instead of copying the structures, so the bytes do not depend on the
// machine's byte order. The count is not written here; the caller puts it in its own payload
// first, as PlotOutline() does.
void KplotPutVertices(KplotBytes& out, const KpatVertex* records, int count)
{
    for (int i = 0; i < count; ++i)
        out.PutInt(records[i].header).PutInt(records[i].x).PutInt(records[i].y).PutInt(records[i].width);
}

// Several modes share one code, so the mode cannot be recovered from the file. An unknown mode
// gives 1 and is not treated as an error.
std::int32_t KplotPostMT6::FillCode(std::int32_t drawingMode)
{
    switch (drawingMode) {
    case 1:
    case 2: return 0;
    case 4:
    case 5:
    case 1002: return 4;
    case 6: return 9;
    case 1003: return 6;
    case 1004: return 2;
    case 1005: return 3;
    case 1006: return 8;
    default: return 1;   // 3, 1001 and every number not listed
    }
}

// Appends eight 4-byte values, 32 bytes in all. The order is fixed by the format, and only the
// arrow angle is converted, from radians to degrees.
void KplotPostMT6::DimensionSettings(const KpatDimSettings& s, KplotBytes& out)
{
    out.PutFloat(static_cast<float>(s.arrowAngle * kDegreesPerRadian));
    out.PutInt(s.arrowLength).PutInt(s.dotSize).PutInt(s.textFrameMargin).PutInt(s.extensionOffset1);
    out.PutInt(s.extensionOffset2).PutInt(s.lineWidth);
    // Any non-zero setting sets its bit: a text frame together with a non-zero mode gives 1 + 4 =
    // 5.
    const std::uint32_t flags = (s.textFrame != 0 ? 1u : 0u) | (s.textOutline != 0 ? 2u : 0u) |
                                (s.mode != 0 ? 4u : 0u) | (s.frameOnlyWithTolerance != 0 ? 8u : 0u);
    out.Put32(flags);
}

// The length counts the payload alone, not the 8 bytes of identifier and length before it; an
// empty payload therefore makes an 8-byte record.
int KplotPostMT6::Record(std::int32_t id, const KplotBytes& payload)
{
    KplotBytes record;
    record.PutInt(id).PutInt(static_cast<std::int32_t>(payload.Size()));
    record.PutRaw(payload.Data().data(), payload.Size());
    return WriteBytes(record.Data().data(), record.Size());
}

int KplotPostMT6::IntRecord(std::int32_t id, std::int32_t value)
{
    KplotBytes payload;
    payload.PutInt(value);
    return Record(id, payload);
}

// Splits a long list so that the pieces join without a gap. With 2500 points the records hold
// indices 0 to 1022, 1022 to 2045 and 2045 to 2499, that is 1023, 1024 and 455 points. A count of
// 0 writes nothing and answers 1.
int KplotPostMT6::PointRecords(std::int32_t id, const KgeoPoint* points, int count)
{
    int ok = 1;
    int from = 0;
    while (from < count) {
        // The first record carries up to 1023 points, every further one the last point again and up to
        // 1023 new ones.
        const int start = from == 0 ? 0 : from - 1;
        const int end = from + kFirstRecordPoints < count ? from + kFirstRecordPoints : count;
        KplotBytes payload;
        // The count is that of this record, with the repeated point included, not that of the
        // whole list.
        payload.PutInt(end - start);
        for (int i = start; i < end; ++i)
            payload.PutInt(points[i].x).PutInt(points[i].y);
        // Record() is called before ok is tested, so later pieces are still tried after one fails.
        ok = Record(id, payload) && ok;
        from = end;
    }
    return ok;
}

int KplotPostMT6::PutExtraValue(std::int32_t value) { return IntRecord(kExtraValue, value); }

int KplotPostMT6::Open(const KplotPaper& paper)
{
    if (!OpenOutput(m_path))
        return 0;
    KplotBytes header;
    header.PutInt(1).PutInt(paper.width).PutInt(paper.height);
    KplotBytes settings;
    // The dimension settings are read at the moment the plot is opened and follow the header
    // record.
    DimensionSettings(KpatProcessDimSettings(), settings);
    return Record(kHeader, header) && Record(kDimensionSettings, settings) ? 1 : 0;
}

int KplotPostMT6::Close()
{
    const int written = Record(kEnd, KplotBytes());
    // The file is closed whether or not the end record was written; either failure makes the
    // answer 0.
    return CloseOutput() && written ? 1 : 0;
}

int KplotPostMT6::Abort()
{
    const int written = Record(kAbort, KplotBytes());
    return CloseOutput() && written ? 1 : 0;
}

int KplotPostMT6::NewPage(const KplotPaper& paper)
{
    KplotBytes payload;
    payload.PutInt(paper.width).PutInt(paper.height);
    return Record(kNewPage, payload);
}

int KplotPostMT6::SetLineMode(std::int32_t mode) { return IntRecord(kLineMode, mode); }

int KplotPostMT6::SetDataWindow(const KgeoBox& box)
{
    KplotBytes payload;
    PutBox(payload, box);
    return Record(kDataWindow, payload);
}

int KplotPostMT6::SetClipWindow(const KgeoBox& box)
{
    KplotBytes payload;
    PutBox(payload, box);
    return Record(kClipWindow, payload);
}

int KplotPostMT6::SetMirror(std::int32_t mirror) { return IntRecord(kMirror, mirror); }
int KplotPostMT6::SetRotation(std::int32_t rotation) { return IntRecord(kRotation, rotation); }

int KplotPostMT6::SetScale(float scale)
{
    KplotBytes payload;
    payload.PutFloat(scale);
    return Record(kScale, payload);
}

int KplotPostMT6::SetOffset(const KgeoPoint& offset)
{
    KplotBytes payload;
    payload.PutInt(offset.x).PutInt(offset.y);
    return Record(kOffset, payload);
}

// A pen below 1 is refused with 0 and writes nothing, so 0 here does not have to mean a failed
// write. SetLineType() does the same.
int KplotPostMT6::SetPen(std::int32_t pen) { return pen >= 1 ? IntRecord(kPen, pen) : 0; }
int KplotPostMT6::SetLineType(std::int32_t type) { return type >= 1 ? IntRecord(kLineType, type) : 0; }

// Writes the fill code first, then the values that the mode needs. These are the ones stored at
// this moment, so pen width, hatch width and angles must be set before the call; a later change
// reaches the file with the next call for a mode that uses them.
int KplotPostMT6::SetFillPattern(std::int32_t drawingMode)
{
    int ok = IntRecord(kFillCode, FillCode(drawingMode));
    // Both modes send the same three values, so the cross-hatch angle is written for 1004 as well.
    if (drawingMode == 1004 || drawingMode == 1005) {
        KplotBytes payload;
        payload.PutInt(m_hatchWidth).PutInt(m_hatchAngle).PutInt(m_crossHatchAngle);
        ok = Record(kHatch, payload) && ok;
    } else if (drawingMode == 1003) {
        ok = IntRecord(kFillPenWidth, m_penWidth) && ok;
    }
    return ok;
}

// Stores the width for SetFillPattern() in mode 1003 and writes no record, which is why it answers
// 1 even if the file has failed.
int KplotPostMT6::SetPenWidth(std::int32_t width)
{
    m_penWidth = width;
    return 1;
}

// Like the two angle setters below, this only keeps the value until SetFillPattern() is called
// with mode 1004 or 1005.
int KplotPostMT6::SetHatchWidth(std::int32_t width)
{
    m_hatchWidth = width;
    return 1;
}

int KplotPostMT6::SetHatchAngle(std::int32_t angle)
{
    m_hatchAngle = angle;
    return 1;
}

int KplotPostMT6::SetCrossHatchAngle(std::int32_t angle)
{
    m_crossHatchAngle = angle;
    return 1;
}

// The reference to an array of eight makes the compiler reject any other size, so the payload is
// 32 bytes.
int KplotPostMT6::SetDashTable(const std::int32_t (&table)[8])
{
    KplotBytes payload;
    for (std::int32_t v : table)
        payload.PutInt(v);
    return Record(kDashTable, payload);
}

int KplotPostMT6::SetLineWidth(std::int32_t width) { return IntRecord(kLineWidth, width); }
int KplotPostMT6::SetDashKind(std::int32_t kind) { return IntRecord(kDashKind, kind); }

// A null text counts as an empty one. The lengths exclude the terminating zero: "ab" and "c" give
// a payload of 2 + 2 + 2 + 1 = 7 bytes.
int KplotPostMT6::PutStringPair(const char* first, const char* second)
{
    const std::size_t p = first != nullptr ? std::strlen(first) : 0;
    const std::size_t q = second != nullptr ? std::strlen(second) : 0;
    // Both lengths are checked before anything is written, so a refused pair leaves no partial
    // record. A text of 65535 bytes still fits.
    if (p > 0xffff || q > 0xffff)
        return 0;   // the 16-bit lengths cannot say it
    KplotBytes payload;
    payload.Put16(static_cast<std::uint16_t>(p)).PutRaw(first, p);
    payload.Put16(static_cast<std::uint16_t>(q)).PutRaw(second, q);
    return Record(kStringPair, payload);
}

int KplotPostMT6::PlotOutline(const KgeoFigure& figure)
{
    // The type code must be tested before the cast below. Any other figure is passed over with 1,
    // so the caller does not see it as an error.
    if (figure.TypeCode() != KgeoTypePatPolyline)
        return 1;
    const auto& polyline = static_cast<const KpatPolyline&>(figure);
    const int n = polyline.VertexCount();
    KplotBytes payload;
    // The fixed part is 4 + 2 + 12 = 18 bytes and each vertex adds 16, so three vertices give a
    // payload of 66. The flags take 16 bits here, unlike the 32-bit values around them.
    payload.PutInt(n).Put16(static_cast<std::uint16_t>(polyline.flags));
    payload.PutInt(polyline.dash1).PutInt(polyline.dash2).PutInt(polyline.dash3);
    KplotPutVertices(payload, polyline.Records(), n);
    return Record(kBoardPolyline, payload);
}

// Fewer than four points write nothing and count as success. Longer lists use the polygon form of
// record 21 and are split by PointRecords().
int KplotPostMT6::DrawPolygon(const KgeoPolygon& polygon)
{
    return polygon.PointCount() >= 4 ? PointRecords(kPen, polygon.Points(), polygon.PointCount()) : 1;
}

int KplotPostMT6::DrawPolyline(const KgeoPolyline& polyline)
{
    // A polyline needs two points to show a segment; a shorter one is skipped with 1.
    return polyline.PointCount() >= 2 ? PointRecords(kPoints, polyline.Points(), polyline.PointCount()) : 1;
}

// The oval stays one record instead of becoming points, with its reference point as the centre and
// its angle turned from radians into degrees.
int KplotPostMT6::PlotOval(const KgeoOval& oval)
{
    KgeoPoint centre;
    oval.ReferencePoint(&centre);
    KplotBytes payload;
    payload.PutInt(centre.x).PutInt(centre.y).PutInt(oval.width).PutInt(oval.height);
    payload.PutFloat(static_cast<float>(oval.angle * kDegreesPerRadian));
    return Record(kOval, payload);
}

int KplotPostMT6::DrawLine(const KgeoLine& line)
{
    // The ends are copied into an array because PointRecords() needs consecutive points.
    const KgeoPoint points[2] = {line.start, line.end};
    return PointRecords(kPoints, points, 2);
}

int KplotPostMT6::DrawBox(const KgeoBox& box)
{
    const KgeoPoint corners[4] = {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}};
    return PointRecords(kPoints, corners, 4);
}

int KplotPostMT6::DrawArc(const KgeoArc& arc)
{
    // The arc becomes an ordinary point list, so the file does not tell it from a polyline, and
    // the splitting of long lists applies to it too.
    const KPointArray& points = ArcPoints(arc, false);
    return PointRecords(kPoints, points.Items(), points.Count());
}

// Takes the path of DrawArc(), so circles and arcs get their points from the same routine;
// WholeCircle marks the full turn, as both values before it are 0.
int KplotPostMT6::DrawCircle(const KgeoCircle& circle)
{
    return DrawArc(KgeoArc(circle.centre, circle.radius, 0.0, 0.0, KgeoArc::WholeCircle));
}
