// Electrical nets: see krul_electrical_net.h.
#include "model/rules/krul_electrical_net.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"
#include "model/layout/klay_messages.h"
#include "model/params/kpara_owned.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_enet_netclass.h"
#include "model/rules/krul_enet_pair.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_pinpair.h"
#include "model/rules/krul_rule_props.h"
#include "objectdb/pk_archive.h"

namespace {

constexpr std::int32_t kVersion815 = 815;
constexpr std::int32_t kVersion900 = 900;
// Dividing version for the pair reference: from here on it is the last item of the record, after
// text31. Versions 900 and 901 have a reference directly after int26 instead, and the constructor
// reads that one and drops it.
constexpr std::int32_t kPairVersion = 902;
constexpr std::int32_t kOldValue26 = 3;
constexpr std::int32_t kValue26 = 9;

}  // namespace

KrulElectricalNet::KrulElectricalNet(const char* name, std::int32_t capacity)
{
    m_name.AssignText(name);
    // The cast keeps the low 16 bits, so a capacity of 70000 makes room for 4464 items and -1 for
    // 65535. This is only room: the count stays 0 until SetNetRule fills an item.
    netRules.Reserve(static_cast<std::uint16_t>(capacity));
}

// Reads the record strictly in stored order, so each branch must consume exactly the items its
// version holds. A branch that returns early leaves the remaining members at the initial values
// given in the class, which is how an older net gets its defaults.
KrulElectricalNet::KrulElectricalNet(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KparaReadString(archive, m_name);
    value3 = archive.ReadBe<std::int16_t>();
    flags = archive.ReadBe<std::uint16_t>();
    int5 = archive.ReadBe<std::int32_t>();
    int6 = archive.ReadBe<std::int32_t>();
    int7 = archive.ReadBe<std::int32_t>();
    for (float* real : {&real8, &real9, &real10, &real11, &real12})
        *real = archive.ReadBe<float>();
    const std::int32_t version = archive.Version();
    if (version < kVersion815) {
        // The text is not kept, but it has to be read: skipping it would make the net-rule array
        // start at the wrong position.
        KlayString dropped;
        KparaReadString(archive, dropped);
        KrulReadRefArray(archive, netRules);
        KrulReadRefArray(archive, pinpairs);
        KrulReadRef(archive, ref15);
        return;
    }
    KrulReadRefArray(archive, netRules);
    if (version < kVersion900) {
        // In these versions pinpairs stays empty. The array goes to legacyOwned so that its
        // objects are still deleted with the net.
        KrulReadRefArray(archive, legacyOwned);
        ReadItems15To26(archive);
        // The replacement applies to this branch alone. From version 900 on a stored 3 stays 3,
        // and a net older than 815 never reads the item and has 9 from the initialiser.
        int26 = int26 == kOldValue26 ? kValue26 : int26;
        return;
    }
    KrulReadRefArray(archive, pinpairs);
    ReadItems15To26(archive);
    if (version < kPairVersion) {
        // Read into a temporary just to move past it. A 901 record has this reference before int27
        // and none at the end; a 902 record has none here and one at the end, so only one of the
        // two version tests holds.
        KrulPinnedRef dropped;
        dropped.Read(archive);
    }
    int27 = archive.ReadBe<std::int32_t>();
    int28 = archive.ReadBe<std::int32_t>();
    KparaReadString(archive, text29);
    int30 = archive.ReadBe<std::int32_t>();
    KparaReadString(archive, text31);
    if (version >= kPairVersion)
        m_pair.Read(archive);
}

// The run of items that both later layouts share. It makes no version decision itself; the caller
// corrects int26 afterwards where the version needs it.
void KrulElectricalNet::ReadItems15To26(PkArchive& archive)
{
    KrulReadRef(archive, ref15);
    for (float* real : {&real16, &real17, &real18, &real19})
        *real = archive.ReadBe<float>();
    int20 = archive.ReadBe<std::int32_t>();
    real21 = archive.ReadBe<float>();
    int22 = archive.ReadBe<std::int32_t>();
    real23 = archive.ReadBe<float>();
    real24 = archive.ReadBe<float>();
    m_netclass.Read(archive);
    int26 = archive.ReadBe<std::int32_t>();
}

KrulElectricalNet::~KrulElectricalNet()
{
    KparaDeleting(this, [this] {
        // Lowers the counts that SetNetRule raised, while netRules still lists the rules. An empty
        // item reaches KrulCountUse as null.
        for (std::int32_t i = 0; i < netRules.Count(); ++i)
            KrulCountUse(KrulItemOf<KrulNetRule>(netRules, i, this), &KrulNetRule::enetCount, -1);
        // DeletePinpair leaves emptied items behind, hence the separate RemoveAll that follows.
        DeleteAllPinpairs();
        pinpairs.RemoveAll();
        KrulDeleteAllItems(legacyOwned);
    });
}

