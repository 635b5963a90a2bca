// PkCounterTree: per-class counts of the objects a process stores. While one is installed in the table of
// open databases (PkInstallCounterTree), every object stored by any database (PkDatabase::StoreObject)
// counts one for its class identifier; without one nothing is counted. The tree belongs to whoever installs
// it and must stay alive while installed.
#pragma once

#include <cstdint>
#include <map>

class PkCounterTree {
public:
    void Count(std::int32_t classId) { ++m_counts[classId]; }
    std::int64_t CountOf(std::int32_t classId) const;
    std::int64_t Total() const;
    // Class identifier -> objects stored, in identifier order.
    const std::map<std::int32_t, std::int64_t>& Counts() const { return m_counts; }
    void Clear() { m_counts.clear(); }

private:
    std::map<std::int32_t, std::int64_t> m_counts;
};

// Installs a tree (null: none); the tree installed before, or null.
PkCounterTree* PkInstallCounterTree(PkCounterTree* tree);
