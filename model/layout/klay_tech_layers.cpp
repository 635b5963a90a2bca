// The layer stack as the layout side sees it: see klay_tech_layers.h.
#include "model/layout/klay_tech_layers.h"

namespace {

// Shared by the whole process. The pointers start null and each query tests its own, so before
// installation the answers are 0 or null.
KlayTechAccess g_access;

}  // namespace

KlayTechAccess KlaySetTechAccess(const KlayTechAccess& access)
{
    // Saved before the overwrite so the caller can put it back later.
    const KlayTechAccess old = g_access;
    g_access = access;
    return old;
}

std::int32_t KlayConductiveLayerCount(const PkObject* object)
{
    return g_access.conductiveLayerCount ? g_access.conductiveLayerCount(object) : 0;
}

KlayPrimOwner* KlayLayoutLayerOf(PkObject* technologyLayer)
{
    // A null layer is answered here and does not reach the installed function.
    return g_access.layoutLayerOf && technologyLayer ? g_access.layoutLayerOf(technologyLayer) : nullptr;
}

KlayPrimOwner* KlayHoleDuplicateTarget(const PkObject* object)
{
    return g_access.holeTarget ? g_access.holeTarget(object) : nullptr;
}
