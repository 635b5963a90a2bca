// Electrical-net paths: see krul_enet_path.h.
#include "model/rules/krul_enet_path.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"
#include "model/layout/klay_messages.h"
#include "model/params/kpara_owned.h"
#include "model/rules/krul_members.h"
#include "objectdb/pk_archive.h"

namespace {

// Loads, stores and releases a path record, and gives access to its two arrays of owned objects.
// Both arrays go through the same helpers, Slot for reading and KrulDeleteSlot for deleting, so
// they behave alike. The constructor and Write must keep the same field order.
constexpr std::int32_t kMembersVersion = 815;

}  // namespace

KrulEnetPath::KrulEnetPath(PkArchive& archive) : KlayPropOwner(archive, true)
{
    if (archive.Version() < kMembersVersion)
        return;
    // Read here because the base was passed true; a path older than version 815 returns above with
    // its members empty.
    m_props.Read(archive);
    KparaReadString(archive, name);
    KrulReadRefArray(archive, ownedA);
    KmrlReadRefArray(archive, refs);
    KrulReadRefArray(archive, ownedB);
    KparaReadString(archive, text6);
    for (std::int32_t& value : values)
        value = archive.ReadBe<std::int32_t>();
}

KrulEnetPath::~KrulEnetPath()
{
    KparaDeleting(this, [this] {
        KrulDeleteAllItems(ownedA);
        // The objects in refs belong to others, so the list is freed without deleting them, unlike
        // arrays A and B.
        refs.Free();
        KrulDeleteAllItems(ownedB);
    });
}

void KrulEnetPath::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KparaWriteString(archive, name);
    KrulWriteRefArray(archive, ownedA);
    KpartWriteRefList(archive, refs);
    KrulWriteRefArray(archive, ownedB);
    KparaWriteString(archive, text6);
    for (std::int32_t value : values)
        archive.WriteBe<std::int32_t>(value);
}

void KrulEnetPath::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    name.Clear();
    ownedA.Free();
    refs.Free();
    ownedB.Free();
    text6.Clear();
}

PkObject* KrulEnetPath::Slot(const KlayWordArray& list, std::int32_t index)
{
    // A bad index reports an error, while an empty slot within the array gives null silently.
    if (index < 0 || index >= list.Count()) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return list.ObjectAt(index);
}

PkObject* KrulEnetPath::GetOwnedA(std::int32_t index) const
{
    return Slot(ownedA, index);
}

PkObject* KrulEnetPath::GetOwnedB(std::int32_t index) const
{
    return Slot(ownedB, index);
}

int KrulEnetPath::DeleteOwnedA(std::int32_t index)
{
    return KrulDeleteSlot(this, ownedA, index);
}

int KrulEnetPath::DeleteOwnedB(std::int32_t index)
{
    return KrulDeleteSlot(this, ownedB, index);
}

int KrulEnetPath::DeleteAllOf(KlayWordArray& list)
{
    int result = 1;
    // Slots are emptied in place, so the count holds steady during the loop, and one failure does
    // not stop the rest.
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (list.ObjectAt(i) && !KrulDeleteSlot(this, list, i))
            result = 0;
    return result;
}

int KrulEnetPath::DeleteAllOwnedA()
{
    return DeleteAllOf(ownedA);
}

int KrulEnetPath::DeleteAllOwnedB()
{
    return DeleteAllOf(ownedB);
}
