// The outline maker (kpat_outline_maker.h): the dispatch on the type code, the handlers of each kind, the
// wide-polyline path (ring, self-crossing split, stroke, resolution, union) and the outline distances.
#include "pattern/kpat_outline_maker.h"

#include <memory>

#include "foundation/k_config.h"
#include "foundation/k_path_name.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_font.h"
#include "geometry/kgeo_intersect_dispatch.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_surface.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_element_cross.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_thermal_land.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "relations/crossing/kpat_fillet_outline.h"
#include "relations/crossing/kpat_offsets.h"
#include "relations/crossing/kpat_region_entries.h"
#include "relations/proximity/kpat_figure_distance.h"
#include "relations/proximity/kpat_nearest_points.h"

namespace {

// Appended in DefaultFont to the directory that MT6SYSPATH names, or to an empty root when the
// variable is unset.
constexpr const char* kDefaultFontFile = "/mt6400/vect/eng/kafont.vec";

// The process-wide default font: opened on first need, kept for the life of the process.
KgeoFont* DefaultFont()
{
    // Callers get a borrowed pointer: the static keeps ownership, so nobody may delete the font
    // they receive.
    static std::unique_ptr<KgeoFont> font;
    if (font == nullptr) {
        // The variable may be unset, which gives null; the empty string stands in so that
        // KPathName gets a usable pointer.
        const char* root = KGetConfigVar("MT6SYSPATH");
        KPathName path(root != nullptr ? root : "");
        path /= kDefaultFontFile;
        font = std::make_unique<KgeoFont>(path.Text(), 1, 1);
    }
    return font.get();
}

// The maker's own stroker: a board polyline as the outlines of its wide elements (a polyline without width
// as itself, a hairline); texts and dimensions give nothing without a drawing mode. With the square end
// style (end-style nibble 1) horizontal and vertical lines are drawn as their boxes, as the drawing modes
// draw them.
class ElementStroker : public KpatOutlineStroker {
public:
    void StrokeText(const KgeoText&, KgeoFont*, KObjArray<KgeoFigure>&) override {}
    void StrokeDimension(const KpatDimension&, KgeoFont*, KObjArray<KgeoFigure>&) override {}
    void StrokePolyline(const KpatPolyline& polyline, KObjArray<KgeoFigure>& primitives) override
    {
        // The list may already hold primitives, since StrokePieces strokes several pieces into the
        // same one. The fallback at the end therefore compares with this starting count and not
        // with zero.
        const int before = primitives.Count();
        // Bits 4 to 7 hold the end style: flags 0x10 gives 1 and square ends, flags 0x20 gives 2
        // and the ordinary outlines.
        const bool squareEnds = ((polyline.flags >> 4) & 0xF) == 1;
        for (KpatWideVertexItr it(polyline); it.IsValid(); it.Next()) {
            const KgeoFigure* e = it.Current();
            if (e == nullptr)
                continue;
            // One buffer serves the line, arc and fillet cases, sized by the fillet's maximum. A
            // case that leaves n at 0 adds nothing after the switch.
            KpatVertex records[KpatFillet::kMaxOutlineRecords];
            int n = 0;
            switch (e->TypeCode()) {
            case KgeoTypePatLine: {
                const auto* line = static_cast<const KpatLine*>(e);
                if (line->width <= 0)
                    break;
                // Only axis-parallel lines become boxes. A slanted line falls through to the
                // six-record outline even when the square end style is set.
                if (squareEnds && line->IsHorizontalOrVertical()) {
                    KgeoBoxRep box;
                    primitives.Add(new KpatPolygon(KgeoBox(*line->BoundingBox(&box))));
                    break;
                }
                line->OutlineVertices(records);
                n = 6;
                break;
            }
            case KgeoTypePatArc: {
                const auto* arc = static_cast<const KpatArc*>(e);
                // The two ends may differ in width, so one positive end is enough to give the arc
                // an area.
                if (arc->startWidth > 0 || arc->endWidth > 0)
                    n = arc->OutlineVertices(records);
                break;
            }
            case KgeoTypePatFillet: n = static_cast<const KpatFillet*>(e)->OutlineVerticesRound(records); break;
            default: break;
            }
            // Fewer than three records cannot bound an area, so an element that reports them is
            // dropped.
            if (n > 2)
                primitives.Add(new KpatPolygon(records, n));
        }
        // No element had an area, so a copy of the polyline itself is handed over.
        // ResolvePrimitives recognises it by its type and either closes it into a sliver or gives
        // up the outline.
        if (primitives.Count() == before)
            primitives.Add(new KpatPolyline(polyline));
    }
};

// Tells whether the polyline is one full circle of constant width, which can be outlined exactly
// with two circles and needs no stroking. The outputs are written only on success, and the width
// may then still be 0.
bool IsRing(const KpatPolyline& p, KgeoArc* arc, std::int32_t* width)
{
    // The count is tested first, so that the first record is read only when it exists.
    if (p.VertexCount() != 3 || (p.flags & 0xF) != 0 || !p.Records()[0].IsArcCentre())
        return false;
    KpatArc wide;
    if (!p.Records()[0].GetPatArc(wide, p.UsedRecords()) || !wide.IsFullCircle() || wide.startWidth != wide.endWidth)
        return false;
    *arc = wide;
    *width = wide.startWidth;
    return true;
}

// The element as the plain line or arc the self-crossing split compares (null for other kinds).
std::unique_ptr<KgeoFigure> PlainElement(const KgeoFigure& e)
{
    switch (e.TypeCode()) {
    case KgeoTypeArc:
    case KgeoTypePatArc: return std::make_unique<KgeoArc>(static_cast<const KgeoArc&>(e));
    case KgeoTypeLine:
    case KgeoTypePatLine: {
        const auto& l = static_cast<const KgeoLine&>(e);
        return std::make_unique<KgeoLine>(l.start, l.end);
    }
    case KgeoTypePatTanArc:
    case KgeoTypePatOmitTanArc: {
        auto arc = std::make_unique<KgeoArc>();
        return static_cast<const KpatTanArc&>(e).GetArc(*arc) ? std::move(arc) : nullptr;
    }
    default: return nullptr;
    }
}

// True when at least one element passes KpatIsProperSegment. The collected elements belong to this
// function, so they are deleted whatever the answer.
bool HasProperElement(const KpatPolyline& p)
{
    KObjArray<KgeoFigure> elements;
    p.CollectElements(elements);
    bool proper = false;
    for (int i = 0; i < elements.Count() && !proper; ++i)
        proper = KpatIsProperSegment(*elements[i]) != 0;
    elements.DeleteAll();
    return proper;
}

}  // namespace

