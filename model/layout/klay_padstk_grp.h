// Padstack groups of the footprint library. KlayPadstkGrp (class 12019) is a named entry of the group
// dictionary; its name is a number in the group manager's name table. KlayPadstkGrpMgr (class 12021) holds
// that dictionary and name table. Stored after the object header (big-endian):
//
//   KlayPadstkGrp     reference to the next group of its dictionary bucket (-1: none); u16 name number
//                     (0: no name); u8 attribute 1; u8 attribute 2
//   KlayPadstkGrpMgr  reference to the dictionary; reference to the name table
//
// A group has no properties. Deleting the manager deletes every group, then the name table and the
// dictionary.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_ref.h"

class KlayDictionary;
class KlayFootNameTbl;

class KlayPadstkGrp : public KlayObject {
    PK_PERSISTENT_CLASS(KlayPadstkGrp, KlayClassPadstkGrp)

public:
    explicit KlayPadstkGrp(std::uint16_t nameNumber) : m_nameNumber(nameNumber) {}
    explicit KlayPadstkGrp(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void SetDictNext(KlayObject* next) override;
    KlayObject* GetDictNext() override;
    // The text of the name number in the group manager's name table; null for 0, beyond the table, or an
    // empty text.
    const char* GetDictName() override;

    std::uint16_t NameNumber() const { return m_nameNumber; }
    std::uint8_t attribute1 = 0;
    std::uint8_t attribute2 = 0;

private:
    KlayRef m_next;
    std::uint16_t m_nameNumber = 0;
};

class KlayPadstkGrpMgr : public KlayObject {
    PK_PERSISTENT_CLASS(KlayPadstkGrpMgr, KlayClassPadstkGrpMgr)

public:
    KlayPadstkGrpMgr(KlayDictionary* dictionary, KlayFootNameTbl* names);
    explicit KlayPadstkGrpMgr(PkArchive& archive);
    ~KlayPadstkGrpMgr() override;

    void Write(PkArchive& archive) override;
    KlayDictionary* Dictionary() const;
    KlayFootNameTbl* NameTable() const;

private:
    KlayRef m_dictionary;
    KlayRef m_names;
};
