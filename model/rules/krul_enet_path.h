// KrulEnetPath (class 14057): an electrical-net path, a record of the rule data whose members this system
// keeps and writes back unchanged. Stored after the object header, big-endian; every member is read only
// from version 815 (an older path loads empty) and always written:
//
//   property list; string member: the name; reference array A (owned); pinned reference list: objects the
//   path refers to; reference array B (owned); string member; i32 x 6
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"
#include "model/mrl/kmrl_entry_arrays.h"
#include "model/rules/krul_class_ids.h"

class KrulEnetPath : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulEnetPath, KrulClassEnetPath)

public:
    explicit KrulEnetPath(const char* name = nullptr) { this->name.AssignText(name); }
    explicit KrulEnetPath(PkArchive& archive);
    // Deletes the objects of arrays A and B.
    ~KrulEnetPath() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The object of a slot of A (B), loaded on demand; null for an empty slot; null after pushing 20004
    // when the index is past the count.
    PkObject* GetOwnedA(std::int32_t index) const;
    PkObject* GetOwnedB(std::int32_t index) const;
    // Delete the object of a slot and empty it: 1; 0 after posting 20005 when the slot holds none.
    int DeleteOwnedA(std::int32_t index);
    int DeleteOwnedB(std::int32_t index);
    // Apply those to every loadable slot: 1; 0 when one failed.
    int DeleteAllOwnedA();
    int DeleteAllOwnedB();

    KlayString name;
    KlayWordArray ownedA;
    KmrlRefArray refs;
    KlayWordArray ownedB;
    KlayString text6;
    std::int32_t values[6] = {};

private:
    static PkObject* Slot(const KlayWordArray& list, std::int32_t index);
    int DeleteAllOf(KlayWordArray& list);
};
