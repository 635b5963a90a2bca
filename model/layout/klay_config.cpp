// Configuration lists: see klay_config.h.
#include "model/layout/klay_config.h"

#include "objectdb/pk_archive.h"
#include "objectdb/pk_exception.h"

namespace {

// Pairs the head accessor of the manager with the links accessor of its members; appending and the
// destructor share this one kind, so both walk the same fields.
const KlayListKind kConfigList{&KlayHeadOf<KlayConfigMgr>, &KlayLinksOf<KlayConfig>};

}  // namespace

const KlayListKind& KlayConfig::ListKind()
{
    return kConfigList;
}

KlayConfig::KlayConfig(PkArchive& archive) : PkObject(archive)
{
    // The links are read straight after the object header, the order in which Write emits them.
    KpcbReadListLinks(m_links, archive);
}

void KlayConfig::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    KlayWriteListLinks(archive, m_links);
}

KlayConfigMgr::KlayConfigMgr(PkArchive& archive) : PkObject(archive)
{
    KpcbReadListHead(m_head, archive);
}

KlayConfigMgr::~KlayConfigMgr()
{
    // Destructors are noexcept by default, so a PkException leaving this one would terminate the
    // process.
    try {
        KlayListDeleteAll(this, kConfigList, true);
    } catch (const PkException&) {
        // A damaged configuration stays; the store is marked damaged and writes nothing.
    }
}

void KlayConfigMgr::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    KlayWriteListHead(archive, m_head);
}
