// Counts of stored objects per class: see pk_counter_tree.h.
#include "objectdb/pk_counter_tree.h"

#include "objectdb/pk_database_table.h"

#include <utility>

// Reads the tallies of a counter tree and swaps the tree that the table of open databases points
// to.
std::int64_t PkCounterTree::CountOf(std::int32_t classId) const
{
    const auto found = m_counts.find(classId);
    // find adds no entry for a class never counted, as operator[] would.
    return found == m_counts.end() ? 0 : found->second;
}

std::int64_t PkCounterTree::Total() const
{
    std::int64_t total = 0;
    for (const auto& [classId, count] : m_counts)
        total += count;
    return total;
}

PkCounterTree* PkInstallCounterTree(PkCounterTree* tree)
{
    return std::exchange(PkGetDatabaseTable().counters, tree);
}
