// Class tables made while memory runs out: each allocation of PkClassTable::Create fails in turn. Create
// then throws std::bad_alloc and leaves no block behind (the heap in use is what it was; the asan build's
// leak check at exit sees the same), and the segment class's descriptor keeps only the references it had.
#include "objectdb/pk_class.h"
#include "objectdb/pk_segment.h"

#include "objectdb/tests/exhaustion/fail_nth_allocation.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <new>

namespace {

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

}  // namespace

// Another table holds the segment class's descriptor, so that every block Create makes is the table's:
// the table itself, whose slots are inside it, so that entering the segment allocates nothing.
TEST(ClassTableExhaustion, CreateLeavesNothingBehindWhenMemoryRunsOut)
{
    PkClassTable* keeper = PkClassTable::Create();
    try {
        throw std::bad_alloc();   // the first exception of the process leaves blocks of the runtime's behind
    } catch (const std::bad_alloc&) {
    }
    const std::int32_t references = PkTypedClass<PkSegment>::Get()->RefCount();
    long failing = 1;
    PkClassTable* whole = nullptr;   // made by the first Create that meets no failure
    for (;; ++failing) {
        const std::size_t before = HeapInUse();
        PkClassTable* table = nullptr;
        bool met = false;
        bool threw = false;
        {
            const FailNth failure(failing);
            try {
                table = PkClassTable::Create();
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            met = failure.Met();
        }
        if (!met) {
            whole = table;
            break;
        }
        ASSERT_TRUE(threw) << "allocation " << failing << " failed without an exception";
        EXPECT_EQ(HeapInUse(), before) << "allocation " << failing << " failed: blocks left behind";
        EXPECT_EQ(PkTypedClass<PkSegment>::Get()->RefCount(), references) << "allocation " << failing;
    }
    EXPECT_EQ(failing, 2) << "Create makes the table alone";
    ASSERT_NE(whole, nullptr);
    EXPECT_NE(whole->Find(PkTypedClass<PkSegment>::Get()->ClassId()), nullptr);
    whole->Release();
    keeper->Release();
}

// A descriptor whose slot another identifier holds is the one entry that allocates: without memory for it,
// Register throws and the descriptor gets no reference, and the table still finds only what it had.
TEST(ClassTableExhaustion, SharedSlotEntryTakesNoReferenceWhenMemoryRunsOut)
{
    PkClassTable* table = PkClassTable::Create();
    auto* sharer = new PkClass(1 + PkClassTable::kSlotCount, nullptr, nullptr, nullptr);   // the segment's slot
    sharer->AddRef();   // held by this test
    {
        const FailNth failure(1);
        EXPECT_THROW(table->Register(sharer), std::bad_alloc);
        EXPECT_TRUE(failure.Met());
    }
    EXPECT_EQ(sharer->RefCount(), 1);
    EXPECT_EQ(table->Count(), 1u);
    EXPECT_EQ(table->Find(sharer->ClassId()), nullptr);
    table->Register(sharer);
    EXPECT_EQ(table->Find(sharer->ClassId()), sharer);
    table->Release();
    EXPECT_EQ(sharer->Release(), 0);
}