// The stroker and the font are borrowed and must outlive the maker. A null stroker is replaced by
// one the maker owns, a null font by the process-wide default.
KpatOutlineMaker::KpatOutlineMaker(int margin, KpatOutlineStroker* drawMode, KgeoFont* font, int textMode)
    : margin_(margin), drawMode_(drawMode), font_(font), textMode_(textMode)
{
    if (drawMode_ == nullptr) {
        ownDrawMode_ = std::make_unique<ElementStroker>();
        drawMode_ = ownDrawMode_.get();
    }
    if (font_ == nullptr)
        font_ = DefaultFont();
}

KpatOutlineMaker::~KpatOutlineMaker() = default;

// Returns 1 when figures were added, 0 when the figure has no outline and -1 on failure. A margin
// or text mode of 0 means the maker's own value, so a zero cannot override a non-zero default.
// With append 0 the figures already in the list are deleted first.
int KpatOutlineMaker::MakeOutline(const KgeoFigure& figure, KObjArray<KgeoFigure>& list, int margin, int append,
                                  int textMode, int closePolylines)
{
    if (append == 0)
        list.DeleteAll();
    // Taken after the optional clearing, so that appended figures are told from earlier ones: a
    // list going from 3 to 5 entries returns 1, one that stays at 3 returns 0.
    const int entry = list.Count();
    if (margin == 0)
        margin = margin_;
    if (textMode == 0)
        textMode = textMode_;
    // A type without a handler keeps this value and so ends as "nothing added", not as a failure.
    int result = entry;
    switch (figure.TypeCode()) {
    case KgeoTypeBox: result = BoxOutline(figure, list, margin); break;
    case KgeoTypeCircle:
    case KgeoTypeDonut: result = CircleOutline(figure, list, margin); break;
    case KgeoTypeText: result = TextOutline(figure, list, margin, textMode); break;
    case KgeoTypeOblong: result = OblongOutline(figure, list, margin); break;
    case KgeoTypePolygon: result = PolyPointsOutline(figure, list, margin); break;
    case KgeoTypeSurface: result = GeoSurfaceOutline(figure, list, margin); break;
    case KgeoTypeRectangle: result = GeoRectangleOutline(figure, list, margin); break;
    case KgeoTypeOval: result = OvalOutline(figure, list, margin); break;
    // A lone arc takes the polyline path as a one-element polyline, so a full circle of constant
    // width becomes a ring and other arcs are stroked. Closing is off, so with the maker's own
    // stroker an arc without width yields nothing.
    case KgeoTypePatArc: {
        KObjArray<KgeoFigure> elements;
        elements.Add(new KpatArc(figure));
        const KpatPolyline single(elements);
        elements.DeleteAll();
        result = PolylineOutline(single, list, margin, 0);
        break;
    }
    // A line becomes an oblong of its own width, so even a zero-width line has an outline once the
    // margin is positive: width 0 and margin 50 give an oblong 100 wide.
    case KgeoTypePatLine: {
        const auto& line = static_cast<const KpatLine&>(figure);
        result = OblongOutline(KgeoOblong(line.start, line.end, line.width), list, margin);
        break;
    }
    case KgeoTypePatPolyline: result = PolylineOutline(figure, list, margin, closePolylines); break;
    case KgeoTypePatPolygon: result = PolygonOutline(figure, list, margin); break;
    case KgeoTypePatSurface:
    case KgeoTypePatMeshPlane: result = SurfaceOutline(figure, list, margin); break;
    case KgeoTypePatRectangle: result = RectangleOutline(figure, list, margin); break;
    case KgeoTypePatFillet: result = FilletOutline(figure, list, margin); break;
    case KgeoTypePatSquareHole: result = SquareHoleOutline(figure, list, margin); break;
    case KgeoTypePatThrmRndLand:
    case KgeoTypePatThrmSqrLand: result = ThermalOutline(figure, list, margin); break;
    case KgeoTypePatLinearDimension: result = LinearDimensionOutline(figure, list, margin); break;
    case KgeoTypePatAngleDimension: result = AngleDimensionOutline(figure, list, margin); break;
    case KgeoTypePatDiameterDimension: result = DiameterDimensionOutline(figure, list, margin); break;
    case KgeoTypePatRadiusDimension: result = RadiusDimensionOutline(figure, list, margin); break;
    default: break;
    }
    // Handlers return the list count or -1. The count itself is not passed on; the comparison with
    // the entry count below decides between 1 and 0.
    if (result < 0)
        return -1;
    return list.Count() != entry ? 1 : 0;
}

