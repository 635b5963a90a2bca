// KlayRuleArea (class 12066, primitive kind 30): a surface carrying rule data: three texts, keyed entries
// and two values, all copied and written back unchanged. Stored after the primitive base part:
//
//   the surface record (old polygon form below 704); the linked object; text 1, text 2, text 3 (KlayString:
//   u16 length + 1, 0 for none, bytes and zero); u32 entry count n; n entries of i16 key 1, i16 key 2 and a
//   text; u16 value 1; u16 value 2
#pragma once

#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_geo_pat_shapes.h"
#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_string.h"

struct KlayRuleAreaEntry {
    std::int16_t key1 = -1;
    std::int16_t key2 = -1;
    KlayString text;
};

class KlayRuleArea : public KlayFigurePrim<KlayRuleArea, KpatSurface, KlayPrimRuleArea> {
    PK_PERSISTENT_CLASS(KlayRuleArea, KlayClassRuleArea)

public:
    explicit KlayRuleArea(const KpatSurface& surface) : KlayFigurePrim(surface) {}
    explicit KlayRuleArea(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    // Base attributes and properties, the texts, the entries (the target grows to the source's count;
    // entries beyond it stay) and the two values.
    int CopyAttributes(KlayLayoutPrim* source) override;
    KgeoFigure* CreateFigureCopy() override;

    // Room for count + n + 1 entries, then n new entries (keys -1, no text); false without room.
    bool GrowEntries(std::int32_t n);
    bool ResizeEntries(std::int32_t n) { return m_entries.Resize(n); }
    std::int32_t EntryCount() const { return m_entries.Count(); }
    KlayRuleAreaEntry& EntryAt(std::int32_t i) { return m_entries[i]; }
    KlayString& Text(int i) { return m_texts[i]; }

    std::uint16_t value1 = 0;
    std::uint16_t value2 = 0;

private:
    KlayString m_texts[3];
    KlayHeapArray<KlayRuleAreaEntry> m_entries;
};
