// KrulRuleUnit (class 14034): a named block of rule values of the design rule, kept in the design rule's
// dictionary of rule units by its name. Design-rule stacks name units in their entries and count in the
// unit's use count. This system keeps the values and lists and writes them back; none is interpreted.
// Stored after the object header, big-endian:
//
//   reference         successor in its dictionary bucket
//   238 x u32         first value table (one run of 952 bytes)
//   238 x u32         second value table
//   string member     the name (the dictionary key)
//   u32 n; n x i32    first integer list
//   u32 n; n x i32    second integer list
//   i16               kept
//   u16               useCount: design-rule stack entries that name the unit
//   six clearance lists, each u32 count n then n clearances (krul_clearances.h), in this order:
//     name-name (first set), name-item (first set, first list), name-item (first set, second list),
//     name-name (second set), name-item (second set, first list), name-item (second set, second list)
//
// Written lists leave out their empty clearances (a name-name clearance of value -1, a name-item clearance
// without name); the lists in memory keep them. No property list.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"
#include "model/netlist/kpcb_dict_link.h"
#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_clearances.h"

#include <cstring>
#include <new>

using KrulNameNameList = KlayHeapArray<KrulNameNameClearance>;
using KrulNameItemList = KlayHeapArray<KrulNameItemClearance>;

// Inserts a copy of a clearance at a position of a list (0 to the count; the later ones move up): 1; 0
// for a position outside that range or when the heap has no room.
template <class Clearance>
int KrulInsertClearance(KlayHeapArray<Clearance>& list, std::int32_t position, const Clearance& source)
{
    if (position < 0 || position > list.Count() || !list.AppendDefault(1))
        return 0;
    Clearance* items = list.Items();
    const std::int32_t last = list.Count() - 1;
    items[last].~Clearance();
    std::memmove(static_cast<void*>(items + position + 1), static_cast<const void*>(items + position),
                 std::size_t(last - position) * sizeof(Clearance));
    new (items + position) Clearance();
    items[position].CopyFrom(source);
    return 1;
}

class KrulRuleUnit : public KlayObject {
    PK_PERSISTENT_CLASS(KrulRuleUnit, KrulClassRuleUnit)

public:
    static constexpr int kTableSize = 238;
    enum Set : int { FirstSet = 0, SecondSet = 1 };

    explicit KrulRuleUnit(const char* name);
    explicit KrulRuleUnit(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    void SetDictNext(KlayObject* next) override { m_dictNext.Set(this, next); }
    KlayObject* GetDictNext() override { return m_dictNext.Get(this); }
    const char* GetDictName() override { return m_name.Text(); }
    const char* Name() const { return m_name.Text(); }

    std::uint32_t tables[2][kTableSize] = {};
    KlayWordArray integers[2];
    std::int16_t value7 = 0;
    std::uint16_t useCount = 0;
    // Per set: the name-name list and the two name-item lists.
    KrulNameNameList nameNames[2];
    KrulNameItemList nameItems[2][2];

private:
    KpcbDictLink m_dictNext;
    KlayString m_name;
};
