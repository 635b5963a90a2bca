// The rule root: see krul_container.h.
#include "model/rules/krul_container.h"

#include "model/layout/klay_fault.h"
#include "model/layout/klay_roots.h"
#include "model/params/kpara_owned.h"
#include "model/rules/krul_comp_map.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_netlist.h"
#include "objectdb/pk_archive.h"

// Keeps the four references that tie a design's rule data to its root and lets other objects find
// that data. The references sit in one array whose slot order is both the stored order and the
// numbering of Member, so renumbering Member would make the getters read the wrong slots. The
// lookups at the end go from an object to its database, then to the rule root and its member, and
// give null as soon as one is missing.
KrulContainer::KrulContainer(PkArchive& archive) : KlayContainer(archive)
{
    for (KlayRef& ref : m_refs)
        KrulReadRef(archive, ref);
}

KrulContainer::~KrulContainer()
{
    KparaDeleting(this, [this] {
        for (const KlayRef& ref : m_refs)
            KparaDeleteTarget(ref);
    });
}

void KrulContainer::Write(PkArchive& archive)
{
    KlayContainer::Write(archive);
    for (const KlayRef& ref : m_refs)
        KlayWriteRef(archive, ref);
}

KrulCompMap* KrulContainer::GetCompMap() const
{
    return KlayExpectClass<KrulCompMap>(m_refs[CompMap].Get(), this);
}

void KrulContainer::SetMember(Member member, const PkObject* object)
{
    SetModified();
    // An object of any class is accepted here; the getters check the class later. The object named
    // before is not deleted.
    m_refs[member].Assign(object);
}

KrulDsnRule* KrulContainer::GetDsnRule() const
{
    return KlayExpectClass<KrulDsnRule>(m_refs[DsnRule].Get(), this);
}

KrulNetlist* KrulContainer::GetNetlist() const
{
    return KlayExpectClass<KrulNetlist>(m_refs[Netlist].Get(), this);
}

namespace {

KrulContainer* RuleRootOf(const PkObject* object)
{
    PkDatabase* database = object ? object->GetDatabase() : nullptr;
    return database ? KlayFindRootAs<KrulContainer>(database, KlayRootRules) : nullptr;
}

}  // namespace

KrulDsnRule* KrulDesignRuleOf(const PkObject* object)
{
    const KrulContainer* root = RuleRootOf(object);
    return root ? root->GetDsnRule() : nullptr;
}

KrulNetlist* KrulNetlistOf(const PkObject* object)
{
    const KrulContainer* root = RuleRootOf(object);
    return root ? root->GetNetlist() : nullptr;
}