// Takes ownership of the surface. With margin 0 the surface itself moves into the list; otherwise
// the offset routines write their results there and the source is destroyed on return. Null is a
// failure, while an empty surface simply adds nothing.
int KpatOutlineMaker::Apply(std::unique_ptr<KpatSurface> surface, KObjArray<KgeoFigure>& list, int margin)
{
    if (surface == nullptr)
        return -1;
    if (surface->VertexCount() == 0)
        return list.Count();
    if (margin == 0)
        list.Add(surface.release());
    else if (margin > 0)
        KpatOffsetSurfaceA(list, *surface, margin);
    else
        KpatOffsetSurfaceB(list, *surface, margin);
    return list.Count();
}

int KpatOutlineMaker::BoxOutline(const KgeoFigure& box, KObjArray<KgeoFigure>& list, int margin)
{
    // The margin is applied to a copy, because the caller's figure is const.
    KgeoBox grown(static_cast<const KgeoBox&>(box));
    if (margin != 0)
        grown.Expand(margin);
    list.Add(new KpatSurface(grown));
    return list.Count();
}

int KpatOutlineMaker::CircleOutline(const KgeoFigure& circle, KObjArray<KgeoFigure>& list, int margin)
{
    // Donuts arrive here too. Only the centre and the radius are read, so the outline is a full
    // disc without a window.
    const auto& c = static_cast<const KgeoCircle&>(circle);
    // Summed in 64 bits so that a large margin cannot wrap. A radius of 100 with margin -100 gives
    // 0 and no outline, as does a sum above INT32_MAX.
    const long long r = static_cast<long long>(c.radius) + margin;
    if (r > 0 && r <= INT32_MAX)
        list.Add(new KpatSurface(KgeoCircle(c.centre, static_cast<std::int32_t>(r))));
    return list.Count();
}

int KpatOutlineMaker::OblongOutline(const KgeoFigure& oblong, KObjArray<KgeoFigure>& list, int margin)
{
    const auto& o = static_cast<const KgeoOblong&>(oblong);
    // The margin counts once on each side: width 200 with margin 50 gives 300, and with margin
    // -100 gives 0, which means no outline.
    const long long w = static_cast<long long>(o.width) + 2LL * margin;
    if (w <= 0 || w > INT32_MAX)
        return list.Count();
    KpatVertex records[6];
    // The end points stay where they are; all growth or shrinkage comes from the changed width.
    KpatLine(o.start, o.end, static_cast<std::int32_t>(w), 0).OutlineVertices(records);
    list.Add(new KpatSurface(records, 6));
    return list.Count();
}

int KpatOutlineMaker::OvalOutline(const KgeoFigure& oval, KObjArray<KgeoFigure>& list, int margin)
{
    KgeoOblong oblong;
    // An oval that cannot be expressed as an oblong adds nothing and is not treated as an error.
    if (!static_cast<const KgeoOval&>(oval).ToOblong(&oblong))
        return list.Count();
    return OblongOutline(oblong, list, margin);
}

