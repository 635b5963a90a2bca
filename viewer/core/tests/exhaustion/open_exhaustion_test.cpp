// Opens while memory runs out: the n-th large allocation of the open fails (in the store's open, the
// board's or footprint's read, or the display-list build after it). The open is refused with the
// out-of-memory error under the failed open's message, the context is left with nothing shown, and the same
// open afterwards shows the data.
//
// Two failures leave the open standing: a figure whose record stream cannot grow is dropped from the
// picture, and the user is warned once that it is incomplete (a picture view says so as well); a
// parameter file whose table cannot be held is kept as it is, with a warning, and the defaults are shown.
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_library.h"

#include "drawmodes/kpat_primitive_buffer.h"
#include "foundation/k_arrays.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "testing/replaced_allocator.h"
#include "testing/temp_dir.h"
#include "ui/kapp_app.h"
#include "ui/kui_statics.h"
#include "ui/tests/kui_test_fixture.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_open_failure.h"
#include "viewer/core/khbv_picture_view.h"
#include "viewer/core/khbv_schema_scope.h"
#include "viewer/core/tests/hbv_warning_lines.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Allocations of at least this size count as large: the class table, the store's page cache, pages and
// object table, the display-list build's buffers; the small objects of the design still get their memory.
constexpr std::size_t kLarge = 4096;

// While armed, the large allocation numbered failAt (1 the first after arming) fails; the display lists are
// built on several threads, so the count is shared.
std::atomic<long> g_seen{0};
std::atomic<long> g_failAt{0};
std::atomic<bool> g_failed{false};

// While armed, every allocation of exactly failSize bytes made on a thread with a drawing mode live fails
// (when onlyInDrawing), or every allocation of at least failSize bytes.
std::atomic<std::size_t> g_failSize{0};
std::atomic<bool> g_onlyInDrawing{false};

// Arms the failure of the n-th large allocation until the scope ends.
class FailNthLarge {
public:
    explicit FailNthLarge(long n)
    {
        g_failed = false;
        g_seen = 0;
        g_failAt = n;
    }
    ~FailNthLarge() { g_failAt = 0; }
    FailNthLarge(const FailNthLarge&) = delete;
    FailNthLarge& operator=(const FailNthLarge&) = delete;
    bool Met() const { return g_failed; }
};

// Arms the failure of allocations by size (see g_failSize) until the scope ends.
class FailBySize {
public:
    FailBySize(std::size_t bytes, bool onlyInDrawing)
    {
        g_failed = false;
        g_onlyInDrawing = onlyInDrawing;
        g_failSize = bytes;
    }
    ~FailBySize() { g_failSize = 0; }
    FailBySize(const FailBySize&) = delete;
    FailBySize& operator=(const FailBySize&) = delete;
    bool Met() const { return g_failed; }
};

// The first growth of the drawing modes' record stream (1024 words) asks for 8 KiB.
constexpr std::size_t kStreamGrowth = 8 * 1024;

bool FailsBySize(std::size_t bytes)
{
    const std::size_t size = g_failSize.load();
    if (size == 0)
        return false;
    if (!g_onlyInDrawing)
        return bytes >= size;
    return bytes == size && KpatPrimitiveBuffer::Shared().LiveModes() > 0;
}

const std::string kOutOfMemory = "Out of memory: the design is too large for the memory available.";
const std::string kPictureIncomplete =
    "Out of memory: some figures could not be prepared for drawing and are missing from the picture.";

int g_updates = 0;
void OnCanvasUpdated(intptr_t) { ++g_updates; }

std::size_t RecordsBelow(const KgrDisplayNode& node)
{
    std::size_t records = 0;
    for (const KgrDisplayEntry* entry = node.firstEntry; entry != nullptr; entry = entry->next)
        ++records;
    for (int b = 0; node.buckets != nullptr && b < node.bucketEnd; ++b) {
        for (const KgrDisplayNode* child = node.buckets[b]; child != nullptr; child = child->next)
            records += RecordsBelow(*child);
    }
    return records;
}

// The records the display layers' lists hold: the layers' figures as the picture shows them.
std::size_t LayerRecords(KhbvContext& context)
{
    KgrDisplayList& list = *context.GraphicsContext()->DisplayList();
    const KhbvDispLayerList& layers = context.DisplayDatabase().LayerListA();
    std::size_t records = 0;
    for (int i = 0; i < layers.Count(); ++i) {
        const KgrDisplayNode* node = layers.At(i)->Key() > 0 ? list.FindNode1(layers.At(i)->Key()) : nullptr;
        records += node != nullptr ? RecordsBelow(*node) : 0;
    }
    return records;
}

}  // namespace

