// The design rule's stored form and lifecycle: see krul_dsn_rule.h. The table operations are in
// krul_dsn_rule_tables.cpp, the electrical nets and conversions in krul_dsn_rule_enets.cpp.
#include "model/rules/krul_dsn_rule.h"

#include "model/layout/klay_fault.h"
#include "model/params/kpara_owned.h"
#include "model/rules/krul_enet_grp.h"
#include "objectdb/pk_archive.h"

namespace {

// Loads, stores, converts and tears down the design rule, which holds rule tables, two
// dictionaries and some single objects. Loading takes the head, the middle and then a tail whose
// parts depend on the version; AfterRead, requested by the constructor, converts objects older
// than version 901. Write puts out the form the constructor reads from version 1100 on, so a
// change of member order must be made in both. ResetTables deletes the contents in a set order,
// and the destructor runs it before deleting the dictionaries.
constexpr std::int32_t kLegacyArrayLast = 814;
constexpr std::int32_t kNetclassesVersion = 901;
constexpr std::int32_t kValue38Version = 1000;
constexpr std::int32_t kOwned8Version = 1100;
// Equal to kNetclassesVersion but used the other way round: reading asks for 901 and up, the
// conversions for anything below.
constexpr std::int32_t kConversionsBefore = 901;

}  // namespace

// The version decides where loading ends. Version 814 has legacyOwned between head and middle and
// stops after the middle. Version 815 reads five more tables instead, 950 also reads Netclasses
// but not value38 or owned8, and 1100 reads the whole tail.
KrulDsnRule::KrulDsnRule(PkArchive& archive) : KlayPropOwner(archive, false)
{
    RequestAfterRead();
    const std::int32_t version = archive.Version();
    // This variable is shared, not a member, and is set before any rule member is read, so code
    // that consults it during the load finds this archive's version. Write sets it again from the
    // object's own version.
    KrulCurrentRuleVersion = version;
    ReadHead(archive);
    if (version <= kLegacyArrayLast)
        KrulReadRefArray(archive, legacyOwned);
    ReadMiddle(archive);
    if (version <= kLegacyArrayLast)
        return;
    for (TableId table : {EnetBuses, Owned4, Owned5, Owned6, Owned7})
        KrulReadRefArray(archive, m_tables[table]);
    if (version >= kNetclassesVersion)
        KrulReadRefArray(archive, m_tables[Netclasses]);
    if (version >= kValue38Version)
        value38 = archive.ReadBe<std::int32_t>();
    if (version >= kOwned8Version)
        KrulReadRefArray(archive, owned8);
}

// Members 2 to 23.
void KrulDsnRule::ReadHead(PkArchive& archive)
{
    archive.ReadSwapped(values2, sizeof values2[0], kValueCount2);
    for (std::int32_t& value : values3to5)
        value = archive.ReadBe<std::int32_t>();
    KparaReadString(archive, text6);
    KparaReadStringArray(archive, strings7);
    KrulReadQuPadstkArray(archive, padstacks);
    KparaReadString(archive, text9);
    KparaReadStringArray(archive, strings10);
    KrulReadQuTestPadArray(archive, testPads);
    defaults.Read(archive);
    KrulReadRefArray(archive, owned0);
    KrulReadRef(archive, m_netRuleDict);
    KrulReadRef(archive, m_ruleUnitDict);
    // The order in the braces is the stored order. Write repeats the same list, and the two must
    // stay alike.
    for (TableId table : {TrcRuleStks, DsnRuleStks, NetRuleGrps, NetRuleGrpGrps, PinpairGrps, PinpairGrpGrps})
        KrulReadRefArray(archive, m_tables[table]);
    KrulReadRef(archive, enetRoot);
    KrulReadRefArray(archive, m_tables[EnetPairs]);
}

// Members 24 to 31.
void KrulDsnRule::ReadMiddle(PkArchive& archive)
{
    flags = archive.ReadBe<std::uint16_t>();
    byte25 = archive.ReadBe<std::uint8_t>();
    byte26 = archive.ReadBe<std::uint8_t>();
    KparaReadWordArray(archive, words27);
    KrulReadRefArray(archive, m_tables[Owned1]);
    KrulReadRef(archive, owned2);
    KparaReadWordArray(archive, words30);
    KrulReadRef(archive, owned3);
}

KrulDsnRule::~KrulDsnRule()
{
    KparaDeleting(this, [this] {
        ResetTables();
        m_props.Release();
        // The dictionaries go last, because the net rules and rule units that ResetTables deletes
        // are reached through them.
        KparaDeleteTarget(m_ruleUnitDict);
        KparaDeleteTarget(m_netRuleDict);
    });
}

void KrulDsnRule::Write(PkArchive& archive)
{
    KrulCurrentRuleVersion = GetVersion();
    KlayPropOwner::Write(archive);
    archive.WriteSwapped(values2, sizeof values2[0], kValueCount2);
    for (std::int32_t value : values3to5)
        archive.WriteBe<std::int32_t>(value);
    KparaWriteString(archive, text6);
    KparaWriteStringArray(archive, strings7);
    KrulWriteQuPadstkArray(archive, padstacks);
    KparaWriteString(archive, text9);
    KparaWriteStringArray(archive, strings10);
    KrulWriteQuTestPadArray(archive, testPads);
    defaults.Write(archive);
    KrulWriteRefArray(archive, owned0);
    KlayWriteRef(archive, m_netRuleDict);
    KlayWriteRef(archive, m_ruleUnitDict);
    for (TableId table : {TrcRuleStks, DsnRuleStks, NetRuleGrps, NetRuleGrpGrps, PinpairGrps, PinpairGrpGrps})
        KrulWriteRefArray(archive, m_tables[table]);
    KlayWriteRef(archive, enetRoot);
    KrulWriteRefArray(archive, m_tables[EnetPairs]);
    archive.WriteBe<std::uint16_t>(flags);
    archive.WriteBe<std::uint8_t>(byte25);
    archive.WriteBe<std::uint8_t>(byte26);
    KparaWriteWordArray(archive, words27);
    KrulWriteRefArray(archive, m_tables[Owned1]);
    KlayWriteRef(archive, owned2);
    KparaWriteWordArray(archive, words30);
    KlayWriteRef(archive, owned3);
    // Write has no version tests, so Netclasses can share one loop with the five tables before it,
    // which the constructor reads separately.
    for (TableId table : {EnetBuses, Owned4, Owned5, Owned6, Owned7, Netclasses})
        KrulWriteRefArray(archive, m_tables[table]);
    archive.WriteBe<std::int32_t>(value38);
    KrulWriteRefArray(archive, owned8);
}

