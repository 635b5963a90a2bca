// Components: see kpcb_comp.h.
#include "model/netlist/kpcb_comp.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_geo_records.h"
#include "model/layout/klay_messages.h"
#include "model/netlist/kpcb_cgroup.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"

#include <algorithm>
#include <functional>

// Implements a placed component: its stored form, its terminal array, its membership in a group,
// and the choice of footprint that names its pads. Terminals are found by position, and
// IndexOfTerm speeds up the reverse lookup with a sorted index that is built on demand and dropped
// when the array changes. Terminals ask their component for placement and pad names, so a change
// made here reaches them without touching them. The setters mark the object modified before they
// change it.
KpcbComp::KpcbComp(const char* name) : KpcbNamed(name)
{
    KpcbResetElementLinks(this, KpcbCGroup::CompList());
}

KpcbComp::KpcbComp(PkArchive& archive) : KpcbNamed(archive)
{
    try {
        ReadMembers(archive);
    } catch (...) {
        // The base layout is already built when ReadMembers throws, so its destructor will run
        // although ~KpcbComp will not.
        ForgetList();
        throw;
    }
}

void KpcbComp::ReadMembers(PkArchive& archive)
{
    KpcbReadListLinks(m_links, archive);
    m_props.Read(archive);
    KrulReadRef(archive, m_dictNext.next);
    KparaReadString(archive, m_name);
    KparaReadString(archive, m_secondName);
    m_flags = archive.ReadBe<std::uint16_t>();
    value7 = archive.ReadBe<std::uint16_t>();
    KrulReadRef(archive, m_footprints[0]);
    KrulReadRef(archive, m_footprints[1]);
    KrulReadRef(archive, m_part);
    KrulReadRef(archive, kept11);
    KrulReadRef(archive, named12);
    KparaReadString(archive, third);
    KrulReadRefArray(archive, m_terms);
    KrulReadRefArray(archive, owned15);
    for (KgeoPoint& point : m_points)
        KlayReadPoint(archive, point);
    m_angle = archive.ReadBe<float>();
    KrulReadRefArray(archive, kept18);
    value19 = archive.ReadBe<std::uint16_t>();
    for (std::int32_t& value : values20)
        value = archive.ReadBe<std::int32_t>();
}

KpcbComp::~KpcbComp()
{
    kept18.RemoveAll();
    KparaDeleting(this, [this] { DeleteOwned(); });
}

// The order matters: the component leaves its group while its links are intact, then the further
// owned objects go, then the terminals. Each array is emptied only after its targets are deleted,
// because it holds the references that lead to them.
void KpcbComp::DeleteOwned()
{
    SetModified();
    // An inconsistent group list reports 9011; the component is detached all the same.
    if (auto* group = dynamic_cast<KpcbCGroup*>(m_links.owner.Get()))
        RemoveFromGroup(group);
    SetModified();
    KparaDeleteTargets(owned15);
    owned15.RemoveAll();
    SetModified();
    KparaDeleteTargets(m_terms);
    m_terms.RemoveAll();
    // The index holds bare pointers to directory entries of the terminals just deleted, so it goes
    // with them.
    m_termIndex.Free();
}

void KpcbComp::Write(PkArchive& archive)
{
    // The call goes to KlayLayout and not to KpcbNamed, since the bucket link and name have their
    // own places in the sequence below, matching ReadMembers.
    KlayLayout::Write(archive);
    KlayWriteListLinks(archive, m_links);
    m_props.Write(archive);
    KlayWriteRef(archive, m_dictNext.next);
    KparaWriteString(archive, m_name);
    KparaWriteString(archive, m_secondName);
    archive.WriteBe<std::uint16_t>(m_flags);
    archive.WriteBe<std::uint16_t>(value7);
    KlayWriteRef(archive, m_footprints[0]);
    KlayWriteRef(archive, m_footprints[1]);
    KlayWriteRef(archive, m_part);
    KlayWriteRef(archive, kept11);
    KlayWriteRef(archive, named12);
    KparaWriteString(archive, third);
    KrulWriteRefArray(archive, m_terms);
    KrulWriteRefArray(archive, owned15);
    for (const KgeoPoint& point : m_points)
        KlayWritePoint(archive, point);
    archive.WriteBe<float>(m_angle);
    KrulWriteRefArray(archive, kept18);
    archive.WriteBe<std::uint16_t>(value19);
    for (std::int32_t value : values20)
        archive.WriteBe<std::int32_t>(value);
}

void KpcbComp::ReleaseMembers()
{
    KpcbNamed::ReleaseMembers();
    m_secondName.Clear();
    third.Clear();
    m_terms.Free();
    owned15.Free();
    kept18.Free();
    m_termIndex.Free();
}

KpcbCompTerm* KpcbComp::GetTermAt(std::int32_t index) const
{
    if (index < 0 || index >= m_terms.Count())
        return nullptr;
    return KlayExpectClass<KpcbCompTerm>(m_terms.ObjectAt(index), this);
}

