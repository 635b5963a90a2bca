// Pins and junctions of the net rules: see krul_pin.h.
#include "model/rules/krul_pin.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"
#include "model/rules/krul_comp.h"
#include "model/rules/krul_func.h"
#include "model/rules/krul_gate.h"
#include "model/rules/krul_members.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_netlist.h"
#include "objectdb/pk_archive.h"

#include <cstring>

namespace {

constexpr std::int32_t kValuesVersion = 815;
constexpr std::int32_t kTextVersion = 900;
// The last version whose pins are upgraded on loading, inclusive: 1100 is upgraded, 1101 is not.
// The next constant has the same number but another use, the one stored form that leaves the
// direction out.
constexpr std::int32_t kDirectionUpgradeLast = 1100;
constexpr std::int32_t kDowngradeVersion = 1100;

const char* const kDirections[] = {"INPUT", "OUTPUT", "BIDIRECT", "VCC", "GND", "NC"};

// Whether the report of a pin direction that the 1100 form cannot hold is still to be made in this run.
bool g_reportDirection = true;

// The text must not be null and must be in upper case already, as the comparison is exact: "INPUT"
// matches, "input" and "IN" do not.
bool IsDirection(const char* text)
{
    for (const char* direction : kDirections)
        if (std::strcmp(text, direction) == 0)
            return true;
    return false;
}

}  // namespace

void KrulResetPinDirectionReport()
{
    g_reportDirection = true;
}

KrulPin::KrulPin(const char* funcName, const char* termName)
{
    // The parameters hide the members of the same names, hence the explicit this.
    this->funcName.AssignText(funcName);
    this->termName.AssignText(termName);
    KpcbResetElementLinks(this, KrulNetRule::PinList());
}

KrulPin::KrulPin(PkArchive& archive) : KlayPropOwner(archive, true)
{
    ReadPin(archive);
}

// The list links are stored ahead of the property list. That is why the constructor has the base
// class leave the property list to this method, and why Write goes round KlayPropOwner::Write.
void KrulPin::ReadPin(PkArchive& archive)
{
    KpcbReadListLinks(m_links, archive);
    m_props.Read(archive);
    KparaReadString(archive, funcName);
    KparaReadString(archive, termName);
    value7 = archive.ReadBe<std::int32_t>();
    value8 = archive.ReadBe<std::int16_t>();
    pinpairCount = archive.ReadBe<std::uint16_t>();
    // The two tests are separate because the members came in at different versions: a pin of
    // version 850 reads value10 and value11 but keeps text12 empty.
    if (archive.Version() >= kValuesVersion) {
        value10 = archive.ReadBe<std::int32_t>();
        value11 = archive.ReadBe<std::int32_t>();
    }
    if (archive.Version() >= kTextVersion)
        KparaReadString(archive, text12);
    // Has to follow the reading of the property list, which it searches and changes. For a
    // junction it runs before the junction's own members are read, and it uses none of them.
    UpgradePinDirection();
}

void KrulPin::WriteProps(PkArchive& archive) const
{
    // The 1100 form knows no pin-direction property: it is left out of the stored list only.
    const bool dropDirection = GetVersion() == kDowngradeVersion;
    // The count is stored ahead of the entries, so both loops must apply the same filter. With
    // three entries, one of them the pin direction, version 1100 stores the count 2 and then two
    // entries; a count of 3 would make a reader take the function name for a property.
    std::uint16_t count = 0;
    for (const KlayPropEntry* entry = m_props.First(); entry; entry = entry->Next())
        count += dropDirection && entry->Id() == KrulPropPinDirection ? 0 : 1;
    archive.WriteBe<std::uint16_t>(count);
    for (const KlayPropEntry* entry = m_props.First(); entry; entry = entry->Next())
        if (!dropDirection || entry->Id() != KrulPropPinDirection)
            entry->Write(archive);
}

void KrulPin::Write(PkArchive& archive)
{
    // Only the object header comes from the base here; the links and the filtered property list
    // follow in the order that ReadPin expects.
    KlayObject::Write(archive);
    KlayWriteListLinks(archive, m_links);
    WriteProps(archive);
    KparaWriteString(archive, funcName);
    KparaWriteString(archive, termName);
    archive.WriteBe<std::int32_t>(value7);
    archive.WriteBe<std::int16_t>(value8);
    archive.WriteBe<std::uint16_t>(pinpairCount);
    archive.WriteBe<std::int32_t>(value10);
    archive.WriteBe<std::int32_t>(value11);
    KparaWriteString(archive, text12);
}

void KrulPin::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    funcName.Clear();
    termName.Clear();
    text12.Clear();
}

