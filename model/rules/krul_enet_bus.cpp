// Electrical-net buses: see krul_enet_bus.h.
#include "model/rules/krul_enet_bus.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_electrical_net.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_rod_table.h"

namespace {

constexpr std::int32_t kMembersVersion = 901;

// Compares table entries, not loaded objects, so a search needs none of the listed objects in
// memory. With A, a deleted B and C listed, C gives 2 and B gives kNotFound; skipped items still
// count towards the index.
std::uint16_t IndexIn(const KmrlRefArray& list, const PkObject* object)
{
    // Null is refused here, so it can never match an empty item of the list.
    if (!object) {
        KReportError(KlayMsgBadArgument);
        return KrulEnetBus::kNotFound;
    }
    const PkRodEntry* entry = object->GetRodEntry();
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (list.EntryAt(i) && !list.EntryAt(i)->IsDeleted() && list.EntryAt(i) == entry)
            return static_cast<std::uint16_t>(i);
    return KrulEnetBus::kNotFound;
}

}  // namespace

KrulEnetBus::KrulEnetBus(PkArchive& archive) : KlayPropOwner(archive, true)
{
    // The test comes before the property list is read, because an older record lacks that too. A
    // bus of version 900 stops here and keeps its initial values.
    if (archive.Version() < kMembersVersion)
        return;
    m_props.Read(archive);
    KparaReadString(archive, name);
    KparaReadString(archive, text3);
    values.Read(archive);
    KmrlReadRefArray(archive, nets);
    KmrlReadRefArray(archive, second);
    KmrlReadRefArray(archive, pinpairGroups);
    KparaReadString(archive, text17);
}

// Keeps the order of the constructor's reads; the base call comes first because the property list
// precedes the name.
void KrulEnetBus::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KparaWriteString(archive, name);
    KparaWriteString(archive, text3);
    values.Write(archive);
    KpartWriteRefList(archive, nets);
    KpartWriteRefList(archive, second);
    KpartWriteRefList(archive, pinpairGroups);
    KparaWriteString(archive, text17);
}

void KrulEnetBus::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    for (KlayString* text : {&name, &text3, &text17})
        text->Clear();
    nets.Free();
    second.Free();
    pinpairGroups.Free();
}

// The result is unsigned, so compare it with kNotFound; a test for a negative value would never
// succeed.
std::uint16_t KrulEnetBus::IndexOfNet(const PkObject* object) const
{
    return IndexIn(nets, object);
}

std::uint16_t KrulEnetBus::IndexOfPinpairGroup(const PkObject* object) const
{
    return IndexIn(pinpairGroups, object);
}

KrulEnetBus* KrulFindBusOfNet(const KrulDsnRule* rule, const KrulElectricalNet* net)
{
    // A null rule or net leaves this pointer null and the loop never starts. Checking the net here
    // also keeps IndexOfNet from reporting a bad argument for every bus.
    const KlayWordArray* buses = rule && net ? &rule->Table(KrulDsnRule::EnetBuses) : nullptr;
    for (std::int32_t i = 0; buses && i < buses->Count(); ++i) {
        KrulEnetBus* bus = KrulItemOf<KrulEnetBus>(*buses, i, rule);
        // The first match in list order wins, so a net listed by two buses always yields the
        // earlier one.
        if (bus && bus->IndexOfNet(net) != KrulEnetBus::kNotFound)
            return bus;
    }
    return nullptr;
}
