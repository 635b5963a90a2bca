// KplotConversion: the page, the layer loop, the outline pre-pass and the conversion of one figure by its
// type code (see kplot_conversion.h).
#include "plot/kplot_conversion.h"

#include "drawmodes/kpat_dsm_draw.h"
#include "drawmodes/kpat_dsm_photo.h"
#include "drawmodes/kpat_dsm_simple.h"
#include "drawmodes/kpat_dsm_tone.h"
#include "drawmodes/kpat_dsm_wide.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_font.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_dim_leader_text.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thermal_land.h"
#include "plot/kplot_arc_check.h"
#include "plot/kplot_core.h"
#include "plot/kplot_post_mt6.h"
#include "plot/kplot_text_macro.h"

#include <memory>

// Plots one page by walking the core's layers and turning their figures into post calls.
// PlotPageContents prepares the outline layers, opens the post or its next page, sends the page
// geometry and runs ConvertLayers; ConvertLayer loads a layer's attributes into the core and
// passes its figures to ConvertFigure, which chooses by type code. The MT6400 post mostly receives
// scaled copies of whole figures, while for other posts a drawing mode draws primitives that are
// then emitted. The core remembers the attributes last sent, so unchanged ones are not repeated;
// the order of page, layer attributes and figures therefore matters.
KplotBasePost& KplotConversion::Post() const
{
    return *c.m_post;
}

bool KplotConversion::IsMT6() const
{
    return c.m_postKind == KplotPostMT6400;
}

// The cast is unchecked, so callers must have made sure that IsMT6() holds.
KplotPostMT6& KplotConversion::MT6() const
{
    return static_cast<KplotPostMT6&>(*c.m_post);
}

double KplotConversion::UnitScale() const
{
    return c.m_unitScale;
}

// Scales a clone, so the layer's figure keeps its own coordinates and can be converted again for a
// further page.
KgeoFigure* KplotConversion::Scaled(const KgeoFigure& figure) const
{
    KgeoFigure* copy = figure.Clone();
    if (copy != nullptr && UnitScale() != 1.0)
        copy->Scale(UnitScale(), KgeoPoint{0, 0});
    return copy;
}

KgeoBox KplotConversion::ScaledBox(const KgeoBox& box, double factor) const
{
    // A factor of exactly 1 returns the box as it is, without a detour through floating point and
    // rounding.
    if (factor == 1.0)
        return box;
    return KgeoBox(KgeoRound(box.x1 * factor), KgeoRound(box.y1 * factor), KgeoRound(box.x2 * factor),
                   KgeoRound(box.y2 * factor));
}

KpatDsmBase* KplotConversion::NewMode(int modeNumber)
{
    // Several numbers share one class. What sets 1006 apart from 4 lies in OutlinePass and
    // AddOutlineLayers, not in the mode object made here.
    switch (modeNumber) {
    case 1: return new KpatDsmPhotoAperture;
    case 2: return new KpatDsmPhotoLaser;
    case 4:
    case 5:
    case 1002:
    case 1006: return new KpatDsmDraw;
    case 6: return new KpatDsmSimple;
    default: return new KpatDsmWide;   // 3, 1001, 1003 to 1005 and every unknown number
    }
}

// The mode receives raw pointers to fonts that the core owns. It has to be prepared again whenever
// those fonts are replaced, as ConvertLayer does for a mode it keeps from the layer before.
void KplotConversion::Prepare(KpatDsmBase& mode, bool fonts) const
{
    mode.SetMinimumArcLength(c.m_drawingParameter);
    if (fonts)
        mode.SetDefaultFonts(c.m_font.get(), c.m_wideFont.get());
}

