// KparaTextSizeTable (class 17065): a table of text sizes, derived from PkObject directly. Stored
// (big-endian, no version branch):
//
//   i32 entry count n; i32 value; n entries of 5 × i32 (20 bytes each)
//
// A new entry holds 100000, 100000, 0, 0, 10000. An entry count that is negative or that the rest of the
// image cannot hold refuses the image.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/params/kpara_class_ids.h"
#include "objectdb/pk_object.h"

#include <array>
#include <cstdint>

struct KparaTextSize {
    std::array<std::int32_t, 5> values{100000, 100000, 0, 0, 10000};
};

class KparaTextSizeTable final : public PkObject {
    PK_PERSISTENT_CLASS(KparaTextSizeTable, KparaClassTextSizeTable)

public:
    KparaTextSizeTable() = default;
    explicit KparaTextSizeTable(PkArchive& archive);

    void Write(PkArchive& archive) override;
    // Returns the entries' storage (an object released from memory is not destroyed).
    void ReleaseMembers() override { m_entries.Free(); }

    KlayHeapArray<KparaTextSize>& Entries() { return m_entries; }
    std::int32_t Value() const { return m_value; }
    void SetValue(std::int32_t value);

private:
    KlayHeapArray<KparaTextSize> m_entries;
    std::int32_t m_value = 0;
};
