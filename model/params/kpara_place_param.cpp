// The placement parameters: see kpara_place_param.h.
#include "model/params/kpara_place_param.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"
#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"

#include <new>

namespace {

constexpr std::int32_t kNoTextSlot = 12;   // neither a text list nor the info lists are handed out there
constexpr std::int32_t kLastTextSlot = 13;
constexpr std::int32_t kNumber77Version = 800;

}  // namespace

KparaPCInfoParam::KparaPCInfoParam()
{
    Values().texts[0].AssignText("");
}

// Reads the members in the order Write stores them. The slot table gets its full size first, so
// Obtain only has to allocate the slots flagged as present; the others stay null. Normalize runs
// last, once every array has been filled from the image.
KparaPlaceParam::KparaPlaceParam(PkArchive& archive) : PkObject(archive)
{
    KparaReadWordArray(archive, m_numbers);
    KparaReadPairArray(archive, m_values);
    KparaReadStringArray(archive, m_texts);
    const std::uint32_t slots = archive.ReadCount(4);
    if (!m_slots.Resize(static_cast<std::int32_t>(slots)))
        archive.Corrupt();
    for (std::int32_t i = 0; i < m_slots.Count(); ++i) {
        if (archive.ReadBe<std::uint32_t>() == 0)
            continue;
        KparaPlaceSlot* slot = Obtain(i);
        if (!slot)
            archive.Corrupt();
        if (i == kInfoSlot)
            KlayReadSized(archive, slot->infoLists, 4, [&](KlayWordArray& list) { KrulReadRefArray(archive, list); });
        else
            KparaReadStringArray(archive, slot->texts);
    }
    // Older images end after the slots, so reading a tagged-list count from them would run past
    // their data; m_tagged then stays empty.
    if (archive.Version() >= kTaggedVersion) {
        KlayReadSized(archive, m_tagged, 8, [&](KparaTaggedList& list) {
            list.tag = archive.ReadBe<std::int32_t>();
            KparaReadStringArray(archive, list.texts);
        });
    }
    Normalize();
}

KparaPlaceParam::~KparaPlaceParam()
{
    // ClearInfoLists finds the owned objects through slot 11, which FreeSlots would destroy. If a
    // PkException cuts the deletion short, FreeSlots still releases the remaining slots, but not
    // the objects they refer to.
    KparaDeleting(this, [this] { ClearInfoLists(); });   // before the slots go: they name the objects to delete
    FreeSlots();
}

// Brings loaded data to the fixed counts, then resets what older images did not define. Version
// 700 resets number 77, numbers 79 to 81 and text 22; version 900 keeps number 77 and resets the
// rest; version 1100 resets nothing.
void KparaPlaceParam::Normalize()
{
    const std::int32_t version = GetVersion();
    // The resize must come before the assignments below, since a short image may hold fewer than
    // 78 numbers or 23 texts and the fixed indices would lie outside the arrays.
    if (!m_numbers.Resize(kNumberCount) || !m_texts.Resize(kTextCount))
        return;   // a heap without room: the store reports it on the next write
    if (version < kNumber77Version)
        m_numbers.SetValueAt(77, 0);
    if (version < kTaggedVersion) {
        for (const std::int32_t n : {79, 80, 81})
            m_numbers.SetValueAt(n, 0);
        m_texts[22].AssignText("");
    }
}

void KparaPlaceParam::Write(PkArchive& archive)
{
    KparaWriteWordArray(archive, m_numbers);
    KparaWritePairArray(archive, m_values);
    KparaWriteStringArray(archive, m_texts);
    archive.WriteBe<std::int32_t>(m_slots.Count());
    for (std::int32_t i = 0; i < m_slots.Count(); ++i) {
        const KparaPlaceSlot* slot = m_slots[i];
        archive.WriteBe<std::int32_t>(slot ? 1 : 0);
        if (!slot)
            continue;
        // Only one member of a slot is stored, chosen by its index, and the constructor makes the
        // same choice when reading. Text put in slot 11, or info lists in any other slot, would
        // not be written.
        if (i == kInfoSlot)
            KlayWriteEach(archive, slot->infoLists,
                          [&](const KlayWordArray& list) { KrulWriteRefArray(archive, list); });
        else
            KparaWriteStringArray(archive, slot->texts);
    }
    KlayWriteEach(archive, m_tagged, [&](const KparaTaggedList& list) {
        archive.WriteBe<std::int32_t>(list.tag);
        KparaWriteStringArray(archive, list.texts);
    });
}

