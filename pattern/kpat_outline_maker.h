// KpatOutlineMaker: turns any figure of a board into filled outline areas, new KpatSurface objects
// (outline with hole windows) appended to a list, optionally grown (margin > 0: offset style A) or shrunk
// (margin < 0: style B). Boxes, circles, polygons, surfaces, rectangles, holes, thermal lands and fillets
// have outlines of their own; texts, dimensions and wide polylines become the outlines of what a drawing
// mode strokes for them (the stroker), so that outlines and drawings agree. The outline distance entries
// at the end compare the line and arc elements of two figures' outlines.
//
// Life: a maker lives for one task on the caller's stack. It uses the stroker it is given, or makes one of
// its own (strokes board polylines from their wide elements and nothing else) and deletes it with itself.
// A vector font for texts comes from the caller or is the process-wide default font ($MT6SYSPATH
// "/mt6400/vect/eng/kafont.vec"), opened on first need and kept for the life of the process. Not
// re-entrant: the default font is cached without a lock and drawing modes share their buffers.
#pragma once

#include <memory>

#include "foundation/k_arrays.h"
#include "geometry/kgeo_box_rep.h"

class KgeoFigure;
class KgeoFont;
class KgeoText;
class KpatDimension;
class KpatPolyline;
class KpatSurface;

// What the outline maker needs of a drawing mode: the primitives it draws for a text, a dimension or a
// board polyline, collected as new figures (board polygons, polylines, surfaces, boxes, circles) appended
// to the list, owned by the caller. The draw mode of the drawing modes provides it.
class KpatOutlineStroker {
public:
    virtual ~KpatOutlineStroker() = default;
    virtual void StrokeText(const KgeoText& text, KgeoFont* font, KObjArray<KgeoFigure>& primitives) = 0;
    virtual void StrokeDimension(const KpatDimension& dimension, KgeoFont* font, KObjArray<KgeoFigure>& primitives) = 0;
    virtual void StrokePolyline(const KpatPolyline& polyline, KObjArray<KgeoFigure>& primitives) = 0;
};

class KpatOutlineMaker {
public:
    enum : int { TextBoxes = 1, TextStrokes = 2 };

    // margin: used when a call passes 0; drawMode: null makes the maker's own; font: null takes the
    // default font; textMode: TextBoxes or TextStrokes, used when a call passes 0.
    KpatOutlineMaker(int margin, KpatOutlineStroker* drawMode, KgeoFont* font, int textMode);
    virtual ~KpatOutlineMaker();
    KpatOutlineMaker(const KpatOutlineMaker&) = delete;
    KpatOutlineMaker& operator=(const KpatOutlineMaker&) = delete;

    // When set, a surface is first replaced by its pen outline.
    int withPenWidth = 0;

    // Appends the outlines of the figure (append 0: the list is emptied first). 1 when something was
    // appended, 0 when nothing was (a kind without an outline, a degenerate figure), -1 when an outline
    // could not be made (the list then holds what was appended before the failure).
    int MakeOutline(const KgeoFigure& figure, KObjArray<KgeoFigure>& list, int margin, int append, int textMode,
                    int closePolylines);

    // The handlers, each (figure, list, margin): the list's new count, or -1 when an outline object cannot
    // be made. Every made surface S is appended as it is (margin 0) or offset by the margin (S deleted).
    int BoxOutline(const KgeoFigure& box, KObjArray<KgeoFigure>& list, int margin);
    int CircleOutline(const KgeoFigure& circle, KObjArray<KgeoFigure>& list, int margin);
    int OblongOutline(const KgeoFigure& oblong, KObjArray<KgeoFigure>& list, int margin);
    int OvalOutline(const KgeoFigure& oval, KObjArray<KgeoFigure>& list, int margin);
    int PolyPointsOutline(const KgeoFigure& points, KObjArray<KgeoFigure>& list, int margin);
    int GeoSurfaceOutline(const KgeoFigure& surface, KObjArray<KgeoFigure>& list, int margin);
    int GeoRectangleOutline(const KgeoFigure& rectangle, KObjArray<KgeoFigure>& list, int margin);
    int TextOutline(const KgeoFigure& text, KObjArray<KgeoFigure>& list, int margin, int textMode);
    int PolygonOutline(const KgeoFigure& polygon, KObjArray<KgeoFigure>& list, int margin);
    int SurfaceOutline(const KgeoFigure& surface, KObjArray<KgeoFigure>& list, int margin);
    int RectangleOutline(const KgeoFigure& rectangle, KObjArray<KgeoFigure>& list, int margin);
    int ThermalOutline(const KgeoFigure& land, KObjArray<KgeoFigure>& list, int margin);
    int SquareHoleOutline(const KgeoFigure& hole, KObjArray<KgeoFigure>& list, int margin);
    int FilletOutline(const KgeoFigure& fillet, KObjArray<KgeoFigure>& list, int margin);
    int PolylineOutline(const KgeoFigure& polyline, KObjArray<KgeoFigure>& list, int margin, int closePolylines);
    int LinearDimensionOutline(const KgeoFigure& dimension, KObjArray<KgeoFigure>& list, int margin);
    int AngleDimensionOutline(const KgeoFigure& dimension, KObjArray<KgeoFigure>& list, int margin);
    int DiameterDimensionOutline(const KgeoFigure& dimension, KObjArray<KgeoFigure>& list, int margin);
    int RadiusDimensionOutline(const KgeoFigure& dimension, KObjArray<KgeoFigure>& list, int margin);
    // Every box, circle and board polygon of the drawn primitives as a surface; the rest is skipped.
    int ListOutline(const KObjArray<KgeoFigure>& primitives, KObjArray<KgeoFigure>& list, int margin);

private:
    int Apply(std::unique_ptr<KpatSurface> surface, KObjArray<KgeoFigure>& list, int margin);
    int DimensionOutline(const KgeoFigure& dimension, KObjArray<KgeoFigure>& list, int margin);
    int CutOutText(const KgeoText& text, KObjArray<KgeoFigure>& glyphs, KObjArray<KgeoFigure>& list, int margin);
    int ResolvePrimitives(KObjArray<KgeoFigure>& primitives, bool closePolylines, bool* union_);
    void StrokePieces(const KpatPolyline& polyline, KObjArray<KgeoFigure>& primitives);

    int margin_;
    KpatOutlineStroker* drawMode_;
    std::unique_ptr<KpatOutlineStroker> ownDrawMode_;
    KgeoFont* font_;
    int textMode_;
};

// The line and arc elements of the figure's outline (with pen width; tangent arcs as plain arcs), or a
// copy of the figure when it has no outline.
void KpatOutlineElements(const KgeoFigure& figure, KObjArray<KgeoFigure>& out);
// The smallest distance between the outline elements of two figures; 0x7fffffff when either has none.
int KpatOutlineDistance(const KgeoFigure& a, const KgeoFigure& b);
// The same, with the nearest pair (point on a, point on b).
int KpatOutlineNearestPoints(const KgeoFigure& a, const KgeoFigure& b, KgeoBoxRep* pair);
