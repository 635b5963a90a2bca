// Gate terminal definitions: see kpart_gate_term_def.h.
#include "model/layout/kpart_gate_term_def.h"

#include "objectdb/pk_archive.h"

// Loads and stores one reference after the base part; both directions must keep that order.
KpartGateTermDef::KpartGateTermDef(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KrulReadRef(archive, link);
}

void KpartGateTermDef::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KlayWriteRef(archive, link);
}