void KparaPlaceParam::FreeSlots()
{
    for (std::int32_t i = 0; i < m_slots.Count(); ++i) {
        if (KparaPlaceSlot* slot = m_slots[i]) {
            // Slots are built by placement new in blocks from the array's heap, so each needs an
            // explicit destructor call and then a Free on that same heap; a plain delete would not
            // match.
            slot->~KparaPlaceSlot();
            m_slots.Heap()->Free(slot);
            m_slots[i] = nullptr;
        }
    }
    m_slots.Free();
}

void KparaPlaceParam::ReleaseMembers()
{
    m_numbers.Free();
    m_values.Free();
    m_texts.Free();
    FreeSlots();
    m_tagged.Free();
}

// Grows the table only when the index lies beyond it and builds a slot only where the pointer is
// null, so an existing slot comes back with its contents. The index must not be negative; callers
// check that.
KparaPlaceSlot* KparaPlaceParam::Obtain(std::int32_t index)
{
    if (index >= m_slots.Count() && !m_slots.Resize(index + 1))
        return nullptr;
    if (!m_slots[index]) {
        void* block = m_slots.Heap()->Alloc(sizeof(KparaPlaceSlot));
        if (!block)
            return nullptr;
        m_slots[index] = ::new (block) KparaPlaceSlot();
    }
    return m_slots[index];
}

const KparaPlaceSlot* KparaPlaceParam::SlotAt(std::int32_t index) const
{
    return index >= 0 && index < m_slots.Count() ? m_slots[index] : nullptr;
}

KlayStringArray* KparaPlaceParam::GetStringList(std::int32_t slot)
{
    if (slot < 0 || slot > kLastTextSlot || slot == kInfoSlot || slot == kNoTextSlot) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    // Making a slot changes what Write stores, so the object is marked before Obtain. Asking for
    // slot 13 of an empty table grows it to 14 entries, with 0 to 12 left null.
    if (!SlotAt(slot))
        SetModified();
    KparaPlaceSlot* made = Obtain(slot);
    return made ? &made->texts : nullptr;
}

std::int32_t KparaPlaceParam::GetInfoListCount() const
{
    const KparaPlaceSlot* slot = SlotAt(kInfoSlot);
    return slot ? slot->infoLists.Count() : 0;
}

std::int32_t KparaPlaceParam::GetInfoCount(std::int32_t list) const
{
    if (list < 0 || list >= GetInfoListCount())
        return 0;
    return SlotAt(kInfoSlot)->infoLists[list].Count();
}

int KparaPlaceParam::SetInfoCount(std::int32_t list, std::int32_t count)
{
    SetModified();
    if (list < 0 || list >= GetInfoListCount() || count < 0)
        return 0;
    // The range check above also proves that slot 11 exists, because GetInfoListCount gives 0
    // without it and every index is then refused.
    KlayWordArray& references = m_slots[kInfoSlot]->infoLists[list];
    if (count == references.Count())
        return 1;
    if (references.Count() < count) {
        references.Reserve(count);
        PkDatabase* database = GetDatabase();
        while (references.Count() < count) {
            // When no object can be made, a null reference is added instead, so the count still
            // advances and the loop ends.
            const auto* info = database ? new (database) KparaPCInfoParam() : nullptr;
            const KlayWord item = KlayWordArray::FromEntry(info ? info->GetRodEntry() : nullptr);
            if (!references.InsertAt(references.Count(), item))
                break;
        }
    } else {
        // While this mark lives, an info reference that leads back to this object is passed over.
        // Deletion goes from the end: shrinking 5 to 3 deletes indices 4 and 3, then cuts the
        // array.
        KparaOwnerDeletion running(this);
        for (std::int32_t i = references.Count() - 1; i >= count; --i)
            KparaDeleteEntryObject(references.EntryAt(i));
        references.Resize(count);
    }
    SetModified();
    return 1;
}

void KparaPlaceParam::ClearInfoLists()
{
    SetModified();
    KparaPlaceSlot* slot = SlotAt(kInfoSlot) ? m_slots[kInfoSlot] : nullptr;
    if (!slot)
        return;
    // Each list is emptied through SetInfoCount, which looks the slot up again in m_slots, so the
    // slot must stay in the table until the loop is done. Clearing the pointer afterwards keeps
    // FreeSlots from releasing the same block twice.
    for (std::int32_t list = 0; list < slot->infoLists.Count(); ++list)
        SetInfoCount(list, 0);
    slot->~KparaPlaceSlot();
    m_slots.Heap()->Free(slot);
    m_slots[kInfoSlot] = nullptr;
}