void KrulPin::CheckDowngrade(const PkDowngradeReport& report, std::int32_t version)
{
    // The flag is shared by all pins, so after the first report the others pass quietly until
    // KrulResetPinDirectionReport raises it again. Nothing is removed from the pin here;
    // WriteProps does the leaving out.
    if (version == kDowngradeVersion && g_reportDirection && m_props.Find(KrulPropPinDirection)) {
        report(KrulMsgPinDirectionDowngrade, KSeverityError);
        g_reportDirection = false;
    }
}

PkObject* KrulPin::GetReferredObject() const
{
    // Gives the owner without the class check that Owner makes, because an override may refer to
    // an object of another class.
    return m_links.owner.Get();
}

KrulNetRule* KrulPin::Owner() const
{
    return KrulTarget<KrulNetRule>(m_links.owner, this);
}

KrulPin* KrulPin::Next() const
{
    return KrulTarget<KrulPin>(m_links.next, this);
}

KrulPin* KrulPin::Previous() const
{
    return KrulTarget<KrulPin>(m_links.previous, this);
}

void KrulPin::UpgradePinDirection()
{
    if (GetVersion() > kDirectionUpgradeLast)
        return;
    // The user property "io", not the built-in property of the same name that takes its value.
    KlayPropEntry* io = nullptr;
    // A negative identifier marks a user property. The walk stops at the first one named "io", and
    // entries without a name are passed over before strcmp could see a null.
    for (KlayPropEntry* entry = m_props.First(); entry && !io; entry = entry->Next())
        if (entry->Id() < 0 && entry->GetName() && std::strcmp(entry->GetName(), "io") == 0)
            io = entry;
    if (!io || !io->IsText())
        return;
    // The text is copied before its entry is removed, as it belongs to that entry. A user property
    // "Input" becomes "INPUT" and goes into property 190; an unknown text such as "foo" is removed
    // as well, but sets nothing.
    KString direction(io->Text());
    direction.ToUpper();
    m_props.Remove(io);
    if (IsDirection(direction.Text())) {
        // A direction already in property 190 is overwritten, so the user property wins.
        if (KlayPropEntry* entry = m_props.Find(KrulPropPinDirection))
            entry->SetText(direction.Text(), false);
        else
            m_props.SetText(KrulPropPinDirection, direction.Text(), false);
    }
    SetModified();
}

int KrulPin::FindCompPin(KrulNetlist* netlist, KString* compName, KString* pinName) const
{
    // Each step yields null when the one before it did, so every gap in the chain from function to
    // gate, component and function terminal skips the loop and ends in the single report at the
    // bottom.
    KrulFunc* func = netlist ? netlist->FindFunc(funcName.Text()) : nullptr;
    KrulGate* gate = func ? func->GetGate() : nullptr;
    KrulComp* comp = gate ? gate->GetComp() : nullptr;
    KrulFuncTerm* funcTerm = comp ? func->FindTerm(termName.Text()) : nullptr;
    for (std::int32_t i = 0; funcTerm && i < comp->TermCount(); ++i) {
        KrulCompTerm* compTerm = KrulItemOf<KrulCompTerm>(comp->terms, i, comp);
        for (std::int32_t j = 0; compTerm && j < compTerm->entries.Count(); ++j) {
            // The terminals are matched by object identity, not by name, and the first component
            // terminal that holds the function terminal wins. Both output strings stay untouched
            // until this match.
            if (compTerm->entries.ObjectAt(j) == funcTerm) {
                *compName = comp->Name();
                *pinName = compTerm->GetName();
                return 1;
            }
        }
    }
    return KReportError(KlayMsgNoData);
}

KrulPin* KrulPin::Unlink()
{
    return static_cast<KrulPin*>(KlayListUnlink(this, KrulNetRule::PinList()));
}

void KrulPin::ResetLinks()
{
    KpcbResetElementLinks(this, KrulNetRule::PinList());
}

KrulJunction::KrulJunction(PkArchive& archive) : KrulPin(archive)
{
    // The base constructor has consumed the whole pin part by now, whatever its version, so the
    // junction's members follow directly and need no version test.
    KrulReadRef(archive, junctionRef);
    KrulReadRef(archive, ref2);
    KrulReadRef(archive, ref3);
    flags = archive.ReadBe<std::uint16_t>();
    value5 = archive.ReadBe<std::int16_t>();
}

void KrulJunction::Write(PkArchive& archive)
{
    KrulPin::Write(archive);
    KlayWriteRef(archive, junctionRef);
    KlayWriteRef(archive, ref2);
    KlayWriteRef(archive, ref3);
    archive.WriteBe<std::uint16_t>(flags);
    archive.WriteBe<std::int16_t>(value5);
}
