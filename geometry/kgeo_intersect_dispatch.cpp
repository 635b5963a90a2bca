// The intersection dispatch. Each per-kind function is one row of the table: for the other figure's type
// code it calls the leaf with the arguments in the order the leaf takes them; codes without a column use
// the other figure's bounding box as a box B; donuts, rectangles and ovals go to their reductions.
#include "geometry/kgeo_intersect_dispatch.h"

#include "foundation/kgeo_round.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_contains.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_text.h"

namespace {

// Reads the figure's bounding box and wraps it as a KgeoBox, so that a kind without a column of
// its own can go to a leaf test that takes a box. The box is returned by value, and used as an
// argument it lives until the leaf has answered.
KgeoBox BoundsOf(const KgeoFigure& figure)
{
    KgeoBoxRep bounds;
    figure.BoundingBox(&bounds);
    return KgeoBox(bounds);
}

// The other figure viewed as the class of its type code.
template <typename T>
const T& As(const KgeoFigure& figure)
{
    // The cast is unchecked: T must be the class that belongs to the type code just switched on. A
    // case label paired with the wrong class would compile and read the object as something it is
    // not.
    return static_cast<const T&>(figure);
}

// The columns shared by every row: donut, rectangle and oval reduce with the other figure first. Answers
// -1 when the code is not one of them.
int Reduced(const KgeoFigure& self, const KgeoFigure& other)
{
    // The arguments change places here: the other figure becomes the one being reduced, and self
    // becomes the figure whose code is switched on next. Each reduction replaces one figure by a
    // polygon, oblong, circle or arc, so two donuts need two rounds and then end at a leaf.
    switch (other.TypeCode()) {
    case KgeoTypeDonut: return KgeoIntersectsDonutAny(As<KgeoDonut>(other), self);
    case KgeoTypeRectangle: return KgeoIntersectsRectangleAny(As<KgeoRectangle>(other), self);
    case KgeoTypeOval: return KgeoIntersectsOvalAny(As<KgeoOval>(other), self);
    // The tests answer 0 or 1, so -1 cannot be mistaken for a result; callers check for r >= 0.
    default: return -1;
    }
}

}  // namespace

// Picks the function by figure2, which becomes its first argument, while figure1 becomes the other
// figure. For two figures of the same kind the per-kind functions hand the other one to the leaf
// first, so the leaf sees figure1 and figure2 in the caller's order again.
int KgeoIntersects(const KgeoFigure& figure1, const KgeoFigure& figure2)
{
    switch (figure2.TypeCode()) {
    case KgeoTypeArc: return KgeoIntersectsArcAny(As<KgeoArc>(figure2), figure1);
    case KgeoTypeBox: return KgeoIntersectsBoxAny(As<KgeoBox>(figure2), figure1);
    case KgeoTypeCircle: return KgeoIntersectsCircleAny(As<KgeoCircle>(figure2), figure1);
    case KgeoTypeDonut: return KgeoIntersectsDonutAny(As<KgeoDonut>(figure2), figure1);
    case KgeoTypeLine: return KgeoIntersectsLineAny(As<KgeoLine>(figure2), figure1);
    case KgeoTypeText: return KgeoIntersectsTextAny(As<KgeoText>(figure2), figure1);
    case KgeoTypeOblong: return KgeoIntersectsOblongAny(As<KgeoOblong>(figure2), figure1);
    case KgeoTypePolyline: return KgeoIntersectsPolylineAny(As<KgeoPolyline>(figure2), figure1);
    case KgeoTypePolygon: return KgeoIntersectsPolygonAny(As<KgeoPolygon>(figure2), figure1);
    case KgeoTypeRectangle: return KgeoIntersectsRectangleAny(As<KgeoRectangle>(figure2), figure1);
    case KgeoTypeOval: return KgeoIntersectsOvalAny(As<KgeoOval>(figure2), figure1);
    // When neither figure has a column, KgeoIntersectsBoxAny falls to its own default in turn, and
    // the answer is that of the two bounding boxes.
    default: return KgeoIntersectsBoxAny(BoundsOf(figure2), figure1);
    }
}

