// Electrical-net groups: see krul_enet_grp.h.
#include "model/rules/krul_enet_grp.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"
#include "model/layout/klay_messages.h"
#include "model/params/kpara_owned.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_members.h"
#include "objectdb/pk_archive.h"

#include <cstring>

namespace {

constexpr std::int32_t kRetiredVersion = 815;

// Null equals nothing, not even another null, so FindNet with a null name finds no net and an
// unnamed net is never matched.
bool SameName(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

}  // namespace

KrulEnetGrp::KrulEnetGrp(const char* name, std::int32_t capacity)
{
    m_name.AssignText(name);
    nets.Reserve(static_cast<std::uint16_t>(capacity));
}

// The owned array is stored ahead of the name and the nets after it; Write must keep the same
// order.
KrulEnetGrp::KrulEnetGrp(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KrulReadRef(archive, kept2);
    KrulReadRefArray(archive, owned);
    KparaReadString(archive, m_name);
    KrulReadRefArray(archive, nets);
}

KrulEnetGrp::~KrulEnetGrp()
{
    KparaDeleting(this, [this] {
        DeleteAllOwned();
        DeleteAllNets();
    });
}

void KrulEnetGrp::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KlayWriteRef(archive, kept2);
    KrulWriteRefArray(archive, owned);
    KparaWriteString(archive, m_name);
    KrulWriteRefArray(archive, nets);
}

void KrulEnetGrp::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    owned.Free();
    nets.Free();
    m_name.Clear();
}

KrulElectricalNet* KrulEnetGrp::GetNet(std::int32_t index) const
{
    // Out of range is a quiet null here, unlike KrulElectricalNet::GetNetRule, which reports it.
    if (index < 0 || index >= nets.Count())
        return nullptr;
    return KrulItemOf<KrulElectricalNet>(nets, index, this);
}

KrulElectricalNet* KrulEnetGrp::FindNet(const char* name) const
{
    for (std::int32_t i = 0; i < nets.Count(); ++i)
        if (KrulElectricalNet* net = GetNet(i); net && SameName(net->Name(), name))
            return net;
    return nullptr;
}

KrulElectricalNet* KrulEnetGrp::CreateNet(const char* name, std::int32_t capacity)
{
    if (!name) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    // Names are unique within this group only, and case matters: "clk" can be created beside
    // "CLK".
    if (FindNet(name)) {
        KgeoPostError(KlayMsgAlreadyExist);
        return nullptr;
    }
    SetModified();
    auto* net = new (GetDatabase()) KrulElectricalNet(name, capacity);
    if (!net)
        return nullptr;
    net->ref15.Assign(this);   // the net's group
    // Setting the item at the current count appends it. If that fails the net is deleted, so no
    // net is left that the group does not list.
    if (!KrulSetItem(nets, nets.Count(), net)) {
        KrulDeleteObject(net);
        return nullptr;
    }
    return net;
}

int KrulEnetGrp::DeleteAllNets()
{
    SetModified();
    for (std::int32_t i = 0; i < nets.Count(); ++i) {
        if (KrulElectricalNet* net = GetNet(i)) {
            // Detaching comes first because it reaches the rules through the net's own list.
            // Otherwise the rules would still refer to a deleted net.
            net->DetachNetRules();
            KrulDeleteObject(net);
        }
    }
    // Emptied after the loop, so the indexes stay steady while nets are being deleted.
    nets.RemoveAll();
    return 1;
}

int KrulEnetGrp::DeleteAllOwned()
{
    SetModified();
    KrulDeleteAllItems(owned);
    return 1;
}

KrulEnetPinpairGrp::KrulEnetPinpairGrp(PkArchive& archive) : KlayPropOwner(archive, true)
{
    // Version 814 still reads its members; from 815 on there is not even a property list to read.
    if (archive.Version() >= kRetiredVersion)
        return;
    m_props.Read(archive);
    KparaReadString(archive, name);
    KrulReadRefArray(archive, refs);
}

// Does not call the base Write either, since the current form has no members at all.
void KrulEnetPinpairGrp::Write(PkArchive&) {}

void KrulEnetPinpairGrp::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    name.Clear();
    refs.Free();
}

// Appends until the name is free: with "CLK" and "CLK_enet" taken the result is "CLK_enet_enet".
// Null is treated as an empty name, and without a rule the name comes back unchanged. Nothing is
// reserved, so the name is free only until another net takes it.
std::string KrulUniqueEnetName(KrulDsnRule* rule, const char* name)
{
    std::string candidate = name ? name : "";
    while (rule && rule->HasElectricalNet(candidate.c_str()))
        candidate += "_enet";
    return candidate;
}