double KplotConversion::FitRatio(const KgeoBox& extent, const KplotPaper& paper, const std::int32_t margins[4])
{
    // Margins 0 and 2 reduce the width, 1 and 3 the height. Paper of 1000 by 800 with margins of
    // 50 leaves 900 by 700; an extent of 1800 by 700 then has the ratios 0.5 and 1, and 0.5 is
    // returned.
    const float width = static_cast<float>(std::int64_t{paper.width} - margins[0] - margins[2]);
    const float height = static_cast<float>(std::int64_t{paper.height} - margins[1] - margins[3]);
    const std::int64_t ew = std::int64_t{extent.x2} - extent.x1;
    const std::int64_t eh = std::int64_t{extent.y2} - extent.y1;
    const float xr = ew != 0 ? width / static_cast<float>(ew) : 0.0f;
    const float yr = eh != 0 ? height / static_cast<float>(eh) : 0.0f;
    // The smaller ratio is the one at which both directions fit. An extent that is flat in one
    // direction, such as a single horizontal line, is fitted by the other direction alone.
    if (ew != 0 && eh != 0)
        return xr < yr ? xr : yr;
    return ew != 0 ? xr : eh != 0 ? yr : 0.0;
}

void KplotConversion::ComputeFitRatio()
{
    // The scale of the core applies unless fitting is on, in which case the ratio computed below
    // replaces it.
    KplotSetMagnification(c.m_fitScale);
    if (c.m_fitToPaper == 1)
        KplotSetMagnification(FitRatio(ScaledBox(c.m_dataExtent, UnitScale()), c.m_paper, c.m_margins));
}

int KplotConversion::PlotPageContents()
{
    // This has to run before the layers are converted, since it changes the modes of layers and
    // inserts new ones.
    AddOutlineLayers();
    const int opened = c.m_pageCount == 0 ? Post().Open(c.m_paper) : Post().NewPage(c.m_paper);
    if (!opened)
        return kOpenFailed;   // a page that cannot be written is not plotted
    // The colour resource takes precedence; the colour table is sent only when there is no
    // resource.
    if (c.m_colorResource != nullptr)
        Post().SetColorResource(c.m_colorResource);
    else if (c.m_colorTable != nullptr)
        Post().SetColorTable(c.m_colorTable);
    Post().SetDataWindow(IsMT6() ? ScaledBox(c.m_dataWindow, UnitScale()) : c.m_dataWindow);
    if (IsMT6()) {
        const KgeoBox& e = c.m_dataExtent;
        // An extent shrunk to a single point means there is nothing to plot. An extent flat in
        // only one direction, such as a line, still goes on.
        if (e.x1 == e.x2 && e.y1 == e.y2) {
            Post().Close();
            return 0;
        }
        // A clip window of length 0 means that no clipping was asked for.
        const bool clips = c.m_clipWindow.Length() != 0;
        if (clips)
            Post().SetClipWindow(ScaledBox(c.m_clipWindow, UnitScale()));
        Post().SetMirror(c.m_mirrorMode);
        Post().SetRotation(c.m_rotation);
        KgeoBox extent = ScaledBox(c.m_dataExtent, UnitScale());
        // The ratio is worked out from the extent in plot units and then applied to that extent,
        // because the centring below needs the size as it will appear on the paper.
        if (c.m_fitToPaper == 1) {
            c.m_fitScale = FitRatio(extent, c.m_paper, c.m_margins);
            extent = ScaledBox(extent, c.m_fitScale);
        }
        // When placement is off, -1 goes out in place of a ratio, the same value
        // SendLayerAttributes sends for such a layer.
        Post().SetScale(c.m_placementOff ? -1.0f : static_cast<float>(c.m_fitScale));
        KgeoPoint offset;
        if (c.m_centreOnPaper == 1) {
            // This is the middle of the area between the margins. With a width of 1000, margin 0
            // at 100 and margin 2 at 50, px is 525, halfway between 100 and 950. An extent from 0
            // to 400 has its middle at 200, so the x offset becomes 325.
            const std::int64_t px = (std::int64_t{c.m_margins[0]} + c.m_paper.width - c.m_margins[2]) / 2;
            const std::int64_t py = (std::int64_t{c.m_margins[1]} + c.m_paper.height - c.m_margins[3]) / 2;
            offset = {static_cast<std::int32_t>(px - (std::int64_t{extent.x1} + extent.x2) / 2),
                      static_cast<std::int32_t>(py - (std::int64_t{extent.y1} + extent.y2) / 2)};
        } else {
            offset = {c.m_offset.x + c.m_margins[0], c.m_offset.y + c.m_margins[1]};
            // Subtracting the scaled lower corner moves the clip window, not the coordinate
            // origin, to the requested offset. With an offset of 20, a margin of 50 and a clip
            // corner at 300, the x offset is -230.
            if (clips) {
                const KgeoBox clip = ScaledBox(ScaledBox(c.m_clipWindow, UnitScale()), c.m_fitScale);
                offset.x -= clip.x1;
                offset.y -= clip.y1;
            }
        }
        Post().SetOffset(offset);
        // The font names are written again for the new page, so that the names remembered as sent
        // hold for it and SendLayerAttributes can skip equal ones.
        MT6().WriteFontNames(c.m_sentFontPath.c_str(), c.m_sentWideFontPath.c_str());
    } else {
        // Other posts get no placement calls here. They need the magnification before the layers
        // are converted, because ArcCorrectionApplies reads it.
        ComputeFitRatio();
    }
    ConvertLayers();
    return 1;
}