int KpatOutlineMaker::PolyPointsOutline(const KgeoFigure& points, KObjArray<KgeoFigure>& list, int margin)
{
    return Apply(std::make_unique<KpatSurface>(static_cast<const KgeoPolyPoints&>(points)), list, margin);
}

int KpatOutlineMaker::GeoSurfaceOutline(const KgeoFigure& surface, KObjArray<KgeoFigure>& list, int margin)
{
    return Apply(std::make_unique<KpatSurface>(static_cast<const KgeoSurface&>(surface)), list, margin);
}

int KpatOutlineMaker::GeoRectangleOutline(const KgeoFigure& rectangle, KObjArray<KgeoFigure>& list, int margin)
{
    KgeoPoint corners[4];
    // The four corners are enough: from here the rectangle is an ordinary polygon and shares its
    // margin handling.
    static_cast<const KgeoRectangle&>(rectangle).Corners(corners);
    return PolyPointsOutline(KgeoPolygon(corners, 4), list, margin);
}

int KpatOutlineMaker::PolygonOutline(const KgeoFigure& polygon, KObjArray<KgeoFigure>& list, int margin)
{
    return Apply(std::make_unique<KpatSurface>(static_cast<const KpatPolygon&>(polygon)), list, margin);
}

int KpatOutlineMaker::SurfaceOutline(const KgeoFigure& figure, KObjArray<KgeoFigure>& list, int margin)
{
    const auto& surface = static_cast<const KpatSurface&>(figure);
    // The pen is taken into account only when withPenWidth is set, and a null result falls back to
    // the surface itself. This pointer must stay alive to the end of the function, because source
    // may refer to what it owns.
    std::unique_ptr<KpatSurface> pen = withPenWidth != 0 ? surface.PenOutline() : nullptr;
    const KpatSurface& source = pen != nullptr ? *pen : surface;
    if (source.VertexCount() == 0)
        return list.Count();
    if (margin > 0)
        KpatOffsetSurfaceA(list, source, margin);
    else if (margin < 0)
        KpatOffsetSurfaceB(list, source, margin);
    else
        list.Add(new KpatSurface(source));
    return list.Count();
}

int KpatOutlineMaker::RectangleOutline(const KgeoFigure& rectangle, KObjArray<KgeoFigure>& list, int margin)
{
    KpatSurface surface;
    if (!static_cast<const KpatRectangle&>(rectangle).ToSurface(surface))
        return list.Count();
    // The pen is worked into the local surface whatever withPenWidth says, unlike a surface passed
    // straight to SurfaceOutline.
    surface.ApplyPenOutline();
    return SurfaceOutline(surface, list, margin);
}

int KpatOutlineMaker::FilletOutline(const KgeoFigure& fillet, KObjArray<KgeoFigure>& list, int margin)
{
    KpatVertex records[KpatFillet::kMaxOutlineRecords];
    const int n = static_cast<const KpatFillet&>(fillet).OutlineVerticesRound(records);
    if (n <= 0)
        return list.Count();
    return SurfaceOutline(KpatSurface(records, n), list, margin);
}

int KpatOutlineMaker::SquareHoleOutline(const KgeoFigure& hole, KObjArray<KgeoFigure>& list, int margin)
{
    const std::unique_ptr<KpatPolygon> polygon = static_cast<const KpatSquareHole&>(hole).ToPolygon();
    // A hole without a polygon is reported as a failure, whereas a rectangle or fillet that gives
    // no shape just adds nothing.
    if (polygon == nullptr)
        return -1;
    return Apply(std::make_unique<KpatSurface>(*polygon), list, margin);
}

int KpatOutlineMaker::ThermalOutline(const KgeoFigure& land, KObjArray<KgeoFigure>& list, int margin)
{
    KpatThermalLand::Pieces pieces;
    static_cast<const KpatThermalLand&>(land).CopperPieces(pieces);
    // Each copper piece gets the margin on its own and the results are not united, so one land can
    // add several surfaces. Empty slots are skipped, and a failure leaves the earlier pieces in
    // the list.
    for (const std::unique_ptr<KpatPolygon>& piece : pieces) {
        if (piece != nullptr && Apply(std::make_unique<KpatSurface>(*piece), list, margin) < 0)
            return -1;
    }
    return list.Count();
}

