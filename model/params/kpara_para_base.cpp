// The base of the parameter objects: see kpara_para_base.h.
#include "model/params/kpara_para_base.h"

#include "objectdb/pk_archive.h"
#include "objectdb/pk_exception.h"
#include "objectdb/pk_rod_table.h"

namespace {

KlayListHead* ParamHeadOf(PkObject* owner)
{
    auto* typed = dynamic_cast<KparaParamListOwner*>(owner);
    return typed ? &typed->ParamListHead() : nullptr;
}

const KlayListKind kParamList{&ParamHeadOf, &KlayLinksOf<KparaParaBase>};

}  // namespace

const KlayListKind& KparaParaBase::ListKind()
{
    return kParamList;
}

KparaParaBase::KparaParaBase()
{
    m_props.SetOwner(this);
    m_links.previous.Assign(this);
    m_links.next.Assign(this);
}

KparaParaBase::KparaParaBase(PkArchive& archive) : KlayObject(archive)
{
    m_props.SetOwner(this);
    m_props.Read(archive);
    KpcbReadListLinks(m_links, archive);
}

KparaParaBase::~KparaParaBase()
{
    m_props.Release();
    // An object whose image failed to load never became its entry's object: its links come from a damaged
    // image (they may even name the object itself, which would load it again), so it is only let go.
    const PkRodEntry* entry = GetRodEntry();
    if (entry && entry->Object() == this) {
        try {
            Unlink();
            KpcbResetElementLinks(this, kParamList);
        } catch (const PkException&) {
            // A damaged neighbour or owner stays; the store is marked damaged and writes nothing.
        }
    }
    m_props.SetOwner(nullptr);
}

void KparaParaBase::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    m_props.Write(archive);
    KlayWriteListLinks(archive, m_links);
}

void KparaParaBase::ReleaseMembers()
{
    m_props.Release();
}

bool KparaParaBase::Unlink()
{
    return KlayListUnlink(this, kParamList) != nullptr;
}
