// KlayFootPadstkPos (class 12049, primitive kind 13): a padstack position of a footprint: a list of
// (key, padstack number) pairs naming padstacks of the library's padstack manager, at a position with an
// angle. Placing the footprint turns it into a padstack reference to the padstack of the first pair whose
// key and number are both non-zero. Stored after the primitive base part (big-endian):
//
//   dot record (x, y); u32 pair count n; n pairs of u16 key (0 = empty), u16 padstack number; angle (float)
//
// The angle is kept in [0, 360) (floating remainder of a division by 360, plus 360 when negative).
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_placement_prim.h"

struct KlayPadstkPair {
    std::uint16_t key = 0;
    std::uint16_t number = 0;
};

class KlayFootPadstkPos : public KlayPlacementPrim<KlayFootPadstkPos, KlayPrimFootPadstkPos> {
    PK_PERSISTENT_CLASS(KlayFootPadstkPos, KlayClassFootPadstkPos)

public:
    KlayFootPadstkPos(const KgeoPoint& point, double angle);
    explicit KlayFootPadstkPos(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    void SetAngle(double degrees) override;
    double GetAngle() const override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    int IsInside(const KgeoFigure& figure, int optional = 0) const override;
    // A padstack reference in the target layout; null after posting 20609 (no pair with a key and a
    // number) or 20607 (no such padstack).
    KlayLayoutPrim* CreateNounReferIn(KlayLayout* target) override;

    // The pair of a key; null when none.
    const KlayPadstkPair* FindKey(std::uint16_t key) const;
    // n more pairs (0, 0); false without room.
    bool AppendPairs(std::int32_t n);
    bool ResizePairs(std::int32_t n);
    void FreePairs() { m_pairs.Free(); }
    // Appends one pair (marking modified); false without room.
    bool AddPair(std::uint16_t key, std::uint16_t number);
    std::int32_t PairCount() const { return m_pairs.Count(); }
    const KlayPadstkPair& PairAt(std::int32_t i) const { return m_pairs[i]; }

private:
    void ReadPairs(PkArchive& archive);

    KlayHeapArray<KlayPadstkPair> m_pairs;
    float m_angle = 0;
};