void* HbvTestAllocate(std::size_t bytes)
{
    if ((bytes >= kLarge && g_failAt.load() > 0 && ++g_seen == g_failAt.load()) || FailsBySize(bytes)) {
        g_failed = true;
        return nullptr;
    }
    return std::malloc(bytes ? bytes : 1);
}

namespace {

class OpenExhaustion : public UiTest, public ::testing::WithParamInterface<long> {
protected:
    void SetUp() override
    {
        KuiStatics::Reset();
        UiTest::SetUp();
        StartSession();
        TakeMessages();
        context = KhbvCreateContext(77);
        KhbvInitResources(context);
        KhbvSetCanvasUpdatedCallback(context, OnCanvasUpdated);
        board = dir_.File("board.pcb");
        std::filesystem::copy_file("../../../../demo/designs/demo_board.pcb", board);
        // The first open of the process makes the tables that every later one shares: the open under test
        // is a later one, whichever tests ran before it.
        ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
        KhbvCloseData(context);
    }
    void TearDown() override
    {
        KApp::Instance()->RemoveAllContexts();
        UiTest::TearDown();
    }

    TstTempDir dir_;
    KhbvContext* context = nullptr;
    std::string board;
};

TEST_P(OpenExhaustion, TheOpenIsRefusedWithOutOfMemoryAndALaterOpenShowsTheBoard)
{
    int opened = 0;
    {
        const FailNthLarge failure(GetParam());
        opened = KhbvOpenData(context, board.c_str(), 0);
        ASSERT_TRUE(failure.Met()) << "the open makes fewer large allocations than " << GetParam();
    }
    EXPECT_EQ(opened, 0);
    // Only the two messages: nothing the interrupted read left on the error stack shows in the box.
    EXPECT_EQ(context->openFailureText, "Opening database file [" + board + "] failed.\n" + kOutOfMemory);
    EXPECT_EQ(KhbvGetOpenMode(context), 0);
    EXPECT_EQ(KhbvGetPathName(context), nullptr);
    EXPECT_EQ(context->DisplayDatabase().PrimCount(), 0);
    EXPECT_EQ(KhbvSchemaScope::LiveScopes(), 0) << "a scope stays counted with no table behind it";

    g_updates = 0;
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
    EXPECT_EQ(KhbvGetOpenMode(context), KhbvContext::kDataOpen | KhbvContext::kBoardData);
    EXPECT_GT(context->DisplayDatabase().PrimCount(), 100);
    EXPECT_GT(g_updates, 0) << "the board is drawn";
}

// Each large allocation of an open made after the board has been opened once in the process (the first
// open makes more), from the class table to the display lists.
INSTANTIATE_TEST_SUITE_P(NthLargeAllocation, OpenExhaustion, ::testing::Range(1L, 6L));

// A footprint of the demo library read while memory runs out.
using FootprintExhaustion = OpenExhaustion;

TEST_P(FootprintExhaustion, TheFootprintIsRefusedWithOutOfMemoryAndALaterOpenShowsIt)
{
    const std::string library = dir_.File("library.ftp");
    std::filesystem::copy_file("../../../../demo/designs/demo_library.ftp", library);
    ASSERT_EQ(KhbvOpenData(context, library.c_str(), 0), 1) << context->openFailureText;
    KStringArray names;
    ASSERT_EQ(KhbvGetAllFoots(context, &names), 1);
    ASSERT_GT(names.Count(), 0);
    const std::string footprint = names[0].Text();
    ASSERT_EQ(KhbvOpenFoot(context, footprint.c_str()), 1);
    int shown = 0;
    {
        const FailNthLarge failure(GetParam());
        shown = KhbvOpenFoot(context, footprint.c_str());
        ASSERT_TRUE(failure.Met()) << "the read makes fewer large allocations than " << GetParam();
    }
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(KhbvOpenFailureText(library.c_str()), "Opening database file [" + library + "] failed.\n" + kOutOfMemory);
    EXPECT_FALSE(context->IsDataOpen());
    EXPECT_EQ(context->FootprintName().Length(), 0) << "no footprint counts as shown";
    EXPECT_EQ(context->DisplayDatabase().PrimCount(), 0);

    g_updates = 0;
    ASSERT_EQ(KhbvOpenFoot(context, footprint.c_str()), 1);
    EXPECT_TRUE(context->IsDataOpen());
    EXPECT_GT(context->DisplayDatabase().PrimCount(), 0);
    EXPECT_GT(g_updates, 0) << "the footprint is drawn";
}

INSTANTIATE_TEST_SUITE_P(NthLargeAllocation, FootprintExhaustion, ::testing::Range(1L, 6L));

using OpenWithoutMemory = OpenExhaustion;

// A figure of the demo board needs more than the record stream's start size: while the stream cannot grow
// the figure is left out, the board is still shown, and one warning says the picture is incomplete.
TEST_F(OpenWithoutMemory, AFigureLeftOutOfThePictureIsToldOnce)
{
    int opened = 0;
    const int warnings = HbvWarningsHolding(kPictureIncomplete, [&] {
        const FailBySize failure(kStreamGrowth, true);
        opened = KhbvOpenData(context, board.c_str(), 0);
        EXPECT_TRUE(failure.Met()) << "no figure of the board grows the record stream";
    });
    EXPECT_EQ(opened, 1) << context->openFailureText;
    EXPECT_EQ(warnings, 1);
    EXPECT_GT(context->DisplayDatabase().PrimCount(), 100);
    KhbvCloseData(context);

    int reopened = 0;
    EXPECT_EQ(HbvWarningsHolding(kPictureIncomplete, [&] { reopened = KhbvOpenData(context, board.c_str(), 0); }), 0);
    EXPECT_EQ(reopened, 1) << context->openFailureText;
}

// A picture left incomplete is built again by the next whole drawing once one has shown it: with memory
// back the picture is whole, without it the user is told again, once for that drawing. Repaints of the
// same lists (an expose within a box) build nothing and say nothing, and neither does the drawing that
// first shows an incomplete build (the open's).
TEST_F(OpenWithoutMemory, AnIncompletePictureIsBuiltAgainByTheNextDrawing)
{
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
    const std::size_t whole = LayerRecords(*context);
    KhbvCloseData(context);

    KAppCanvas* canvas = nullptr;
    const int incompleteOpen = HbvWarningsHolding(kPictureIncomplete, [&] {
        const FailBySize failure(kStreamGrowth, true);
        ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
        canvas = context->MainCanvas();
    });
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(incompleteOpen, 1) << "the open's build and the drawing that shows it tell the user once";
    EXPECT_LT(LayerRecords(*context), whole);

    const KgeoBox part(0, 0, 100000, 100000);
    EXPECT_EQ(HbvWarningsHolding(kPictureIncomplete, [&] {
        const FailBySize failure(kStreamGrowth, true);
        context->DrawCanvas(canvas, &part);
        context->DrawCanvas(canvas, &part);
    }), 0) << "a repaint of the same lists builds again";
    EXPECT_EQ(HbvWarningsHolding(kPictureIncomplete, [&] {
        const FailBySize failure(kStreamGrowth, true);
        context->RedrawCanvas(canvas);
        EXPECT_TRUE(failure.Met()) << "the whole drawing did not build the incomplete lists again";
    }), 1);
    EXPECT_LT(LayerRecords(*context), whole);

    // A printed page shows the lists as the screen does: building them there would leave the screen's kept
    // picture behind them.
    context->printing = 1;
    context->RedrawCanvas(canvas);
    context->printing = 0;
    EXPECT_LT(LayerRecords(*context), whole) << "printing built the lists again";

    EXPECT_EQ(HbvWarningsHolding(kPictureIncomplete, [&] { context->RedrawCanvas(canvas); }), 0);
    EXPECT_EQ(LayerRecords(*context), whole) << "the picture stays incomplete with memory back";
    EXPECT_EQ(HbvWarningsHolding(kPictureIncomplete, [&] { context->RedrawCanvas(canvas); }), 0);
    EXPECT_EQ(LayerRecords(*context), whole);
}

// Memory running out in a settings change's build, wherever it runs out (in a drawing mode or in the build
// itself), never escapes the interface: the design stays shown, the user is told once, and the drawings after
// it make the picture whole.
TEST_F(OpenWithoutMemory, ASettingsBuildWithoutMemoryKeepsTheDesignShown)
{
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
    const std::size_t whole = LayerRecords(*context);
    KAppCanvas* canvas = context->MainCanvas();
    ASSERT_NE(canvas, nullptr);
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        KhbvClearDisplay(context);
        bool met = false;
        const int warnings = HbvWarningsHolding(kPictureIncomplete, [&] {
            const FailNthLarge failure(n);
            EXPECT_NO_THROW(KhbvApplyDisplaySettings(context));
            met = failure.Met();
        });
        if (!met) {
            EXPECT_EQ(warnings, 0);
            EXPECT_EQ(LayerRecords(*context), whole);
            break;
        }
        EXPECT_EQ(warnings, 1);
        context->RedrawCanvas(canvas);
        context->RedrawCanvas(canvas);
        EXPECT_EQ(LayerRecords(*context), whole) << "the drawings after it left the picture incomplete";
    }
}

