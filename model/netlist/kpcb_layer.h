// KpcbLayer (class 11020): a layer of the logical board: a primitive owner (klay_prim_owner.h: the
// primitives on the layer and the layer-stack layer it stands for, which names it back) that is also an
// element of an owner's list, whose class the logical board does not fix. Stored after the KlayPrimOwner
// part, big-endian: 3 references, owner, previous, next. Deleting a layer clears the back reference of
// its layer-stack layer, then deletes its primitives.
#pragma once

#include "model/layout/klay_prim_owner.h"
#include "model/netlist/kpcb_class_ids.h"

class KpcbLayer : public KlayPrimOwner {
    PK_PERSISTENT_CLASS(KpcbLayer, KpcbClassLayer)

public:
    KpcbLayer() = default;
    explicit KpcbLayer(PkArchive& archive);
    ~KpcbLayer() override;

    void Write(PkArchive& archive) override;
    KlayListLinks& Links() { return m_links; }

private:
    KlayListLinks m_links;
};
