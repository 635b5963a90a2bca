// KpartGateTermDef (class 15010): a gate terminal definition of the part library. Stored after the
// KlayPropOwner part (big-endian):
//
//   a reference (object id, -1 for none; kept, not read by this system)
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"

class KpartGateTermDef : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KpartGateTermDef, KpartClassGateTermDef)

public:
    KpartGateTermDef() = default;
    explicit KpartGateTermDef(PkArchive& archive);

    void Write(PkArchive& archive) override;

    KlayRef link;
};