// The leaf names used in this table follow one order of kinds: oblong, polygon, polyline, line,
// box, circle, arc, text. The kind that stands earlier is the first argument. An arc is therefore
// second everywhere except against a text, and a new column should keep to the same order.
int KgeoIntersectsArcAny(const KgeoArc& f, const KgeoFigure& o)
{
    switch (o.TypeCode()) {
    case KgeoTypeArc: return KgeoIntersectsArcArc(As<KgeoArc>(o), f);
    case KgeoTypeBox: return KgeoIntersectsBoxArc(As<KgeoBox>(o), f);
    case KgeoTypeCircle: return KgeoIntersectsCircleArc(As<KgeoCircle>(o), f);
    case KgeoTypeLine: return KgeoIntersectsLineArc(As<KgeoLine>(o), f);
    case KgeoTypeText: return KgeoIntersectsArcText(f, As<KgeoText>(o));
    case KgeoTypeOblong: return KgeoIntersectsOblongArc(As<KgeoOblong>(o), f);
    case KgeoTypePolyline: return KgeoIntersectsPolylineArc(As<KgeoPolyline>(o), f);
    case KgeoTypePolygon: return KgeoIntersectsPolygonArc(As<KgeoPolygon>(o), f);
    default: {
        const int r = Reduced(f, o);
        // A result of 0 from the reduction is final. Testing r > 0 here would send a donut,
        // rectangle or oval that does not touch on to its bounding box, which can touch where the
        // figure itself does not.
        return r >= 0 ? r : KgeoIntersectsBoxArc(BoundsOf(o), f);
    }
    }
}

// Besides real boxes this serves the bounding boxes that KgeoIntersects makes for kinds without a
// function, so a change here also changes how those kinds behave.
int KgeoIntersectsBoxAny(const KgeoBox& f, const KgeoFigure& o)
{
    switch (o.TypeCode()) {
    case KgeoTypeArc: return KgeoIntersectsBoxArc(f, As<KgeoArc>(o));
    case KgeoTypeBox: return KgeoIntersectsBoxBox(As<KgeoBox>(o), f);
    case KgeoTypeCircle: return KgeoIntersectsBoxCircle(f, As<KgeoCircle>(o));
    case KgeoTypeLine: return KgeoIntersectsLineBox(As<KgeoLine>(o), f);
    case KgeoTypeText: return KgeoIntersectsBoxText(f, As<KgeoText>(o));
    case KgeoTypeOblong: return KgeoIntersectsOblongBox(As<KgeoOblong>(o), f);
    case KgeoTypePolyline: return KgeoIntersectsPolylineBox(As<KgeoPolyline>(o), f);
    case KgeoTypePolygon: return KgeoIntersectsPolygonBox(As<KgeoPolygon>(o), f);
    default: {
        const int r = Reduced(f, o);
        return r >= 0 ? r : KgeoIntersectsBoxBox(f, BoundsOf(o));
    }
    }
}

// Also called by KgeoIntersectsDonutAny with the donut's outer disc. The circle counts as an area,
// so a figure wholly inside it touches it.
int KgeoIntersectsCircleAny(const KgeoCircle& f, const KgeoFigure& o)
{
    switch (o.TypeCode()) {
    case KgeoTypeArc: return KgeoIntersectsCircleArc(f, As<KgeoArc>(o));
    case KgeoTypeBox: return KgeoIntersectsBoxCircle(As<KgeoBox>(o), f);
    case KgeoTypeCircle: return KgeoIntersectsCircleCircle(As<KgeoCircle>(o), f);
    case KgeoTypeLine: return KgeoIntersectsLineCircle(As<KgeoLine>(o), f);
    case KgeoTypeText: return KgeoIntersectsCircleText(f, As<KgeoText>(o));
    case KgeoTypeOblong: return KgeoIntersectsOblongCircle(As<KgeoOblong>(o), f);
    case KgeoTypePolyline: return KgeoIntersectsPolylineCircle(As<KgeoPolyline>(o), f);
    case KgeoTypePolygon: return KgeoIntersectsPolygonCircle(As<KgeoPolygon>(o), f);
    default: {
        const int r = Reduced(f, o);
        return r >= 0 ? r : KgeoIntersectsBoxCircle(BoundsOf(o), f);
    }
    }
}

