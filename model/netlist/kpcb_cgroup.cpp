// Component groups: see kpcb_cgroup.h.
#include "model/netlist/kpcb_cgroup.h"

#include "model/layout/klay_fault.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_lists.h"
#include "objectdb/pk_archive.h"

// Keeps a named group of components that is also a layout with primitives of its own. The static
// CompList tells the shared list code where the head and the links lie; appending, the
// first-component lookup and the destructor use it, as does KpcbComp when it leaves its group.
KpcbCGroup::KpcbCGroup(const char* name) : KpcbNamed(name) {}

KpcbCGroup::KpcbCGroup(PkArchive& archive) : KpcbNamed(archive)
{
    try {
        KpcbReadListHead(m_comps, archive);
        m_props.Read(archive);
        KrulReadRef(archive, m_dictNext.next);
        value4 = archive.ReadBe<std::int32_t>();
        KparaReadString(archive, m_name);
    } catch (...) {
        // A throw here skips ~KpcbCGroup but still runs ~KlayLayout, hence the call before the
        // rethrow.
        ForgetList();
        throw;
    }
}

KpcbCGroup::~KpcbCGroup()
{
    KpcbDetachAll(this, CompList());
}

void KpcbCGroup::Write(PkArchive& archive)
{
    KlayLayout::Write(archive);
    KlayWriteListHead(archive, m_comps);
    m_props.Write(archive);
    KlayWriteRef(archive, m_dictNext.next);
    archive.WriteBe<std::int32_t>(value4);
    KparaWriteString(archive, m_name);
}

KpcbComp* KpcbCGroup::GetCompListHead() const
{
    return KlayExpectClass<KpcbComp>(KlayListFirst(const_cast<KpcbCGroup*>(this), CompList()), this);
}

bool KpcbCGroup::AppendComp(KpcbComp* comp)
{
    return KlayListAppend(this, comp, CompList());
}

const KlayListKind& KpcbCGroup::CompList()
{
    // An owner that is not a KpcbCGroup yields a null head instead of a wrongly cast one.
    static const KlayListKind kind{[](PkObject* owner) -> KlayListHead* {
                                       auto* group = dynamic_cast<KpcbCGroup*>(owner);
                                       return group ? &group->m_comps : nullptr;
                                   },
                                   &KlayLinksOf<KpcbComp>};
    return kind;
}
