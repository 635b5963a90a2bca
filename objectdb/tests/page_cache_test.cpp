// The page cache: least-recently-used recycling at its limit, write-back of dirty pages, whole-page writes.
#include "objectdb/pk_page_cache.h"
#include "testing/memory_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::shared_ptr<TstMemoryFile::Bytes> PagesOf(int count)
{
    auto bytes = std::make_shared<TstMemoryFile::Bytes>(PkPageCache::kPageBytes * count);
    for (int page = 0; page < count; ++page)
        (*bytes)[PkPageCache::kPageBytes * page] = static_cast<std::uint8_t>(page + 1);
    return bytes;
}

}  // namespace

TEST(PageCache, RecyclesTheLeastRecentlyUsedPage)
{
    auto bytes = PagesOf(5);
    TstMemoryFile file(bytes);
    ASSERT_TRUE(file.Open("f", kPkOpenExisting, 0));
    PkPageCache cache(3);
    cache.SetFileSize(std::int64_t(bytes->size()));
    std::uint8_t byte;
    for (int page : {0, 1, 2, 0, 3}) {
        ASSERT_GE(cache.Read(file, std::int64_t(page) * 8192, &byte, 1), 0);
        EXPECT_EQ(byte, page + 1);
        EXPECT_EQ(cache.Check(), "");
    }
    EXPECT_EQ(cache.PagesByUse(), (std::vector<std::uint32_t>{2, 0, 3}));
    cache.Read(file, 4 * 8192, &byte, 1);
    EXPECT_EQ(cache.PagesByUse(), (std::vector<std::uint32_t>{0, 3, 4}));
    EXPECT_EQ(cache.Check(), "");
}

TEST(PageCache, DirtyPageIsWrittenWholeWhenRecycled)
{
    auto bytes = std::make_shared<TstMemoryFile::Bytes>();
    TstMemoryFile file(bytes);
    ASSERT_TRUE(file.Open("f", kPkOpenCreateReplace, 0));
    PkPageCache cache(1);
    const std::uint8_t mark = 0x5A;
    EXPECT_EQ(cache.Write(file, 10, &mark, 1), 11);
    EXPECT_TRUE(bytes->empty());
    std::uint8_t byte = 1;
    cache.Read(file, 8192 * 2, &byte, 1);   // recycles page 0
    EXPECT_EQ(cache.Check(), "");
    EXPECT_EQ(byte, 0);                     // past the end of the file: zeros
    ASSERT_EQ(bytes->size(), 8192u);
    EXPECT_EQ((*bytes)[10], mark);
    EXPECT_EQ(cache.FileSize(), 8192);
}

TEST(PageCache, ReadSpanningPagesAndFailedReads)
{
    auto bytes = PagesOf(2);
    TstMemoryFile file(bytes);
    ASSERT_TRUE(file.Open("f", kPkOpenReadOnlyShared, 0));
    PkPageCache cache;
    cache.SetFileSize(std::int64_t(bytes->size()));
    std::uint8_t span[2];
    EXPECT_EQ(cache.Read(file, 8191, span, 2), 8193);
    EXPECT_EQ(span[1], 2);
    file.FailReadsAfter(0);
    cache.Clear();
    EXPECT_EQ(cache.Read(file, 0, span, 1), -1);
}

// Reading a read-only file page after page takes back the page two behind the scan; pages read out of
// order still fill the cache up to its limit. A writable file is never scanned this way: its pages may be
// dirty and wanted again.
TEST(PageCache, ScanOfAReadOnlyFileKeepsAFewPages)
{
    auto bytes = PagesOf(40);
    for (const auto mode : {kPkOpenReadOnlyShared, kPkOpenExisting}) {
        TstMemoryFile file(bytes);
        ASSERT_TRUE(file.Open("f", mode, 0));
        PkPageCache cache(16);
        cache.SetFileSize(std::int64_t(bytes->size()));
        std::uint8_t byte;
        for (int page = 0; page < 40; ++page) {
            ASSERT_GE(cache.Read(file, std::int64_t(page) * 8192, &byte, 1), 0);
            ASSERT_EQ(byte, page + 1);
            ASSERT_EQ(cache.Check(), "") << page;
        }
        EXPECT_EQ(cache.PageCount(), mode == kPkOpenReadOnlyShared ? 2u : 16u);
        for (int page : {30, 10, 20, 5, 25, 15}) {   // out of order: no scan
            ASSERT_GE(cache.Read(file, std::int64_t(page) * 8192, &byte, 1), 0);
            ASSERT_EQ(byte, page + 1);
        }
        EXPECT_EQ(cache.PageCount(), mode == kPkOpenReadOnlyShared ? 8u : 16u);
        EXPECT_EQ(cache.Check(), "");
    }
}