// A change of the display settings builds the incomplete lists again at once, shown or not.
TEST_F(OpenWithoutMemory, AChangeOfSettingsBuildsAnIncompletePictureAgain)
{
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
    const std::size_t whole = LayerRecords(*context);
    KhbvCloseData(context);
    EXPECT_EQ(HbvWarningsHolding(kPictureIncomplete, [&] {
        const FailBySize failure(kStreamGrowth, true);
        ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
        KhbvApplyDisplaySettings(context);
    }), 2) << "each build that leaves a figure out tells the user";
    EXPECT_LT(LayerRecords(*context), whole);
    EXPECT_EQ(HbvWarningsHolding(kPictureIncomplete, [&] { KhbvApplyDisplaySettings(context); }), 0);
    EXPECT_EQ(LayerRecords(*context), whole);
}

// The same figure left out of a picture view's drawing: the view says in words that its picture is
// incomplete; the next drawing, with memory again, prepares every figure and says nothing, and so does a
// design opened after an incomplete drawing.
TEST_F(OpenWithoutMemory, APictureViewSaysItsPictureIsIncomplete)
{
    KhbvPictureView view(64, 64);
    ASSERT_EQ(view.Open(board.c_str()), 1) << view.ErrorText();
    {
        const FailBySize failure(kStreamGrowth, true);
        EXPECT_EQ(view.Draw(), 1);
        EXPECT_TRUE(failure.Met()) << "no figure of the board grows the record stream";
    }
    EXPECT_EQ(view.IncompleteText(), kPictureIncomplete);
    EXPECT_EQ(view.Draw(), 1);
    EXPECT_EQ(view.IncompleteText(), "");
    // A design opened after an incomplete drawing has not been drawn yet: nothing is said of it.
    ASSERT_EQ(view.Open(board.c_str()), 1) << view.ErrorText();
    {
        const FailBySize failure(kStreamGrowth, true);
        EXPECT_EQ(view.Draw(), 1);
    }
    ASSERT_EQ(view.IncompleteText(), kPictureIncomplete);
    ASSERT_EQ(view.Open(board.c_str()), 1) << view.ErrorText();
    EXPECT_EQ(view.IncompleteText(), "");
}

