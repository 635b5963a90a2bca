// Mesh planes: see klay_mesh_plane.h.
#include "model/layout/klay_mesh_plane.h"

// Duplicates a mesh plane into a layout, copying attributes only when AddMeshPlane answers a
// plane.
KlayLayoutPrim* KlayMeshPlane::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayMeshPlane* copy = layout->AddMeshPlane(owner, *this);
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}
