// KplotConversion: turns the figures of a plot core's layers into calls of its post, once per page.
// Two roads: the MT6400 binary post receives most figures whole, scaled to plot units, with the layers'
// attributes (kplot_convert.cpp); every other post receives polygons and polylines only, which a drawing
// mode (drawmodes/) draws into the shared primitive buffer and the emission turns into figures, places on
// the paper, clips and hands over (kplot_emit.cpp). Texts, dimensions and dimension texts need their own
// care: macros, in-place mirroring, fonts and outline passes (kplot_convert_text.cpp).
//
// Drawing modes of a layer (numbers above 1000 are the MT6400 modes, whose attributes the MT6400 post
// receives): 1 photo aperture, 2 photo laser, 3 wide, 4 and 5 draw, 6 simple, 1001 wide with the pen
// width, 1002 draw with wide polylines outlined, 1003 wide with pen-width passes, 1004 hatched, 1005
// cross-hatched, 1006 draw with a separate wide outline pass; any other number behaves as 3.
//
// The conversion is a view of the core for the length of one page: it keeps no state of its own, every
// member it changes is the core's.
#pragma once

#include "foundation/k_arrays.h"
#include "geometry/kgeo_box.h"

#include <cstdint>
#include <vector>

class KgeoFigure;
class KgeoVectorText;
class KplotBasePost;
class KplotCore;
struct KplotLayerEntry;
class KpatDimLeaderText;
class KpatDimText;
class KpatDimension;
class KpatDsmBase;
class KpatPolyline;
class KpatRectangle;
class KpatSurface;
class KplotPostMT6;
struct KplotPaper;

class KplotConversion {
public:
    // PlotPageContents when the post could not be opened.
    static constexpr int kOpenFailed = -1;

    explicit KplotConversion(KplotCore& core) : c(core) {}

    // Opens the post or starts its next page, hands over the page geometry and converts the layers; 1, 0
    // when an MT6400 plot has no data (the post is closed), kOpenFailed when the post did not open.
    int PlotPageContents();
    int ConvertLayers();
    int ConvertFigure(KgeoFigure& figure);
    int AddOutlineLayers();
    // Publishes the magnification of the page to the arc check.
    void ComputeFitRatio();
    // The ratio that fits the extent into the paper less its margins (0 for an empty extent).
    static double FitRatio(const KgeoBox& extent, const KplotPaper& paper, const std::int32_t margins[4]);

    // Emission (kplot_emit.cpp).
    void EmitPrimitives();
    void EmitPrimitivesAsSurfaces();
    void EmitDimensionPrimitives();
    void ClipAndEmitFigures(KObjArray<KgeoFigure>& list);
    void EmitFigures(KObjArray<KgeoFigure>& list);
    void EmitFigure(KgeoFigure& figure);
    void ScaleAndPlaceFigure(KgeoFigure& figure);
    void PlaceFigure(KgeoFigure& figure);
    // 0 when it drew the polyline itself.
    int ApplyPolylineDefaults(KpatPolyline& polyline);
    void DrawWidePolyline(const KpatPolyline& polyline);
    void ApplySurfaceHatching(KpatSurface& surface);
    void ApplyRectangleHatching(KpatRectangle& rectangle);

    // Texts and dimensions (kplot_convert_text.cpp).
    void ConvertText(const KgeoVectorText& text);
    void ConvertDimension(const KpatDimension& dimension);
    void ConvertDimensionText(const KpatDimText& text);
    void ConvertLeaderText(const KpatDimLeaderText& text);
    // The outline pre-pass's drawing of a text or dimension by a wide mode (no fonts for dimensions).
    void DrawTextForOutline(KpatDsmBase& mode, const KgeoFigure& figure, const KplotLayerEntry& layer);

    // The drawing-mode object of a mode number (a new object; the caller owns it).
    static KpatDsmBase* NewMode(int modeNumber);

private:
    bool IsMT6() const;
    KplotBasePost& Post() const;
    KplotPostMT6& MT6() const;
    double UnitScale() const;
    // A copy of the figure scaled by the unit scale about the origin (the caller owns it).
    KgeoFigure* Scaled(const KgeoFigure& figure) const;
    KgeoBox ScaledBox(const KgeoBox& box, double factor) const;
    // The mode draws the figure by its kind into the primitive buffer; 1 when the kind has an entry.
    static int DrawThrough(KpatDsmBase& mode, const KgeoFigure& figure);
    void ThroughMode(const KgeoFigure& figure);
    void OutlinePass(const KgeoFigure& figure);
    void Prepare(KpatDsmBase& mode, bool fonts) const;
    bool ArcCorrectionApplies() const;
    void ConvertPolyline(const KpatPolyline& polyline);
    void ConvertSurface(const KpatSurface& surface);
    void ConvertLayer(int index);
    void SendLayerAttributes(const KplotLayerEntry& layer);
    void MirrorTextInPlace(KgeoFigure& text, const KgeoPoint& mirrorPoint, bool fixedCentre, bool quarterFix);
    void ReadPrimitives(KObjArray<KgeoFigure>& list, bool asSurfaces, bool skipSmallPolygons, bool& hasPolygon,
                        bool& hasOuter, bool& hasHole, std::vector<int>* marks);
    void ConvertEach(KObjArray<KgeoFigure>& list, bool withFonts);

    KplotCore& c;
};

// Arc correction of the figures the conversion emits (with the arc check of kplot_arc_check.h): the
// elements of a polyline corrected into result (*replaced set when something was replaced; 0 at an element
// that cannot be handled), a polyline and a surface corrected into result (1 when a result was made).
int KplotCorrectPolylineElements(const KObjArray<KgeoFigure>& elements, KObjArray<KgeoFigure>& result, int* replaced);
int KplotCorrectPolylineArcs(const KpatPolyline& source, KpatPolyline& result);
int KplotCorrectSurfaceArcs(const KpatSurface& source, KpatSurface& result);
