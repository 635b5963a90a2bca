// Layout look-up helpers: see khbv_layout_lookup.h.
#include "viewer/core/khbv_layout_lookup.h"

#include "geometry/kgeo_figure.h"
#include "model/layout/klay_class_cast.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_geometry.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_noun_refer.h"
#include "model/layout/klay_pad_refer.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_padstk_refer.h"
#include "model/layout/ktech_layer.h"
#include "model/layout/ktech_tech.h"
#include "viewer/core/khbv_layer_memo.h"
#include "viewer/core/khbv_pnl_mgr.h"

#include <numbers>

namespace {

constexpr int kHoleLayer = KtechPurposeHole;

}  // namespace

KhbvShapeList KhbvNoShapes()
{
    // The deleter is a function pointer, so this list type cannot be default-constructed; even an
    // empty one has to name its deleter.
    return KhbvShapeList(nullptr, KlayGeoList::Delete);
}

bool KhbvPadShapes::Empty() const
{
    // A copy decides alone, even when it has no items; the source list counts only without one.
    if (copy != nullptr)
        return copy->ItemCount() == 0;
    return source.shapes == nullptr || source.shapes->ItemCount() == 0;
}

namespace {

int ConductiveIndexInStack(KlayDatabase* database, const KtechLayer* layer)
{
    KtechTech* stack = KhbvLayerStack(database);
    if (stack == nullptr || layer == nullptr || !layer->IsCondLayer())
        return -1;
    // Compares layer objects by address, so a layer of another database's stack gives -1 even if
    // its number is the same.
    for (std::int32_t i = 0; i < stack->List(KtechCondList).Count(); ++i) {
        if (stack->LayerAt(KtechCondList, i) == layer)
            return i;
    }
    return -1;
}

}  // namespace

int KhbvConductiveIndex(KlayDatabase* database, const KtechLayer* layer)
{
    int index = -1;
    if (KhbvLayerMemo::FindIndex(database, layer, &index))
        return index;
    index = ConductiveIndexInStack(database, layer);
    // The answer -1 is kept too, so inside a memo scope a layer that is not conductive costs the
    // walk only once.
    KhbvLayerMemo::KeepIndex(database, layer, index);
    return index;
}

int KhbvPadstkVariant(const KlayLayoutPrim* prim, int conductiveIndex)
{
    const auto* placement = KlayClassCast<KlayPadstkRefer>(prim);
    // Both ends of the placement's range belong to it: with layers 1 to 3, index 3 still has a
    // variant and index 4 gives -1.
    if (placement == nullptr || conductiveIndex < placement->FirstLayer() || conductiveIndex > placement->LastLayer())
        return -1;
    return placement->GetLayerVariant(conductiveIndex);
}

KhbvPadstkLookup::KhbvPadstkLookup(KlayDatabase* database) : database_(database)
{
    // Without a database or a footprint library pads_ stays null, and LayerPadOf then finds no
    // padstack pads.
    auto* library = database != nullptr ? KlayClassCast<KlayFootContainer>(database->GetCachedLibraryRoot()) : nullptr;
    pads_ = library != nullptr ? library->PadManager() : nullptr;
}

KlayPadTemp* KhbvPadstkLookup::PadOfNumber(std::uint16_t number) const
{
    // The number modulo 4 picks the slot, so pads 5 and 9 share slot 1 and the later one displaces
    // the earlier. Const methods write these slots without a lock, so one look-up object must not
    // be shared between threads. LayerPadOf has checked pads_ before it calls.
    KnownPad& known = knownPads_[number % knownPads_.size()];
    if (known.number == number && known.pad != nullptr)
        return known.pad;
    KlayPadTemp* pad = pads_->GetByNumber(number);
    // Only a pad that was found is kept; a missing number is asked for again each time. The new
    // entry also resets virtualPad to unknown, so the displaced pad's answer is not carried over.
    if (pad != nullptr)
        known = {number, pad};
    return pad;
}

