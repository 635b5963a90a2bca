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

class KpatSurfaceConvert : public ::testing::Test {
protected:
    void SetUp() override { Kg3RegionCurveCounter() = 0; }
};

int Count(const Kg3LoopList& list)
{
    int n = 0;
    for (const Kg3LoopNode* node = list.Head(); node != nullptr; node = node->next)
        ++n;
    return n;
}

TEST_F(KpatSurfaceConvert, OutlineAndWindowsGoIntoTheListsByTheSign)
{
    KpatSurface surface(KgeoBox(0, 0, 1000, 1000));
    surface.AddNewWindow(KgeoBox(100, 100, 300, 300));
    surface.AddNewWindow(KgeoBox(500, 500, 700, 700));
    for (const int sign : {1, 0}) {
        const RegionPtr region(Kg3RegionFromSurface(surface, sign));
        EXPECT_EQ(Count(sign ? region->positive : region->negative), 1) << sign;
        EXPECT_EQ(Count(sign ? region->negative : region->positive), 2) << sign;
    }
}

TEST_F(KpatSurfaceConvert, FigureListsTakeSurfacesAndMeshPlanes)
{
    KObjArray<KgeoFigure> figures;
    auto* surface = new KpatSurface(KgeoBox(0, 0, 1000, 1000));
    surface->AddNewWindow(KgeoBox(100, 100, 300, 300));
    figures.Add(surface);
    figures.Add(new KpatMeshPlane(KpatSurface(KgeoBox(2000, 0, 3000, 1000)), KpatMeshGrid()));
    const RegionPtr region(Kg3RegionFromFigures(figures, 1));
    EXPECT_EQ(Count(region->positive), 2);
    EXPECT_EQ(Count(region->negative), 1);
    figures.DeleteAll();
}

TEST_F(KpatSurfaceConvert, UnionComesBackAsSurfacesWithWindows)
{
    KObjArray<KgeoFigure> figures;
    auto* a = new KpatSurface(KgeoBox(0, 0, 1000, 1000));
    a->AddNewWindow(KgeoBox(100, 100, 300, 300));
    figures.Add(a);
    figures.Add(new KpatSurface(KgeoBox(900, 0, 2000, 1000)));
    RegionPtr region(Kg3RegionFromFigures(figures, 1));
    region->Prepare();
    RegionPtr united(Kg3RegionUnion(*region, 1, 0));
    ASSERT_NE(united, nullptr);
    std::vector<std::unique_ptr<KpatSurface>> surfaces;
    ASSERT_EQ(Kg3RegionToPatSurfaces(united.get(), &surfaces, 1, 0, 0), 1);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0]->WindowCount(), 1);
    EXPECT_NEAR(surfaces[0]->Area(), 2000.0 * 1000 - 200.0 * 200, 1.0);
    EXPECT_EQ(surfaces[0]->ContainsPoint({200, 200}), 0);
    EXPECT_EQ(surfaces[0]->ContainsPoint({1500, 500}), 1);
    figures.DeleteAll();
}

}  // namespace
