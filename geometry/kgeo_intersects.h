// Intersection tests of figure pairs: 1 when two figures of the named kinds touch or overlap, else 0.
// Each is named KgeoIntersects + the kind of the first + the kind of the second figure; KgeoIntersects
// (geometry/kgeo_intersect_dispatch.h) picks one by the type codes. Filled figures (box, circle, polygon,
// oblong, a text's outline) are areas: a figure wholly inside them touches them. Segments, polylines and
// arcs are curves. The tests reject early by cheap bounds (outcodes, distances of arc starts against twice
// the radius) before they compute crossing points.
#pragma once

class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoLine;
class KgeoOblong;
class KgeoPolygon;
class KgeoPolyline;

// Basic pairs.
int KgeoIntersectsLineLine(const KgeoLine& line1, const KgeoLine& line2);
int KgeoIntersectsLineBox(const KgeoLine& line, const KgeoBox& box);
int KgeoIntersectsLineArc(const KgeoLine& line, const KgeoArc& arc);
int KgeoIntersectsBoxBox(const KgeoBox& box1, const KgeoBox& box2);
int KgeoIntersectsBoxCircle(const KgeoBox& box, const KgeoCircle& circle);
int KgeoIntersectsBoxArc(const KgeoBox& box, const KgeoArc& arc);
int KgeoIntersectsCircleCircle(const KgeoCircle& circle1, const KgeoCircle& circle2);
int KgeoIntersectsCircleArc(const KgeoCircle& circle, const KgeoArc& arc);
int KgeoIntersectsLineCircle(const KgeoLine& line, const KgeoCircle& circle);
int KgeoIntersectsArcArc(const KgeoArc& arc1, const KgeoArc& arc2);

// Polylines: every segment (zero-length ones included) against the other figure.
int KgeoIntersectsPolylineArc(const KgeoPolyline& polyline, const KgeoArc& arc);
int KgeoIntersectsPolylineBox(const KgeoPolyline& polyline, const KgeoBox& box);
int KgeoIntersectsPolylineLine(const KgeoPolyline& polyline, const KgeoLine& line);
int KgeoIntersectsPolylineCircle(const KgeoPolyline& polyline, const KgeoCircle& circle);
int KgeoIntersectsPolylinePolyline(const KgeoPolyline& polyline1, const KgeoPolyline& polyline2);

// Polygons: every edge of the closed outline, then the containment of a point of the other figure.
int KgeoIntersectsPolygonArc(const KgeoPolygon& polygon, const KgeoArc& arc);
int KgeoIntersectsPolygonLine(const KgeoPolygon& polygon, const KgeoLine& line);
int KgeoIntersectsPolygonBox(const KgeoPolygon& polygon, const KgeoBox& box);
int KgeoIntersectsPolygonCircle(const KgeoPolygon& polygon, const KgeoCircle& circle);
int KgeoIntersectsPolygonPolyline(const KgeoPolygon& polygon, const KgeoPolyline& polyline);
int KgeoIntersectsPolygonPolygon(const KgeoPolygon& polygon1, const KgeoPolygon& polygon2);

// Oblongs: the four-point wide outline as a polygon, then the circles about the two ends.
int KgeoIntersectsOblongArc(const KgeoOblong& oblong, const KgeoArc& arc);
int KgeoIntersectsOblongBox(const KgeoOblong& oblong, const KgeoBox& box);
int KgeoIntersectsOblongCircle(const KgeoOblong& oblong, const KgeoCircle& circle);
int KgeoIntersectsOblongLine(const KgeoOblong& oblong, const KgeoLine& line);
int KgeoIntersectsOblongPolyline(const KgeoOblong& oblong, const KgeoPolyline& polyline);
int KgeoIntersectsOblongPolygon(const KgeoOblong& oblong, const KgeoPolygon& polygon);
int KgeoIntersectsOblongOblong(const KgeoOblong& oblong1, const KgeoOblong& oblong2);

