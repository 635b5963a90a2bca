// The records the viewer core stores for a board, pinned word for word: a digest of every drawing-mode
// record (header, extent, flags and items) and of the key path, kind and order of every other record, over
// the whole list, for the demo board and for the generated board of 10^5 primitives that the benchmarks
// build (tracks, a quarter of them opening with an arc; vias, pins, texts, surfaces with windows, holes).
// The build of these records is tuned for speed again and again; a change to any outline, item or key
// shows here.
#include "demo/demo_large_board.h"
#include "demo/tests/demo_board_view.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_dsm_data.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_display_lists.h"
#include "viewer/core/khbv_picture_view.h"
#include "viewer/core/khbv_schema_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kDrawingModeKind = KgrDsmHeader & 0x7F;

// FNV-1a over 32-bit words, with what the list holds counted beside it.
struct ListDigest {
    std::uint64_t hash = 14695981039346656037ull;
    std::int64_t records = 0;
    std::int64_t modeRecords = 0;
    std::int64_t modeWords = 0;

    void Add(std::int32_t word)
    {
        for (int b = 0; b < 4; ++b) {
            hash ^= (static_cast<std::uint32_t>(word) >> (8 * b)) & 0xFF;
            hash *= 1099511628211ull;
        }
    }

    void AddRecord(const std::int32_t* words)
    {
        ++records;
        if ((words[0] & 0x7F) != kDrawingModeKind) {
            Add(words[0]);
            return;
        }
        // Head (7 words) and items.
        const std::int32_t count = 7 + words[1];
        ++modeRecords;
        modeWords += count;
        for (std::int32_t i = 0; i < count; ++i)
            Add(words[i]);
    }

    // Every leaf below `node` (of `level`, under `key`) in replay order, each after its key path.
    void AddNode(const KgrDisplayList& list, const KgrDisplayNode* node, int level, int key)
    {
        Add(-level);
        Add(key);
        if (level == list.LevelCount()) {
            for (const KgrDisplayEntry* e = node->firstEntry; e != nullptr; e = e->next)
                AddRecord(e->words);
            return;
        }
        for (int b = 0; node->buckets != nullptr && b < node->bucketEnd; ++b) {
            for (const KgrDisplayNode* child = node->buckets[b]; child != nullptr; child = child->next)
                AddNode(list, child, level + 1, child->key);
        }
    }

    // The whole list. A first-level key is a display layer's key from the process-wide counter, whose
    // values depend on the designs opened before in the same process (and with them the buckets the
    // layers fall in): the layers are taken in key order, each under its rank.
    void AddList(const KgrDisplayList& list)
    {
        const KgrDisplayNode* root = list.Root();
        std::vector<const KgrDisplayNode*> layers;
        for (int b = 0; root->buckets != nullptr && b < root->bucketEnd; ++b) {
            for (const KgrDisplayNode* layer = root->buckets[b]; layer != nullptr; layer = layer->next)
                layers.push_back(layer);
        }
        std::sort(layers.begin(), layers.end(),
                  [](const KgrDisplayNode* a, const KgrDisplayNode* b) { return a->key < b->key; });
        Add(0);
        Add(root->key);
        for (std::size_t rank = 0; rank < layers.size(); ++rank)
            AddNode(list, layers[rank], 1, static_cast<int>(rank));
    }
};

ListDigest DigestOf(KhbvPictureView& view)
{
    KgrDisplayList& list = *view.GraphicsContext().DisplayList();
    KhbvBuildDisplayLists(list, view.DisplayDatabase(), 1);
    ListDigest digest;
    digest.AddList(list);
    return digest;
}

TEST(DisplayListRecords, DemoBoardWordForWord)
{
    const TstTempDir dir;
    const std::unique_ptr<KhbvPictureView> view = OpenDemoBoardCopy(dir, 320, 200);
    ASSERT_NE(view, nullptr);
    const ListDigest digest = DigestOf(*view);
    EXPECT_EQ(digest.records, 316);
    EXPECT_EQ(digest.modeRecords, 137);
    EXPECT_EQ(digest.modeWords, 5864);
    EXPECT_EQ(digest.hash, 12402797626733071813u);
}

TEST(DisplayListRecords, GeneratedBoardWordForWord)
{
    const TstTempDir dir;
    KhbvSchemaScope scope;
    const std::string path = dir.File("generated.pcb");
    ASSERT_TRUE(DemoWriteLargeBoard(path, scope.AcquireClassTable(), 100000, 8, 7));
    KhbvPictureView view(320, 200);
    ASSERT_EQ(view.Open(path.c_str()), 1) << view.ErrorText();
    const ListDigest digest = DigestOf(view);
    EXPECT_EQ(digest.records, 100000);
    EXPECT_EQ(digest.modeRecords, 60018);
    EXPECT_EQ(digest.modeWords, 3123477);
    EXPECT_EQ(digest.hash, 1025919509523945807u);
}

}  // namespace