// The attributes a layer sends before its figures (fill, pen, line type, and for the MT6400 post the
// placement and the fonts).
void KplotConversion::SendLayerAttributes(const KplotLayerEntry& layer)
{
    Post().SetFillPattern(c.m_drawingMode);
    Post().SetFillStyle(c.m_mode.get());
    if (layer.fill != c.m_fillSent) {
        c.m_fillSent = layer.fill;
        Post().SetLineMode(layer.fill);
        // After a change of line mode the MT4300 post receives pen and line type again even if
        // they are the same as before, with values below 1 raised to 1. Changed values are left to
        // the tests below, so they are not sent twice.
        if (c.m_postKind == KplotPostMT4300) {
            if (layer.pen == c.m_penSent)
                Post().SetPen(layer.pen < 1 ? 1 : layer.pen);
            if (layer.lineType == c.m_lineTypeSent)
                Post().SetLineType(layer.lineType < 1 ? 1 : layer.lineType);
        }
    }
    // A pen of 0 is remembered but not sent. For layers with pens 2, 0 and 2 the post therefore
    // gets pen 2 twice, once for the first layer and once for the third. Line types follow the
    // same rule.
    if (layer.pen != c.m_penSent) {
        c.m_penSent = layer.pen;
        if (layer.pen != 0)
            Post().SetPen(layer.pen);
    }
    if (layer.lineType != c.m_lineTypeSent) {
        c.m_lineTypeSent = layer.lineType;
        if (layer.lineType != 0)
            Post().SetLineType(layer.lineType);
    }
    const KgeoPoint layerOffset{layer.offsetX, layer.offsetY};
    // Posts other than the MT6400 get no placement calls. The layer's values are only stored in
    // the core, where the placing of the figures finds them.
    if (!IsMT6()) {
        c.m_mirrorMode = layer.mirrorMode;
        c.m_rotation = layer.rotation;
        c.m_fitScale = layer.scale;
        c.m_offset = layerOffset;
        return;
    }
    // The post is given neutral values explicitly, since it may still hold the placement of an
    // earlier layer. Mirror, rotation and offset are recorded as zero to match.
    if (c.m_placementOff == 1) {
        Post().SetMirror(0);
        Post().SetRotation(0);
        Post().SetScale(-1.0f);
        Post().SetOffset(KgeoPoint{0, 0});
        c.m_mirrorMode = 0;
        c.m_rotation = 0;
        c.m_offset = {0, 0};
    } else {
        if (layer.mirrorMode != c.m_mirrorMode) {
            Post().SetMirror(layer.mirrorMode);
            c.m_mirrorMode = layer.mirrorMode;
        }
        if (layer.rotation != c.m_rotation) {
            Post().SetRotation(layer.rotation);
            c.m_rotation = layer.rotation;
        }
        // While the page is fitted to the paper, the fitted scale stays in force and the layer's
        // own scale is ignored. In the same way a centred page keeps its computed offset.
        if (layer.scale != c.m_fitScale && c.m_fitToPaper == 0) {
            Post().SetScale(static_cast<float>(layer.scale));
            c.m_fitScale = layer.scale;
        }
        if (!(layerOffset == c.m_offset) && c.m_centreOnPaper == 0) {
            Post().SetOffset(layerOffset);
            c.m_offset = layerOffset;
        }
    }
    if (c.m_sentFontPath != layer.FontPath() || c.m_sentWideFontPath != layer.WideFontPath()) {
        MT6().WriteFontNames(layer.FontPath(), layer.WideFontPath());
        c.m_sentFontPath = layer.FontPath();
        c.m_sentWideFontPath = layer.WideFontPath();
    }
}

