// KplotPostHPGL: the HP-GL text of a plot (see kplot_post_hpgl.h).
#include "plot/kplot_post_hpgl.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"

#include <cstdio>

namespace {

// Drawing calls become relative pen moves, each the difference between a rounded absolute position
// and m_pen, the position already sent, so rounding errors do not add up along a plot. m_last
// holds the end of the last stroke in database units, and a stroke starting there needs no pen-up
// move. Open has to come before drawing and Close after it, since they write the text that frames
// the pages.
constexpr const char* kHeader = "INSP1PU;";
constexpr const char* kTrailer = ";PUPA0,0;SP0;PG;";

} // namespace

std::int32_t KplotPostHPGL::PlotterUnits(std::int32_t units)
{
    // Computed in double because units * 40 can exceed 32 bits. 1250 units give 0.5 and round to
    // 1, and -1250 round to -1.
    const double v = units * 40.0 / 100000.0;
    return static_cast<std::int32_t>(v > 0 ? v + 0.5 : v < 0 ? v - 0.5 : 0.0);
}

int KplotPostHPGL::Format(const char* format, std::int32_t a, std::int32_t b)
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, format, a, b);
    return WriteText(text, static_cast<std::size_t>(n));
}

void KplotPostHPGL::StartPage()
{
    m_state = -1;
    // Position and pen must match what the plotter has: the trailer of the previous page moves to
    // 0,0, and the header selects pen 1, so SetPen(1) directly afterwards writes nothing.
    m_last = {0, 0};
    m_pen = {0, 0};
    m_currentPen = 1;
    WriteText(kHeader);
}

int KplotPostHPGL::Open(const KplotPaper&)
{
    if (!OpenOutput(m_path))
        return 0;
    StartPage();
    return FlushText();
}

int KplotPostHPGL::Close()
{
    WriteText(kTrailer);
    return CloseOutput();
}

int KplotPostHPGL::NewPage(const KplotPaper&)
{
    // The next page follows in the same file: what Close and Open would write, without reopening it.
    WriteText(kTrailer);
    StartPage();
    return FlushText();
}

int KplotPostHPGL::SetPen(std::int32_t pen)
{
    if (pen == m_currentPen || pen == 0)
        return 1;
    // Ends the open list of pen-down moves before the pen change.
    if (m_state == 1)
        WriteText(";");
    char text[32];
    const int n = std::snprintf(text, sizeof text, "PU;SP%hd;", static_cast<short>(pen));
    m_state = -1;
    m_currentPen = pen;
    return WriteText(text, static_cast<std::size_t>(n));
}

void KplotPostHPGL::MoveUpTo(const KgeoPoint& p)
{
    const std::int32_t dx = PlotterUnits(p.x) - m_pen.x;
    const std::int32_t dy = PlotterUnits(p.y) - m_pen.y;
    // Does not change m_state; the caller sets it to suit what it writes next.
    Format(m_state == -1 ? "PUPR%d,%d" : m_state == 0 ? ",%d,%d" : ";PUPR%d,%d", dx, dy);
    m_pen.x += dx;
    m_pen.y += dy;
}

int KplotPostHPGL::DrawPolyline(const KgeoPolyline& polyline)
{
    const int n = polyline.PointCount();
    if (n < 2)
        return 0;
    const KgeoPoint* points = polyline.Points();
    if (!(points[0] == m_last)) {
        MoveUpTo(points[0]);
        m_state = 0;
    }
    bool first = true;
    for (int i = 0; i < n; ++i) {
        const std::int32_t dx = PlotterUnits(points[i].x) - m_pen.x;
        const std::int32_t dy = PlotterUnits(points[i].y) - m_pen.y;
        // A step that rounds to nothing leaves m_pen alone, so short steps add up: points at x =
        // 1000 and 2000 round to 0 and 1, and the second draws the whole unit.
        if (dx == 0 && dy == 0)
            continue;
        Format(first ? ";PDPR%d,%d" : ",%d,%d", dx, dy);
        first = false;
        m_state = 1;
        m_pen.x += dx;
        m_pen.y += dy;
    }
    m_last = points[n - 1];
    return WriteText("", 0);
}

int KplotPostHPGL::DrawLine(const KgeoLine& line)
{
    if (!(line.start == m_last)) {
        MoveUpTo(line.start);
        m_state = 0;
    }
    const std::int32_t dx = PlotterUnits(line.end.x) - m_pen.x;
    const std::int32_t dy = PlotterUnits(line.end.y) - m_pen.y;
    // Connected lines share one command: from a fresh page, (0,0) to (2500,0) to (2500,2500) gives
    // "PDPR1,0" and then ",0,1".
    Format(m_state == -1 ? "PDPR%d,%d" : m_state == 0 ? ";PDPR%d,%d" : ",%d,%d", dx, dy);
    m_pen.x += dx;
    m_pen.y += dy;
    m_last = line.end;
    m_state = 1;
    return WriteText("", 0);
}

int KplotPostHPGL::DrawBox(const KgeoBox& box)
{
    const KgeoPoint corner{box.x1, box.y1};
    if (!(corner == m_last))
        MoveUpTo(corner);
    Format(";PDER%d,%d", PlotterUnits(box.x2) - m_pen.x, PlotterUnits(box.y2) - m_pen.y);
    // The plotter returns to the starting corner after an edged rectangle, so m_pen stays
    // unchanged.
    m_last = corner;
    m_state = 1;
    return WriteText("", 0);
}

int KplotPostHPGL::DrawArc(const KgeoArc& arc)
{
    const KPointArray& points = ArcPoints(arc, false);
    KPointArray chord;
    for (int i = 0; i < points.Count(); ++i) {
        // Repeated neighbouring points are dropped, so that an arc shrunk to one point is
        // recognised below and counts as drawn, where DrawPolyline would return 0.
        if (chord.Count() == 0 || !(chord[chord.Count() - 1] == points.Items()[i]))
            chord.Add(points.Items()[i]);
    }
    if (chord.Count() < 2)
        return 1;
    return DrawPolyline(KgeoPolyline(chord.Items(), chord.Count()));
}

int KplotPostHPGL::DrawCircle(const KgeoCircle& circle)
{
    return DrawArc(KgeoArc(circle.centre, circle.radius, 0.0, 0.0, KgeoArc::WholeCircle));
}

int KplotPostHPGL::DrawPolygon(const KgeoPolygon& polygon)
{
    return DrawPolyline(KgeoPolyline(polygon.Points(), polygon.PointCount()));
}