// The segment goes first against box, circle and arc, and second against polyline, polygon and
// oblong, which take it as the figure to hold against each of their parts.
int KgeoIntersectsLineAny(const KgeoLine& f, const KgeoFigure& o)
{
    switch (o.TypeCode()) {
    case KgeoTypeArc: return KgeoIntersectsLineArc(f, As<KgeoArc>(o));
    case KgeoTypeBox: return KgeoIntersectsLineBox(f, As<KgeoBox>(o));
    case KgeoTypeCircle: return KgeoIntersectsLineCircle(f, As<KgeoCircle>(o));
    case KgeoTypeLine: return KgeoIntersectsLineLine(As<KgeoLine>(o), f);
    case KgeoTypeText: return KgeoIntersectsLineText(f, As<KgeoText>(o));
    case KgeoTypeOblong: return KgeoIntersectsOblongLine(As<KgeoOblong>(o), f);
    case KgeoTypePolyline: return KgeoIntersectsPolylineLine(As<KgeoPolyline>(o), f);
    case KgeoTypePolygon: return KgeoIntersectsPolygonLine(As<KgeoPolygon>(o), f);
    default: {
        const int r = Reduced(f, o);
        // The bounding box counts as filled, so a segment that merely passes through the box of
        // such a figure touches it.
        return r >= 0 ? r : KgeoIntersectsLineBox(f, BoundsOf(o));
    }
    }
}

// A text is the second argument of every leaf, whatever the other kind.
int KgeoIntersectsTextAny(const KgeoText& f, const KgeoFigure& o)
{
    switch (o.TypeCode()) {
    case KgeoTypeArc: return KgeoIntersectsArcText(As<KgeoArc>(o), f);
    case KgeoTypeBox: return KgeoIntersectsBoxText(As<KgeoBox>(o), f);
    case KgeoTypeCircle: return KgeoIntersectsCircleText(As<KgeoCircle>(o), f);
    case KgeoTypeLine: return KgeoIntersectsLineText(As<KgeoLine>(o), f);
    case KgeoTypeText: return KgeoIntersectsTextText(As<KgeoText>(o), f);
    case KgeoTypeOblong: return KgeoIntersectsOblongText(As<KgeoOblong>(o), f);
    case KgeoTypePolyline: return KgeoIntersectsPolylineText(As<KgeoPolyline>(o), f);
    case KgeoTypePolygon: return KgeoIntersectsPolygonText(As<KgeoPolygon>(o), f);
    default: {
        const int r = Reduced(f, o);
        return r >= 0 ? r : KgeoIntersectsBoxText(BoundsOf(o), f);
    }
    }
}

// Oblongs come first in every leaf order, so f is the first argument throughout, except in the
// same-kind pair and after an oval has been converted.
int KgeoIntersectsOblongAny(const KgeoOblong& f, const KgeoFigure& o)
{
    switch (o.TypeCode()) {
    case KgeoTypeArc: return KgeoIntersectsOblongArc(f, As<KgeoArc>(o));
    case KgeoTypeBox: return KgeoIntersectsOblongBox(f, As<KgeoBox>(o));
    case KgeoTypeCircle: return KgeoIntersectsOblongCircle(f, As<KgeoCircle>(o));
    case KgeoTypeLine: return KgeoIntersectsOblongLine(f, As<KgeoLine>(o));
    case KgeoTypeText: return KgeoIntersectsOblongText(f, As<KgeoText>(o));
    case KgeoTypeOblong: return KgeoIntersectsOblongOblong(As<KgeoOblong>(o), f);
    case KgeoTypePolyline: return KgeoIntersectsOblongPolyline(f, As<KgeoPolyline>(o));
    case KgeoTypePolygon: return KgeoIntersectsOblongPolygon(f, As<KgeoPolygon>(o));
    case KgeoTypeOval: {
        KgeoOblong equivalent;
        // The converted oval takes the first place and the nested call finds an oblong as the
        // other figure, so it ends at KgeoIntersectsOblongOblong. An oval that ToOblong cannot
        // convert touches nothing; its bounding box is not tried instead.
        return As<KgeoOval>(o).ToOblong(&equivalent) ? KgeoIntersectsOblongAny(equivalent, f) : 0;
    }
    default: {
        const int r = Reduced(f, o);
        return r >= 0 ? r : KgeoIntersectsOblongBox(f, BoundsOf(o));
    }
    }
}

