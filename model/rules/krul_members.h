// Member helpers shared by the design-rule classes: the pinned reference (a reference that keeps its target
// in memory while it names it), the access to the objects of reference arrays by a 16-bit index with the
// family's error reports, the deletion of owned targets, the use counts that counted objects keep of their
// users, and the ten electrical-net rule values E1 to E10 that a differential pair, an electrical-net bus
// and an electrical-net net class carry in the same order:
//
//   E1 E2 E3   f32 (single-precision, big-endian)    E6 E7 E8 E9   f32
//   E4 E5      i32                                    E10           i32
//
// A value that is not set is -1 (integers) or -1.0 (reals).
#pragma once

#include "model/layout/klay_fault.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_word_array.h"

#include <cstdint>

class PkArchive;
class PkObject;

// A pinned reference member. Setting it pins the new target and unpins the old one; the member's
// destruction (the holder's deletion, or a load constructor that throws) drops its pin. Stored as a
// reference. Unloading the holder frees it without destruction, as the store does with every member.
class KrulPinnedRef {
public:
    KrulPinnedRef() = default;
    ~KrulPinnedRef() { m_ref.Unpin(); }
    KrulPinnedRef(const KrulPinnedRef&) = delete;
    KrulPinnedRef& operator=(const KrulPinnedRef&) = delete;

    const KlayRef& Ref() const { return m_ref; }
    PkObject* Get() const { return m_ref.Get(); }
    template <class T>
    T* GetAs(const PkObject* holder) const
    {
        return KlayExpectClass<T>(m_ref.Get(), holder);
    }
    bool IsNull() const { return m_ref.IsNull(); }
    // Unpins the old target and pins the new one (null clears the member).
    void Set(const PkObject* object);
    void Drop() { Set(nullptr); }
    void Read(PkArchive& archive) { KpcbReadRefPinned(archive, m_ref); }
    void Write(PkArchive& archive) const { KlayWriteRef(archive, m_ref); }

private:
    KlayRef m_ref;
};

// The object of a reference item at an index taken as 16-bit unsigned: null for a null item or a deleted
// target; null after pushing 20004 when the index is not below the count.
PkObject* KrulItemAt(const KlayWordArray& array, std::int32_t index);
// The same as class T; a target of another class is damaged data.
template <class T>
T* KrulItemAs(const KlayWordArray& array, std::int32_t index, const PkObject* holder)
{
    return KlayExpectClass<T>(KrulItemAt(array, index), holder);
}
// The object of an item that is known to be below the count, without any report.
template <class T>
T* KrulItemOf(const KlayWordArray& array, std::int32_t i, const PkObject* holder)
{
    return KlayExpectClass<T>(array.ObjectAt(i), holder);
}
// The target of a reference member as class T (null for none; another class is damaged data).
template <class T>
T* KrulTarget(const KlayRef& ref, const PkObject* holder)
{
    return KlayExpectClass<T>(ref.Get(), holder);
}

// Deletes an object through its deleting destructor, passing over one whose deletion already runs (a
// damaged file may make an owner name itself); nothing for null.
void KrulDeleteObject(PkObject* object);
// Deletes the object of a slot of an owner's array, marks the owner modified and empties the slot: 1; 0
// after posting 20005 (severity 3) when the slot holds no object or the index is past the count.
int KrulDeleteSlot(PkObject* owner, KlayWordArray& array, std::int32_t index);
// Deletes every loadable target of a reference array and sets its count to 0, keeping the storage.
void KrulDeleteAllItems(KlayWordArray& array);
// Sets a reference item at an index (any index at or above 0; the array grows with null items to hold
// it). False for a negative index or when the heap has no room.
bool KrulSetItem(KlayWordArray& array, std::int32_t index, const PkObject* object);
// The first null item of an array, or its count when it has none.
std::int32_t KrulFirstFreeItem(const KlayWordArray& array);

// Adds delta to a use count of a counted object and marks the object modified; nothing for null.
template <class T, class Count>
void KrulCountUse(T* target, Count T::*count, int delta)
{
    if (!target)
        return;
    target->*count = static_cast<Count>(target->*count + delta);
    target->SetModified();
}

struct KrulEnetValues {
    float e1 = -1.0f, e2 = -1.0f, e3 = -1.0f;
    std::int32_t e4 = -1, e5 = -1;
    float e6 = -1.0f, e7 = -1.0f, e8 = -1.0f, e9 = -1.0f;
    std::int32_t e10 = -1;

    void Read(PkArchive& archive);
    void Write(PkArchive& archive) const;
};