bool KhbvPadstkLookup::IsVirtualPad(KlayPadTemp& pad) const
{
    // Searched by address, because the caller has the template and not its number. A pad not in
    // the slots, such as an optional pad or a displaced one, is asked directly and not remembered.
    for (KnownPad& known : knownPads_) {
        if (known.pad == &pad) {
            if (known.virtualPad < 0)
                known.virtualPad = pad.IsVirtualPad() != 0 ? 1 : 0;
            return known.virtualPad == 1;
        }
    }
    return pad.IsVirtualPad() != 0;
}

int KhbvPadstkLookup::ConductiveIndexOf(const KtechLayer* layer) const
{
    // A null layer equals the initial indexedLayer_, so it is sent through the full look-up
    // instead of being taken for a hit.
    if (layer != indexedLayer_ || layer == nullptr) {
        layerIndex_ = KhbvConductiveIndex(database_, layer);
        indexedLayer_ = layer;
    }
    return layerIndex_;
}

KlayPadTemp* KhbvPadstkLookup::PadOnLayer(const KlayLayoutPrim* prim, const KtechLayer* layer) const
{
    return LayerPadOf(prim, layer).pad;
}

KhbvLayerPad KhbvPadstkLookup::LayerPadOf(const KlayLayoutPrim* prim, const KtechLayer* layer) const
{
    KhbvLayerPad found;
    // A padstack placement is never a pad primitive (the classes do not derive from each other): the
    // primitives asked for most are tried first.
    const auto* placement = KlayClassCast<KlayPadstkRefer>(prim);
    if (placement == nullptr) {
        // A pad primitive has the same pad whatever the layer; the placement fields stay empty.
        if (const auto* pad = KlayClassCast<KlayPadRefer>(prim))
            found.pad = pad->Pad();
        return found;
    }
    KlayPadstk* padstack = placement->Padstack();
    if (layer == nullptr || padstack == nullptr || pads_ == nullptr)
        return found;
    if (layer->IsCondLayer()) {
        const int index = ConductiveIndexOf(layer);
        const int variant = placement->GetLayerVariant(index);   // -1 outside its range
        const KlayPadstkLayerPads* pads = variant >= 0 ? padstack->GetSubItem(index) : nullptr;
        // Pad number 0 stands for no pad and is never looked up.
        const std::uint16_t number = pads != nullptr ? pads->PadNumber(variant) : 0;
        found.pad = number != 0 ? PadOfNumber(number) : nullptr;
        // The placement fields are filled only together with a pad. PrimShapesOfPad takes its
        // short way on the strength of them, so a half-filled result must not leave here.
        if (found.pad != nullptr) {
            found.placement = placement;
            found.padstack = padstack;
            found.conductiveIndex = index;
            found.prim = prim;
            found.layer = layer;
        }
        return found;
    }
    if (layer->IsNonCondLayer()) {
        const std::uint16_t option = padstack->IndexOfKey(layer->GetNumber());
        const KlayPadstkOptPad* pad = option != 0xFFFF ? padstack->GetRecord(option) : nullptr;
        // An optional pad must be both listed in the padstack and enabled on this placement. The
        // placement fields stay null, which sends PrimShapesOfPad to the full look-up.
        if (pad != nullptr && placement->IsOptPadEnabled(layer->GetNumber()))
            found.pad = pads_->GetByNumber(pad->pad & 0xFFFF);
    }
    return found;
}

KhbvShapeList KhbvPadstkLookup::PrimFigureOnLayer(const KlayLayoutPrim* prim, const KtechLayer* layer) const
{
    KhbvPadShapes shapes = PrimShapesOnLayer(prim, layer);
    // A source list is only ever set together with its placement, which makes the copies; in the
    // other cases the copy already exists and is handed on.
    if (shapes.source.shapes != nullptr)
        return KhbvShapeList(shapes.placement->CopyOfShapes(shapes.source), KlayGeoList::Delete);
    return std::move(shapes.copy);
}

