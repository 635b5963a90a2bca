// PkSegment (class identifier 1), the model of the persistent-class pattern: it owns blocks of 256
// identifiers of the directory and keeps a free list of its own for them. Destroying it gives its blocks
// back to the table's free list. Stored fields after the base part (all u32):
//
//   count n of owned blocks; n block base identifiers (multiples of 256); the segment's free-list head
//
// The pattern every persistent class follows: PK_PERSISTENT_CLASS(X, id) in the class body; a load
// constructor X(PkArchive&) that runs the base's and then reads the fields in stored order; Write that runs
// the base's and writes them in the same order; ReleaseMembers that frees what the object owns; and
// registration of PkTypedClass<X>::Get() in its family's class table.
#pragma once

#include "objectdb/pk_object.h"

#include <cstdint>

class PkSegment : public PkObject {
    PK_PERSISTENT_CLASS(PkSegment, 1)

public:
    PkSegment() = default;
    explicit PkSegment(PkArchive& archive);
    ~PkSegment() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    std::uint32_t BlockCount() const { return m_blockCount; }
    std::int32_t BlockAt(std::uint32_t i) const { return static_cast<std::int32_t>(m_blocks[i]); }
    std::int32_t FreeHead() const { return m_freeHead; }
    void SetFreeHead(std::int32_t id);

private:
    std::uint32_t* m_blocks = nullptr;   // in the database's heap
    std::uint32_t m_blockCount = 0;
    std::int32_t m_freeHead = -1;
};