void KplotConversion::ConvertLayer(int index)
{
    KplotLayerEntry& layer = c.m_layers[index];
    if (IsMT6())
        MT6().WriteLayerNumber(layer.layerNumber);
    Post().SetLayerIndex(index);
    c.m_lineWidth = layer.lineWidth;
    c.m_dashKind = layer.dashKind;
    std::copy(std::begin(layer.dashTable), std::end(layer.dashTable), c.m_dashTable);
    c.m_hatchWidth = layer.hatchWidth;
    c.m_hatchAngle = layer.hatchAngle;
    c.m_crossHatchAngle = layer.crossHatchAngle;
    c.m_penWidth = layer.penWidth;
    c.m_placementOff = layer.placementOff;
    // The mode object is kept while the number stays the same. An unknown number such as 7 is
    // stored as 3, so a following layer with 7 differs from the stored number and gets a new
    // object.
    if (!c.m_mode || layer.drawingMode != c.m_drawingMode) {
        const int n = layer.drawingMode;
        const bool known = (n >= 1 && n <= 6) || (n >= 1001 && n <= 1006);
        c.m_drawingMode = known ? n : 3;   // an unknown number behaves as the wide mode
        c.m_mode.reset(NewMode(c.m_drawingMode));
    }
    const int mode = c.m_drawingMode;
    // Lengths in plot units are cut to whole numbers: a pen width of 127 at a unit scale of 0.1 is
    // sent as 12.
    if (IsMT6() && (mode == 1001 || mode == 1003))
        Post().SetPenWidth(static_cast<std::int32_t>(c.m_penWidth * UnitScale()));
    if (IsMT6() && (mode == 1004 || mode == 1005)) {
        Post().SetHatchWidth(c.m_hatchWidth);
        Post().SetHatchAngle(c.m_hatchAngle);
        Post().SetCrossHatchAngle(c.m_crossHatchAngle);
    }
    // Replacing the fonts destroys the old ones, to which a mode kept from the previous layer
    // still points. Prepare has to follow before anything is drawn.
    c.m_font = std::make_unique<KgeoFont>(layer.FontPath(), 0, 0);
    c.m_wideFont = std::make_unique<KgeoFont>(layer.WideFontPath(), 0, 0);
    Prepare(*c.m_mode, true);
    if (IsMT6() && mode > 1000) {
        Post().SetDashTable(c.m_dashTable);
        Post().SetDashKind(c.m_dashKind);
        Post().SetLineWidth(static_cast<std::int32_t>(c.m_lineWidth * UnitScale()));
    }
    // An empty layer stops here. Fill, pen, line type and placement are not sent for it, so the
    // remembered values still describe the last layer that had figures.
    if (layer.figures.Count() == 0)
        return;
    SendLayerAttributes(layer);
    for (int i = 0; i < layer.figures.Count(); ++i) {
        // The mark belongs to a single figure. ConvertPolyline sets it for a tapered arc, and
        // without this reset it would carry over to the next figure.
        c.m_arcCorrectionMark = 0;
        ConvertFigure(*layer.figures.Items()[i]);
    }
}

