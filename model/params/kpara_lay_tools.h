// KparaLayTools (class 17032): the layout tool parameters of a design, derived from PkObject directly; the
// parameter root names it as its second tool object. The viewer reads bit 6 of the flag word (grid shown),
// display set 0, the layer attribute set and grid sets 1 to 3, and follows the first reference to the
// wiring holder (kpara_tool_holders.h). Everything else is kept and written back unchanged. Stored
// (big-endian; the embedded records in kpara_layer_attrs.h, kpara_layer_disps.h, kpara_grid_set.h):
//
//   u32      flag word
//   u32 × 3  references 1 to 3 (object identifiers, -1 for none); the object owns their objects
//   attribute set (embedded, may be absent)
//   u16 n    display sets; then n embedded display sets
//   4 boxes (i32 x1, y1, x2, y2; read with sorted corners); i32; 16 × i16; 2 × i16; 2 × u8; 3 × i32
//   option table (u32 count; i32 items); array of 8-byte units; array of string members
//   grid sets 1 to 4 (embedded, each may be absent)
//   4 × u8; one 8-byte unit; array of boxes; 2 × i16
//
// In memory there are always at least 4 display sets: a stored count below 4 is raised to 4, the added
// sets copying set 0, and the object then writes 4. Objects of versions below 803 and 900 are upgraded
// after reading and marked modified; reading anything else marks nothing.
#pragma once

#include "geometry/kgeo_box.h"
#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_string_array.h"
#include "model/layout/klay_word_array.h"
#include "model/layout/kpara_box_array.h"
#include "model/layout/krul_record_arrays.h"
#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_grid_set.h"
#include "model/params/kpara_layer_attrs.h"
#include "model/params/kpara_layer_disps.h"
#include "objectdb/pk_object.h"

#include <array>
#include <cstdint>
#include <optional>

// Members 8 to 13 and 18 to 21: kept and written back unchanged.
struct KparaLayToolsBlock {
    std::array<KgeoBox, 4> boxes{};
    std::int32_t number = 0;
    std::array<std::int16_t, 16> shorts{};
    std::array<std::int16_t, 2> shorts2{};
    std::array<std::uint8_t, 2> byteFlags{};   // bit 6 of the first one takes part in the 803 upgrade
    std::array<std::int32_t, 3> numbers{};
    std::array<std::uint8_t, 4> bytes{};
    std::uint64_t unit = 0;                    // 8 bytes, stored as one big-endian unit
    std::array<std::int16_t, 2> tail{};
};

class KparaLayTools final : public PkObject {
    PK_PERSISTENT_CLASS(KparaLayTools, KparaClassLayTools)

public:
    static constexpr int kMinDisplaySets = 4;
    static constexpr int kGridSetCount = 4;
    static constexpr std::uint32_t kGridShownBit = 0x40;
    static constexpr std::uint8_t kByteFlagBit = 0x40;
    static constexpr std::uint32_t kOptionBit17 = 0x20000;

    KparaLayTools();
    explicit KparaLayTools(PkArchive& archive);
    // Deletes the objects of references 2, 1 and 3, in this order.
    ~KparaLayTools() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // Bit 6 of the flag word (the grid is shown), 0 or 1.
    int HasFlag6() const { return (m_flags & kGridShownBit) ? 1 : 0; }
    // The layer attribute set, null when there is none; a plain read.
    const KparaLayerAttrs* GetLayerAttrs() const { return m_attrs ? &*m_attrs : nullptr; }
    // The display set of an index (taken as 16 bits), null when it is not below the number of sets; a
    // plain read.
    const KparaLayerDisps* GetDisplaySetAt(std::int32_t index) const;
    std::int32_t DisplaySetCount() const { return m_displays.Count(); }
    // Grid set 1 to 4 as index 0 to 3, null when absent or for another index.
    const KparaGridSet* GridSet(int index) const;
    const KlayRef& Reference(int index) const { return m_refs[static_cast<std::size_t>(index)]; }

    std::uint32_t Flags() const { return m_flags; }
    const KparaLayToolsBlock& Block() const { return m_block; }
    const KlayWordArray& Options() const { return m_options; }

private:
    void UpgradeOldVersion();
    std::int32_t SetTableBit17(bool on);

    std::uint32_t m_flags = 0;
    std::array<KlayRef, 3> m_refs;
    std::optional<KparaLayerAttrs> m_attrs;
    KlayHeapArray<KparaLayerDisps> m_displays;
    KparaLayToolsBlock m_block;
    KlayWordArray m_options;
    KrulPairArray m_pairs;
    KlayStringArray m_texts;
    std::array<std::optional<KparaGridSet>, kGridSetCount> m_grids;
    KparaBoxArray m_boxes;
};
