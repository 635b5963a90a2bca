// The layer reference tables and sets: see kpara_layer_refs.h.
#include "model/params/kpara_layer_refs.h"

#include "model/params/kpara_bitmap.h"
#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"

namespace {

// The range test comes before ObjectAt, so an index outside the array gives null without a load,
// and the cast turns an object of another class into null as well.
template <class T>
T* TargetAt(const KlayWordArray& references, std::int32_t i)
{
    return i >= 0 && i < references.Count() ? dynamic_cast<T*>(references.ObjectAt(i)) : nullptr;
}

}  // namespace

KparaLayerRefs::KparaLayerRefs()
{
    SetModified();
    PkDatabase* database = GetDatabase();
    for (std::int32_t k = 0; k < kBitmapCount; ++k) {
        // Without a database a null reference is still appended, so the array has six items either
        // way and k keeps its meaning as a position.
        const auto* bitmap = database ? new (database) KparaBitmap() : nullptr;
        m_bitmaps.InsertAt(m_bitmaps.Count(), KlayWordArray::FromEntry(bitmap ? bitmap->GetRodEntry() : nullptr));
    }
}

KparaLayerRefs::KparaLayerRefs(PkArchive& archive) : PkObject(archive)
{
    KparaReadString(archive, m_name);
    KrulReadRefArray(archive, m_bitmaps);
}

KparaLayerRefs::~KparaLayerRefs()
{
    KparaDeleting(this, [this] {
        SetModified();
        KparaDeleteTargets(m_bitmaps);
    });
}

void KparaLayerRefs::Write(PkArchive& archive)
{
    KparaWriteString(archive, m_name);
    KrulWriteRefArray(archive, m_bitmaps);
}

void KparaLayerRefs::ReleaseMembers()
{
    m_name.Clear();
    m_bitmaps.Free();
}

KparaBitmap* KparaLayerRefs::BitmapAt(std::int32_t k) const
{
    return TargetAt<KparaBitmap>(m_bitmaps, k);
}

void KparaLayerRefs::CopyBitmaps(const KlayWordArray& other)
{
    if (&other == &m_bitmaps)
        return;
    SetModified();
    for (std::int32_t k = 0; k < kBitmapCount; ++k) {
        // Pads a shorter array with nulls up to index k: with 4 items and k = 4 it appends 4 + 1 -
        // 4 = 1. The padded position holds no bitmap, so the copy below passes over it.
        if (k >= m_bitmaps.Count())
            m_bitmaps.AppendNull(k + 1 - m_bitmaps.Count());
        KparaBitmap* mine = BitmapAt(k);
        const KparaBitmap* theirs = TargetAt<KparaBitmap>(other, k);
        if (mine && theirs)
            mine->Assign(*theirs);
    }
}

int KparaLayerRefsTbl::CopyFrom(KparaParaBase* other)
{
    auto* source = dynamic_cast<KparaLayerRefsTbl*>(other);
    if (!source || source == this)
        return 0;
    Assign(*source);
    return 1;
}

KparaLayerRefsTbl& KparaLayerRefsTbl::Assign(KparaLayerRefsTbl& other)
{
    if (&other == this)
        return *this;
    {
        // This table's own entries may include the source; the mark makes DeleteEntries pass over
        // it. The scope ends with the deletion, before the copying starts.
        KparaKeepAlive keep(&other);
        DeleteEntries();
    }
    MutableEntries().Reserve(other.Count());
    // One set is appended per source entry, even where the source's reference is null, so index i
    // means the same entry in both tables in the second loop.
    for (std::int32_t i = 0; i < other.Count(); ++i)
        AddSet(nullptr);
    for (std::int32_t i = 0; i < other.Count(); ++i) {
        KparaLayerRefs* mine = SetAt(i);
        const KparaLayerRefs* theirs = other.SetAt(i);
        if (!mine || !theirs || mine == theirs)
            continue;
        mine->SetModified();
        mine->Name().Assign(theirs->Name());
        mine->CopyBitmaps(theirs->Bitmaps());
    }
    return *this;
}

KparaLayerRefs* KparaLayerRefsTbl::AddSet(const char* name)
{
    PkDatabase* database = GetDatabase();
    auto* set = database ? new (database) KparaLayerRefs() : nullptr;
    AppendEntry(set);
    if (set)
        set->Name().AssignText(name);
    return set;
}