// The argument-swapping forms.
int KgeoIntersectsBoxLine(const KgeoBox& box, const KgeoLine& line);
int KgeoIntersectsCircleBox(const KgeoCircle& circle, const KgeoBox& box);
int KgeoIntersectsArcLine(const KgeoArc& arc, const KgeoLine& line);
int KgeoIntersectsArcCircle(const KgeoArc& arc, const KgeoCircle& circle);
int KgeoIntersectsArcBox(const KgeoArc& arc, const KgeoBox& box);
int KgeoIntersectsLinePolyline(const KgeoLine& line, const KgeoPolyline& polyline);
int KgeoIntersectsLinePolygon(const KgeoLine& line, const KgeoPolygon& polygon);
int KgeoIntersectsBoxPolyline(const KgeoBox& box, const KgeoPolyline& polyline);
int KgeoIntersectsBoxPolygon(const KgeoBox& box, const KgeoPolygon& polygon);
int KgeoIntersectsBoxOblong(const KgeoBox& box, const KgeoOblong& oblong);
int KgeoIntersectsCircleLine(const KgeoCircle& circle, const KgeoLine& line);
int KgeoIntersectsArcPolyline(const KgeoArc& arc, const KgeoPolyline& polyline);
int KgeoIntersectsArcPolygon(const KgeoArc& arc, const KgeoPolygon& polygon);
int KgeoIntersectsArcOblong(const KgeoArc& arc, const KgeoOblong& oblong);
int KgeoIntersectsLineOblong(const KgeoLine& line, const KgeoOblong& oblong);
int KgeoIntersectsCirclePolyline(const KgeoCircle& circle, const KgeoPolyline& polyline);
int KgeoIntersectsCirclePolygon(const KgeoCircle& circle, const KgeoPolygon& polygon);
int KgeoIntersectsCircleOblong(const KgeoCircle& circle, const KgeoOblong& oblong);
int KgeoIntersectsPolylinePolygon(const KgeoPolyline& polyline, const KgeoPolygon& polygon);
int KgeoIntersectsPolylineOblong(const KgeoPolyline& polyline, const KgeoOblong& oblong);
int KgeoIntersectsPolygonOblong(const KgeoPolygon& polygon, const KgeoOblong& oblong);

// Texts: a text figure (type code 7) counts as its outline polygon (KgeoVectorText::OutlinePolygon); a text
// without one (no string, or a plain KgeoText) touches nothing.
class KgeoText;

int KgeoIntersectsArcText(const KgeoArc& arc, const KgeoText& text);
int KgeoIntersectsBoxText(const KgeoBox& box, const KgeoText& text);
int KgeoIntersectsCircleText(const KgeoCircle& circle, const KgeoText& text);
int KgeoIntersectsLineText(const KgeoLine& line, const KgeoText& text);
int KgeoIntersectsPolylineText(const KgeoPolyline& polyline, const KgeoText& text);
int KgeoIntersectsPolygonText(const KgeoPolygon& polygon, const KgeoText& text);
int KgeoIntersectsOblongText(const KgeoOblong& oblong, const KgeoText& text);
int KgeoIntersectsTextText(const KgeoText& text1, const KgeoText& text2);
int KgeoIntersectsTextPolygon(const KgeoText& text, const KgeoPolygon& polygon);
int KgeoIntersectsTextLine(const KgeoText& text, const KgeoLine& line);
int KgeoIntersectsTextBox(const KgeoText& text, const KgeoBox& box);
int KgeoIntersectsTextOblong(const KgeoText& text, const KgeoOblong& oblong);
int KgeoIntersectsTextArc(const KgeoText& text, const KgeoArc& arc);
int KgeoIntersectsTextCircle(const KgeoText& text, const KgeoCircle& circle);
int KgeoIntersectsTextPolyline(const KgeoText& text, const KgeoPolyline& polyline);

// The outline polygon of a text figure; 0 (outline untouched) for a text without one.
int KgeoTextOutline(const KgeoText& text, KgeoPolygon* outline);
