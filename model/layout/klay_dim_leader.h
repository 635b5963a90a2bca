// KlayDimLeader (class 12069, primitive kind 22): a leader text on a board or footprint: a dimension text
// with an arrow and leader points (pattern/kpat_dim_leader_text.h) as its own figure. Stored after the
// primitive base part (big-endian):
//
//   the leader text record (klay_dim_records.h, without a type code); u16 values 1 to 3; u8 byte 1;
//   u8 byte 2
#pragma once

#include "model/layout/klay_dim_records.h"
#include "model/layout/klay_figure_prim.h"
#include "pattern/kpat_dim_leader_text.h"

template <>
struct KlayShapeRecord<KpatDimLeaderText> {
    static void Write(PkArchive& a, const KpatDimLeaderText& f) { KlayWriteDimRecord(a, f); }
    static void Read(PkArchive& a, KpatDimLeaderText& f, int) { KlayReadDimRecord(a, f); }
    static void Release(KpatDimLeaderText& f) { f.FreeTexts(); }
};

class KlayDimLeader : public KlayFigurePrim<KlayDimLeader, KpatDimLeaderText, KlayPrimDimLeader, false> {
    PK_PERSISTENT_CLASS(KlayDimLeader, KlayClassDimLeader)

public:
    explicit KlayDimLeader(const KpatDimLeaderText& text) : KlayFigurePrim(text) {}
    explicit KlayDimLeader(PkArchive& archive);

    void Write(PkArchive& archive) override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    // Base attributes, the three values and two bytes; 1.
    int CopyAttributes(KlayLayoutPrim* source) override;
    int Detach() override;
    KlayLayoutPrim* CreateNounReferIn(KlayLayout* target) override;

    std::uint16_t values[3] = {};
    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;
};
