// The recording device: drawing calls as lines of text.
#include "graphics/kgr_recording_device.h"

#include <algorithm>
#include <cstdio>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_surface.h"
#include "graphics/kgr_dsm_data.h"

namespace {

// Coordinates are written in decimal with no blank inside, as in "(3,-4)", so a blank in a line of
// calls always stands between two items and not within a point.
std::string Pt(const KgeoPoint& p)
{
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// The blank goes before each point but the first, so the text neither starts nor ends with one. A
// count of zero or less gives an empty string and the points are not read, so a null pointer is
// fine with it.
std::string Pts(const KgeoPoint* points, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += (i ? " " : "") + Pt(points[i]);
    return s;
}

std::string Box(const KgeoBoxRep& b)
{
    return "[" + std::to_string(b.x1) + "," + std::to_string(b.y1) + " " + std::to_string(b.x2) + "," +
           std::to_string(b.y2) + "]";
}

std::string Circle(const KgeoPoint& c, std::int32_t r)
{
    return Pt(c) + " " + std::to_string(r);
}

// Six significant digits are kept: 0.70710678 is written as "0.707107". Values that differ only
// beyond the sixth digit therefore read alike, which keeps tiny rounding differences out of
// compared texts.
std::string Real(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

}  // namespace

// With no calls the result is an empty string, not a lone newline.
std::string KgrRecordingDevice::Text() const
{
    std::string s;
    for (const std::string& line : calls_)
        s += line + "\n";
    return s;
}

// Every line the device writes goes through here, in the order of the calls. Empty arguments leave
// the bare name without a trailing blank: a polyline of no points is written as "DrawPolyline".
void KgrRecordingDevice::Add(const std::string& name, const std::string& args)
{
    calls_.push_back(args.empty() ? name : name + " " + args);
}

int KgrRecordingDevice::SetColor(int colour)
{
    // Read before the base class acts, since afterwards the old colour is gone and a change could
    // not be told from a repeat.
    const int was = Color();
    const int ok = KgrDevice::SetColor(colour);
    // A refused colour, or one that leaves the current colour as it was, writes no line. The
    // number written is the one the device now holds, not the argument.
    if (ok && Color() != was)
        Add("SetColor", std::to_string(Color()));
    return ok;
}

// Rings follow each other in the set's order with " | " between them: "(0,0) (9,0) (9,9) | (2,1)
// (3,1) (3,2)". An empty ring still gets its separator, so the rings can be counted from the text.
void KgrRecordingDevice::FillPolygons(const KgrPolygonSet& set)
{
    std::string s;
    for (int i = 0; i < set.RingCount(); ++i)
        s += (i ? " | " : "") + Pts(set.Points(i), set.PointCount(i));
    Add("FillPolygons", s);
}

void KgrRecordingDevice::DrawPolyline(const KgeoPoint* p, int n) { Add("DrawPolyline", Pts(p, n)); }
void KgrRecordingDevice::DrawLine(const KgeoPoint& a, const KgeoPoint& b) { Add("DrawLine", Pt(a) + " " + Pt(b)); }
void KgrRecordingDevice::DrawWideDot(const KgeoPoint& p) { Add("DrawWideDot", Pt(p)); }
void KgrRecordingDevice::DrawCircle(const KgeoCircle& c) { Add("DrawCircle", Circle(c.centre, c.radius)); }

// The arc is written by its stored start, end, radius and flags. The flags are a plain decimal
// number, and the centre is not worked out or shown.
void KgrRecordingDevice::DrawArc(const KgeoArc& arc)
{
    Add("DrawArc", Pt(arc.start) + " " + Pt(arc.end) + " " + std::to_string(arc.radius) + " " + std::to_string(arc.flags));
}

void KgrRecordingDevice::DrawRectangle(const KgeoBoxRep& b) { Add("DrawRectangle", Box(b)); }
void KgrRecordingDevice::DrawLineFigure(const KgeoLine& l) { Add("DrawLineFigure", Pt(l.start) + " " + Pt(l.end)); }
void KgrRecordingDevice::DrawThinPolyline(const KgeoPoint* p, int n) { Add("DrawThinPolyline", Pts(p, n)); }

void KgrRecordingDevice::DrawArc3Points(const KgeoPoint& s, const KgeoPoint& p, const KgeoPoint& e)
{
    Add("DrawArc3Points", Pt(s) + " " + Pt(p) + " " + Pt(e));
}

void KgrRecordingDevice::DrawThinLine(const KgeoPoint& a, const KgeoPoint& b) { Add("DrawThinLine", Pt(a) + " " + Pt(b)); }
void KgrRecordingDevice::DrawPoint(const KgeoPoint& p) { Add("DrawPoint", Pt(p)); }
void KgrRecordingDevice::DrawShortPoints(const KgeoPoint* p, int n) { Add("DrawShortPoints", Pts(p, n)); }
void KgrRecordingDevice::DrawClosedPolyline(const KgeoPoint* p, int n) { Add("DrawClosedPolyline", Pts(p, n)); }
void KgrRecordingDevice::FillPolygonPattern(const KgeoPoint* p, int n) { Add("FillPolygonPattern", Pts(p, n)); }
void KgrRecordingDevice::FillRectangle(const KgeoBoxRep& b) { Add("FillRectangle", Box(b)); }
void KgrRecordingDevice::FillCircle(const KgeoCircle& c) { Add("FillCircle", Circle(c.centre, c.radius)); }

void KgrRecordingDevice::FillArc(const KgeoArc& arc)
{
    Add("FillArc", Pt(arc.start) + " " + Pt(arc.end) + " " + std::to_string(arc.radius) + " " + std::to_string(arc.flags));
}

void KgrRecordingDevice::DrawBoxCross(const KgeoBoxRep& b) { Add("DrawBoxCross", Box(b)); }
void KgrRecordingDevice::CopyArea(const KgeoBoxRep& b, const KgeoPoint& to) { Add("CopyArea", Box(b) + " " + Pt(to)); }
void KgrRecordingDevice::DrawPolygon(const KgeoPoint* p, int n) { Add("DrawPolygon", Pts(p, n)); }
void KgrRecordingDevice::DrawPoints(const KgeoPoint* p, int n) { Add("DrawPoints", Pts(p, n)); }

// Nothing is cleared; the call is written down and the result is 0 whatever the box.
int KgrRecordingDevice::ClearBox(const KgeoBoxRep& b)
{
    Add("ClearBox", Box(b));
    return 0;
}

void KgrRecordingDevice::EraseBox(const KgeoBoxRep& b) { Add("EraseBox", Box(b)); }

void KgrRecordingDevice::DrawOvalRecord(const KgrOval& o)
{
    Add("DrawOvalRecord", Pt({o.x1, o.y1}) + " " + Pt({o.x2, o.y2}) + " " + std::to_string(o.halfWidth));
}

// The centre comes first, then width and height joined by "x", then the angle just as the record
// holds it: "(10,20) 8x4 0.785398".
void KgrRecordingDevice::DrawRectangleRecord(const KgrRectangle& r)
{
    Add("DrawRectangleRecord", Pt({r.cx, r.cy}) + " " + std::to_string(r.width) + "x" + std::to_string(r.height) + " " +
                                   Real(r.angle));
}

void KgrRecordingDevice::DrawOblongRecord(const KgrOblong& o)
{
    Add("DrawOblongRecord", Pt({o.x1, o.y1}) + " " + Pt({o.x2, o.y2}) + " " + std::to_string(o.halfWidth));
}

// The radius inherited from the circle is the outer one and comes first, the inner one last:
// "(5,5) 10 4".
void KgrRecordingDevice::DrawDonutRecord(const KgrDonut& d)
{
    Add("DrawDonutRecord", Circle({d.cx, d.cy}, d.radius) + " " + std::to_string(d.inner));
}

// The two pairs after the radius are the directions of the arc's ends from its centre, not world
// points. The word "full" follows when IsFullCircle says so, which may come from comparing those
// directions.
void KgrRecordingDevice::DrawArcRecord(const KgrArc& a)
{
    Add("DrawArcRecord", Circle({a.cx, a.cy}, a.radius) + " " + Real(a.startX) + "," + Real(a.startY) + " " +
                             Real(a.endX) + "," + Real(a.endY) + (a.IsFullCircle() ? " full" : ""));
}

void KgrRecordingDevice::DrawCircleRecord(const KgrCircle& c) { Add("DrawCircleRecord", Circle({c.cx, c.cy}, c.radius)); }
void KgrRecordingDevice::DrawLineRecord(const KgrLine& l) { Add("DrawLineRecord", Pt({l.x1, l.y1}) + " " + Pt({l.x2, l.y2})); }

void KgrRecordingDevice::DrawBoxRecord(const KgrBox& b)
{
    Add("DrawBoxRecord", Pt({b.x, b.y}) + " " + std::to_string(b.width) + "x" + std::to_string(b.height));
}

void KgrRecordingDevice::DrawDotRecord(const KgrDot& d) { Add("DrawDotRecord", Pt({d.x, d.y})); }

// The outline is written point by point, but the windows only as their number and the sum of their
// points: an outline with windows of 3 and 4 points ends in "windows 2 window points 7". Surfaces
// that differ only in where their windows lie give the same line.
void KgrRecordingDevice::DrawAreaRecord(const KgeoSurface& s)
{
    int windowPoints = 0;
    for (const KgeoWindow* w = s.FirstWindow(); w != nullptr; w = s.NextWindow(w))
        windowPoints += w->PointCount();
    Add("DrawAreaRecord", Pts(s.Points(), s.PointCount()) + " windows " + std::to_string(s.WindowCount()) +
                              " window points " + std::to_string(windowPoints));
}

void KgrRecordingDevice::DrawMeshPlaneRecord(const KgrMeshPlane& m)
{
    Add("DrawMeshPlaneRecord", Pt({m.x1, m.y1}) + " " + Pt({m.x2, m.y2}) + " " + std::to_string(m.count));
}

void KgrRecordingDevice::DrawMarker(const KgeoPoint& p) { Add("DrawMarker", Pt(p)); }
void KgrRecordingDevice::DrawPolyPointsRecord(const KgeoPoint* p, int n) { Add("DrawPolyPointsRecord", Pts(p, n)); }

// The count may be negative: its magnitude is the number of points, and the signed value is
// written ahead of them so that the sign can be seen. A count of -3 gives "-3" and then three
// points.
void KgrRecordingDevice::DrawPolylineRecord(const KgeoPoint* p, int n)
{
    // Widened before it is negated, because negating INT32_MIN in 32 bits would overflow.
    const std::int64_t count = n < 0 ? -std::int64_t{n} : n;
    // The magnitude of INT32_MIN, 2147483648, is one more than an int holds, so it is capped
    // before the cast.
    Add("DrawPolylineRecord", std::to_string(n) + " " + Pts(p, static_cast<int>(std::min<std::int64_t>(count, INT32_MAX))));
}

void KgrRecordingDevice::DrawPolygonRecord(const KgeoPoint* p, int n) { Add("DrawPolygonRecord", Pts(p, n)); }
