// The target board of a panel through the viewer core's C interface, on a panel of three placements: two
// of one board file ("AX" and "AY", board A) and one of another ("B", a second file of the same design, so
// that both boards have the same references). In either component mode (one record per placement, or one
// record per component shared by the placements of its board) a target board lists, searches and selects
// the components and pins of its own placement only, and answers where they lie in that placement.
#include "demo/demo_designs.h"
#include "demo/demo_library.h"
#include "foundation/k_arrays.h"
#include "foundation/k_string.h"
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_search.h"
#include "viewer/core/api/khbv_api_switches.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_schema_scope.h"
#include "viewer/core/tests/hbv_context_fixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

class PanelTargets : public HbvContextTest {
protected:
    void SetUp() override
    {
        StartFreshSession();
        TakeMessages();
        {
            KhbvSchemaScope scope;
            PkClassTable* classes = scope.AcquireClassTable();
            ASSERT_TRUE(DemoWriteBoard(dir_.File("a.pcb"), classes));
            ASSERT_TRUE(DemoWriteBoard(dir_.File("b.pcb"), classes));
            ASSERT_TRUE(DemoWritePanelOf(dir_.File("panel.pnl"), classes,
                                         {{"AX", "a.pcb"}, {"AY", "a.pcb"}, {"B", "b.pcb"}}));
        }
        context = MakeContext(1);
    }
    void Open(int mode)
    {
        KhbvSetStructureAssyMode(context, mode);
        ASSERT_EQ(KhbvOpenData(context, dir_.File("panel.pnl").c_str(), 0), 1) << context->openFailureText;
    }
    // The components KhbvGetAllRefs lists (pins left out).
    std::vector<std::string> References() const
    {
        KStringArray names;
        KhbvIntArray flags;
        KhbvGetAllRefs(context, &names, &flags);
        std::vector<std::string> references;
        for (int i = 0; i < names.Count(); ++i) {
            if (flags[i] >= 0)
                references.push_back(names[i].Text());
        }
        return references;
    }
    // The board assemblies of the highlighted primitives of a highlight set.
    std::set<std::int32_t> HighlightedAssemblies(int type) const
    {
        std::set<std::int32_t> assemblies;
        if (const auto* prims = context->Highlights(type)) {
            for (const auto& prim : *prims)
                assemblies.insert(prim->AssemblyNumber());
        }
        return assemblies;
    }

    KhbvContext* context = nullptr;
};

}  // namespace

TEST_F(PanelTargets, EachTargetBoardListsSearchesAndSelectsItsOwnPins)
{
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode == 0 ? "one record per placement" : "one record per component");
        Open(mode);
        const std::vector<std::string> all = References();
        std::vector<std::int32_t> componentX, pinX;
        for (const char* board : {"AX", "AY", "B"}) {
            SCOPED_TRACE(board);
            KhbvSetTargetBoardID(context, board);
            ASSERT_STREQ(KhbvGetTargetBoardID(context), board);
            const std::int32_t target = context->targetBoard;
            const std::vector<std::string> own = References();
            EXPECT_EQ(own.size(), 11u);   // the demo board's components
            EXPECT_EQ(std::set<std::string>(own.begin(), own.end()).size(), own.size());

            ASSERT_EQ(KhbvSearchRef(context, "U1", nullptr, 0), 1);
            EXPECT_EQ(HighlightedAssemblies(3), std::set<std::int32_t>{target});
            ASSERT_EQ(KhbvSearchNet(context, "GND", 0), 1);
            EXPECT_EQ(HighlightedAssemblies(3), std::set<std::int32_t>{target});

            KStringArray pins;
            pins.Add(KString("U1 1"));
            ASSERT_EQ(KhbvSelectPins(context, &pins, 0), 1);
            KStringArray selected;
            KhbvGetSelectedPins(context, &selected);
            ASSERT_EQ(selected.Count(), 1);
            EXPECT_STREQ(selected[0].Text(), "U1 1");
            EXPECT_EQ(HighlightedAssemblies(3), std::set<std::int32_t>{target});
            KString net;
            EXPECT_EQ(KhbvTermNetName(context, "U1", "1", &net), 1);
            std::int32_t x = 0, y = 0;
            ASSERT_EQ(KhbvRefPoint(context, "U1", nullptr, &x, &y), 1);
            componentX.push_back(x);
            ASSERT_EQ(KhbvRefPoint(context, "U1", "1", &x, &y), 1);
            pinX.push_back(x);
            KhbvClearSelect(context);
        }
        // A click in pin selection takes the pins of the target board only: none at the first
        // placement's U1 pin with the second as target, that pin at the second's.
        KhbvSetTargetBoardID(context, "AY");
        KhbvSetSelectMode(context, 1);
        const std::int32_t edge = 30000;   // on the edge of the pad, where picks find it
        for (const auto& [at, expected] : {std::pair{pinX[0], 0}, std::pair{pinX[1], 1}}) {
            KhbvClearSelect(context);
            std::int32_t x = 0, y = 0;
            KhbvRefPoint(context, "U1", "1", &x, &y);
            context->TopViewerHandler()->PickAt({at, y + edge}, 0);
            KStringArray selected;
            KhbvGetSelectedPins(context, &selected);
            ASSERT_EQ(selected.Count(), expected) << at;
            if (expected == 1) {
                EXPECT_EQ(HighlightedAssemblies(3), std::set<std::int32_t>{context->targetBoard});
            }
        }
        KhbvSetSelectMode(context, 0);
        KhbvClearSelect(context);
        // The placements lie in a row 110 mm apart.
        const std::int32_t pitch = 110 * kDemoMm;
        EXPECT_EQ(componentX, (std::vector<std::int32_t>{componentX[0], componentX[0] + pitch, componentX[0] + 2 * pitch}));
        EXPECT_EQ(pinX, (std::vector<std::int32_t>{pinX[0], pinX[0] + pitch, pinX[0] + 2 * pitch}));
        // Without a target every board's components are listed: three placements of one design, two
        // of them sharing their records when a component has one record.
        KhbvSetTargetBoardID(context, "");
        EXPECT_EQ(all.size(), mode == 0 ? 33u : 22u);
        EXPECT_EQ(References().size(), all.size());
        KhbvCloseData(context);
    }
}
