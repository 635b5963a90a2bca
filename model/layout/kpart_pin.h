// The records of a pin assignment and of a function's gate table (kpart_pin_assign.h, kpart_function.h):
// pins, gate records and the group table. They are plain records in the heap of their owner's database, not
// objects of the directory; their owner stores them inside its own image. Stored forms (big-endian):
//
//   pin           property list (klay_prop_list.h); references: u32 count, object ids (-1 for none);
//                 head vector: u32 n, n u16 values, head[0] being the number of lists; head[0] lists, each
//                 u16 count and that many u16 values; i32 pad-name number; i32 second value
//   gate record   the references, head vector and lists of a pin (no properties, no words)
//   group table   short form (u16 numbers) or long form (u32 numbers): header value; group count G; G
//                 groups, each a count and that many values
//
// A pin keeps exactly four head values in memory (fewer stored are padded with 0, more are cut) and writes
// three, or four when the fourth is not 0; a gate record keeps what is stored and writes head[0] alone. A
// new pin has the head {0, 0xffff, 0, 0}, no lists, no references and both words -1. The group table has
// one group per listed function; its owner chooses the short form while it has fewer than 65535 records.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_prop_list.h"
#include "model/layout/klay_word_array.h"

#include <cstdint>

class PkArchive;
class PkObject;

using KpartValues = KlayHeapArray<std::uint16_t>;

// The head vector and the lists of a pin or gate record.
struct KpartPinLists {
    KpartValues head;
    KlayHeapArray<KpartValues> lists;

    // Reads the stored head vector and lists; keep > 0 brings the head to exactly that many values.
    void Read(PkArchive& archive, std::int32_t keep);
    // Writes the first n head values (zeros beyond the head), then the lists.
    void Write(PkArchive& archive, std::int32_t n) const;
    void Free();
};

struct KpartPin {
    explicit KpartPin(PkObject* owner);
    ~KpartPin() { Free(); }
    KpartPin(const KpartPin&) = delete;
    KpartPin& operator=(const KpartPin&) = delete;

    KlayPropList* GetPropList() { return &props; }
    void Read(PkArchive& archive);
    void Write(PkArchive& archive) const;
    void Free();

    KlayPropList props;
    KlayWordArray refs;
    KpartPinLists lists;
    std::int32_t padNameNumber = -1;   // 1-based index into the pad name table (KR4)
    std::int32_t secondValue = -1;
};

struct KpartGateRecord {
    void Read(PkArchive& archive);
    void Write(PkArchive& archive) const;
    void Free();

    KlayWordArray refs;
    KpartPinLists lists;
};

// Pins by pointer, so that a pin keeps its address while the list grows.
class KpartPinList {
public:
    KpartPinList() = default;
    ~KpartPinList() { Free(); }
    KpartPinList(const KpartPinList&) = delete;
    KpartPinList& operator=(const KpartPinList&) = delete;

    std::int32_t Count() const { return m_pins.Count(); }
    KpartPin* At(std::int32_t i) const { return i >= 0 && i < m_pins.Count() ? m_pins[i] : nullptr; }
    // Count := n: new pins (owned by `owner`) appended, surplus pins destroyed; false without room.
    bool Resize(std::int32_t n, PkObject* owner);
    void Free();

private:
    KlayHeapArray<KpartPin*> m_pins;
};

class KpartGroupTable {
public:
    static constexpr std::int32_t kShortFormLimit = 65535;

    KpartGroupTable() = default;
    ~KpartGroupTable() { Free(); }
    KpartGroupTable(const KpartGroupTable&) = delete;
    KpartGroupTable& operator=(const KpartGroupTable&) = delete;

    void Read(PkArchive& archive, bool longForm);
    void Write(PkArchive& archive, bool longForm) const;
    void Free();

    std::int32_t header = 0;
    KlayHeapArray<KlayHeapArray<std::int32_t>> groups;   // group i (from 1) at index i - 1
};
