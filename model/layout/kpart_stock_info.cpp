// Stock information of parts: see kpart_stock_info.h.
#include "model/layout/kpart_stock_info.h"

#include "model/layout/kpart_container.h"
#include "model/layout/kpart_id_list.h"
#include "model/layout/kpart_part.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_exception.h"

KpartStockInfo::KpartStockInfo(PkArchive& archive) : KlayIDObject(archive), m_partId(archive.ReadBe<std::int32_t>()) {}

KpartStockInfo::~KpartStockInfo()
{
    try {
        if (KpartPart* part = GetPart())
            part->RemoveStockInfo(this);
    } catch (const PkException&) {
        // A damaged part stays as it is; the store is marked damaged and writes nothing more.
    }
}

void KpartStockInfo::Write(PkArchive& archive)
{
    KlayIDObject::Write(archive);
    archive.WriteBe<std::int32_t>(m_partId);
}

KlayDictionary* KpartStockInfo::GetDictionary()
{
    return KpartDictionaryOf(this, KpartStockInfoDict);
}

KpartPart* KpartStockInfo::GetPart() const
{
    return dynamic_cast<KpartPart*>(KpartObjectOfId(GetDatabase(), m_partId));
}

void KpartStockInfo::SetPart(const KpartPart* part)
{
    SetModified();
    m_partId = part ? part->GetId() : -1;
}
