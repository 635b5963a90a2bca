// The named primitive factories of a layout (klay_layout.h): each makes the primitive from its construction
// input through the generic factory; texts, symbols and lines first normalise their input.
#include "foundation/k_mb_code_set.h"
#include "model/layout/klay_base_point.h"
#include "model/layout/klay_circle.h"
#include "model/layout/klay_donut.h"
#include "model/layout/klay_foot_pad.h"
#include "model/layout/klay_foot_padstk_pos.h"
#include "model/layout/klay_hie_port.h"
#include "model/layout/klay_hole.h"
#include "model/layout/klay_junction.h"
#include "model/layout/klay_lands.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_line.h"
#include "model/layout/klay_mesh_plane.h"
#include "model/layout/klay_ob_hole.h"
#include "model/layout/klay_pad_refer.h"
#include "model/layout/klay_padstk_inst.h"
#include "model/layout/klay_rule_area.h"
#include "model/layout/klay_sq_hole.h"
#include "model/layout/klay_surface.h"
#include "model/layout/klay_text.h"

namespace {

// The text a text primitive is made from: with convert set and a double-byte process code set other than
// Shift-JIS, a copy, converted to Shift-JIS when the code set is EUC.
template <class Make>
auto WithConvertedText(const KgeoVectorText& text, bool convert, Make make)
{
    // The text passes through untouched when convert is off, when bit 0x200 of the code set is
    // clear, or when the set is already Shift-JIS. Both returns must have one type, since the
    // return type is deduced from them.
    const int codeSet = KGetMbCodeSet();
    if (!convert || !(codeSet & 0x200) || codeSet == KMbCodeSetSjis)
        return make(text);
    KgeoVectorText copy;
    // ToSjis changes the text in place and the caller's text is const, so the conversion works on
    // a copy.
    KlayCopyFigure(copy, text);
    if (codeSet == KMbCodeSetEuc)
        copy.ToSjis();
    // The copy is local to this function, so make has to build its primitive during the call and
    // must not keep the reference.
    return make(copy);
}

// Shrinks the record arrays of an outline and of every window to the records in use.
void ShrinkOutlines(KpatSurface& surface)
{
    // Takes the surface by reference and changes it, so callers pass their own copy. A mesh plane
    // fits here too, through its surface part.
    surface.Shrink();
    for (KpatWindow* window = surface.FirstWindow(); window; window = surface.NextWindow(window))
        window->Shrink();
}

}  // namespace

KlayText* KlayLayout::AddText(KlayPrimOwner* owner, const KgeoVectorText& text, bool convert)
{
    // The lambda runs inside this call, so capturing the owner by reference is sound. A null from
    // Add comes back to the caller unchanged.
    return WithConvertedText(text, convert, [&](const KgeoVectorText& t) { return Add<KlayText>(owner, t); });
}

KlaySymbol* KlayLayout::AddSymbol(KlayPrimOwner* owner, const KgeoVectorText& text, bool convert)
{
    return WithConvertedText(text, convert, [&](const KgeoVectorText& t) { return Add<KlaySymbol>(owner, t); });
}

KlayLine* KlayLayout::AddLine(KlayPrimOwner* owner, const KpatPolyline& polyline)
{
    // Shrinking alters the polyline, so it is done on a copy and the caller's keeps its spare
    // records. With room for 10 records and 3 in use, the line is made from 3.
    KpatPolyline shrunk(polyline);
    shrunk.Shrink();
    return Add<KlayLine>(owner, shrunk);
}

KlaySLine* KlayLayout::AddSLine(KlayPrimOwner* owner, const KpatPolyline& polyline, const char* text)
{
    KpatPolyline shrunk(polyline);
    shrunk.Shrink();
    // The text is handed on as it is; unlike AddText, no code set conversion takes place here.
    return Add<KlaySLine>(owner, shrunk, text);
}

KlayHole* KlayLayout::AddHole(KlayPrimOwner* owner, const KgeoCircle& circle)
{
    // Add marks the layout modified before it allocates, so the layout counts as changed even when
    // null comes back.
    return Add<KlayHole>(owner, circle);
}

KlayObHole* KlayLayout::AddObHole(KlayPrimOwner* owner, const KgeoRectangle& rectangle)
{
    return Add<KlayObHole>(owner, rectangle);
}

KlayCircle* KlayLayout::AddCircle(KlayPrimOwner* owner, const KgeoCircle& circle)
{
    return Add<KlayCircle>(owner, circle);
}

