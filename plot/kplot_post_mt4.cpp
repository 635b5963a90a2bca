// KplotPostMT4: the MT-4300 binary plot records (see kplot_post_mt4.h).
#include "plot/kplot_post_mt4.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "plot/kplot_bytes.h"

namespace {

// These values go into the file as the record kind, so changing one changes the format. kAbort is
// 0 and differs from kEnd, which lets a reader tell an abandoned plot from a finished one.
enum : std::uint16_t {
    kHeader = 1,
    kScale = 2,
    kStart = 5,
    kPen = 8,
    kLineType = 9,
    kMove = 10,
    kDraw = 11,
    kPolygonBegin = 12,
    kPolygonEnd = 13,
    kPolygonVertex = 18,
    kLineMode = 96,
    kNewPage = 97,
    kEnd = 99,
    kAbort = 0,
};

// The division is done in double and narrowed to float at the end, so fractions of a millimetre
// survive: 2540000 units become 25.4.
float Millimetres(std::int32_t units)
{
    return static_cast<float>(units / 100000.0);
}

KplotBytes Int(std::int32_t v)
{
    KplotBytes b;
    b.PutInt(v);
    return b;
}

} // namespace

// The length is taken from the finished data, so callers do not state it. It must fit 16 bits; the
// longest data built in these methods is 8 bytes. Kind, length and data are joined first and go
// out in a single write.
int KplotPostMT4::Record(std::uint16_t kind, const KplotBytes& data)
{
    KplotBytes record;
    record.Put16(kind).Put16(static_cast<std::uint16_t>(data.Size())).PutRaw(data.Data().data(), data.Size());
    return WriteBytes(record.Data().data(), record.Size());
}

int KplotPostMT4::Point(std::uint16_t kind, const KgeoPoint& p)
{
    KplotBytes data;
    data.PutFloat(Millimetres(p.x)).PutFloat(Millimetres(p.y));
    return Record(kind, data);
}

// A count of 0 writes nothing and answers 1; a single point gives a move without a draw.
int KplotPostMT4::Points(const KgeoPoint* points, int count)
{
    int ok = 1;
    // Point() stands before && so that the remaining points are still tried after a failure, while
    // one failure keeps the result at 0.
    for (int i = 0; i < count; ++i)
        ok = Point(i == 0 ? kMove : kDraw, points[i]) && ok;
    return ok;
}

int KplotPostMT4::Open(const KplotPaper&)
{
    if (!OpenOutput(m_path))
        return 0;
    KplotBytes header;
    header.PutInt(0).PutRaw("NULL", 4);
    KplotBytes scale;
    scale.PutFloat(1.0f);
    // The records go out in this order, and && stops at the first that fails.
    return Record(kHeader, header) && Record(kScale, scale) && Record(kStart, Int(0)) ? 1 : 0;
}

int KplotPostMT4::Close()
{
    const int written = Record(kEnd, KplotBytes());
    // CloseOutput() comes first in the condition, so the file is closed even when the end record
    // could not be written.
    return CloseOutput() && written ? 1 : 0;
}

int KplotPostMT4::Abort()
{
    const int written = Record(kAbort, KplotBytes());
    return CloseOutput() && written ? 1 : 0;
}

int KplotPostMT4::NewPage(const KplotPaper& paper)
{
    KplotBytes data;
    data.PutFloat(Millimetres(paper.width)).PutFloat(Millimetres(paper.height));
    return Record(kNewPage, data);
}

int KplotPostMT4::SetLineMode(std::int32_t mode) { return Record(kLineMode, Int(mode)); }
int KplotPostMT4::SetPen(std::int32_t pen) { return Record(kPen, Int(pen)); }
int KplotPostMT4::SetLineType(std::int32_t type) { return Record(kLineType, Int(type)); }

int KplotPostMT4::DrawPolygon(const KgeoPolygon& polygon)
{
    const int n = polygon.PointCount();
    // An empty polygon leaves no begin and end pair in the file.
    if (n == 0)
        return 1;
    int ok = Record(kPolygonBegin, KplotBytes());
    for (int i = 0; i < n; ++i)
        ok = Point(kPolygonVertex, polygon.Points()[i]) && ok;
    // The end record is tried even after a failed vertex, and the earlier failure still decides
    // the answer.
    return Record(kPolygonEnd, KplotBytes()) && ok ? 1 : 0;
}

int KplotPostMT4::DrawPolyline(const KgeoPolyline& polyline)
{
    return Points(polyline.Points(), polyline.PointCount());
}

int KplotPostMT4::DrawLine(const KgeoLine& line)
{
    return Points(line.Points(), 2);
}

int KplotPostMT4::DrawArc(const KgeoArc& arc)
{
    // The format has no arc record, so the arc goes out as one move and then draws along the
    // points from ArcPoints().
    const KPointArray& points = ArcPoints(arc, false);
    return Points(points.Items(), points.Count());
}
