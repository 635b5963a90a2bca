// Layers of the logical board: see kpcb_layer.h.
#include "model/netlist/kpcb_layer.h"

#include "objectdb/pk_archive.h"

KpcbLayer::KpcbLayer(PkArchive& archive) : KlayPrimOwner(archive)
{
    try {
        KpcbReadListLinks(m_links, archive);
    } catch (...) {
        ForgetList();
        throw;
    }
}

KpcbLayer::~KpcbLayer()
{
    // TECH-BACKREF: the layer-stack layer's back reference is cleared here once the technology lands.
}

void KpcbLayer::Write(PkArchive& archive)
{
    KlayPrimOwner::Write(archive);
    KlayWriteListLinks(archive, m_links);
}
