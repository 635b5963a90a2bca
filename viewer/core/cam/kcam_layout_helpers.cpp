// CAM helpers on an open layout database: see kcam_layout_helpers.h.
#include "viewer/core/cam/kcam_layout_helpers.h"

#include "model/layout/klay_class_cast.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_layout_prim.h"
#include "model/layout/ktech_cond_layer.h"
#include "model/layout/ktech_layer.h"
#include "model/layout/ktech_tech.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "viewer/core/khbv_board_nav.h"
#include "viewer/core/khbv_layout_lookup.h"

#include <string>

namespace {

// Answers questions about layers and primitives by searching an open database's layer stack and
// following a primitive to its owner. Naming tries the special layers first, then each conductive
// layer with the layers attached to it, then the non-conductive ones, and the first match wins. A
// match is the layer itself or its companion, which sets the side. The pad and clearance helpers
// turn a layer into a conductive index or a padstack lookup, and the shown test looks at the
// owning component's flag.
const char* SuffixOf(std::int32_t type)
{
    switch (type) {
    case 1: return "-S";
    case 2: return "-R";
    case 3: return "-M";
    case 5: return "-C";
    case 6: return "-A";
    case 7: return "-r";
    case 8: return "-p";
    case 12: return "-U";
    default: return nullptr;
    }
}

// The layer itself (side 0) or its documentation partner (side 1); -1 for neither.
int SideOf(const KtechLayer* candidate, const KtechLayer* layer)
{
    // Needed before the comparison, since two null pointers would count as a match; callers pass
    // the result of a failed cast straight in.
    if (candidate == nullptr || layer == nullptr)
        return -1;
    if (candidate == layer)
        return 0;
    const auto* board = dynamic_cast<const KtechBoardLayer*>(candidate);
    return board != nullptr && board->GetCompanion() == layer ? 1 : -1;
}

void Set(KhbvLayerNames* out, const char* name, const char* other, int side)
{
    out->name = name;
    out->other = other;
    out->documentation = side;
}

}  // namespace

// For the third conductive layer the name is "WIR3", or "WIR3-H" with holePass; its companion is
// "WIR3" with side 1 in both cases, and a layer attached to it with kind 2 is "WIR3-R".
bool KhbvNameLayer(KtechTech* stack, const KtechLayer* layer, bool holePass, KhbvLayerNames* out)
{
    // Cleared first, so that a failed search leaves empty names and side 0.
    Set(out, "", "", 0);
    if (stack == nullptr || layer == nullptr)
        return false;
    const struct {
        int slot;
        const char* name;
        // Whether the companion takes the name too. Where this is false, a companion match is
        // ignored and the search goes on to the later groups.
        bool partner;
    } specials[] = {{KtechPurposeOuter, "BOARD", true}, {KtechPurposeLayoutArea, "LAYOUT", false},
                    {KtechPurposeHole, "HOLE", false}, {KtechPurposeBpnt, "BPNT", false}};
    for (const auto& s : specials) {
        const int side = SideOf(stack->GetListItem(s.slot), layer);
        if (side == 0 || (side == 1 && s.partner)) {
            Set(out, s.name, "", side);
            return true;
        }
    }
    for (std::int32_t i = 0; i < stack->List(KtechCondList).Count(); ++i) {
        auto* conductive = dynamic_cast<KtechCondLayer*>(stack->LayerAt(KtechCondList, i));
        const std::string wiring = "WIR" + std::to_string(i + 1);
        const int side = SideOf(conductive, layer);
        if (side >= 0) {
            Set(out, (wiring + (side == 0 && holePass ? "-H" : "")).c_str(), "", side);
            return true;
        }
        // An entry that is not a conductive layer has no attached layers to try, but it still uses
        // up its number.
        for (std::int32_t a = 0; conductive != nullptr && a < conductive->AssocCount(); ++a) {
            const KtechLayerAssoc& assoc = conductive->AssocAt(a);
            const auto* attached = dynamic_cast<const KtechLayer*>(assoc.layer.Get());
            const char* suffix = SuffixOf(assoc.kind);
            const int attachedSide = SideOf(attached, layer);
            // A kind without a suffix, such as 4, is passed over even when the layer matches, so
            // the layer can still be found further on.
            if (suffix != nullptr && attachedSide >= 0) {
                // The second name is the attached layer's own, even when it was its companion that
                // matched.
                Set(out, (wiring + suffix).c_str(), attached->GetName(), attachedSide);
                return true;
            }
        }
    }
    for (std::int32_t i = 0; i < stack->List(KtechNonCondList).Count(); ++i) {
        const KtechLayer* candidate = stack->LayerAt(KtechNonCondList, i);
        const int side = SideOf(candidate, layer);
        if (side >= 0) {
            Set(out, "", candidate->GetName(), side);
            return true;
        }
    }
    return false;
}