KlayHiePort* KlayLayout::AddHiePort(KlayPrimOwner* owner, const KgeoCircle& circle)
{
    return Add<KlayHiePort>(owner, circle);
}

KlayJunction* KlayLayout::AddJunction(KlayPrimOwner* owner, const KgeoCircle& circle)
{
    return Add<KlayJunction>(owner, circle);
}

KlayDonut* KlayLayout::AddDonut(KlayPrimOwner* owner, const KgeoDonut& donut)
{
    return Add<KlayDonut>(owner, donut);
}

KlayFootPad* KlayLayout::AddFootPad(KlayPrimOwner* owner, const char* padName, const KgeoPoint& point, double angle)
{
    // The constructor takes the point before the pad name, the reverse of this method's order.
    return Add<KlayFootPad>(owner, point, padName, angle);
}

KlayPadRefer* KlayLayout::AddPadRefer(KlayPrimOwner* owner, KlayPadTemp* pad, const KgeoPoint& point, double angle)
{
    return Add<KlayPadRefer>(owner, pad, point, angle);
}

KlayPadRefer* KlayLayout::AddPadReferCopy(KlayPrimOwner* owner, const KlayPadRefer& source)
{
    // The new reference joins this layout and the given owner, which need not be those of the
    // source.
    return Add<KlayPadRefer>(owner, source);
}

KlayPadInst* KlayLayout::AddPadInst(KlayPrimOwner* owner, const KgeoPoint& point, double angle)
{
    return Add<KlayPadInst>(owner, point, angle);
}

KlayFootPadstkPos* KlayLayout::AddFootPadstkPos(KlayPrimOwner* owner, const KgeoPoint& point, double angle)
{
    return Add<KlayFootPadstkPos>(owner, point, angle);
}

KlayPadstkRefer* KlayLayout::AddPadstkRefer(KlayPrimOwner* owner, KlayPadstk* padstack, const KgeoPoint& point,
                                            double angle, std::uint16_t firstLayer, std::uint16_t lastLayer)
{
    // The layer range is passed on as given; its order and bounds are not checked at this level.
    return Add<KlayPadstkRefer>(owner, padstack, point, angle, firstLayer, lastLayer);
}

KlayPadstkRefer* KlayLayout::AddPadstkReferCopy(KlayPrimOwner* owner, const KlayPadstkRefer& source)
{
    return Add<KlayPadstkRefer>(owner, source);
}

KlayPadstkInst* KlayLayout::AddPadstkInst(KlayPrimOwner* owner, const KlayPadstkInst& source)
{
    // Placement is not a separate argument here: the source instance is the only input to the
    // constructor.
    return Add<KlayPadstkInst>(owner, source);
}

KlayBasePoint* KlayLayout::AddBasePoint(KlayPrimOwner* owner, const KgeoDot& dot)
{
    return Add<KlayBasePoint>(owner, dot);
}

KlaySurface* KlayLayout::AddSurface(KlayPrimOwner* owner, const KpatSurface& surface)
{
    // The shrink covers the outline and the windows, and is done on a copy because the caller's
    // surface is const.
    KpatSurface shrunk(surface);
    ShrinkOutlines(shrunk);
    return Add<KlaySurface>(owner, shrunk);
}

KlayRuleArea* KlayLayout::AddRuleArea(KlayPrimOwner* owner, const KpatSurface& surface)
{
    // Unlike AddSurface, the surface goes in as given, without a shrunk copy.
    return Add<KlayRuleArea>(owner, surface);
}

KlayMeshPlane* KlayLayout::AddMeshPlane(KlayPrimOwner* owner, const KpatMeshPlane& plane)
{
    // Copied as a full mesh plane and not as a plain surface, so that what it holds beyond the
    // surface part also reaches the primitive.
    KpatMeshPlane shrunk(plane);
    ShrinkOutlines(shrunk);
    return Add<KlayMeshPlane>(owner, shrunk);
}

KlaySqHole* KlayLayout::AddSqHole(KlayPrimOwner* owner, const KpatSquareHole& hole)
{
    return Add<KlaySqHole>(owner, hole);
}

KlayRdLand* KlayLayout::AddRdLand(KlayPrimOwner* owner, const KpatThrmRndLand& land)
{
    return Add<KlayRdLand>(owner, land);
}

KlaySqLand* KlayLayout::AddSqLand(KlayPrimOwner* owner, const KpatThrmSqrLand& land)
{
    return Add<KlaySqLand>(owner, land);
}
