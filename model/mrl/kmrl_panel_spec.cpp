// Panel specifications: see kmrl_panel_spec.h.
#include "model/mrl/kmrl_panel_spec.h"

#include "model/mrl/kmrl_lib_object.h"
#include "model/mrl/kmrl_members.h"

// Loads and stores the entry part first and the Members() tuple after it, so both directions share
// one field order; destruction also deletes the two referenced objects.
KmrlPanelSpec::KmrlPanelSpec(PkArchive& archive) : KmrlLibPrim(archive)
{
    KmrlReadMembers(archive, Members());
}

KmrlPanelSpec::~KmrlPanelSpec()
{
    KmrlDeleting(this, [this] {
        KparaDeleteTarget(m_boardSpec);
        KparaDeleteTarget(m_designRule);
    });
}

void KmrlPanelSpec::Write(PkArchive& archive)
{
    KmrlLibPrim::Write(archive);
    KmrlWriteMembers(archive, Members());
}
