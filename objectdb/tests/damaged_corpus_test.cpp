// The damaged database files of the fuzz corpus (tests/corpus/open_database/), each opened read-only and
// walked, then opened for writing, changed and flushed: a damaged file is refused with last error 8 or
// raises the fault of the damage, never crashes or hangs, and never makes the store allocate more than the
// file can justify. The two sound files are the builder's output and its older-format twin.
#include "objectdb/pk_class.h"
#include "testing/database_walker.h"
#include "testing/replaced_allocator.h"
#include "testing/sample_objects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <set>
#include <string>

namespace {

// The largest single C++ allocation while a file is walked.
std::size_t g_largestAllocation = 0;
bool g_tracking = false;

}  // namespace

// Every C++ allocation of the test program goes through here (the runtime allocator underneath), so the
// walk can be checked for allocations sized by a count the file made up.
namespace {

}  // namespace

void* HbvTestAllocate(std::size_t bytes)
{
    if (g_tracking && bytes > g_largestAllocation)
        g_largestAllocation = bytes;
    return std::malloc(bytes ? bytes : 1);
}

namespace {

constexpr const char* kIllegalLoad = "Illegal Load Object";
constexpr const char* kIllegalPosition = "Illegal File position of rod";
constexpr const char* kIllegalRodTable = "Illegal Rodtable Initialize";
constexpr const char* kIllegalFreeBlock = "Illegal FreeBlk";
constexpr const char* kIllegalFileSize = "Illegal FileSize";

struct Expectation {
    const char* file;
    bool readOpens;          // the read-only open succeeds (the damage is met while walking, or not at all)
    const char* readFault;   // the first fault of the read pass, "" for none
    bool writeOpens;
    const char* writeFault;
};

// What each file holds is in its name; the damage is made in one word of the builder's seed database.
const Expectation kCorpus[] = {
    {"sound-seed", true, "", true, ""},
    {"sound-old-format", true, "", true, ""},                       // converted by the write pass
    {"damaged-wrong-magic", false, "", false, ""},
    {"damaged-truncated-header", false, "", false, ""},             // 20 bytes
    {"damaged-truncated-area", false, kIllegalFileSize, false, kIllegalFileSize},
    {"damaged-end-unaligned", false, kIllegalFreeBlock, false, kIllegalFreeBlock},
    {"damaged-end-past-file", false, kIllegalFileSize, false, kIllegalFileSize},
    {"damaged-free-list-loop", true, "", false, kIllegalFreeBlock},  // read-only never follows free lists
    {"damaged-free-list-end-tag", true, "", false, kIllegalFreeBlock},
    {"damaged-free-table-head", true, "", false, kIllegalFreeBlock},
    {"damaged-old-free-list-loop", true, "", true, kIllegalFreeBlock},   // met when the list is converted
    {"damaged-block-size-unaligned", false, kIllegalFreeBlock, false, kIllegalFreeBlock},   // an image's block
    {"damaged-rod-record-tag", false, kIllegalFreeBlock, false, kIllegalFreeBlock},
    {"damaged-directory-past-end", false, kIllegalPosition, false, kIllegalPosition},
    {"damaged-directory-not-a-block", false, kIllegalPosition, false, kIllegalPosition},
    {"damaged-next-id", false, kIllegalRodTable, false, kIllegalRodTable},
    {"damaged-page-count", false, kIllegalRodTable, false, kIllegalRodTable},
    {"damaged-pin-count", false, kIllegalRodTable, false, kIllegalRodTable},
    {"damaged-page-record-position", false, kIllegalPosition, false, kIllegalPosition},
    {"damaged-block-record-position", false, kIllegalPosition, false, kIllegalPosition},
    {"damaged-shared-block-record", false, kIllegalPosition, false, kIllegalPosition},   // 512 blocks, one record
    {"damaged-shared-page-record", false, kIllegalPosition, false, kIllegalPosition},    // 256 pages, one record
    {"damaged-block-owner", false, kIllegalRodTable, false, kIllegalRodTable},
    {"damaged-root-count", false, kIllegalRodTable, false, kIllegalRodTable},
    {"damaged-name-length", false, kIllegalRodTable, false, kIllegalRodTable},
    {"damaged-array-count", true, kIllegalLoad, true, kIllegalLoad},
    {"damaged-text-length", true, kIllegalLoad, true, kIllegalLoad},
    {"damaged-text-terminator", true, kIllegalLoad, true, kIllegalLoad},
    {"damaged-link-id", true, kIllegalLoad, true, kIllegalLoad},
    {"damaged-unknown-class", true, "Illegal ClassID", true, "Illegal ClassID"},
    {"damaged-position-zero", false, kIllegalPosition, false, kIllegalPosition},
    {"damaged-image-in-free-block", false, kIllegalFreeBlock, false, kIllegalFreeBlock},
    {"damaged-rod-free-loop", true, "", true, kIllegalRodTable},    // met when identifiers are reused
};

std::filesystem::path CorpusDir()
{
    const char* data = std::getenv("HBV_TEST_DATA");
    // The tests run in their tests/ folder; HBV_TEST_DATA names it when they run elsewhere.
    return std::filesystem::path(data ? data : ".") / "corpus" / "open_database";
}

class DamagedCorpus : public ::testing::Test {
protected:
    DamagedCorpus() : classes(PkClassTable::Create()) { TstRegisterSampleClasses(classes); }
    ~DamagedCorpus() override { classes->Release(); }

    PkClassTable* classes;
};

}  // namespace

TEST_F(DamagedCorpus, EveryFileIsReadOrRefusedCleanly)
{
    std::set<std::string> listed;
    for (const Expectation& expected : kCorpus) {
        SCOPED_TRACE(expected.file);
        listed.insert(expected.file);
        std::ifstream in(CorpusDir() / expected.file, std::ios::binary);
        ASSERT_TRUE(in) << "missing corpus file";
        const TstMemoryFile::Bytes bytes((std::istreambuf_iterator<char>(in)), {});
        for (const bool write : {false, true}) {
            SCOPED_TRACE(write ? "write pass" : "read pass");
            g_largestAllocation = 0;
            g_tracking = true;
            auto file = std::make_shared<TstMemoryFile::Bytes>(bytes);
            const TstWalkResult result = TstWalkDatabase(classes, file, write);
            g_tracking = false;
            EXPECT_GT(g_largestAllocation, 0u);   // the allocations were seen
            EXPECT_EQ(result.opened, write ? expected.writeOpens : expected.readOpens);
            EXPECT_EQ(result.openError, result.opened ? 0 : 8);
            EXPECT_EQ(result.fault, write ? expected.writeFault : expected.readFault);
            if (write && result.opened) {
                EXPECT_EQ(result.flushed, result.fault.empty());
            }
            if (!result.fault.empty() || !result.opened) {
                EXPECT_EQ(*file, bytes);   // a refused or damaged database writes nothing
            }
            EXPECT_LE(g_largestAllocation, std::max<std::size_t>(bytes.size(), 64 * 1024));
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(CorpusDir()))
        EXPECT_TRUE(listed.count(entry.path().filename().string())) << entry.path() << " has no expectation";
}
