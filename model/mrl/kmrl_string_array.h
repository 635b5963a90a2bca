// KmrlStringArray: the manufacturing library's array of string members (klay_string.h), kept in the heap
// that owns the array's own address and grown to exactly the size needed. Stored form:
//
//   u32 count n; n string members (u16 L counting the zero, 0 for a null member; L bytes)
//
// Reading appends the stored items (a caller that wants only them empties the array first); a count that
// the rest of the image cannot hold refuses the image before anything is allocated.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_string.h"

#include <cstdint>

class PkArchive;

class KmrlStringArray : protected KlayHeapArray<KlayString> {
public:
    using KlayHeapArray::Capacity;
    using KlayHeapArray::Count;
    using KlayHeapArray::operator[];

    // Count := n: new items are null strings bound to the array's heap (a larger n reallocates to exactly n
    // items); items dropped are destroyed, their texts freed. False when the heap has no room.
    bool Resize(std::int32_t n);
    // Inserts a copy of the string at index (index = count appends). False for an index outside 0 to count
    // or when the heap has no room.
    bool InsertCopy(std::int32_t index, const KlayString& string);
    // Makes this array a copy of another one (a distinct array).
    void Assign(const KmrlStringArray& other);
    // Every string destroyed, count 0, the storage given back.
    void Free() { KlayHeapArray::Free(); }

    friend void KmrlReadStringArray(PkArchive& archive, KmrlStringArray& array);

private:
    bool OpenGap(std::int32_t index);
};

void KmrlWriteStringArray(PkArchive& archive, const KmrlStringArray& array);
void KmrlReadStringArray(PkArchive& archive, KmrlStringArray& array);

inline void KmrlReadMember(PkArchive& archive, KmrlStringArray& array) { KmrlReadStringArray(archive, array); }
inline void KmrlWriteMember(PkArchive& archive, const KmrlStringArray& array) { KmrlWriteStringArray(archive, array); }
inline void KmrlReleaseMember(KmrlStringArray& array) { array.Free(); }
inline void KmrlCopyMember(KmrlStringArray& to, const KmrlStringArray& from) { to.Assign(from); }