// The stroker turns the dimension into primitives, and ListOutline turns those into surfaces. With
// the maker's own stroker there are no primitives, so MakeOutline returns 0.
int KpatOutlineMaker::DimensionOutline(const KgeoFigure& dimension, KObjArray<KgeoFigure>& list, int margin)
{
    KObjArray<KgeoFigure> primitives;
    drawMode_->StrokeDimension(static_cast<const KpatDimension&>(dimension), font_, primitives);
    const int result = ListOutline(primitives, list, margin);
    primitives.DeleteAll();
    return result;
}

int KpatOutlineMaker::LinearDimensionOutline(const KgeoFigure& d, KObjArray<KgeoFigure>& list, int margin)
{
    return DimensionOutline(d, list, margin);
}
int KpatOutlineMaker::AngleDimensionOutline(const KgeoFigure& d, KObjArray<KgeoFigure>& list, int margin)
{
    return DimensionOutline(d, list, margin);
}
int KpatOutlineMaker::DiameterDimensionOutline(const KgeoFigure& d, KObjArray<KgeoFigure>& list, int margin)
{
    return DimensionOutline(d, list, margin);
}
int KpatOutlineMaker::RadiusDimensionOutline(const KgeoFigure& d, KObjArray<KgeoFigure>& list, int margin)
{
    return DimensionOutline(d, list, margin);
}

int KpatOutlineMaker::ListOutline(const KObjArray<KgeoFigure>& primitives, KObjArray<KgeoFigure>& list, int margin)
{
    // Only boxes, circles and polygons are converted; other primitives are skipped without an
    // error. The primitives stay with the caller, and the surfaces are added one by one without a
    // union.
    for (int i = 0; i < primitives.Count(); ++i) {
        const KgeoFigure& p = *primitives[i];
        std::unique_ptr<KpatSurface> surface;
        switch (p.TypeCode()) {
        case KgeoTypeBox: surface = std::make_unique<KpatSurface>(p); break;
        case KgeoTypeCircle: surface = std::make_unique<KpatSurface>(static_cast<const KgeoCircle&>(p)); break;
        case KgeoTypePatPolygon: surface = std::make_unique<KpatSurface>(static_cast<const KpatPolygon&>(p)); break;
        default: continue;
        }
        if (Apply(std::move(surface), list, margin) < 0)
            return -1;
    }
    return list.Count();
}

int KpatOutlineMaker::TextOutline(const KgeoFigure& figure, KObjArray<KgeoFigure>& list, int margin, int textMode)
{
    const auto& text = static_cast<const KgeoText&>(figure);
    // Any mode other than TextStrokes uses the outline polygon around the whole text and needs
    // neither the stroker nor the font.
    if (textMode != TextStrokes) {
        KgeoPolygon box;
        if (!KgeoTextOutline(text, &box))
            return list.Count();
        return PolyPointsOutline(box, list, margin);
    }
    KObjArray<KgeoFigure> primitives;
    drawMode_->StrokeText(text, font_, primitives);
    KObjArray<KgeoFigure> glyphs;
    for (int i = 0; i < primitives.Count(); ++i) {
        const KgeoFigure& p = *primitives[i];
        // The glyph outlines are built with margin 0, because the margin is applied later and its
        // sign depends on whether the text is cut out.
        if (p.TypeCode() == KgeoTypePatPolyline)
            PolylineOutline(p, glyphs, 0, 0);
        else if (p.TypeCode() == KgeoTypePatPolygon)
            PolygonOutline(p, glyphs, 0);
    }
    primitives.DeleteAll();
    int result = 0;
    if ((text.frameFlags & 1) != 0) {
        result = CutOutText(text, glyphs, list, margin);
    } else {
        KObjArray<KgeoFigure> grown;
        // Apply takes ownership of what it gets, while the glyphs are deleted at the end of the
        // function, so it has to work on clones.
        for (int i = 0; i < glyphs.Count(); ++i)
            Apply(std::unique_ptr<KpatSurface>(static_cast<KpatSurface*>(glyphs[i]->Clone())), grown, margin);
        // The union comes after the margin, so that glyphs which overlap only once grown are
        // merged as well.
        KpatRegionUnite(list, grown, 0);
        grown.DeleteAll();
        result = list.Count();
    }
    glyphs.DeleteAll();
    return result;
}

