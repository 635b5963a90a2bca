// The placement parameters: KparaPlaceParam (class 17026) and the component-info objects it owns,
// KparaPCInfoParam (class 17029), both derived from PkObject directly. A placement parameter keeps numeric
// settings, 8-byte values, texts, a table of optional slots and tagged text lists; slot 11 holds the info
// lists, lists of references to component-info objects of the same database, which are deleted with it.
// Stored (big-endian):
//
//   KparaPlaceParam
//     u32 n; n × i32                       numbers (exactly 82 after loading)
//     u32 m; m × 8-byte unit               values
//     u32 t; t string members              texts (exactly 23 after loading)
//     u32 s; s slots, each: u32 presence (1 present, 0 absent; any non-zero reads as present), then
//       slot 11:        u32 L; L reference arrays (u32 c; c object identifiers, -1 for none)
//       any other slot: u32 c; c string members
//     u32 g; g tagged lists (i32 tag; u32 c; c string members)   only in images of version 1100 and later
//   KparaPCInfoParam
//     i32; string member; 4 × i32; i16; 2 × u8        (a new one: 0, "", 0, 0, 0, 0, 0, 0, 0)
//
// Every load normalises: numbers and texts are cut or grown to 82 and 23 (numbers added 0, texts added
// null); below version 800 number 77 is 0; below 1100 numbers 79 to 81 are 0 and text 22 is "". The writer
// always writes the current layout, tagged lists included.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_string_array.h"
#include "model/layout/klay_word_array.h"
#include "model/layout/kpara_rec_array.h"
#include "model/layout/krul_record_arrays.h"
#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_flat_object.h"
#include "objectdb/pk_object.h"

#include <cstdint>

class KparaPCInfoParam final : public KparaFlatObject<"i t 4i h 2b"> {
    PK_PERSISTENT_CLASS(KparaPCInfoParam, KparaClassPCInfoParam)

public:
    // A new object: every number 0, the text "".
    KparaPCInfoParam();
    using KparaFlatObject::KparaFlatObject;
};

// A slot of the slot table: the info lists at slot 11, a text list at any other.
struct KparaPlaceSlot {
    KlayStringArray texts;
    KparaRecArray infoLists;
};

struct KparaTaggedList {
    std::int32_t tag = 0;
    KlayStringArray texts;
};

class KparaPlaceParam final : public PkObject {
    PK_PERSISTENT_CLASS(KparaPlaceParam, KparaClassPlaceParam)

public:
    static constexpr std::int32_t kNumberCount = 82;
    static constexpr std::int32_t kTextCount = 23;
    static constexpr std::int32_t kInfoSlot = 11;
    // The first version whose images carry the tagged lists.
    static constexpr std::int32_t kTaggedVersion = 1100;

    KparaPlaceParam() = default;
    explicit KparaPlaceParam(PkArchive& archive);
    // Deletes the component-info objects first, then frees the lists.
    ~KparaPlaceParam() override;

    void Write(PkArchive& archive) override;
    // Frees the storage of every member; the component-info objects stay.
    void ReleaseMembers() override;

    // The text list of slot 0 to 10 or 13, made (and the table grown) when absent, the object then marked
    // modified; null for another slot (20004 pushed) or when the heap has no room.
    KlayStringArray* GetStringList(std::int32_t slot);
    // The number of info lists; 0 without slot 11.
    std::int32_t GetInfoListCount() const;
    // The number of references in an info list; 0 for another index or without slot 11.
    std::int32_t GetInfoCount(std::int32_t list) const;
    // Makes an info list hold `count` component-info objects: new ones made in this object's database, the
    // last ones deleted. Marks the object modified, whatever the outcome. 1, or 0 for a list outside the
    // info lists or a negative count.
    int SetInfoCount(std::int32_t list, std::int32_t count);
    // Deletes every component-info object and the info lists; slot 11 becomes absent.
    void ClearInfoLists();

    // The slot of an index, null when absent or beyond the table.
    const KparaPlaceSlot* SlotAt(std::int32_t index) const;
    std::int32_t SlotCount() const { return m_slots.Count(); }
    KlayWordArray& Numbers() { return m_numbers; }
    KrulPairArray& ValueList() { return m_values; }
    KlayStringArray& Texts() { return m_texts; }
    KlayHeapArray<KparaTaggedList>& TaggedLists() { return m_tagged; }

private:
    KparaPlaceSlot* Obtain(std::int32_t index);
    void FreeSlots();
    void Normalize();

    KlayWordArray m_numbers;
    KrulPairArray m_values;
    KlayStringArray m_texts;
    KlayHeapArray<KparaPlaceSlot*> m_slots;
    KlayHeapArray<KparaTaggedList> m_tagged;
};