KpcbCompTerm* KpcbComp::FindTermByPadName(const char* text) const
{
    for (std::int32_t i = 0; i < m_terms.Count(); ++i) {
        KpcbCompTerm* terminal = GetTermAt(i);
        // GetPadName looks up the terminal's own index through IndexOfTerm, so the sorted index
        // keeps this loop from scanning the array again for each terminal.
        if (terminal && KlayCompareSigned(terminal->GetPadName(), text) == 0)
            return terminal;
    }
    return nullptr;
}

std::int32_t KpcbComp::IndexOfTerm(const KpcbCompTerm* terminal) const
{
    const PkRodEntry* entry = terminal->GetRodEntry();
    const auto find = [&]() -> std::int32_t {
        const KpcbTermIndex* begin = m_termIndex.Items();
        const KpcbTermIndex* end = begin + m_termIndex.Count();
        // Ties are sorted by position, so the lower bound is the first occurrence. For an array A,
        // B, A with A sorting below B, the index is (A,0), (A,2), (B,1), and a search for A gives
        // 0.
        const KpcbTermIndex* found = std::lower_bound(
            begin, end, entry, [](const KpcbTermIndex& item, const PkRodEntry* key) { return std::less<>()(item.entry, key); });
        return found != end && found->entry == entry ? found->index : -1;
    };
    // Every change of the array drops the index, so an index of the array's length is current: a terminal
    // missing from it is missing from the array (damaged data), answered without rebuilding the index.
    if (entry && m_termIndex.Count() == m_terms.Count()) {
        const std::int32_t i = find();
        // The position found is checked against the array itself; on a mismatch control falls
        // through and the index is rebuilt.
        if (i < 0 || m_terms.EntryAt(i) == entry)
            return i;
    }
    if (entry && IndexTerms())
        return find();
    // The plain scan gives the same first-position answer when the heap has no room for the index.
    // A terminal without a directory entry also ends here and is compared as null.
    for (std::int32_t i = 0; i < m_terms.Count(); ++i)
        if (m_terms.EntryAt(i) == entry)
            return i;
    return -1;
}

bool KpcbComp::IndexTerms() const
{
    // On failure the caller falls back to scanning, so lack of memory costs time and not
    // correctness.
    if (!m_termIndex.Resize(m_terms.Count()))
        return false;
    for (std::int32_t i = 0; i < m_terms.Count(); ++i)
        m_termIndex[i] = KpcbTermIndex{m_terms.EntryAt(i), i};
    std::sort(m_termIndex.Items(), m_termIndex.Items() + m_termIndex.Count(),
              [](const KpcbTermIndex& a, const KpcbTermIndex& b) {
                  // std::less gives a total order even for pointers into unrelated memory, which
                  // the bare < operator does not guarantee.
                  return a.entry != b.entry ? std::less<>()(a.entry, b.entry) : a.index < b.index;
              });
    return true;
}

KlayFootprint* KpcbComp::PadFootprint() const
{
    // Flags 0x0102 have bit 0x2 set and pick footprint 1; flags 0x0101 do not and pick footprint
    // 0.
    const KlayRef& chosen = m_footprints[(m_flags & FlagSecondFootprint) ? 1 : 0];
    return KlayExpectClass<KlayFootprint>(chosen.Get(), this);
}

PkObject* KpcbComp::Unlink()
{
    return KlayListUnlink(this, KpcbCGroup::CompList());
}

int KpcbComp::RemoveFromGroup(KpcbCGroup* group)
{
    // Directory entries are compared, so membership is decided by identity and not by the group's
    // name or contents.
    if (!group || m_links.owner.Entry() != group->GetRodEntry()) {
        KErrorStack::Push(KlayMsgNotFound, 3);
        return 0;
    }
    // Unlinking comes before the reset because it finds the list through the owner link that the
    // reset clears. Its result is ignored, so the component ends up detached even if the list was
    // inconsistent.
    Unlink();
    KpcbResetElementLinks(this, KpcbCGroup::CompList());
    return 1;
}

bool KpcbComp::AppendTerm(const KpcbCompTerm* terminal)
{
    SetModified();
    m_termIndex.Free();
    // A null terminal still takes a position, which keeps later terminals aligned with their pads.
    // The terminal's own link back to the component is not set here; its constructor does that.
    return m_terms.InsertAt(m_terms.Count(), KlayWordArray::FromEntry(terminal ? terminal->GetRodEntry() : nullptr)) == 1;
}

void KpcbComp::SetFootprints(const PkObject* first, const PkObject* second)
{
    SetModified();
    m_footprints[0].Assign(first);
    m_footprints[1].Assign(second);
}

void KpcbComp::SetPart(const PkObject* part)
{
    SetModified();
    m_part.Assign(part);
}

void KpcbComp::SetPlacement(const KgeoPoint& origin, float angle)
{
    SetModified();
    // Only the origin is replaced; points 1 to 3 keep their values.
    m_points[0] = origin;
    m_angle = angle;
}

void KpcbComp::SetFlags(std::uint16_t flags)
{
    SetModified();
    // The whole word is replaced, so a caller must pass along the bits it wants to keep. Changing
    // bit 0x2 switches the footprint, and with it the pad names of all terminals.
    m_flags = flags;
}

void KpcbComp::SetSecondName(const char* name)
{
    SetModified();
    m_secondName.AssignText(name);
}