// A text cut out of its box: the box (grown by the text's margin, then by the margin) less the glyphs
// (offset the other way), each piece widened by the frame width.
int KpatOutlineMaker::CutOutText(const KgeoText& text, KObjArray<KgeoFigure>& glyphs, KObjArray<KgeoFigure>& list,
                                 int margin)
{
    KObjArray<KgeoFigure> cut;
    // The glyphs become holes, so their margin is reversed: with margin 10 the box grows by 10
    // while the letters shrink by 10, and the remaining area widens at both edges.
    for (int i = 0; i < glyphs.Count(); ++i)
        Apply(std::unique_ptr<KpatSurface>(static_cast<KpatSurface*>(glyphs[i]->Clone())), cut, -margin);
    KgeoVectorText boxText(text);
    // The pen width spreads over both sides, so the text's margin is doubled: 30 gives a pen of
    // 60. The product is formed in 64 bits and capped to fit the field.
    boxText.penWidth = static_cast<std::int32_t>(std::min<long long>(2LL * text.margin1, INT32_MAX));
    KgeoPolygon box;
    KObjArray<KgeoFigure> boxes;
    if (boxText.OutlinePolygon(&box))
        PolyPointsOutline(box, boxes, margin);
    // Surfaces that were in the list before this call must not get the frame width, so the
    // widening below starts here.
    const int first = list.Count();
    for (int i = 0; i < boxes.Count(); ++i)
        static_cast<const KpatPolygon*>(boxes[i])->Subtract(cut, list);
    boxes.DeleteAll();
    cut.DeleteAll();
    for (int i = first; i < list.Count(); ++i) {
        auto* surface = static_cast<KpatSurface*>(list[i]);
        surface->penWidth = text.margin2;
        // The windows carry their own pen width. It has to be set on them as well before
        // ApplyPenOutline runs, or the edges around the glyphs would not get the frame width.
        for (KpatWindow* w = surface->FirstWindow(); w != nullptr; w = surface->NextWindow(w))
            w->penWidth = text.margin2;
        surface->ApplyPenOutline();
    }
    return list.Count();
}

// Cuts the polyline after a run of elements that meet later ones, and strokes each part
// separately. With five elements where 1 meets 3, the cut falls at 2: elements 0 to 1 form one
// piece and 2 to 4 the other, so the crossing elements are stroked apart.
void KpatOutlineMaker::StrokePieces(const KpatPolyline& p, KObjArray<KgeoFigure>& primitives)
{
    KObjArray<KgeoFigure> collected;
    p.CollectElements(collected);
    KObjArray<KgeoFigure> elements;   // the proper ones, owned by `collected`
    std::vector<std::unique_ptr<KgeoFigure>> plain;
    for (int i = 0; i < collected.Count(); ++i) {
        if (!KpatIsProperSegment(*collected[i]))
            continue;
        elements.Add(collected[i]);
        // Null entries are kept too, so that plain and elements share the same index.
        plain.push_back(PlainElement(*collected[i]));
    }
    const int n = elements.Count();
    const auto stroke = [&](int from, int to) {
        if (to <= from)
            return;   // no elements before the crossing: no piece (an empty one would stroke as a hairline)
        KObjArray<KgeoFigure> run;
        for (int k = from; k < to; ++k)
            run.Add(elements[k]);
        KpatPolyline piece(run);
        // The piece is a new polyline, so the end style is copied over; without it the stroker
        // could not see that square ends were asked for.
        piece.SetFlagNibble1((p.flags >> 4) & 0xF);
        drawMode_->StrokePolyline(piece, primitives);
    };
    const auto meetsLater = [&](int i) {
        if (plain[i] == nullptr)
            return false;
        // The direct neighbour is left out because it shares an end point with this element and
        // would count as a crossing at every joint.
        for (int j = i + 2; j < n; ++j) {
            if (plain[j] != nullptr && KgeoIntersects(*plain[i], *plain[j]))
                return true;
        }
        return false;
    };
    bool crossed = false, anyCrossing = false, anyPiece = false;
    int cut = 0;
    int last = 0;
    // The last two elements have no later element that is not a neighbour, so they need no test.
    // With n = 5 the loop covers 0 to 2.
    for (int i = 0; i + 2 < n; ++i) {
        last = i;
        if (meetsLater(i)) {
            crossed = anyCrossing = true;
        } else if (crossed) {
            // This is the first element after a crossing run, so the piece ends just before it and
            // the next one begins with it.
            stroke(cut, i);
            cut = i;
            crossed = false;
            anyPiece = true;
        }
    }
    // Without a crossing the polyline is passed on as it is, not rebuilt from its proper elements.
    if (n < 3 || !anyCrossing) {
        drawMode_->StrokePolyline(p, primitives);
    } else {
        // The crossing run lasted to the end of the loop and nothing was cut, so the cut is made
        // before the last tested element. With n = 4 and element 1 meeting 3, the pieces are
        // element 0 and elements 1 to 3.
        if (!anyPiece && crossed) {
            stroke(cut, last);
            cut = last;
        }
        stroke(cut, n);
    }
    // This also frees everything that elements points to, so it must come after the last stroke.
    collected.DeleteAll();
}