// Must match, item for item, the path the constructor takes for version 902 and later. A change of
// layout needs a new version test there. legacyOwned has no place in this form and is not written.
void KrulElectricalNet::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KparaWriteString(archive, m_name);
    archive.WriteBe<std::int16_t>(value3);
    archive.WriteBe<std::uint16_t>(flags);
    for (std::int32_t value : {int5, int6, int7})
        archive.WriteBe<std::int32_t>(value);
    for (float real : {real8, real9, real10, real11, real12})
        archive.WriteBe<float>(real);
    KrulWriteRefArray(archive, netRules);
    KrulWriteRefArray(archive, pinpairs);
    KlayWriteRef(archive, ref15);
    for (float real : {real16, real17, real18, real19})
        archive.WriteBe<float>(real);
    archive.WriteBe<std::int32_t>(int20);
    archive.WriteBe<float>(real21);
    archive.WriteBe<std::int32_t>(int22);
    archive.WriteBe<float>(real23);
    archive.WriteBe<float>(real24);
    m_netclass.Write(archive);
    archive.WriteBe<std::int32_t>(int26);
    archive.WriteBe<std::int32_t>(int27);
    archive.WriteBe<std::int32_t>(int28);
    KparaWriteString(archive, text29);
    archive.WriteBe<std::int32_t>(int30);
    KparaWriteString(archive, text31);
    m_pair.Write(archive);
}

// Lowers no enetCount and deletes no pin pair; both belong to the destructor.
void KrulElectricalNet::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    m_name.Clear();
    netRules.Free();
    pinpairs.Free();
    legacyOwned.Free();
    text29.Clear();
    text31.Clear();
}

KrulNetRule* KrulElectricalNet::GetNetRule(std::int32_t index) const
{
    if (index < 0 || index >= netRules.Count()) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return KrulItemOf<KrulNetRule>(netRules, index, this);
}

int KrulElectricalNet::SetNetRule(std::int32_t index, KrulNetRule* rule)
{
    SetModified();
    // The old rule has to be looked up before KrulSetItem overwrites its item. An index at or past
    // the count has no old rule: with 3 items and index 5 only the new rule's count changes.
    // Setting the same rule again lowers and raises its count, leaving it as it was.
    if (index >= 0 && index < netRules.Count())
        KrulCountUse(KrulItemOf<KrulNetRule>(netRules, index, this), &KrulNetRule::enetCount, -1);
    KrulSetItem(netRules, index, rule);
    KrulCountUse(rule, &KrulNetRule::enetCount, 1);
    return 1;
}

KrulPinpair* KrulElectricalNet::GetPinpair(std::int32_t index) const
{
    if (index < 0 || index >= pinpairs.Count()) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return KrulItemOf<KrulPinpair>(pinpairs, index, this);
}

int KrulElectricalNet::DeletePinpair(std::int32_t index)
{
    KrulPinpair* pinpair = GetPinpair(index);
    // An empty item gives just the not-found error. An index out of range gives two, since
    // GetPinpair has already reported a bad argument.
    if (!pinpair)
        return KgeoPostError(KlayMsgNotFound);
    SetModified();
    // The groups must let go of the pin pair while the object still exists. Without a design rule
    // this step is skipped and the deletion goes on.
    if (KrulDsnRule* rule = KrulDesignRuleOf(this))
        rule->RemovePinpairFromGroups(pinpair);
    KrulDeleteObject(pinpair);
    // The item is emptied, not removed, so other indexes stay valid. Deleting index 1 of 3 leaves
    // a count of 3 with the last pin pair still at index 2.
    pinpairs.SetEntryAt(index, nullptr);
    return 1;
}

int KrulElectricalNet::DeleteAllPinpairs()
{
    SetModified();
    int result = 1;
    // Empty items are passed over, because DeletePinpair would post an error for them. A failure
    // turns the result to 0 but does not stop the loop.
    for (std::int32_t i = 0; i < pinpairs.Count(); ++i)
        if (pinpairs.ObjectAt(i) && !DeletePinpair(i))
            result = 0;
    return result;
}

// Removes nothing from netRules, so the destructor can still find the rules and lower their
// counts. KrulEnetGrp::DeleteAllNets calls this before it deletes the net.
void KrulElectricalNet::DetachNetRules()
{
    for (std::int32_t i = 0; i < netRules.Count(); ++i)
        if (KrulNetRule* rule = KrulItemOf<KrulNetRule>(netRules, i, this))
            rule->SetElectricalNet(nullptr);
}

KrulEnetPair* KrulElectricalNet::GetPair() const
{
    return m_pair.GetAs<KrulEnetPair>(this);
}

int KrulElectricalNet::SetPair(KrulEnetPair* pair)
{
    SetModified();
    m_pair.Set(pair);
    return 1;
}

KrulEnetNetclass* KrulElectricalNet::GetNetclass() const
{
    return m_netclass.GetAs<KrulEnetNetclass>(this);
}

void KrulElectricalNet::SetNetclass(KrulEnetNetclass* netclass)
{
    SetModified();
    m_netclass.Set(netclass);
}

// Looked up in the property list at each call, not held in a member. A result of 0.0 does not tell
// a missing property from one stored as zero.
float KrulElectricalNet::GetMaxWireCapacitance()
{
    return KrulPropNumber(this, "maxWireCapacitance");
}
