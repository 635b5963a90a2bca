// Components and component terminals of the rule netlist: see krul_comp.h.
#include "model/rules/krul_comp.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_string_tbl.h"
#include "model/params/kpara_owned.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_members.h"
#include "model/rules/krul_net.h"
#include "model/rules/krul_netlist.h"
#include "objectdb/pk_archive.h"

// Loads, stores and deletes the components and terminals of the rule netlist and keeps the use
// counts that go with their references. A component owns the objects of its two lists and is
// counted in the refCount of the component it names; a terminal is counted in its net's
// compTermCount. SetCompRef, SetNet and the destructors change these counts by one. GetTerm and
// GetEntry both go through KrulTermAt, which checks the index before it asks the array for the
// object.
PkObject* KrulTermAt(const KlayWordArray& array, std::uint32_t index)
{
    // Both sides are compared as unsigned, so a caller's -1 arrives as 4294967295 and is refused,
    // just as index 3 of a three-item array is.
    if (index >= static_cast<std::uint32_t>(array.Count())) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return array.ObjectAt(static_cast<std::int32_t>(index));
}

// The order of the reads must match Write. Both counts are taken as stored and not worked out
// again from the references.
KrulComp::KrulComp(PkArchive& archive) : KpcbNamed(archive)
{
    KrulReadRef(archive, m_dictNext.next);
    m_props.Read(archive);
    KrulReadRefArray(archive, terms);
    KrulReadRefArray(archive, second);
    KparaReadString(archive, m_name);
    KparaReadString(archive, text6);
    KrulReadRef(archive, m_compRef);
    value8 = archive.ReadBe<std::int16_t>();
    value9 = archive.ReadBe<std::int16_t>();
    groupCount = archive.ReadBe<std::uint16_t>();
    refCount = archive.ReadBe<std::uint16_t>();
}

KrulComp::~KrulComp()
{
    KparaDeleting(this, [this] {
        DeleteAllTerms();
        DeleteAllSecond();
        // Without a named component this passes null, so KrulCountUse has to accept null, as it
        // also must for SetCompRef(nullptr).
        KrulCountUse(GetCompRef(), &KrulComp::refCount, -1);
    });
}

void KrulComp::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    // The bucket link, the property list and the name are inherited, yet they are written here one
    // by one, because the stored form mixes them with this class's own members.
    KlayWriteRef(archive, m_dictNext.next);
    m_props.Write(archive);
    KrulWriteRefArray(archive, terms);
    KrulWriteRefArray(archive, second);
    KparaWriteString(archive, m_name);
    KparaWriteString(archive, text6);
    KlayWriteRef(archive, m_compRef);
    archive.WriteBe<std::int16_t>(value8);
    archive.WriteBe<std::int16_t>(value9);
    archive.WriteBe<std::uint16_t>(groupCount);
    archive.WriteBe<std::uint16_t>(refCount);
}

void KrulComp::ReleaseMembers()
{
    KpcbNamed::ReleaseMembers();
    terms.Free();
    second.Free();
    text6.Clear();
}

KrulCompTerm* KrulComp::GetTerm(std::uint32_t index) const
{
    return KlayExpectClass<KrulCompTerm>(KrulTermAt(terms, index), this);
}

int KrulComp::DeleteAll(KlayWordArray& list)
{
    if (list.Count() == 0)
        return 1;
    SetModified();
    KrulDeleteAllItems(list);
    SetModified();
    return 1;
}

int KrulComp::DeleteAllTerms()
{
    return DeleteAll(terms);
}

int KrulComp::DeleteAllSecond()
{
    return DeleteAll(second);
}

KrulComp* KrulComp::GetCompRef() const
{
    return KrulTarget<KrulComp>(m_compRef, this);
}

void KrulComp::SetCompRef(KrulComp* comp)
{
    SetModified();
    // The old component is counted down before Assign, since GetCompRef reads the reference that
    // Assign replaces. Naming the same component again takes one and adds one, so a refCount of 3
    // ends at 3.
    KrulCountUse(GetCompRef(), &KrulComp::refCount, -1);
    m_compRef.Assign(comp);
    KrulCountUse(comp, &KrulComp::refCount, 1);
}

void KrulComp::ClearCompRef()
{
    SetModified();
    m_compRef.Clear();
}

KrulCompTerm::KrulCompTerm(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KrulReadRef(archive, m_net);
    KrulReadRefArray(archive, entries);
    nameIndex = archive.ReadBe<std::int32_t>();
}

KrulCompTerm::~KrulCompTerm()
{
    KparaDeleting(this, [this] {
        SetModified();
        // The items are dropped without deleting their objects, unlike the two lists of KrulComp,
        // which own theirs.
        entries.RemoveAll();
        KrulCountUse(GetNet(), &KrulNet::compTermCount, -1);
    });
}

void KrulCompTerm::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KlayWriteRef(archive, m_net);
    KrulWriteRefArray(archive, entries);
    archive.WriteBe<std::int32_t>(nameIndex);
}

void KrulCompTerm::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    entries.Free();
}

const char* KrulCompTerm::GetName() const
{
    if (nameIndex == 0)
        return nullptr;
    // The terminal holds only the index, so the text is looked up through the rule root at each
    // call; a terminal that is in no database gets null here.
    const KrulNetlist* netlist = KrulNetlistOf(this);
    const KlayStringTbl* table = netlist ? netlist->NameTable() : nullptr;
    return table ? table->GetText(nameIndex) : nullptr;
}

KrulNet* KrulCompTerm::GetNet() const
{
    return KrulTarget<KrulNet>(m_net, this);
}

int KrulCompTerm::SetNet(KrulNet* net)
{
    SetModified();
    // The old net must be counted down while m_net still names it. Moving from a net with a count
    // of 4 to one with 2 leaves both at 3.
    KrulCountUse(GetNet(), &KrulNet::compTermCount, -1);
    m_net.Assign(net);
    KrulCountUse(net, &KrulNet::compTermCount, 1);
    return 1;
}

PkObject* KrulCompTerm::GetEntry(std::uint32_t index) const
{
    return KrulTermAt(entries, index);
}

KrulCompMapCTerm::KrulCompMapCTerm(PkArchive& archive) : KlayObject(archive)
{
    // This reference is only kept and written back; the class counts no use of its target.
    KrulReadRef(archive, ref);
    value2 = archive.ReadBe<std::int16_t>();
    value3 = archive.ReadBe<std::int16_t>();
}

void KrulCompMapCTerm::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteRef(archive, ref);
    archive.WriteBe<std::int16_t>(value2);
    archive.WriteBe<std::int16_t>(value3);
}