// Step 4 of the polyline path: self-overlapping polygons replaced by their largest clockwise piece,
// polylines closed into slivers (closePolylines) or the end of the outline (a hairline has none). 0 when
// the primitives give no outline.
int KpatOutlineMaker::ResolvePrimitives(KObjArray<KgeoFigure>& primitives, bool closePolylines, bool* union_)
{
    for (int i = 0; i < primitives.Count(); ++i) {
        KgeoFigure* p = primitives[i];
        if (p->TypeCode() == KgeoTypePatPolygon) {
            const auto* polygon = static_cast<const KpatPolygon*>(p);
            if (!polygon->IsRegionComplex(1))
                continue;
            KObjArray<KgeoFigure> one;
            one.Add(new KpatSurface(*polygon));
            KObjArray<KgeoFigure> resolved;
            // Uniting the polygon with nothing else resolves its overlaps with itself into simple
            // pieces.
            KpatRegionUnite(resolved, one, 0);
            one.DeleteAll();
            const KpatSurface* best = nullptr;
            for (int k = 0; k < resolved.Count(); ++k) {
                const auto* s = static_cast<const KpatSurface*>(resolved[k]);
                // Clockwise pieces have a negative area, so the largest is the most negative one:
                // of -500, -200 and 50 the piece with -500 is kept.
                if (s->SignedArea() < 0 && (best == nullptr || s->SignedArea() < best->SignedArea()))
                    best = s;
            }
            delete p;
            if (best != nullptr) {
                // Copied because best belongs to resolved, which is deleted below.
                primitives[i] = new KpatSurface(*best);
            } else {
                primitives.RemoveAt(i);
                // Removal moves the next primitive into this slot, so the index steps back to
                // avoid skipping it.
                --i;
            }
            resolved.DeleteAll();
        } else if (p->TypeCode() == KgeoTypePatSurface) {
            continue;
        } else if (closePolylines && p->TypeCode() == KgeoTypePatPolyline &&
                   static_cast<const KpatPolyline*>(p)->VertexCount() > 1) {
            const auto* polyline = static_cast<const KpatPolyline*>(p);
            // The polyline followed by its own reverse makes a closed polygon that runs out and
            // back along the same path and encloses no area. The flag tells the caller to combine
            // the pieces differently.
            auto* sliver = new KpatPolygon;
            sliver->AppendFigure(*polyline);
            KpatPolyline back(*polyline);
            back.Reverse();
            sliver->AppendFigure(back);
            delete p;
            primitives[i] = sliver;
            *union_ = true;
        } else {
            // One primitive that cannot be outlined ends the whole outline. Earlier entries may
            // already be replaced, but the list still owns every entry and the caller deletes
            // them.
            return 0;
        }
    }
    return 1;
}

int KpatOutlineMaker::PolylineOutline(const KgeoFigure& figure, KObjArray<KgeoFigure>& list, int margin,
                                      int closePolylines)
{
    const auto& p = static_cast<const KpatPolyline&>(figure);
    if (p.VertexCount() == 0 || !HasProperElement(p))
        return list.Count();
    KObjArray<KgeoFigure> pieces;
    bool sliver = false;
    KgeoArc ring;
    std::int32_t w = 0;
    if (IsRing(p, &ring, &w)) {
        // A ring of width 0 leaves pieces empty, so the function adds nothing.
        if (w != 0) {
            const KgeoPoint c = ring.Centre();
            // Radius 1000 and width 200 give an outer circle of 1100 and a window of 900. For an
            // odd width of 201 the radii are 1100 and 899, so the full width is kept because the
            // inner radius is derived from the outer one.
            const long long outer = static_cast<long long>(ring.radius) + (w >> 1);
            auto* surface = new KpatSurface(KgeoCircle(c, KgeoClamp32(outer)));
            // Once the width reaches the diameter the hole is gone: radius 100 and width 200 would
            // leave an inner radius of 0, so the result is a solid disc.
            if (w < 2LL * ring.radius)
                surface->AddNewWindow(KgeoCircle(c, KgeoClamp32(outer - w)));
            pieces.Add(surface);
        }
    } else {
        KObjArray<KgeoFigure> primitives;
        // Only polylines whose lowest flag nibble is 0 are split at crossings; others go to the
        // stroker whole.
        if ((p.flags & 0xF) == 0)
            StrokePieces(p, primitives);
        else
            drawMode_->StrokePolyline(p, primitives);
        if (!ResolvePrimitives(primitives, closePolylines != 0, &sliver)) {
            primitives.DeleteAll();
            return list.Count();
        }
        for (int i = 0; i < primitives.Count(); ++i) {
            KgeoFigure* prim = primitives[i];
            // Everything in pieces has to be a KpatSurface, because the final loop casts the
            // results to that type.
            if (prim->TypeCode() == KgeoTypePatPolygon)
                pieces.Add(new KpatSurface(*static_cast<const KpatPolygon*>(prim)));
            else
                pieces.Add(prim->Clone());
        }
        primitives.DeleteAll();
    }
    KObjArray<KgeoFigure> result;
    // A single piece has nothing to be merged with, so the region routines are bypassed.
    if (pieces.Count() == 1) {
        result.Add(pieces[0]->Clone());
    } else if (sliver) {
        // If even one sliver was made, all the pieces go through the list combination, with an
        // empty second operand, instead of the plain union.
        const KObjArray<KgeoFigure> none;
        KpatRegionCombineLists(result, pieces, none, 1, 0, 1, 0);
    } else if (pieces.Count() > 1) {
        KpatRegionUnite(result, pieces, 0);
    }
    pieces.DeleteAll();
    for (int i = 0; i < result.Count(); ++i) {
        // Apply takes over each result in turn, so result is not cleared afterwards. On failure
        // only the entries not yet handed over are deleted here.
        if (Apply(std::unique_ptr<KpatSurface>(static_cast<KpatSurface*>(result[i])), list, margin) < 0) {
            for (int k = i + 1; k < result.Count(); ++k)
                delete result[k];
            return -1;
        }
    }
    return list.Count();
}