// Only the oblong and polygon leaves put the polyline second; against the simpler kinds it is
// first and gets split into its segments.
int KgeoIntersectsPolylineAny(const KgeoPolyline& f, const KgeoFigure& o)
{
    switch (o.TypeCode()) {
    case KgeoTypeArc: return KgeoIntersectsPolylineArc(f, As<KgeoArc>(o));
    case KgeoTypeBox: return KgeoIntersectsPolylineBox(f, As<KgeoBox>(o));
    case KgeoTypeCircle: return KgeoIntersectsPolylineCircle(f, As<KgeoCircle>(o));
    case KgeoTypeLine: return KgeoIntersectsPolylineLine(f, As<KgeoLine>(o));
    case KgeoTypeText: return KgeoIntersectsPolylineText(f, As<KgeoText>(o));
    case KgeoTypeOblong: return KgeoIntersectsOblongPolyline(As<KgeoOblong>(o), f);
    case KgeoTypePolyline: return KgeoIntersectsPolylinePolyline(As<KgeoPolyline>(o), f);
    case KgeoTypePolygon: return KgeoIntersectsPolygonPolyline(As<KgeoPolygon>(o), f);
    default: {
        const int r = Reduced(f, o);
        return r >= 0 ? r : KgeoIntersectsPolylineBox(f, BoundsOf(o));
    }
    }
}

// Rectangles arrive here too, as polygons of four corners, so whatever changes for polygons
// changes for them.
int KgeoIntersectsPolygonAny(const KgeoPolygon& f, const KgeoFigure& o)
{
    switch (o.TypeCode()) {
    case KgeoTypeArc: return KgeoIntersectsPolygonArc(f, As<KgeoArc>(o));
    case KgeoTypeBox: return KgeoIntersectsPolygonBox(f, As<KgeoBox>(o));
    case KgeoTypeCircle: return KgeoIntersectsPolygonCircle(f, As<KgeoCircle>(o));
    case KgeoTypeLine: return KgeoIntersectsPolygonLine(f, As<KgeoLine>(o));
    case KgeoTypeText: return KgeoIntersectsPolygonText(f, As<KgeoText>(o));
    case KgeoTypeOblong: return KgeoIntersectsOblongPolygon(As<KgeoOblong>(o), f);
    case KgeoTypePolyline: return KgeoIntersectsPolygonPolyline(f, As<KgeoPolyline>(o));
    case KgeoTypePolygon: return KgeoIntersectsPolygonPolygon(As<KgeoPolygon>(o), f);
    default: {
        const int r = Reduced(f, o);
        return r >= 0 ? r : KgeoIntersectsPolygonBox(f, BoundsOf(o));
    }
    }
}

int KgeoIntersectsRectangleAny(const KgeoRectangle& rectangle, const KgeoFigure& other)
{
    KgeoPoint corners[4];
    rectangle.Corners(corners);
    // The polygon's edges join the corners in array order and close from the last to the first, so
    // Corners has to give them in sequence around the outline. Being a polygon, the rectangle
    // counts as filled: a figure wholly inside touches it.
    return KgeoIntersectsPolygonAny(KgeoPolygon(corners, 4), other);
}

int KgeoIntersectsOvalAny(const KgeoOval& oval, const KgeoFigure& other)
{
    KgeoOblong oblong;
    // An oval without an equivalent oblong answers 0 against every figure.
    return oval.ToOblong(&oblong) ? KgeoIntersectsOblongAny(oblong, other) : 0;
}

// A donut touches what its outer disc touches, except a figure wholly in its hole, which touches it only
// when it touches the inner rim.
int KgeoIntersectsDonutAny(const KgeoDonut& donut, const KgeoFigure& other)
{
    const KgeoCircle outer(donut.centre, donut.radius);
    if (!KgeoIntersectsCircleAny(outer, other))
        return 0;
    const KgeoCircle inner(donut.centre, donut.inner);
    // Only a figure that lies entirely in the hole needs the rim test. With centre (0,0), radius
    // 10 and inner radius 4, a segment from (0,0) to (6,0) touches the outer disc and is not
    // contained in the hole, so the answer is 1 at once.
    if (!KgeoCircleContains(inner, other))
        return 1;
    // The leftmost point of the inner rim: centre (10,5) with inner radius 4 gives (6,5). The
    // subtraction is done in 64 bits, since near the lower coordinate limit it could overflow 32.
    const KgeoPoint rimStart{KgeoClamp32(std::int64_t{donut.centre.x} - donut.inner), donut.centre.y};
    // The rim is built as a full-circle arc, with the same start and end, because an arc is a
    // curve. As a KgeoCircle it would be an area, and everything in the hole would touch it.
    const KgeoArc rim(rimStart, donut.centre, rimStart, donut.inner, KgeoArc::Clockwise | KgeoArc::WholeCircle);
    return KgeoIntersectsArcAny(rim, other);
}
