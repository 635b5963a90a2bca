// The skew group and the net-terminal group of the rule data: lists of rule objects, pinned while listed,
// that this system keeps and writes back unchanged. Stored after the object header, big-endian; the
// members are read only from version 815 (older groups load empty, with zero values) and always written:
//
//   KrulSkewgroup (class 14064)      property list; string member: the name; pinned reference list (u32
//                                    count, identifiers, -1 for none); i32 x 6
//   KrulNettermgroup (class 14063)   property list; pinned reference list
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_string.h"
#include "model/mrl/kmrl_entry_arrays.h"
#include "model/rules/krul_class_ids.h"

class KrulSkewgroup : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulSkewgroup, KrulClassSkewgroup)

public:
    explicit KrulSkewgroup(const char* name = nullptr) { this->name.AssignText(name); }
    explicit KrulSkewgroup(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KlayString name;
    KmrlRefArray members;
    std::int32_t values[6] = {};
};

class KrulNettermgroup : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulNettermgroup, KrulClassNettermgroup)

public:
    KrulNettermgroup() = default;
    explicit KrulNettermgroup(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KmrlRefArray members;
};
