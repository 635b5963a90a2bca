// KrulEnetNetclass (class 14058): the class values of the electrical nets that name it. Stored after the
// object header, big-endian; every member is read only from version 900 (an older class loads with no
// texts, an empty property list and zero values) and always written:
//
//   property list; string member: the name; string member (kept); E1-E10 (krul_members.h); i32 value14;
//   u16 flags (bit 0: the shield flag); i32 value16; i32 value17; i16 value18; string member: text19;
//   i32 value20; string member: text21
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_string.h"
#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_members.h"

class KrulEnetNetclass : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulEnetNetclass, KrulClassEnetNetclass)

public:
    explicit KrulEnetNetclass(const char* name = nullptr) { this->name.AssignText(name); }
    explicit KrulEnetNetclass(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    bool ShieldFlag() const { return (flags & 1) != 0; }

    KlayString name;
    KlayString text3;
    KrulEnetValues values{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::int32_t value14 = 0;
    std::uint16_t flags = 0;
    std::int32_t value16 = 0;
    std::int32_t value17 = 0;
    std::int16_t value18 = 0;
    KlayString text19;
    std::int32_t value20 = 0;
    KlayString text21;
};