// A parameter file whose layer table is too large for the memory there is (its cells cannot be held): the
// board opens with the default settings, a warning names the file as kept, and the close leaves its bytes.
TEST_F(OpenWithoutMemory, AParameterFileThatCannotBeHeldIsKept)
{
    // 100,000 cells: their table asks for 1 MiB at its last growth, far more than anything else of the open.
    const std::string paramFile = board + ".hbvp";
    {
        std::ofstream out(paramFile, std::ios::binary);
        out << "LayerSettingTable 4 {\n";
        for (int i = 0; i < 25000; ++i)
            out << "\t\"L" << i << "\" 1 2 0\n";
        out << "}\n";
    }
    std::ifstream in(paramFile, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int opened = 0;
    const int warnings = HbvWarningsHolding("[" + paramFile + "] cannot be read whole", [&] {
        const FailBySize failure(512 * 1024, false);
        opened = KhbvOpenData(context, board.c_str(), 0);
        EXPECT_TRUE(failure.Met()) << "the table never asked for that much";
    });
    EXPECT_EQ(opened, 1) << context->openFailureText;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(KhbvSaveParamFile(context), 0);
    KhbvCloseData(context);
    std::ifstream after(paramFile, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(after), std::istreambuf_iterator<char>()) == content)
        << "the file was written over";
}

}  // namespace
