// The ground pour of the committed demo board: its windows are separate holes (no two share any area, as a
// surface's windows must not), and every track on the poured layer runs inside one window, clear of the
// copper. The generator builds a track's window from the track's two ends joined to the windows of the via
// or pin there; a bent track, two tracks meeting at one via, or a window grown into its neighbour would
// break one of these.
#include "demo/tests/demo_board_database.h"
#include "geometry/kgeo_box_rep.h"
#include "model/layout/klay_layout_prim.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/ktech_layer.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_window.h"
#include "relations/crossing/kpat_surface_cross.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_figure_distance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Where a figure lies, for the messages: its box in millimetres.
std::string Where(const KgeoFigure& figure)
{
    KgeoBoxRep box;
    figure.BoundingBox(&box);
    char text[96];
    std::snprintf(text, sizeof text, "(%.3f, %.3f)-(%.3f, %.3f)", box.x1 / 1e5, box.y1 / 1e5, box.x2 / 1e5, box.y2 / 1e5);
    return text;
}

class DemoPour : public DemoBoardDatabaseTest {
protected:
    void SetUp() override
    {
        DemoBoardDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        KtechLayer* bottom = stack_->LayerAt(KtechCondList, 3);
        auto* owner = bottom != nullptr ? dynamic_cast<KlayPrimOwner*>(bottom->GetLayoutLayer()) : nullptr;
        if (owner == nullptr)
            return;
        KlayPrimOwnerIter it(owner);
        for (KlayLayoutPrim* prim = it.First(); prim != nullptr; prim = it.Next()) {
            if (prim->PrimKind() == KlayPrimSurface)
                pours_.push_back(static_cast<const KpatSurface*>(prim->GetFigure()));
            else if (prim->PrimKind() == KlayPrimLine)
                tracks_.push_back(prim->GetFigure());
        }
    }

    std::vector<const KpatSurface*> pours_;   // the surfaces of the bottom copper layer
    std::vector<const KgeoFigure*> tracks_;   // and its lines
};

}  // namespace

TEST_F(DemoPour, NoTwoWindowsShareArea)
{
    ASSERT_EQ(pours_.size(), 1u);
    std::vector<const KpatWindow*> windows;
    for (const KpatWindow* w = pours_[0]->FirstWindow(); w != nullptr; w = pours_[0]->NextWindow(w))
        windows.push_back(w);
    ASSERT_GE(windows.size(), 2u);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        for (std::size_t j = i + 1; j < windows.size(); ++j) {
            EXPECT_EQ(KpatPolygonCrossesPolygon(*windows[i], *windows[j]), 0)
                << "the windows at " << Where(*windows[i]) << " and " << Where(*windows[j]);
        }
    }
}

TEST_F(DemoPour, EveryTrackOnThePouredLayerRunsInsideOneWindow)
{
    ASSERT_EQ(pours_.size(), 1u);
    ASSERT_FALSE(tracks_.empty());
    for (const KgeoFigure* track : tracks_) {
        int holding = 0;
        for (const KpatWindow* w = pours_[0]->FirstWindow(); w != nullptr; w = pours_[0]->NextWindow(w))
            holding += KpatPolygonContains(*w, *track);
        EXPECT_EQ(holding, 1) << "the track at " << Where(*track);
        EXPECT_EQ(KpatFigureCrossesSurface(*track, *pours_[0]), 0) << "the track at " << Where(*track);
        // The copper keeps the board's clearance from the track's edge: no more (a window grown into a box)
        // and no less.
        EXPECT_NEAR(KpatFigureDistance(*track, *pours_[0]), 35000, 1) << "the track at " << Where(*track);
    }
}