KhbvPadShapes KhbvPadstkLookup::PrimShapesOnLayer(const KlayLayoutPrim* prim, const KtechLayer* layer) const
{
    KhbvPadShapes shapes;
    if (const auto* pad = KlayClassCast<KlayPadRefer>(prim)) {
        KlayGeoList* copy = nullptr;
        pad->GetShapes(&copy);
        shapes.copy = KhbvShapeList(copy, KlayGeoList::Delete);
        return shapes;
    }
    const auto* placement = KlayClassCast<KlayPadstkRefer>(prim);
    if (placement == nullptr || placement->Padstack() == nullptr)
        return shapes;
    if (layer == nullptr)
        return shapes;
    if (layer->IsCondLayer()) {
        // A conductive layer missing from this database's stack has index -1 and gives no shapes.
        if (const int index = KhbvConductiveIndex(database_, layer); index >= 0) {
            placement->FindLayerPadShapes(pads_, index, &shapes.source);
            shapes.placement = placement;
        }
        return shapes;
    }
    KlayGeoList* copy = nullptr;
    if (layer->IsNonCondLayer()) {
        placement->GetOptPadShapes(pads_, layer->GetNumber(), &copy);
    } else if (layer->IsSubLayer() && layer->GetNumber() == kHoleLayer) {
        KlayGeometry* hole = nullptr;
        placement->GetHoleShape(&hole);
        if (hole != nullptr) {
            // The hole figure is ours until the list takes it. If the list cannot be made or Add
            // fails, it is deleted here; once added, it goes with the list.
            copy = KlayGeoList::New(nullptr);
            if (copy == nullptr || copy->Add(hole) < 0)
                delete hole;
        }
    }
    shapes.copy = KhbvShapeList(copy, KlayGeoList::Delete);
    return shapes;
}

KhbvPadShapes KhbvPadstkLookup::PrimShapesOfPad(const KlayLayoutPrim* prim, const KtechLayer* layer,
                                                const KhbvLayerPad& found) const
{
    // The held pad is used only for the very primitive and layer it was found for; a result for
    // any other pair falls back to the full look-up.
    if (found.placement == nullptr || found.pad == nullptr || found.prim != prim || found.layer != layer)
        return PrimShapesOnLayer(prim, layer);
    KhbvPadShapes shapes;
    // The template and index in hand save finding the layer's position and the pad number again.
    found.placement->FindPadShapesOf(*found.pad, found.conductiveIndex, &shapes.source);
    shapes.placement = found.placement;
    return shapes;
}

KgeoFigure* KhbvNounReferenceFigure(const KlayLayoutPrim* prim)
{
    const auto* reference = KlayClassCast<KlayNounRefer>(prim);
    const KlayLayoutPrim* referred = reference != nullptr ? reference->Referred() : nullptr;
    const KgeoFigure* figure = referred != nullptr ? referred->GetFigure() : nullptr;
    KgeoFigure* copy = figure != nullptr ? figure->Clone() : nullptr;
    // A copy exists only when the reference does, so reference is used below without another null
    // test. The caller owns the returned copy.
    if (copy == nullptr)
        return nullptr;
    const KlayLayout* layout = reference->Layout();
    const float degrees = layout != nullptr ? static_cast<float>(layout->GetAngle()) : 0.0f;
    const KgeoPoint origin = layout != nullptr ? layout->GetOrigin() : KgeoPoint{0, 0};
    // The turn has to come before the move, since it is about (0, 0). With 180 degrees and origin
    // (100, 0), the point (10, 0) goes to (-10, 0) and then (90, 0); moved first, it would end at
    // (-110, 0).
    copy->Rotate(double(degrees) * std::numbers::pi / 180.0, KgeoPoint{0, 0});
    copy->Move(origin);
    return copy;
}
