// KparaGridSet: one of the four grid sets of the layout tool parameters (kpara_lay_tools.h), an embedded
// record without identity: four pairs of i32. The viewer reads sets 1 to 3 (default, board and current
// grid) as origin (pair 1), pitch (pair 2), first multiple (pair 3) and second multiple (pair 4). A new set
// holds 0 in pairs 1 and 2 and -1 in pairs 3 and 4. Embedded stored form (big-endian):
//
//   u32 presence (written 1; 0: no set, nothing follows; any other value: present)
//   i32 × 6   pairs 1 to 3, first then second of each
//   i32 × 2   pair 4: only in objects of stored version 803 or later (older ones keep -1, -1); always written
#pragma once

#include <array>
#include <cstdint>

class PkArchive;
class PkObject;

struct KparaGridPair {
    std::int32_t first = 0;
    std::int32_t second = 0;
    bool operator==(const KparaGridPair&) const = default;
};

class KparaGridSet {
public:
    // The first version whose stored sets carry pair 4.
    static constexpr std::int32_t kPair4Version = 803;

    // Pairs 1 to 4 are pairs[0] to pairs[3].
    std::array<KparaGridPair, 4> pairs{{{0, 0}, {0, 0}, {-1, -1}, {-1, -1}}};

    void SetOwner(PkObject* owner) { m_owner = owner; }
    PkObject* Owner() const { return m_owner; }
    // Marks the owner modified, when there is one; called before the owner's operations change pairs.
    void MarkOwnerModified() const;

private:
    PkObject* m_owner = nullptr;
};

void KparaWriteGridSet(PkArchive& archive, const KparaGridSet* set);
// Reads a stored set of an object of the given stored version into a new set; false when the stored set
// is absent (the set stays as made).
bool KparaReadGridSet(PkArchive& archive, KparaGridSet& set, std::int32_t version);
