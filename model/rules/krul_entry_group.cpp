// Component groups and buses of the rule netlist: see krul_entry_group.h.
#include "model/rules/krul_entry_group.h"

#include "model/params/kpara_owned.h"
#include "model/rules/krul_members.h"
#include "objectdb/pk_archive.h"

// Implements named groups whose entries are counted by the objects they name. SetEntry and the
// destructor keep those counts in step with the entries, so changing the entries array directly
// would upset them. The reading constructor restores entries without touching any count.
template <class Member, std::uint16_t Member::*Count>
KrulEntryGroup<Member, Count>::KrulEntryGroup(PkArchive& archive) : KpcbNamed(archive)
{
    KrulReadRef(archive, m_dictNext.next);
    m_props.Read(archive);
    KparaReadString(archive, m_name);
    KrulReadRefArray(archive, entries);
}

template <class Member, std::uint16_t Member::*Count>
KrulEntryGroup<Member, Count>::~KrulEntryGroup()
{
    KparaDeleting(this, [this] {
        for (std::int32_t i = 0; i < entries.Count(); ++i)
            KrulCountUse(GetEntry(i), Count, -1);
    });
}

template <class Member, std::uint16_t Member::*Count>
void KrulEntryGroup<Member, Count>::Write(PkArchive& archive)
{
    // The successor reference goes between the object header and the property list, matching the
    // constructor.
    KlayObject::Write(archive);
    KlayWriteRef(archive, m_dictNext.next);
    m_props.Write(archive);
    KparaWriteString(archive, m_name);
    KrulWriteRefArray(archive, entries);
}

template <class Member, std::uint16_t Member::*Count>
void KrulEntryGroup<Member, Count>::ReleaseMembers()
{
    KpcbNamed::ReleaseMembers();
    entries.Free();
}

template <class Member, std::uint16_t Member::*Count>
Member* KrulEntryGroup<Member, Count>::GetEntry(std::int32_t index) const
{
    if (index < 0 || index >= entries.Count())
        return nullptr;
    return KrulItemOf<Member>(entries, index, this);
}

template <class Member, std::uint16_t Member::*Count>
int KrulEntryGroup<Member, Count>::SetEntry(std::int32_t index, Member* member)
{
    SetModified();
    // Only the low 16 bits are kept: index 65538 addresses entry 2.
    const auto i = static_cast<std::uint16_t>(index);
    // The old object gives up its count before its entry is overwritten. Naming the same object
    // again takes one and adds one, leaving the count unchanged.
    KrulCountUse(GetEntry(i), Count, -1);
    entries.SetAt(i, KlayWordArray::FromEntry(member ? member->GetRodEntry() : nullptr));
    KrulCountUse(member, Count, 1);
    return 1;
}

// The template bodies live in this source, so another member class needs its own instantiation
// here.
template class KrulEntryGroup<KrulComp, &KrulComp::groupCount>;
template class KrulEntryGroup<KrulNet, &KrulNet::busCount>;
