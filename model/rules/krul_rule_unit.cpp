// Rule units: see krul_rule_unit.h.
#include "model/rules/krul_rule_unit.h"

#include "objectdb/pk_archive.h"

namespace {

// The least stored size of a clearance of each kind (two null names and a value; a null name and two
// empty arrays).
constexpr std::size_t kNameNameBytes = 8;
constexpr std::size_t kNameItemBytes = 10;

// Serves both clearance types, which need only a Read(archive) member. minBytes is the least
// stored size of one clearance and has to match the type held in the list.
template <class Clearance>
void ReadList(PkArchive& archive, KlayHeapArray<Clearance>& list, std::size_t minBytes)
{
    KlayReadSized(archive, list, minBytes, [&](Clearance& clearance) { clearance.Read(archive); });
}

// Writes the count of the clearances that are not empty, then those clearances in order.
template <class Clearance>
void WriteList(PkArchive& archive, const KlayHeapArray<Clearance>& list)
{
    // The count is stored ahead of the clearances, so a first pass finds it: five clearances with
    // two empty ones give 3, then three clearances follow. Both passes must apply the same IsEmpty
    // test, or a reader would take the wrong number and misread what comes after.
    std::uint32_t kept = 0;
    for (std::int32_t i = 0; i < list.Count(); ++i)
        kept += list[i].IsEmpty() ? 0 : 1;
    archive.WriteBe<std::uint32_t>(kept);
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (!list[i].IsEmpty())
            list[i].Write(archive);
}

}  // namespace

KrulRuleUnit::KrulRuleUnit(const char* name)
{
    m_name.AssignText(name);
}

KrulRuleUnit::KrulRuleUnit(PkArchive& archive) : KlayObject(archive)
{
    KrulReadRef(archive, m_dictNext.next);
    for (auto& table : tables)
        archive.ReadSwapped(table, sizeof table[0], kTableSize);
    KparaReadString(archive, m_name);
    for (KlayWordArray& list : integers)
        KparaReadWordArray(archive, list);
    value7 = archive.ReadBe<std::int16_t>();
    useCount = archive.ReadBe<std::uint16_t>();
    // The first set is stored whole before the second, with its name-name list ahead of its two
    // name-item lists.
    for (int set = FirstSet; set <= SecondSet; ++set) {
        ReadList(archive, nameNames[set], kNameNameBytes);
        ReadList(archive, nameItems[set][0], kNameItemBytes);
        ReadList(archive, nameItems[set][1], kNameItemBytes);
    }
}

// The order must stay that of the reading constructor, since no field carries a tag. A unit read
// back can hold shorter lists than the one written, so positions in them may shift.
void KrulRuleUnit::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteRef(archive, m_dictNext.next);
    for (auto& table : tables)
        archive.WriteSwapped(table, sizeof table[0], kTableSize);
    KparaWriteString(archive, m_name);
    for (const KlayWordArray& list : integers)
        KparaWriteWordArray(archive, list);
    archive.WriteBe<std::int16_t>(value7);
    archive.WriteBe<std::uint16_t>(useCount);
    for (int set = FirstSet; set <= SecondSet; ++set) {
        WriteList(archive, nameNames[set]);
        WriteList(archive, nameItems[set][0]);
        WriteList(archive, nameItems[set][1]);
    }
}

// Gives back the name and the lists. The loop index also fits integers, which has two entries as
// the sets do; the value tables lie inside the object and need no release.
void KrulRuleUnit::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    m_name.Clear();
    for (int set = FirstSet; set <= SecondSet; ++set) {
        integers[set].Free();
        nameNames[set].Free();
        nameItems[set][0].Free();
        nameItems[set][1].Free();
    }
}