int KplotConversion::ConvertLayers()
{
    // Zero stands for nothing sent yet, so the first layer with a non-zero fill, pen or line type
    // sends it, on later pages as well.
    c.m_lineTypeSent = 0;
    c.m_penSent = 0;
    c.m_fillSent = 0;
    for (int i = 0; i < c.m_layers.Count(); ++i)
        ConvertLayer(i);
    c.m_lineTypeSent = 1;
    c.m_penSent = 1;
    c.m_fillSent = 0;
    return 1;
}

int KplotConversion::AddOutlineLayers()
{
    for (int i = 0; i < c.m_layers.Count(); ++i) {
        KplotLayerEntry& layer = c.m_layers[i];
        // Only 1006 layers with fill 1 are split into two layers. Other 1006 layers keep their
        // mode and get their second drawing from OutlinePass.
        if (layer.drawingMode != 1006 || layer.fill != 1)
            continue;
        // The change stays in the core's layer, so the call for the next page finds a layer of
        // mode 4 and does not add a second outline.
        layer.drawingMode = 4;
        KplotLayerEntry outline = layer;
        // The copy takes over the layer's other attributes but starts with a list of its own,
        // which will hold drawn primitives and not the figures of the original.
        outline.figures = KObjArray<KgeoFigure>();
        outline.drawingMode = 3;
        outline.fill = 2;
        for (int k = 0; k < layer.figures.Count(); ++k) {
            std::unique_ptr<KgeoFigure> copy(layer.figures.Items()[k]->Clone());
            if (!copy)
                continue;
            KpatDsmWide wide;
            Prepare(wide, false);
            const int code = copy->TypeCode();
            // The width is cleared on the clone only; the figure in the layer keeps its
            // paintWidth.
            if (code == KgeoTypePatSurface)
                static_cast<KpatSurface&>(*copy).paintWidth = 0;
            if (code == KgeoTypePatRectangle)
                static_cast<KpatRectangle&>(*copy).paintWidth = 0;
            // Texts and dimensions have no entry in DrawThrough and need a method of their own.
            // Other kinds without an entry leave nothing in the outline layer.
            if (code == KgeoTypeText || (code >= KgeoTypePatLinearDimension && code <= KgeoTypePatDimLeaderText))
                DrawTextForOutline(wide, *copy, layer);
            else if (!DrawThrough(wide, *copy))
                continue;
            wide.CollectPrimitives(outline.figures);
        }
        // The outline directly follows its layer and is therefore plotted right after it. The
        // insertion may move the entries, so the reference named layer must not be used beyond
        // this point.
        c.m_layers.InsertAfter(i, outline);
        ++i;   // the new layer is not looked at again
    }
    return 1;
}

int KplotConversion::DrawThrough(KpatDsmBase& mode, const KgeoFigure& figure)
{
    // Surfaces and mesh planes share one drawing call, as do the three kinds of thermal land.
    // Texts and dimensions fall to the default, and the answer 0 tells the caller that there is
    // nothing to emit.
    switch (figure.TypeCode()) {
    case KgeoTypeOval: mode.DrawOval(static_cast<const KgeoOval&>(figure)); return 1;
    case KgeoTypePatPolyline: mode.DrawPolyline(figure); return 1;
    case KgeoTypePatPolygon: mode.DrawPolygon(static_cast<const KpatPolygon&>(figure)); return 1;
    case KgeoTypePatSurface:
    case KgeoTypePatMeshPlane: mode.DrawSurface(static_cast<const KpatSurface&>(figure)); return 1;
    case KgeoTypePatRectangle: mode.DrawRectangle(static_cast<const KgeoRectangle&>(figure)); return 1;
    case KgeoTypePatSquareHole: mode.DrawSquareHole(static_cast<const KpatSquareHole&>(figure)); return 1;
    case KgeoTypePatThermalLand:
    case KgeoTypePatThrmRndLand:
    case KgeoTypePatThrmSqrLand: mode.DrawThermalLand(static_cast<const KpatThermalLand&>(figure)); return 1;
    default: return 0;
    }
}

