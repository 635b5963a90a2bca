// Layers of the logical board: see kpcb_layer.h.
#include "model/netlist/kpcb_layer.h"

#include "model/layout/ktech_layer.h"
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
    try {
        if (auto* stackLayer = dynamic_cast<KtechLayer*>(TechLayer().Get()))
            stackLayer->SetLayoutLayer(nullptr);
    } catch (const PkException&) {
        // A stack layer that cannot be loaded keeps no back reference to clear.
    }
}

void KpcbLayer::Write(PkArchive& archive)
{
    KlayPrimOwner::Write(archive);
    KlayWriteListLinks(archive, m_links);
}
