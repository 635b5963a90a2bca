// The large-board generator with a logical board: the counts of components, terminals and nets follow the
// number of primitives, every terminal has its pad name and its net, and every primitive reference names
// a primitive that names it back.
#include "netlist_test_support.h"

#include "model/layout/klay_database.h"
#include "model/layout/klay_txn.h"
#include "testing/layout/board_generator.h"
#include "testing/layout/netlist_walker.h"

TEST_F(NetlistFileTest, GeneratedBoardCarriesItsLogicalBoard)
{
    TstBoardPlan plan;
    plan.seed = 3;
    plan.primitives = 2000;
    plan.logicalBoard = true;
    const std::string path = m_dir.File("generated.pcb");
    ASSERT_TRUE(TstGenerateBoard(path, m_classes, plan));
    KlayDatabase database(m_classes);
    ASSERT_TRUE(database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing));
    KlayTxnBeginRead();
    const TstNetlistWalk walk = TstWalkLogicalBoard(database);
    KlayTxnEnd();
    database.Close(false, 0);
    EXPECT_EQ(walk.comps, 20);
    EXPECT_EQ(walk.terms, 200);
    EXPECT_EQ(walk.padNames, 200);
    EXPECT_EQ(walk.nets, 60);
    EXPECT_EQ(walk.netTerms, 200);
    EXPECT_EQ(walk.subnets, 60);
    EXPECT_EQ(walk.boardPrims, 2000);
    EXPECT_GT(walk.primRefs, 1500);   // tracks, vias and pads: about four in five
    EXPECT_EQ(walk.linkedPrims, walk.primRefs);
}
