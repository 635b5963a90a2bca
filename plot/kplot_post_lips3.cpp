// KplotPostLips3: the LIPS III vector-mode commands of a plot (see kplot_post_lips3.h).
#include "plot/kplot_post_lips3.h"

#include "foundation/k_config.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "pattern/kpat_polygon.h"

#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace {

// Plot figures become vector commands with coordinates in 0.01 mm, packed by EncodeInteger and
// ended by RS. DrawLine keeps one polyline command open across calls, and m_polylineOpen,
// m_pointCount and m_endPending tell the other methods whether it must be ended and the next line
// whether to start afresh. Polylines, boxes, circles and arcs are written as whole commands with a
// leading RS that ends an open one. Each page is framed by PageSetUp, which also resets this
// state, and PageEnd.
constexpr char RS = 0x1E;
// m_pointCount includes the starting point, so the tests for more than 358 succeed once 358 steps
// are written.
constexpr int kMaxSteps = 358;
constexpr int kMaxFillVertices = 360;
constexpr int kNearPoint = 5;   // 0.05 mm

// The length of a step in 0.01 mm, truncated.
std::int64_t StepLength(std::int64_t dx, std::int64_t dy)
{
    // The 64-bit operands keep the squares from overflowing. Truncation matters to the comparison
    // with kNearPoint: a step of (3, 3) has length 4 and is near, (3, 4) has length 5 and is not.
    return static_cast<std::int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

} // namespace

KplotPostLips3::KplotPostLips3(KString path) : m_path(path)
{
    const char* value = KGetConfigVar("KPLOT_LIPS_DEL_SAME_POINT");
    // Only "OFF" in any case or "0" turns the dropping off; other values and an unset variable
    // leave the member's initial value.
    if (value != nullptr && (strcasecmp(value, "OFF") == 0 || std::string(value) == "0"))
        m_dropNearPoints = 0;
}

std::string KplotPostLips3::EncodeInteger(std::int32_t value)
{
    // Unsigned negation also gives the lowest 32-bit value a magnitude.
    const std::uint32_t b = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::string out;
    // The bits above the lowest four go out in groups of six, highest first, and the last
    // character carries the low four bits and the sign. 1000 is 62 * 16 + 8 and becomes 0x7E 0x38;
    // a magnitude below 16, such as -2, takes one character, 0x22.
    for (std::uint32_t high = b / 16; high != 0; high >>= 6)
        out.insert(out.begin(), static_cast<char>(0x40 + (high & 0x3f)));
    out += static_cast<char>(0x20 + (value >= 0 ? 0x10 : 0) + b % 16);
    return out;
}

std::int32_t KplotPostLips3::Hundredths(std::int32_t units)
{
    // A hundredth of a millimetre is 1000 units: 1499 gives 1, 1500 gives 2 and -1500 gives -2.
    const double v = units / 1000.0;
    return static_cast<std::int32_t>(v > 0 ? v + 0.5 : v < 0 ? v - 0.5 : 0.0);
}

int KplotPostLips3::PaperCode(std::int32_t width, std::int32_t height)
{
    const std::int32_t w = width / 100000;
    const std::int32_t h = height / 100000;
    const std::int32_t longSide = w > h ? w : h;
    const std::int32_t shortSide = w > h ? h : w;
    struct Size {
        std::int32_t longSide, shortSide;
        int landscape, portrait;
    } sizes[] = {{257, 182, 27, 26}, {297, 210, 15, 14}, {364, 257, 25, 24}, {420, 297, 13, 12}};
    // The sizes ascend, so the first that holds the paper is the smallest. 29700000 x 21000000 is
    // 297 x 210 mm and gives 15, or 14 upright; a square counts as upright, and a paper beyond the
    // last size gets 1 or 0.
    for (const Size& s : sizes) {
        if (longSide <= s.longSide && shortSide <= s.shortSide)
            return w > h ? s.landscape : s.portrait;
    }
    return w > h ? 1 : 0;
}

void KplotPostLips3::PageSetUp(const KplotPaper& paper)
{
    m_last = {0, 0};
    m_currentPen = 1;
    m_endPending = 0;
    m_pointCount = 1;
    m_polylineOpen = 0;
    Put("\x1b%@");
    Put("\x1b<");
    Put("\x1b[" + std::to_string(PaperCode(paper.width, paper.height)) + ";;p");
    Put("\x1b[3&z");
    Put("\x1b[0&}");
    Put(std::string("#") + RS);
    Put("!0" + EncodeInteger(-2) + "1" + RS);
    Put(std::string("$") + RS);
    // The extent is sent 10 mm short on each axis: a width of 29700000 becomes 29700 - 1000 =
    // 28700.
    Put("(00" + EncodeInteger(paper.width / 1000 - 1000) + EncodeInteger(paper.height / 1000 - 1000) + RS);
    Put(std::string("}\"00") + RS);
    Put(std::string("E10") + RS);
    // The same command SetPen writes for pen 1, in agreement with m_currentPen above.
    Put("F1" + EncodeInteger(-1) + RS);
    Put(std::string("}G0") + RS);
}

