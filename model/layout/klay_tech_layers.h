// What the layout side asks of the layer stack (the technology of root KR13), which the technology family
// answers through the functions it installs here:
//   - the number of conductive layers of a board: a padstack over all layers spans them, a bottom-side
//     padstack sits on the last one;
//   - the primitive owner that receives duplicates of a primitive owner's primitives: the layout layer that
//     the owner's technology layer names;
//   - the primitive owner that receives duplicates of holes (an entry of the technology's reference lists).
// Without an installed access, or without a technology, there are no layers and no targets.
#pragma once

#include <cstdint>

class KlayPrimOwner;
class PkObject;

struct KlayTechAccess {
    std::int32_t (*conductiveLayerCount)(const PkObject* anyObjectOfTheDatabase) = nullptr;
    KlayPrimOwner* (*layoutLayerOf)(PkObject* technologyLayer) = nullptr;
    KlayPrimOwner* (*holeTarget)(const PkObject* anyObjectOfTheDatabase) = nullptr;
};

// Installs the access (copied); returns the one it replaces.
KlayTechAccess KlaySetTechAccess(const KlayTechAccess& access);
std::int32_t KlayConductiveLayerCount(const PkObject* object);
KlayPrimOwner* KlayLayoutLayerOf(PkObject* technologyLayer);
KlayPrimOwner* KlayHoleDuplicateTarget(const PkObject* object);