// A scan of a read-only file asks the file for a window of pages at once: 40 pages (the last one short)
// take three reads (page 0, then the windows from pages 1 and 33), and every page still holds its own bytes,
// the short one zero beyond the end of the file.
TEST(PageCache, ScanReadsAheadInWindows)
{
    static_assert(PkPageCache::kReadAheadPages == 32);
    auto bytes = PagesOf(40);
    bytes->resize(bytes->size() - 100);
    bytes->back() = 0x77;
    TstMemoryFile file(bytes);
    ASSERT_TRUE(file.Open("f", kPkOpenReadOnlyShared, 0));
    PkPageCache cache(16);
    cache.SetFileSize(std::int64_t(bytes->size()));
    file.FailReadsAfter(3);
    std::uint8_t byte;
    for (int page = 0; page < 40; ++page) {
        ASSERT_GE(cache.Read(file, std::int64_t(page) * 8192, &byte, 1), 0) << page;
        ASSERT_EQ(byte, page + 1);
    }
    std::uint8_t tail[101];
    ASSERT_GE(cache.Read(file, std::int64_t(bytes->size()) - 1, tail, sizeof tail), 0);
    EXPECT_EQ(tail[0], 0x77);
    EXPECT_EQ(tail[100], 0);
    EXPECT_EQ(cache.Check(), "");
    cache.Clear();   // the window goes too: the next page needs a fourth read
    EXPECT_EQ(cache.Read(file, 39 * 8192, &byte, 1), -1);
}

// A cache raised to hold the whole read-only file keeps every page of a scan, so that reading the file
// again in any order asks the file for nothing. The limit is raised only when the file fits the given bound
// (and the process's shared budget), and only as far as the file needs; it stays raised through Clear() and
// returns to the cache's own limit when the cache is released or destroyed, which gives the budget back.
TEST(PageCache, CacheHoldingTheWholeFileReadsEachPageOnce)
{
    auto bytes = PagesOf(40);
    TstMemoryFile file(bytes);
    ASSERT_TRUE(file.Open("f", kPkOpenReadOnlyShared, 0));
    PkPageCache cache(16);
    cache.SetFileSize(std::int64_t(bytes->size()));
    cache.HoldWholeFile(8);
    std::uint8_t byte;
    for (int page = 0; page < 40; ++page)
        ASSERT_GE(cache.Read(file, std::int64_t(page) * 8192, &byte, 1), 0);
    EXPECT_EQ(cache.PageCount(), 2u);   // still a scan that keeps a few pages: 16 pages do not hold the file
    cache.Clear();
    cache.HoldWholeFile(1000);
    for (int page = 0; page < 40; ++page)
        ASSERT_GE(cache.Read(file, std::int64_t(page) * 8192, &byte, 1), 0);
    EXPECT_EQ(cache.PageCount(), 40u);
    file.FailReadsAfter(0);
    for (int page : {39, 0, 17, 5, 38, 1}) {
        ASSERT_GE(cache.Read(file, std::int64_t(page) * 8192, &byte, 1), 0) << page;
        EXPECT_EQ(byte, page + 1);
    }
    EXPECT_EQ(cache.Check(), "");
    const std::size_t held = PkPageCache::WholeFileBytesHeld();
    cache.ReleaseWholeFile();
    EXPECT_EQ(PkPageCache::WholeFileBytesHeld(), held - 40 * 8192);
    EXPECT_FALSE(cache.HoldsWholeFile());
    EXPECT_EQ(cache.PageCount(), 0u);
}

