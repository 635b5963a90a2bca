// Board surfaces and mesh planes through the region conversion: outline and windows into the positive
// and negative lists by the sign flag, through the Boolean engine, and back into surfaces with windows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/kgeo_box.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_surface.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/kg3_region_convert.h"
#include "relations/crossing/tests/region_test_support.h"

namespace {

// Turns surfaces and a mesh plane into regions and counts the loops in each list, then carries one
// region through a union and back to a surface whose window, area and inside test are checked. The
// fixture sets the curve counter to zero before each test, so that a count left by one test does
// not carry into the next.
class KpatSurfaceConvert : public ::testing::Test {
protected:
    void SetUp() override { Kg3RegionCurveCounter() = 0; }
};

TEST_F(KpatSurfaceConvert, OutlineAndWindowsGoIntoTheListsByTheSign)
{
    KpatSurface surface(KgeoBox(0, 0, 1000, 1000));
    surface.AddNewWindow(KgeoBox(100, 100, 300, 300));
    surface.AddNewWindow(KgeoBox(500, 500, 700, 700));
    for (const int sign : {1, 0}) {
        const RegionPtr region = Kg3RegionFromSurface(surface, sign ? Kg3LoopSign::kPositive : Kg3LoopSign::kNegative);
        // With sign 1 the outline is the one positive loop and the two windows are negative; with
        // sign 0 the lists change places.
        EXPECT_EQ((sign ? region->positive : region->negative).Count(), 1) << sign;
        EXPECT_EQ((sign ? region->negative : region->positive).Count(), 2) << sign;
    }
}

TEST_F(KpatSurfaceConvert, FigureListsTakeSurfacesAndMeshPlanes)
{
    KObjArray<KgeoFigure> figures;
    auto* surface = new KpatSurface(KgeoBox(0, 0, 1000, 1000));
    surface->AddNewWindow(KgeoBox(100, 100, 300, 300));
    figures.Add(surface);
    figures.Add(new KpatMeshPlane(KpatSurface(KgeoBox(2000, 0, 3000, 1000)), KpatMeshGrid()));
    const RegionPtr region = Kg3RegionFromFigures(figures, Kg3LoopSign::kPositive);
    // One outline comes from each figure. The only negative loop is the first surface's window, so
    // the mesh plane's default grid adds none.
    EXPECT_EQ(region->positive.Count(), 2);
    EXPECT_EQ(region->negative.Count(), 1);
    figures.DeleteAll();
}

TEST_F(KpatSurfaceConvert, UnionComesBackAsSurfacesWithWindows)
{
    KObjArray<KgeoFigure> figures;
    auto* a = new KpatSurface(KgeoBox(0, 0, 1000, 1000));
    a->AddNewWindow(KgeoBox(100, 100, 300, 300));
    figures.Add(a);
    // Overlaps the first surface from x = 900 to 1000, clear of its window, so the union has a
    // single outline.
    figures.Add(new KpatSurface(KgeoBox(900, 0, 2000, 1000)));
    RegionPtr region = Kg3RegionFromFigures(figures, Kg3LoopSign::kPositive);
    region->Prepare();
    RegionPtr united = Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse);
    ASSERT_NE(united, nullptr);
    std::vector<std::unique_ptr<KpatSurface>> surfaces;
    ASSERT_EQ(Kg3RegionToPatSurfaces(united.get(), &surfaces, Kg3LoopSign::kPositive, 0, Kg3OffsetSide::kLeft), 1);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0]->WindowCount(), 1);
    // 2,000,000 less the window's 40,000 is 1,960,000; counting the overlap twice would give
    // 100,000 more.
    EXPECT_NEAR(surfaces[0]->Area(), 2000.0 * 1000 - 200.0 * 200, 1.0);
    EXPECT_EQ(surfaces[0]->ContainsPoint({200, 200}), 0);
    EXPECT_EQ(surfaces[0]->ContainsPoint({1500, 500}), 1);
    figures.DeleteAll();
}

}  // namespace