// Gives back only the storage of strings and arrays; the objects that the arrays refer to are
// deleted by ResetTables.
void KrulDsnRule::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    for (KlayString* text : {&text6, &text9})
        text->Clear();
    strings7.Free();
    strings10.Free();
    padstacks.Free();
    testPads.Free();
    defaults.ReleaseStrings();
    defaults.pairs3.Free();
    defaults.pairs4.Free();
    for (KlayWordArray* array : {&owned0, &words27, &words30, &owned8, &legacyOwned})
        array->Free();
    for (KlayWordArray& table : m_tables)
        table.Free();
}

void KrulDsnRule::AfterRead()
{
    if (GetVersion() >= kConversionsBefore)
        return;
    try {
        // The conversions load other objects; a damaged file may lead them back to this design rule, whose
        // load has not finished.
        KlayNestedLoad nested(this);
        // A PkException in one step skips the steps after it. The nested guard is destroyed before
        // the handler is entered, and exceptions of other types pass through to the caller.
        ConvertElectricalNets();
        SetBackReferences();
        ConvertPairs();
    } catch (const PkException&) {
        // Damaged data met during a conversion: the store is marked damaged and writes nothing; the design
        // rule keeps what it read.
    }
}

KlayDictionary* KrulDsnRule::NetRuleDict() const
{
    return KrulTarget<KlayDictionary>(m_netRuleDict, this);
}

KlayDictionary* KrulDsnRule::RuleUnitDict() const
{
    return KrulTarget<KlayDictionary>(m_ruleUnitDict, this);
}

KlayDictIter& KrulDsnRule::StartNetRules(KlayDictIter& iter) const
{
    // The caller's iterator is overwritten, so an earlier walk with it is lost; the same object is
    // returned, already at its start.
    iter = KlayDictIter(NetRuleDict());
    iter.Begin();
    return iter;
}

KlayDictIter& KrulDsnRule::StartRuleUnits(KlayDictIter& iter) const
{
    iter = KlayDictIter(RuleUnitDict());
    iter.Begin();
    return iter;
}

void KrulDsnRule::SetNetRuleDict(KlayDictionary* dictionary)
{
    SetModified();
    m_netRuleDict.Assign(dictionary);
}

void KrulDsnRule::SetRuleUnitDict(KlayDictionary* dictionary)
{
    SetModified();
    m_ruleUnitDict.Assign(dictionary);
}

KrulEnetGrp* KrulDsnRule::GetEnetRoot() const
{
    return KrulTarget<KrulEnetGrp>(enetRoot, this);
}

bool KrulDsnRule::ResetTable(TableId table)
{
    // When a deletion fails, RemoveAll is not reached and the table keeps its count.
    if (!DeleteAll(table))
        return false;
    m_tables[table].RemoveAll();
    return true;
}

int KrulDsnRule::ResetTables()
{
    SetModified();
    bool ok = true;
    KrulDeleteAllItems(owned0);
    // ResetTable stands on the left of && so that it still runs after an earlier failure; the
    // other way round, one failure would skip every later table. Groups of groups go before the
    // groups, here and for NetRuleGrps below.
    for (TableId table : {PinpairGrpGrps, PinpairGrps, NetRuleGrpGrps})
        ok = ResetTable(table) && ok;
    // Noted before DeleteEnetRoot, because the test further down needs to know whether there was a
    // root at the start.
    const bool hadRoot = !enetRoot.IsNull();
    DeleteEnetRoot();
    // The net-rule groups are emptied only when nothing failed so far and there was a root group; else
    // their items stay, null.
    if (!DeleteAll(NetRuleGrps))
        ok = false;
    else if (ok && hadRoot)
        m_tables[NetRuleGrps].RemoveAll();
    DeleteAllNetRules();
    ok = ResetTable(DsnRuleStks) && ok;
    ok = DeleteAllRuleUnits() && ok;
    ok = ResetTable(TrcRuleStks) && ok;
    DeleteOwned2();
    ok = ResetTable(Owned1) && ok;
    if (!owned3.IsNull()) {
        KparaDeleteTarget(owned3);
        // KparaDeleteTarget deletes the object but leaves the reference standing, so it is cleared
        // here to keep a later call from following it.
        owned3.Clear();
    }
    for (TableId table : {EnetPairs, EnetBuses, Owned4, Owned5, Owned6, Owned7, Netclasses})
        ok = ResetTable(table) && ok;
    DeleteAllOwned8();
    // The array is emptied whatever DeleteAllOwned8 achieved, unlike the tables that go through
    // ResetTable.
    owned8.RemoveAll();
    KrulDeleteAllItems(legacyOwned);
    // The result covers only the steps that feed ok. Those for owned0, the root group, the net
    // rules, owned2, owned3, owned8 and legacyOwned do not change it.
    return ok ? 1 : 0;
}
