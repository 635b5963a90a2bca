// CAM helpers on an open layout database: the internal display-layer names of layer objects, the pad a
// primitive has on a layer, whether that pad is a clearance, whether a primitive's owner is shown, and
// the panel layer a board's conductive layer maps onto.
//
// Internal layer names: "BOARD" (board outline, both sides), "LAYOUT", "HOLE", "BPNT", "WIR<n>" for the
// n-th conductive layer (both sides; "WIR<n>-H" for its via holes), "WIR<n>" with a suffix for a layer
// attached to conductive layer n (types 1 -S, 2 -R, 3 -M, 5 -C, 6 -A, 7 -r, 8 -p, 12 -U, the attached
// layer's own name as the second name), and for a non-conductive layer no name with its own name as the
// second name. The side is 0 for the data side and 1 for the documentation side (the layer's companion).
#pragma once

#include "foundation/k_string.h"

class KhbvBoardNav;
class KlayDatabase;
class KlayLayout;
class KlayLayoutPrim;
class KlayPadTemp;
class KtechLayer;
class KtechTech;

struct KhbvLayerNames {
    KString name;
    KString other;
    std::int32_t documentation = 0;
};

// The names of a layer object of the stack; false (names empty) when the stack does not know it. With
// `holePass`, a conductive layer's data side is named "WIR<n>-H".
bool KhbvNameLayer(KtechTech* stack, const KtechLayer* layer, bool holePass, KhbvLayerNames* out);
// KhbvNameLayer without the hole pass, on a database's stack: 1 when found.
int KcamLayerName(KlayDatabase* database, const KtechLayer* layer, KString* name, KString* other, std::int32_t* side);

// The pad a pad or padstack primitive has on a layer (a padstack's pad on a conductive layer is that of
// its variant there, variants 0 to 3), or null.
KlayPadTemp* KcamPadOfPrim(const KlayLayoutPrim* prim, const KtechLayer* layer, KlayDatabase* database);
// 1 when a padstack primitive's variant on a conductive layer is 2 or 3 (a clearance).
int KcamIsAttachedType23(const KlayLayoutPrim* prim, const KtechLayer* layer, KlayDatabase* database);
// The same for the conductive layer of that index (none below 0), for a caller that keeps the index.
int KcamIsClearanceVariant(const KlayLayoutPrim* prim, int conductiveIndex);
// 0 when the primitive's owner is a component, or a terminal of a component, that is not placed; else 1.
int KcamIsOwnerShown(const KlayLayoutPrim* prim);
// The same for a primitive whose layout (null for none) the caller has looked up.
int KcamIsLayoutShown(KlayLayout* owner);
// A board's conductive layer (0 = first) as the panel's conductive layer it maps onto: itself outside a
// board assembly, -1 when it does not map.
int KcamPanelLayerNumber(KhbvBoardNav* nav, int layer);
