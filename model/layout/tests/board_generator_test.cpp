// The large-board generator of the benchmarks: the same plan writes the same file, the board holds the
// number of primitives asked for over its layers, and every primitive loads and answers its geometry.
#include "layout_test_support.h"

#include "model/layout/klay_database.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_txn.h"
#include "testing/layout/board_generator.h"
#include "testing/layout/layout_walker.h"
#include "testing/temp_dir.h"

#include <fstream>
#include <iterator>
#include <set>

namespace {

// Generates one plan into two files and compares them byte for byte, then opens the first for
// viewing and walks its primitives. The board is read between the begin and end of a read
// transaction, and the class table is released last.
std::vector<char> FileBytes(const std::string& path)
{
    // Binary mode keeps the bytes from being translated, so the comparison sees the files as they
    // are.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(BoardGeneratorTest, SamePlanSameBoardEveryPrimitiveLoads)
{
    PkClassTable* classes = PkClassTable::Create();
    TstRegisterLayoutClasses(classes);
    TstTempDir dir;
    TstBoardPlan plan;
    plan.seed = 7;
    plan.primitives = 400;
    plan.layers = 3;
    ASSERT_TRUE(TstGenerateBoard(dir.File("a.pcb"), classes, plan));
    ASSERT_TRUE(TstGenerateBoard(dir.File("b.pcb"), classes, plan));
    EXPECT_EQ(FileBytes(dir.File("a.pcb")), FileBytes(dir.File("b.pcb")));

    KlayDatabase database(classes);
    ASSERT_TRUE(database.LibraryOpen(dir.File("a.pcb").c_str(), KlayKindBoard, KlayOpenForViewing));
    KlayTxnBeginRead();
    auto* layout = dynamic_cast<KlayLayout*>(database.GetBoardRoot());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Count(), 400);
    // The count above comes from the layout itself; the walk must reach the same 400 by visiting
    // the primitives.
    EXPECT_EQ(TstWalkLayout(layout), 400);
    std::set<int> kinds;
    KlayLayoutIter it(layout);
    for (KlayLayoutPrim* primitive = it.First(); primitive; primitive = it.Next())
        kinds.insert(primitive->PrimKind());
    // The sets must be equal, so a missing kind fails as much as an extra one; a kind added to the
    // generator has to be added here.
    EXPECT_EQ(kinds, (std::set<int>{KlayPrimText, KlayPrimLine, KlayPrimSurface, KlayPrimHole, KlayPrimObHole,
                                   KlayPrimPadstkRefer, KlayPrimPadstkInst, KlayPrimCircle, KlayPrimDonut}));
    KlayTxnEnd();
    database.LibraryClose(false, 0);
    classes->Release();
}