// A read-only file the cache holds whole is read with one read into one image; after that the file is
// asked for nothing. Bytes past the file's end read as zeros, as in a page. A write stays in the image (it
// never reaches a read-only file); one past the end turns the image into pages that keep the earlier write.
TEST(PageCache, ImageOfTheWholeFileIsReadOnceAndKeepsWrites)
{
    auto bytes = PagesOf(5);
    bytes->resize(bytes->size() - 100);   // the last page is short
    TstMemoryFile file(bytes);
    ASSERT_TRUE(file.Open("f", kPkOpenReadOnlyShared, 0));
    PkPageCache cache(2);
    cache.SetFileSize(std::int64_t(bytes->size()));
    EXPECT_FALSE(cache.LoadImage(file)) << "the cache's limit does not hold the file";
    ASSERT_TRUE(cache.HoldWholeFile(100));
    file.FailReadsAfter(1);
    ASSERT_TRUE(cache.LoadImage(file));
    EXPECT_EQ(cache.PageCount(), 5u);
    std::uint8_t span[3 * 8192];
    ASSERT_EQ(cache.Read(file, 8191, span, sizeof span), 8191 + std::int64_t(sizeof span));
    EXPECT_EQ(span[1], 2);
    EXPECT_EQ(span[1 + 2 * 8192], 4);
    const std::int64_t end = std::int64_t(bytes->size());
    std::uint8_t tail[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(cache.Read(file, end - 4, tail, sizeof tail), end + 4);
    EXPECT_EQ(tail[4], 0);
    EXPECT_EQ(cache.Read(file, -1, tail, 1), -1);
    ASSERT_NE(cache.ImageAt(8192, 1), nullptr);
    EXPECT_EQ(*cache.ImageAt(8192, 1), 2);
    EXPECT_EQ(cache.ImageAt(end - 1, 2), nullptr);

    const std::uint8_t seven = 7;
    ASSERT_GE(cache.Write(file, 3 * 8192, &seven, 1), 0);
    ASSERT_GE(cache.Read(file, 3 * 8192, span, 1), 0);
    EXPECT_EQ(span[0], 7);
    ASSERT_GE(cache.Write(file, end + 10, &seven, 1), 0);   // past the end: pages from now on
    EXPECT_FALSE(cache.HasImage());
    EXPECT_EQ(cache.Check(), "");
    ASSERT_GE(cache.Read(file, 3 * 8192, span, 1), 0);
    EXPECT_EQ(span[0], 7);
    ASSERT_GE(cache.Read(file, end + 10, span, 1), 0);
    EXPECT_EQ(span[0], 7);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes->begin() + 3 * 8192, bytes->begin() + 3 * 8192 + 1),
              std::vector<std::uint8_t>{4}) << "nothing reached the file";
    cache.ReleaseWholeFile();
}

// The buffer of a large image (above 64 MB) kept as the spare serves the next large image, which then
// holds the second file's bytes, never the first's left in the buffer, with zeros past its end.
TEST(PageCache, NextLargeImageHoldsItsOwnFilesBytes)
{
    constexpr int kPages = (68 << 20) / int(PkPageCache::kPageBytes);
    auto first = PagesOf(kPages);
    auto second = PagesOf(kPages - 3);
    for (std::size_t page = 0; page < kPages - 3; ++page)
        (*second)[PkPageCache::kPageBytes * page] = static_cast<std::uint8_t>(200 - page % 100);
    for (const auto& bytes : {first, second}) {
        TstMemoryFile file(bytes);
        ASSERT_TRUE(file.Open("f", kPkOpenReadOnlyShared, 0));
        PkPageCache cache;
        cache.SetFileSize(std::int64_t(bytes->size()));
        ASSERT_TRUE(cache.HoldWholeFile(kPages));
        ASSERT_TRUE(cache.LoadImage(file));
        for (std::size_t at = 0; at < bytes->size(); at += 97 * PkPageCache::kPageBytes)
            ASSERT_EQ(*cache.ImageAt(std::int64_t(at), 1), (*bytes)[at]) << at;
        std::uint8_t past = 1;
        ASSERT_GE(cache.Read(file, std::int64_t(bytes->size()) + 2, &past, 1), 0);
        EXPECT_EQ(past, 0);
        cache.ReleaseWholeFile();
    }
}