// ---- outline elements and distances

void KpatOutlineElements(const KgeoFigure& figure, KObjArray<KgeoFigure>& out)
{
    // Margin 0, the maker's own stroker and the default font. Texts count as their boxes, so they
    // yield elements although that stroker draws no text.
    KpatOutlineMaker maker(0, nullptr, nullptr, KpatOutlineMaker::TextBoxes);
    maker.withPenWidth = 1;
    KObjArray<KgeoFigure> surfaces;
    if (maker.MakeOutline(figure, surfaces, 0, 0, 0, 0) == 1) {
        for (int i = 0; i < surfaces.Count(); ++i) {
            const auto* s = static_cast<const KpatSurface*>(surfaces[i]);
            // Through the polygon type this collects the outer boundary; the windows follow in the
            // loop below.
            static_cast<const KpatPolygon*>(s)->CollectElements(out);
            for (const KpatWindow* w = s->FirstWindow(); w != nullptr; w = s->NextWindow(w))
                w->CollectElements(out);
        }
    } else if (KgeoFigure* copy = figure.Clone()) {
        // Without an outline, as with a hairline polyline, the figure stands for itself. As with
        // the collected elements, the caller has to delete the copy.
        out.Add(copy);
    }
    surfaces.DeleteAll();
    // Tangent arcs are replaced by explicit arcs. The loop covers the whole list, including
    // entries the caller had in it before the call.
    for (int i = 0; i < out.Count(); ++i) {
        if (out[i]->TypeCode() != KgeoTypePatTanArc)
            continue;
        auto* arc = new KgeoArc;
        static_cast<const KpatTanArc*>(out[i])->GetArc(*arc);
        delete out[i];
        out[i] = arc;
    }
}

namespace {

// Takes the smallest distance over all pairs of outline elements. Where both figures have
// outlines, boundaries are compared and not areas, so a small disc inside a larger one gives the
// gap between their edges. KgeoNoDistance is returned when no pair is closer than that.
int OutlineDistance(const KgeoFigure& a, const KgeoFigure& b, KgeoBoxRep* pair)
{
    KObjArray<KgeoFigure> ea;
    KObjArray<KgeoFigure> eb;
    KpatOutlineElements(a, ea);
    KpatOutlineElements(b, eb);
    int best = KgeoNoDistance;
    // No distance can improve on 0, so both loops stop there; the break below leaves only the
    // inner one.
    for (int i = 0; i < ea.Count() && best != 0; ++i) {
        for (int j = 0; j < eb.Count(); ++j) {
            const int d = KpatFigureDistance(*ea[i], *eb[j]);
            if (d >= best)
                continue;
            // The points are worked out only for a pair that beats the best so far. On a tie the
            // first pair stays, and with no such pair the caller's box is left untouched.
            if (pair != nullptr)
                KpatNearestPoints(*ea[i], *eb[j], pair);
            best = d;
            if (d == 0)
                break;
        }
    }
    ea.DeleteAll();
    eb.DeleteAll();
    return best;
}

}  // namespace

int KpatOutlineDistance(const KgeoFigure& a, const KgeoFigure& b) { return OutlineDistance(a, b, nullptr); }

int KpatOutlineNearestPoints(const KgeoFigure& a, const KgeoFigure& b, KgeoBoxRep* pair)
{
    return OutlineDistance(a, b, pair);
}