void KplotPostLips3::PageEnd()
{
    // The literal is split before "C" because C is a hexadecimal digit and would otherwise be read
    // as part of the \x1b escape.
    Put(std::string(1, RS) + "%" + RS + "}p" + RS + "\x0c\x1b" "C");
}

int KplotPostLips3::Open(const KplotPaper& paper)
{
    if (!OpenOutput(m_path))
        return 0;
    PageSetUp(paper);
    return FlushText();
}

int KplotPostLips3::Close()
{
    PageEnd();
    return CloseOutput();
}

int KplotPostLips3::NewPage(const KplotPaper& paper)
{
    // The next page follows in the same file: the page end and a new page set-up, without reopening it.
    PageEnd();
    PageSetUp(paper);
    return FlushText();
}

int KplotPostLips3::SetPen(std::int32_t pen)
{
    if (m_endPending) {
        Put(std::string(1, RS));
        m_endPending = 0;
        // Zero makes the next DrawLine start a new polyline.
        m_pointCount = 0;
    }
    // Pens outside 1 to 4 are ignored and the current one stays.
    if (pen != m_currentPen && pen >= 1 && pen <= 4) {
        Put("F1" + EncodeInteger(-pen) + RS);
        m_currentPen = pen;
    }
    return WriteText("", 0);
}

int KplotPostLips3::SetLineType(std::int32_t type)
{
    // Nothing is written yet: SetFillPattern reads the type at the next polygon fill.
    m_lineType = type;
    return 1;
}

int KplotPostLips3::DrawLine(const KgeoLine& line)
{
    // A count of zero means another command has come between and ended the polyline, so no RS is
    // needed here, unlike at the step limit below.
    if (m_pointCount == 0) {
        m_polylineOpen = 0;
        m_pointCount = 1;
    }
    if (m_pointCount > kMaxSteps) {
        Put(std::string(1, RS));
        m_polylineOpen = 0;
        m_pointCount = 1;
    }
    if (!m_polylineOpen) {
        Put("1" + Encoded(line.start));
    } else if (!(line.start == m_last)) {
        Put(EncodeInteger(Hundredths(line.start.x - m_last.x)) + EncodeInteger(Hundredths(line.start.y - m_last.y)));
    }
    m_polylineOpen = 1;
    if (!(line.end == line.start)) {
        Put(EncodeInteger(Hundredths(line.end.x - line.start.x)) + EncodeInteger(Hundredths(line.end.y - line.start.y)));
        ++m_pointCount;
        m_endPending = 1;
    }
    m_last = line.end;
    return WriteText("", 0);
}

int KplotPostLips3::DrawPolyline(const KgeoPolyline& polyline)
{
    const int n = polyline.PointCount();
    if (n == 0)
        return 0;
    const KgeoPoint* points = polyline.Points();
    m_pointCount = 1;
    std::string out = std::string(1, RS) + "1" + Encoded(points[0]);
    // Steps are differences of rounded absolute positions, so rounding does not build up along the
    // polyline.
    KgeoPoint position{Hundredths(points[0].x), Hundredths(points[0].y)};
    for (int i = 1; i < n; ++i) {
        const KgeoPoint p{Hundredths(points[i].x), Hundredths(points[i].y)};
        if (p == position)
            continue;
        out += EncodeInteger(p.x - position.x) + EncodeInteger(p.y - position.y);
        ++m_pointCount;
        position = p;
        if (m_pointCount > kMaxSteps) {
            // At the step limit the path goes on within the same command from the absolute
            // position of p, and the count restarts with p as its first point.
            out += "\x1f" + EncodeInteger(p.x) + EncodeInteger(p.y);
            m_pointCount = 1;
        }
    }
    out += RS;
    m_endPending = 0;
    m_polylineOpen = 0;
    m_last = points[n - 1];
    return Put(out);
}

void KplotPostLips3::SetFillPattern()
{
    if (m_endPending) {
        Put(std::string(1, RS));
        m_endPending = 0;
    }
    // Types 1 to 68 select patterns -21 to -88; with another type no pattern command is written.
    if (m_lineType >= 1 && m_lineType <= 68)
        Put("I" + EncodeInteger(-m_lineType - 20) + "000" + RS);
}