void KplotConversion::ThroughMode(const KgeoFigure& figure)
{
    if (DrawThrough(*c.m_mode, figure))
        EmitPrimitives();
}

// Drawing mode 1006 draws every figure once more by a wide mode, framed by line modes 2 and 1.
void KplotConversion::OutlinePass(const KgeoFigure& figure)
{
    // PlotPageContents has already split 1006 layers with fill 1 into two layers, so on that road
    // only 1006 layers with another fill get past this test.
    if (c.m_drawingMode != 1006)
        return;
    if (c.m_fillSent == 1)
        Post().SetLineMode(2);
    // A separate object draws this pass, so the mode kept in the core stays as it is for the next
    // figure.
    KpatDsmWide wide;
    Prepare(wide, true);
    if (DrawThrough(wide, figure))
        EmitPrimitives();
    // m_fillSent was left at 1 during the pass, so going back to line mode 1 brings the post in
    // line with it again.
    if (c.m_fillSent == 1)
        Post().SetLineMode(1);
}

// Arcs are corrected only when the plot is enlarged: a magnification of 1 or 0.5 leaves them
// alone. The arc check can also switch the correction off altogether.
bool KplotConversion::ArcCorrectionApplies() const
{
    return !KplotNotIllArcCheck() && KplotMagnification() > 1.0;
}

void KplotConversion::ConvertPolyline(const KpatPolyline& source)
{
    // Correction and defaults change the figure, so they work on a copy and the layer keeps its
    // polyline as it was.
    KpatPolyline copy(source);
    if (ArcCorrectionApplies()) {
        if (KplotHasTaperedArc(copy)) {
            c.m_arcCorrectionMark = 1;   // corrected after the drawing mode, in its primitives
        } else {
            KpatPolyline corrected;
            if (KplotCorrectPolylineArcs(copy, corrected))
                copy = corrected;
        }
    }
    // An answer of 0 means the polyline has already been drawn; going on would draw it twice.
    if (!ApplyPolylineDefaults(copy))
        return;
    const int mode = c.m_drawingMode;
    // In these two modes a polyline with a width above 0 goes to DrawWidePolyline and skips both
    // the mode and the outline pass. One whose minimum width is 0 takes the usual road below.
    if ((mode == 4 || mode == 1006) && copy.MinWidth() > 0) {
        DrawWidePolyline(copy);
        return;
    }
    ThroughMode(copy);
    OutlinePass(copy);
}

void KplotConversion::ConvertSurface(const KpatSurface& source)
{
    KpatSurface copy(source);
    if (ArcCorrectionApplies()) {
        KpatSurface corrected;
        if (KplotCorrectSurfaceArcs(copy, corrected))
            copy = corrected;
    }
    const int mode = c.m_drawingMode;
    // The list owns its surfaces in both cases, split pieces or one copy, so a single DeleteAll at
    // the end frees them.
    KObjArray<KgeoFigure> pieces;
    if (mode == 1004 && copy.IsRegionComplex(0))
        copy.SplitSimple(pieces, 0);   // a hatched area that overlaps itself is hatched piece by piece
    else
        pieces.Add(new KpatSurface(copy));
    for (int i = 0; i < pieces.Count(); ++i) {
        auto& piece = static_cast<KpatSurface&>(*pieces.Items()[i]);
        ApplySurfaceHatching(piece);
        // Modes 4, 1002 and 1006 drop the paint width whatever the fill. Modes 3, 1004 and 1005
        // drop it only while fill 1 is in force, so with mode 3 and fill 2 it is kept. The
        // hatching is applied before this, while the width is still there.
        if (mode == 4 || mode == 1002 || mode == 1006 ||
            ((mode == 3 || mode == 1004 || mode == 1005) && c.m_fillSent == 1))
            piece.paintWidth = 0;
        ThroughMode(piece);
        OutlinePass(piece);
    }
    pieces.DeleteAll();
}

