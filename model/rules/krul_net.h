// KrulNet (class 14019): a net of the rule netlist (krul_netlist.h), kept in its net dictionary by name.
// It counts its users: the function terminals and component terminals whose net it is and the bus entries
// that name it; the setters of those users keep the counts. Stored after the object header, big-endian:
//
//   reference        successor in its dictionary bucket
//   property list
//   string member    the name (the dictionary key)
//   i16              kept
//   u32              funcTermCount   (before version 1100: u16, read unsigned)
//   u32              compTermCount   (before version 1100: u16, read unsigned)
//   u16              busCount
//
// Written always in the current form. A net does not take itself out of its dictionary when deleted: the
// netlist does that (KrulNetlist::DeleteNet).
#pragma once

#include "model/layout/klay_object.h"
#include "model/netlist/kpcb_named.h"
#include "model/rules/krul_class_ids.h"

class KrulNet : public KpcbNamed<KlayObject> {
    PK_PERSISTENT_CLASS(KrulNet, KrulClassNet)

public:
    explicit KrulNet(const char* name) : KpcbNamed(name) {}
    explicit KrulNet(PkArchive& archive);

    void Write(PkArchive& archive) override;

    std::int16_t value4 = 0;
    std::uint32_t funcTermCount = 0;
    std::uint32_t compTermCount = 0;
    std::uint16_t busCount = 0;
};
