// KlayToeprint (class 12029): the land pattern of one pin of a footprint, a layout (klay_layout.h) of the
// primitives that draw the pin, with the pin's name, origin, an outline box and an optional table of point
// pairs that the viewer draws as lines. Among its primitives, the first carrying flag bit 0x40 and the
// first carrying 0x80 are its two flagged elements; a pair is held relative to their reference points
// (first point less the 0x40 element's, second less the 0x80 element's), so pairs follow the elements.
// Its layout kind is 202; it has no properties.
//
// Stored after the KlayLayout part (big-endian):
//
//   name (u16 length + 1, 0 for none; bytes and zero); i32 value 1; origin x, y; first corner x, y; second
//   corner x, y; [from version 812: u32 table flag, and when non-zero the pair table (klay_point_pair_table.h)];
//   [from version 1100: i32 value 2; before it value 2 reads as 512]
//
// After loading a toeprint of a version below 812 with both flagged elements gets the pair joining their
// reference points; loading never leaves it marked modified.
#pragma once

#include "geometry/kgeo_box.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_point_pair_table.h"
#include "model/layout/klay_string.h"

class KlayToeprint : public KlayLayout {
    PK_PERSISTENT_CLASS(KlayToeprint, KlayClassToeprint)

public:
    static constexpr std::int32_t kKind = 202;

    explicit KlayToeprint(const char* name);
    explicit KlayToeprint(PkArchive& archive);
    ~KlayToeprint() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    void AfterRead() override;
    std::int32_t LayoutKind() const override { return kKind; }
    KlayPropList* GetPropList() override { return nullptr; }
    KlayPropList* GetMutablePropList() override { return nullptr; }

    KgeoBox GetOutline() const { return KgeoBox(m_corner1, m_corner2); }
    // Entries of the pair table (16-bit); 0 without a table or without both flagged elements.
    std::int32_t GetPairCount() const;
    // 1 and the pair in board coordinates; 0 after pushing 20006 (no table) or 20004 (an element missing,
    // or an index beyond the table).
    int GetPointPairAt(KgeoPoint* first, KgeoPoint* second, std::int32_t index) const;
    // 1 and the index of the first pair equal to the two points; 0 after pushing 20006.
    int FindPointPair(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t* index) const;
    // 1 when the pair was added; 0 after pushing 20002 (already there) or 20006.
    int AddPointPair(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    const char* Name() const { return m_name.Text(); }
    KgeoPoint Origin() const { return m_origin; }
    void SetGeometry(const KgeoPoint& origin, const KgeoPoint& corner1, const KgeoPoint& corner2);
    const KlayPointPairTable* Pairs() const { return m_pairs; }
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;

private:
    void ReadFields(PkArchive& archive);
    void FreePairs();

    KlayString m_name;
    KgeoPoint m_origin{0, 0};
    KgeoPoint m_corner1{0, 0};
    KgeoPoint m_corner2{0, 0};
    KlayPointPairTable* m_pairs = nullptr;   // in the database heap
};

// The first element of a layout's list (in list order) whose flags carry bit 0x80 (0x40); null when none.
KlayLayoutPrim* KlayFirstFlag80Element(KlayLayout* layout);
KlayLayoutPrim* KpcbFindFirstFlag40(KlayLayout* layout);
// 1 when the layout has an element with bit 0x40 and one with bit 0x80.
int KlayHasBothFlagElements(KlayLayout* layout);
// The reference points of a layout's two flagged elements (0x40, 0x80); false when either is missing.
bool KlayFlaggedPoints(const KlayLayout* layout, KgeoPoint* first, KgeoPoint* second);
