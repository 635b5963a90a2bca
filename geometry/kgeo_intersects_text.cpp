// Intersection tests with texts: a text is its outline polygon, tested as a polygon.
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_vector_text.h"

// Answers whether a text meets another figure by swapping the text for its outline polygon and
// running the matching polygon test. KgeoTextOutline supplies the polygon for a KgeoVectorText and
// returns 0 for other kinds of text, leaving the outline alone. The figure-first functions go
// through WithOutline, which passes the polygon test's result back unchanged. The text-first
// functions at the end only swap their arguments.
int KgeoTextOutline(const KgeoText& text, KgeoPolygon* outline)
{
    const KgeoVectorText* vector = dynamic_cast<const KgeoVectorText*>(&text);
    return vector ? vector->OutlinePolygon(outline) : 0;
}

namespace {

// The test applied to the text's outline; 0 for a text without one.
template <typename Test>
int WithOutline(const KgeoText& text, Test test)
{
    KgeoPolygon outline;
    // The outline is a local that lives until the test returns, so a test must not keep a
    // reference to it. A 0 caused by a missing outline looks the same to the caller as a 0 from
    // the test.
    return KgeoTextOutline(text, &outline) ? test(outline) : 0;
}

}  // namespace

int KgeoIntersectsArcText(const KgeoArc& arc, const KgeoText& text)
{
    return WithOutline(text, [&](const KgeoPolygon& p) { return KgeoIntersectsPolygonArc(p, arc); });
}

int KgeoIntersectsBoxText(const KgeoBox& box, const KgeoText& text)
{
    return WithOutline(text, [&](const KgeoPolygon& p) { return KgeoIntersectsPolygonBox(p, box); });
}

int KgeoIntersectsCircleText(const KgeoCircle& circle, const KgeoText& text)
{
    return WithOutline(text, [&](const KgeoPolygon& p) { return KgeoIntersectsPolygonCircle(p, circle); });
}

int KgeoIntersectsLineText(const KgeoLine& line, const KgeoText& text)
{
    return WithOutline(text, [&](const KgeoPolygon& p) { return KgeoIntersectsPolygonLine(p, line); });
}

int KgeoIntersectsPolylineText(const KgeoPolyline& polyline, const KgeoText& text)
{
    return WithOutline(text, [&](const KgeoPolygon& p) { return KgeoIntersectsPolygonPolyline(p, polyline); });
}

int KgeoIntersectsPolygonText(const KgeoPolygon& polygon, const KgeoText& text)
{
    return WithOutline(text, [&](const KgeoPolygon& p) { return KgeoIntersectsPolygonPolygon(polygon, p); });
}

int KgeoIntersectsOblongText(const KgeoOblong& oblong, const KgeoText& text)
{
    return WithOutline(text, [&](const KgeoPolygon& p) { return KgeoIntersectsOblongPolygon(oblong, p); });
}

int KgeoIntersectsTextText(const KgeoText& text1, const KgeoText& text2)
{
    // The first outline becomes a plain polygon, and KgeoIntersectsPolygonText then fetches the
    // outline of text2. If either text has no outline the answer is 0, and text2 is not even
    // looked at when text1 has none.
    return WithOutline(text1, [&](const KgeoPolygon& p) { return KgeoIntersectsPolygonText(p, text2); });
}

int KgeoIntersectsTextPolygon(const KgeoText& t, const KgeoPolygon& p) { return KgeoIntersectsPolygonText(p, t); }
int KgeoIntersectsTextLine(const KgeoText& t, const KgeoLine& l) { return KgeoIntersectsLineText(l, t); }
int KgeoIntersectsTextBox(const KgeoText& t, const KgeoBox& b) { return KgeoIntersectsBoxText(b, t); }
int KgeoIntersectsTextOblong(const KgeoText& t, const KgeoOblong& o) { return KgeoIntersectsOblongText(o, t); }
int KgeoIntersectsTextArc(const KgeoText& t, const KgeoArc& a) { return KgeoIntersectsArcText(a, t); }
int KgeoIntersectsTextCircle(const KgeoText& t, const KgeoCircle& c) { return KgeoIntersectsCircleText(c, t); }
int KgeoIntersectsTextPolyline(const KgeoText& t, const KgeoPolyline& p) { return KgeoIntersectsPolylineText(p, t); }