int KplotPostLips3::FillPolygon(const KgeoPoint* points, int count)
{
    if (count < 3)
        return 0;
    const KgeoPoint first{Hundredths(points[0].x), Hundredths(points[0].y)};
    if (m_dropNearPoints) {
        int near = 0;
        for (int i = 1; i < count; ++i) {
            if (StepLength(Hundredths(points[i].x) - std::int64_t{first.x}, Hundredths(points[i].y) - std::int64_t{first.y}) <
                kNearPoint)
                ++near;
        }
        // Points close to the first, such as a repeated closing point, do not count as corners. Of
        // four points with two near the first, two remain and nothing is filled.
        if (count - near < 3)
            return 0;
    }
    m_pointCount = 1;
    SetFillPattern();
    std::string out = "2" + EncodeInteger(first.x) + EncodeInteger(first.y);
    KgeoPoint position = first;
    for (int i = 1; i < count; ++i) {
        const KgeoPoint p{Hundredths(points[i].x), Hundredths(points[i].y)};
        const std::int64_t dx = std::int64_t{p.x} - position.x;
        const std::int64_t dy = std::int64_t{p.y} - position.y;
        // The position stays at the last point written, so short steps add up: from 0, a point at
        // 3 is dropped and one at 6 is written as a step of 6.
        if (m_dropNearPoints && StepLength(dx, dy) < kNearPoint)
            continue;
        out += EncodeInteger(static_cast<std::int32_t>(dx)) + EncodeInteger(static_cast<std::int32_t>(dy));
        ++m_pointCount;
        position = p;
    }
    out += std::string(1, RS) + "I0000" + RS;
    return Put(out);
}

int KplotPostLips3::DrawPolygon(const KgeoPolygon& polygon)
{
    const int n = polygon.PointCount();
    if (n < 3)
        return 0;
    if (n <= kMaxFillVertices) {
        // The result is ignored on purpose of the return below: a polygon too small to fill is not
        // reported as a failure.
        FillPolygon(polygon.Points(), n);
        return WriteText("", 0);
    }
    KObjArray<KgeoFigure> pieces;
    SplitByVertexLimit(polygon, pieces, kMaxFillVertices);
    for (int i = 0; i < pieces.Count(); ++i) {
        KgeoPolygon flat;
        FlattenPolygon(static_cast<const KpatPolygon&>(*pieces.Items()[i]), flat);
        FillPolygon(flat.Points(), flat.PointCount());
    }
    // The array holds pointers to the pieces, which must be deleted here after the last one is
    // filled.
    pieces.DeleteAll();
    return WriteText("", 0);
}

int KplotPostLips3::DrawBox(const KgeoBox& box)
{
    m_pointCount = 0;
    m_polylineOpen = 0;
    // The command takes both x values first, then both y values, not two corners.
    return Put(std::string(1, RS) + "}:" + EncodeInteger(Hundredths(box.x1)) + EncodeInteger(Hundredths(box.x2)) +
               EncodeInteger(Hundredths(box.y1)) + EncodeInteger(Hundredths(box.y2)) + RS);
}

int KplotPostLips3::DrawCircle(const KgeoCircle& circle)
{
    m_pointCount = 0;
    m_polylineOpen = 0;
    return Put(std::string(1, RS) + "5" + Encoded(circle.centre) + EncodeInteger(Hundredths(circle.radius)) + RS);
}

int KplotPostLips3::DrawArc(const KgeoArc& arc)
{
    if (arc.flags & KgeoArc::WholeCircle) {
        KgeoCircle circle;
        circle.centre = arc.Centre();
        circle.radius = arc.radius;
        return DrawCircle(circle);
    }
    const KgeoPoint centre = arc.Centre();
    KgeoPoint start{arc.start.x - centre.x, arc.start.y - centre.y};
    KgeoPoint end{arc.end.x - centre.x, arc.end.y - centre.y};
    // The ends are exchanged for a clockwise arc because the command carries no direction: a
    // quarter from 90 to 0 degrees goes out as 0 to 90. The mask lets an arc that also has
    // TangentMark be recognised.
    if ((arc.flags & ~KgeoArc::TangentMark) == KgeoArc::Clockwise)
        std::swap(start, end);
    m_pointCount = 0;
    m_polylineOpen = 0;
    return Put(std::string(1, RS) + "}62" + Encoded(centre) + EncodeInteger(Hundredths(arc.radius)) + Encoded(start) +
               Encoded(end) + "0" + RS);
}
