// The component map of the rule data: the root (KR15, krul_container.h) names one KrulCompMap, which keeps
// a dictionary of entries (KrulCompMapComp) by name; the viewer looks an entry up by a component's name
// (FindByName, exact and case-sensitive) and reads its user property "destination". Stored after the
// object header, big-endian:
//
// KrulCompMap (class 14006):
//   property list (from version 815; older objects get an empty one; always written); reference arrays
//   `first` and `second` (u32 count, ids; their objects belong to the map); reference to the dictionary
//   of entries (owned, with its entries)
//
// KrulCompMapComp (class 14045), after the mapper part (krul_mapper.h):
//   reference to the successor in its dictionary bucket; property list; string member: the name (the
//   dictionary key); reference arrays F (not owned) and G (owned); i16 H1, H2; i32 I1-I4; i32 I5 (from
//   version 815; 0 before; always written)
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_word_array.h"
#include "model/netlist/kpcb_named.h"
#include "model/rules/krul_mapper.h"

class KlayDictionary;
class KrulCompMapComp;

class KrulCompMap : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulCompMap, KrulClassCompMap)

public:
    KrulCompMap() = default;
    explicit KrulCompMap(PkArchive& archive);
    // Deletes the objects of both arrays, every entry of the dictionary and the dictionary.
    ~KrulCompMap() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The entry of that name (byte for byte); null for a null name, a map without dictionary or no match.
    KrulCompMapComp* FindByName(const char* name) const;
    KlayDictionary* Dictionary() const;
    void SetDictionary(const KlayDictionary* dictionary);

    // The object at an index (taken as 16-bit unsigned) of `first` (`second`), loaded on demand: null for
    // a null item; null after pushing 20004 when the index is not below the count.
    PkObject* GetFirstAt(std::int32_t index) const;
    PkObject* GetSecondAt(std::int32_t index) const;
    // Delete the object at an index and leave a null item: 1; 0 after pushing 20016 when there is none.
    int DeleteFirstAt(std::int32_t index);
    int DeleteSecondAt(std::int32_t index);
    // Delete every object and set the count to 0: 1 (DeleteAllSecond: 0 when a deletion failed).
    int DeleteAllFirst();
    int DeleteAllSecond();

    KlayWordArray first;
    KlayWordArray second;

private:
    static PkObject* ObjectAt(const KlayWordArray& array, std::int32_t index);
    int DeleteAt(KlayWordArray& array, std::int32_t index);

    KlayRef m_dictionary;
};

class KrulCompMapComp : public KpcbNamed<KrulMapper> {
    PK_PERSISTENT_CLASS(KrulCompMapComp, KrulClassCompMapComp)

public:
    explicit KrulCompMapComp(const char* name);
    explicit KrulCompMapComp(PkArchive& archive);
    // Deletes the objects of G.
    ~KrulCompMapComp() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KlayWordArray f;
    KlayWordArray g;
    std::int16_t h[2] = {};
    std::int32_t i[5] = {};

private:
    void ReadMembers(PkArchive& archive);
};