int KcamLayerName(KlayDatabase* database, const KtechLayer* layer, KString* name, KString* other, std::int32_t* side)
{
    KhbvLayerNames names;
    // The three outputs are written whether or not the layer is found, so none of them may be
    // null.
    const bool found = KhbvNameLayer(KhbvLayerStack(database), layer, false, &names);
    *name = names.name;
    *other = names.other;
    *side = names.documentation;
    return found ? 1 : 0;
}

KlayPadTemp* KcamPadOfPrim(const KlayLayoutPrim* prim, const KtechLayer* layer, KlayDatabase* database)
{
    if (prim == nullptr || layer == nullptr)
        return nullptr;
    // Other kinds of primitive have no pad to look up and answer null.
    const int kind = prim->PrimKind();
    if (kind != KlayPrimPadRefer && kind != KlayPrimPadInst && kind != KlayPrimPadstkRefer && kind != KlayPrimPadstkInst)
        return nullptr;
    return KhbvPadstkLookup(database).PadOnLayer(prim, layer);
}

int KcamIsAttachedType23(const KlayLayoutPrim* prim, const KtechLayer* layer, KlayDatabase* database)
{
    if (prim == nullptr || layer == nullptr || !layer->IsCondLayer())
        return 0;
    return KcamIsClearanceVariant(prim, KhbvConductiveIndex(database, layer));
}

int KcamIsClearanceVariant(const KlayLayoutPrim* prim, int conductiveIndex)
{
    // A negative index means no conductive layer; it skips the lookup and gives 0.
    const int variant = conductiveIndex >= 0 ? KhbvPadstkVariant(prim, conductiveIndex) : -1;
    return variant == 2 || variant == 3 ? 1 : 0;
}

int KcamIsOwnerShown(const KlayLayoutPrim* prim)
{
    // A null primitive is passed on as a null owner, which counts as shown.
    return KcamIsLayoutShown(prim != nullptr ? prim->Layout() : nullptr);
}

int KcamIsLayoutShown(KlayLayout* owner)
{
    // A terminal is replaced by its component first, because the flag tested below belongs to the
    // component. An owner that is neither, or null, counts as shown.
    if (auto* terminal = KlayClassCast<KpcbCompTerm>(owner))
        owner = terminal->Comp();
    const auto* comp = KlayClassCast<KpcbComp>(owner);
    return comp == nullptr || (comp->Flags() & KpcbComp::FlagTest0) != 0 ? 1 : 0;
}

int KcamPanelLayerNumber(KhbvBoardNav* nav, int layer)
{
    // Outside an assembly, or with an empty assembly id, the number is already the panel's own and
    // goes back unchanged.
    if (nav == nullptr || nav->CurrentAssembly() == nullptr)
        return layer;
    const char* id = nav->CurrentAssemblyId();
    if (id == nullptr || *id == '\0')
        return layer;
    auto* mapped = KlayClassCast<KtechLayer>(nav->MapSubBoardLayerUp(1, layer, id));
    // The mapped layer's index is looked up in the main database, not the board's, since the
    // answer is a panel number.
    return mapped != nullptr ? KhbvConductiveIndex(nav->MainDatabase(), mapped) : -1;
}
