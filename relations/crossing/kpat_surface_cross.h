// The crossing leaves of region-like figures: surfaces and mesh planes, board and plain rectangles, plain
// polygons, surfaces and windows, board polygons, fillets, square holes and board polylines. Each comes
// down to KpatSurfaceCrossesFigure: the surface's outline is inset by twice the integer tolerance (with its
// pen width: KpatPolygon::InsetOutline), the figure is tested against that outline (KpatVertexCrossesFigure),
// and a figure that lies wholly in one of the surface's windows does not cross. The swapped forms take the
// figure first. Each answers 1 or 0 and posts nothing; conversions that give nothing answer 0.
#pragma once

class KgeoFigure;
class KpatPolygon;
class KpatSurface;

int KpatSurfaceCrossesFigure(const KpatSurface& surface, const KgeoFigure& figure);
int KpatFigureCrossesSurface(const KgeoFigure& figure, const KpatSurface& surface);
int KpatRectangleCrossesFigure(const KgeoFigure& rectangle, const KgeoFigure& figure);        // KpatRectangle
int KpatFigureCrossesRectangle(const KgeoFigure& figure, const KgeoFigure& rectangle);
int KpatGeoRectangleCrossesFigure(const KgeoFigure& rectangle, const KgeoFigure& figure);     // KgeoRectangle
int KpatFigureCrossesGeoRectangle(const KgeoFigure& figure, const KgeoFigure& rectangle);
int KpatPointsCrossFigure(const KgeoFigure& points, const KgeoFigure& figure);                // point lists
int KpatFigureCrossesPoints(const KgeoFigure& figure, const KgeoFigure& points);
int KpatPolygonViewCrossesFigure(const KpatPolygon& polygon, const KgeoFigure& figure);
int KpatFigureCrossesPolygonView(const KgeoFigure& figure, const KpatPolygon& polygon);
int KpatFilletCrossesFigure(const KgeoFigure& fillet, const KgeoFigure& figure);
int KpatFigureCrossesFillet(const KgeoFigure& figure, const KgeoFigure& fillet);
int KpatSquareHoleCrossesFigure(const KgeoFigure& hole, const KgeoFigure& figure);
int KpatFigureCrossesSquareHole(const KgeoFigure& figure, const KgeoFigure& hole);
int KpatPolylineCrossesFigure(const KgeoFigure& polyline, const KgeoFigure& figure);
int KpatFigureCrossesPolyline(const KgeoFigure& figure, const KgeoFigure& polyline);
// Of two board polygons the one with the smaller record capacity becomes the surface (the first on a tie).
int KpatPolygonCrossesPolygon(const KpatPolygon& a, const KpatPolygon& b);
int KpatFilletCrossesFillet(const KgeoFigure& a, const KgeoFigure& b);
int KpatSquareHoleCrossesSquareHole(const KgeoFigure& a, const KgeoFigure& b);