// Chooses the road by type code and answers 1 even for kinds it skips. In the two hatching modes,
// ovals, square holes and thermal lands are rebuilt as surfaces or polylines and passed back to
// this method, so hatching is handled only where those two kinds are. The recursion ends there,
// because neither kind is replaced again.
int KplotConversion::ConvertFigure(KgeoFigure& figure)
{
    const int code = figure.TypeCode();
    const int mode = c.m_drawingMode;
    const bool hatch = mode == 1004 || mode == 1005;
    // This edits the layer's own text, not a copy, so further pages see the new origin and
    // alignment as well.
    if (code == KgeoTypeText && c.m_textNormalisation == 1) {
        auto& text = static_cast<KgeoText&>(figure);
        KgeoPoint origin;
        text.BoxOrigin(&origin);
        text.SetOrigin(origin);
        text.alignment = 0;
    }
    switch (code) {
    case KgeoTypeText: {
        // Macros are expanded in this copy. The layer's text keeps them, so another page can
        // expand them with its own values.
        KgeoVectorText text(static_cast<const KgeoText&>(figure));
        KplotExpandTextMacros(&text, 0, c.m_target, c.m_dataFile, c.m_outputName, c.m_fitToPaper, c.m_fitScale,
                              &c.m_dataFiles);
        if (!IsMT6()) {
            ConvertText(text);
            break;
        }
        if (UnitScale() != 1.0) {
            text.Scale(UnitScale(), KgeoPoint{0, 0});
            // Pen width and margin2 are scaled one by one beside the call to Scale and cut to
            // whole numbers.
            text.penWidth = static_cast<std::int32_t>(text.penWidth * UnitScale());
            text.margin2 = static_cast<std::int32_t>(text.margin2 * UnitScale());
        }
        MT6().WriteVectorText(text);
        break;
    }
    case KgeoTypeOval: {
        const auto& oval = static_cast<const KgeoOval&>(figure);
        if (IsMT6()) {
            std::unique_ptr<KgeoFigure> scaled(Scaled(figure));
            Post().PlotOval(static_cast<const KgeoOval&>(*scaled));
        } else if (hatch) {
            std::unique_ptr<KgeoFigure> replacement;
            // An oval of equal width and height becomes a circular surface; a width of 100 gives
            // radius 50, and an odd width loses its half unit.
            if (oval.width == oval.height) {
                KgeoPoint centre;
                oval.ReferencePoint(&centre);
                KgeoCircle circle;
                circle.centre = centre;
                circle.radius = oval.width / 2;
                replacement = std::make_unique<KpatSurface>(circle);
            } else {
                // A longer oval becomes a two-point polyline as wide as the oblong. If the
                // conversion to an oblong fails there is no replacement, and nothing is drawn.
                KgeoOblong oblong;
                if (oval.ToOblong(&oblong)) {
                    auto polyline = std::make_unique<KpatPolyline>();
                    polyline->AppendPoint(oblong.start);
                    polyline->AppendPoint(oblong.end);
                    polyline->SetWidth(oblong.width, -1);
                    replacement = std::move(polyline);
                }
            }
            if (replacement)
                ConvertFigure(*replacement);
        } else {
            ThroughMode(figure);
            OutlinePass(figure);
        }
        break;
    }
    case KgeoTypePatPolyline:
        if (IsMT6()) {
            std::unique_ptr<KgeoFigure> scaled(Scaled(figure));
            Post().PlotOutline(*scaled);
        } else {
            ConvertPolyline(static_cast<const KpatPolyline&>(figure));
        }
        break;
    case KgeoTypePatSurface:
        if (IsMT6()) {
            std::unique_ptr<KgeoFigure> scaled(Scaled(figure));
            MT6().WriteSurface(static_cast<const KpatSurface&>(*scaled));
        } else {
            ConvertSurface(static_cast<const KpatSurface&>(figure));
        }
        break;
    case KgeoTypePatRectangle:
        if (IsMT6()) {
            std::unique_ptr<KgeoFigure> scaled(Scaled(figure));
            MT6().WriteRectangle(static_cast<const KpatRectangle&>(*scaled));
        } else {
            // The hatching and the cleared paint width are meant for this drawing only, so they go
            // to a copy.
            KpatRectangle copy(static_cast<const KpatRectangle&>(figure));
            ApplyRectangleHatching(copy);
            if (mode == 4 || mode == 1002 || ((mode == 3 || hatch) && c.m_fillSent == 1))
                copy.paintWidth = 0;
            ThroughMode(copy);
            OutlinePass(copy);
        }
        break;
    case KgeoTypePatSquareHole:
        if (IsMT6()) {
            std::unique_ptr<KgeoFigure> scaled(Scaled(figure));
            MT6().WriteSquareHole(static_cast<const KpatSquareHole&>(*scaled));
        } else if (hatch) {
            // A square hole that yields no polygon draws nothing.
            if (std::unique_ptr<KpatPolygon> outline = static_cast<const KpatSquareHole&>(figure).ToPolygon()) {
                KpatSurface surface(*outline);
                ConvertFigure(surface);
            }
        } else {
            ThroughMode(figure);
            OutlinePass(figure);
        }
        break;
    case KgeoTypePatThermalLand:
    case KgeoTypePatThrmRndLand:
    case KgeoTypePatThrmSqrLand:
        if (IsMT6()) {
            std::unique_ptr<KgeoFigure> scaled(Scaled(figure));
            MT6().WriteThermalLand(static_cast<const KpatThermalLand&>(*scaled));
        } else if (hatch) {
            KpatThermalLand::Pieces pieces;
            static_cast<const KpatThermalLand&>(figure).CopperPieces(pieces);
            for (const auto& piece : pieces) {
                // Slots of the pieces can be empty and are passed over; the filled ones are
                // converted as separate surfaces.
                if (piece) {
                    KpatSurface surface(*piece);
                    ConvertFigure(surface);
                }
            }
        } else {
            ThroughMode(figure);
            OutlinePass(figure);
        }
        break;
    case KgeoTypePatLinearDimension:
    case KgeoTypePatAngleDimension:
    case KgeoTypePatDiameterDimension:
    case KgeoTypePatRadiusDimension:
        if (IsMT6()) {
            std::unique_ptr<KgeoFigure> scaled(Scaled(figure));
            MT6().WriteDimension(static_cast<const KpatDimension&>(*scaled));
        } else {
            ConvertDimension(static_cast<const KpatDimension&>(figure));
        }
        break;
    case KgeoTypePatDimText:
        // Both roads meet in this call, and it receives the figure unscaled, unlike the
        // neighbouring cases that hand the MT6400 post a scaled copy.
        ConvertDimensionText(static_cast<const KpatDimText&>(figure));
        break;
    case KgeoTypePatDimLeaderText:
        if (IsMT6()) {
            std::unique_ptr<KgeoFigure> scaled(Scaled(figure));
            MT6().WriteLeaderText(static_cast<const KpatDimLeaderText&>(*scaled));
        } else {
            ConvertLeaderText(static_cast<const KpatDimLeaderText&>(figure));
        }
        break;
    case KgeoTypePatMeshPlane:
        // Only the MT6400 post receives mesh planes in this method; for other posts the case does
        // nothing.
        if (IsMT6()) {
            std::unique_ptr<KgeoFigure> scaled(Scaled(figure));
            MT6().WriteMeshPlane(static_cast<const KpatMeshPlane&>(*scaled));
        }
        break;
    default:
        break;   // figures without a conversion are skipped
    }
    return 1;
}
