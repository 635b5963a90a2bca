// Library configurations: see klay_lib_configs.h.
#include "model/layout/klay_lib_configs.h"

// Loads and saves two references behind the base part; constructor and Write must keep the same
// order, first then second.
KlayLibConfig::KlayLibConfig(PkArchive& archive) : KlayConfig(archive)
{
    KrulReadRef(archive, m_first);
    KrulReadRef(archive, m_second);
}

void KlayLibConfig::Write(PkArchive& archive)
{
    KlayConfig::Write(archive);
    KlayWriteRef(archive, m_first);
    KlayWriteRef(archive, m_second);
}
