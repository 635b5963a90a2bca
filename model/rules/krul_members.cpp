// Member helpers of the design-rule classes: see krul_members.h.
#include "model/rules/krul_members.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"
#include "model/layout/klay_messages.h"
#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_object.h"

// Carries out the shared work on pinned references, reference arrays and electrical-net values.
// Setting a pinned reference unpins the old target while the member still names it, and only then
// takes the new one. The array helpers differ in how they treat an index and in whether they
// report a bad one.
void KrulPinnedRef::Set(const PkObject* object)
{
    m_ref.Unpin();
    m_ref.Clear();
    m_ref.AssignPinned(object);
}

PkObject* KrulItemAt(const KlayWordArray& array, std::int32_t index)
{
    // Keeps only the low 16 bits: 65536 reads item 0, and -1 becomes 65535, which is reported
    // unless the array is longer than that.
    const auto i = static_cast<std::uint16_t>(index);
    if (i >= array.Count()) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return array.ObjectAt(i);
}

void KrulDeleteObject(PkObject* object)
{
    if (object)
        KparaDeleteEntryObject(object->GetRodEntry());
}

int KrulDeleteSlot(PkObject* owner, KlayWordArray& array, std::int32_t index)
{
    // The index is checked at full width here, so -1 is refused rather than wrapped; a bad index
    // and an empty slot end in the same report.
    PkObject* object = index >= 0 && index < array.Count() ? array.ObjectAt(index) : nullptr;
    if (!object)
        return KgeoPostError(KlayMsgNotFound);
    owner->SetModified();
    KrulDeleteObject(object);
    // The slot is emptied, not removed, so later items keep their indexes: deleting item 1 of 3
    // leaves a count of 3.
    array.SetEntryAt(index, nullptr);
    return 1;
}

void KrulDeleteAllItems(KlayWordArray& array)
{
    // Must run before the array is emptied, since the items are what name the targets.
    KparaDeleteTargets(array);
    array.RemoveAll();
}

bool KrulSetItem(KlayWordArray& array, std::int32_t index, const PkObject* object)
{
    KlayWord* item = array.ElementAt(index);
    if (!item)
        return false;
    *item = KlayWordArray::FromEntry(object ? object->GetRodEntry() : nullptr);
    return true;
}

std::int32_t KrulFirstFreeItem(const KlayWordArray& array)
{
    for (std::int32_t i = 0; i < array.Count(); ++i)
        if (!array.EntryAt(i))
            return i;
    // With no gap this is one past the last item, so KrulSetItem at that index appends: two filled
    // items give 2, while a null between two filled ones gives 1.
    return array.Count();
}

void KrulEnetValues::Read(PkArchive& archive)
{
    e1 = archive.ReadBe<float>();
    e2 = archive.ReadBe<float>();
    e3 = archive.ReadBe<float>();
    // The two integers sit between the reals, so the order cannot be regrouped by type; Write
    // keeps the same sequence.
    e4 = archive.ReadBe<std::int32_t>();
    e5 = archive.ReadBe<std::int32_t>();
    e6 = archive.ReadBe<float>();
    e7 = archive.ReadBe<float>();
    e8 = archive.ReadBe<float>();
    e9 = archive.ReadBe<float>();
    e10 = archive.ReadBe<std::int32_t>();
}

void KrulEnetValues::Write(PkArchive& archive) const
{
    archive.WriteBe<float>(e1);
    archive.WriteBe<float>(e2);
    archive.WriteBe<float>(e3);
    archive.WriteBe<std::int32_t>(e4);
    archive.WriteBe<std::int32_t>(e5);
    archive.WriteBe<float>(e6);
    archive.WriteBe<float>(e7);
    archive.WriteBe<float>(e8);
    archive.WriteBe<float>(e9);
    archive.WriteBe<std::int32_t>(e10);
}
