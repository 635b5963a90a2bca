// The three small classes that complete the logical board; the viewer does not interpret them, they load,
// delete and write back exactly. Stored after the object header, big-endian:
//
//   KpcbGate (11011)       property list; string member (kept); u16, u16 (kept); two reference arrays
//                          (u32 count, ids) of objects the gate owns
//   KpcbGateTerm (11010)   u16, u16; 2 references; reference array (kept; emptied, targets left, on
//                          deletion); i32 from version 1100, before it u16 (loaded unsigned)
//   KpcbBoardTerm (11005)  string member; reference (both kept)
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"
#include "model/netlist/kpcb_class_ids.h"

class KpcbGate : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KpcbGate, KpcbClassGate)

public:
    KpcbGate() = default;
    explicit KpcbGate(PkArchive& archive);
    // Deletes the objects of both arrays.
    ~KpcbGate() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KlayString text;
    std::uint16_t values[2] = {};
    KlayWordArray owned[2];
};

class KpcbGateTerm : public KlayObject {
    PK_PERSISTENT_CLASS(KpcbGateTerm, KpcbClassGateTerm)

public:
    KpcbGateTerm() = default;
    explicit KpcbGateTerm(PkArchive& archive);
    ~KpcbGateTerm() override { kept.RemoveAll(); }

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    std::uint16_t values[2] = {};
    KlayRef refs[2];
    KlayWordArray kept;
    std::int32_t value6 = 0;
};

class KpcbBoardTerm : public KlayObject {
    PK_PERSISTENT_CLASS(KpcbBoardTerm, KpcbClassBoardTerm)

public:
    KpcbBoardTerm() = default;
    explicit KpcbBoardTerm(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KlayString text;
    KlayRef ref;
};
