// Fillet outlines as vertex records: the stub fallbacks and end styles, the joints at the tip, and the
// shape against GEOS: the outline covers the round end and the conductor and stays within their convex hull.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_polygon.h"
#include "pattern/tests/geos_oracle.h"

namespace {

KpatFillet Fillet(KgeoPoint a, KgeoPoint b, std::int32_t r, std::int32_t l, std::int32_t w, std::int32_t option = 0)
{
    KpatFillet f;
    f.start = a;
    f.direction = b;
    f.tipRadius = r;
    f.length = l;
    f.width = w;
    f.option = option;
    return f;
}

KpatPolygon Outline(const KpatFillet& f, int mode, int* count = nullptr)
{
    KpatVertex records[KpatFillet::kMaxOutlineRecords];
    const int n = f.OutlineVertices(records, mode);
    if (count != nullptr)
        *count = n;
    return KpatPolygon(records, n);
}

TEST(KpatFilletVerticesTest, StubsAndEndStyles)
{
    KgeoSetTolerance(1);
    // R = h: the round end is no wider than the conductor, only the stub is drawn.
    const KpatFillet stub = Fillet({0, 0}, {10000, 0}, 500, 3000, 1000);
    EXPECT_EQ(stub.IsStubOnly(), 1);
    int n = 0;
    Outline(stub, 0, &n);
    EXPECT_EQ(n, 6);
    Outline(stub, 2, &n);
    EXPECT_EQ(n, 3);
    // Not drawable: unset values, no width, A on B.
    EXPECT_EQ(Fillet({0, 0}, {0, 0}, 500, 3000, 100).OutlineVertices(nullptr, 0), 0);
    EXPECT_EQ(Fillet({0, 0}, {10, 0}, -1, 3000, 100).IsDrawable(), 0);
    EXPECT_EQ(Fillet({0, 0}, {10, 0}, 500, 3000, 0).IsDrawable(), 0);
    // B at E: the round end starts with one arc about E joining the flanks' outer edges.
    KpatVertex records[KpatFillet::kMaxOutlineRecords];
    const KpatFillet atE = Fillet({0, 0}, {3000, 0}, 1000, 3000, 200);
    ASSERT_GT(atE.OutlineVertices(records, 0), 3);
    KgeoArc first;
    ASSERT_TRUE(records[0].IsArcCentre());
    records[0].GetArc(first, KpatVertexSpan(records, 3));
    EXPECT_NEAR(first.RealCentre().x, 3000, 2);
    EXPECT_NEAR(first.RealCentre().y, 0, 2);
    EXPECT_LE(atE.OutlineVertices(records, 0), 13);
    // A conductor at 45 degrees has no square end: mode 1 is mode 0.
    const KpatFillet slanted = Fillet({0, 0}, {3000, 3000}, 1000, 2500, 200);
    KpatVertex round[KpatFillet::kMaxOutlineRecords];
    const int nRound = slanted.OutlineVertices(round, 0);
    const int nSquare = slanted.OutlineVertices(records, 1);
    ASSERT_EQ(nRound, nSquare);
    for (int i = 0; i < nRound; ++i)
        EXPECT_EQ(round[i].x, records[i].x) << i;
}

TEST(KpatFilletVerticesTest, ShapeAgainstGeos)
{
    KgeoSetTolerance(1);
    const geos_oracle::Geos geos;
    struct Case {
        KpatFillet fillet;
        const char* name;
    };
    const Case cases[] = {
        {Fillet({0, 0}, {6000, 0}, 1000, 3000, 300), "straight, B beyond E"},
        {Fillet({0, 0}, {3000, 0}, 1000, 3000, 300), "straight, B at E"},
        {Fillet({0, 0}, {0, 8000}, 1500, 4000, 400), "straight, vertical"},
        {Fillet({0, 0}, {6000, 0}, 1000, 3000, 300, KpatFillet::OptionArcFlanks), "arc flanks"},
        {Fillet({0, 0}, {6000, 2000}, 1200, 3500, 300, KpatFillet::OptionArcFlanks), "arc flanks, slanted"},
    };
    for (const Case& c : cases) {
        const KpatFillet& f = c.fillet;
        ASSERT_EQ(f.IsStubOnly(), 0) << c.name;
        const KpatPolygon outline = Outline(f, 0);
        ASSERT_GT(outline.VertexCount(), 3) << c.name;
        KgeoPoint e;
        f.EndPoint(&e);
        EXPECT_TRUE(outline.ContainsPoint(e)) << c.name;
        // With the round end (the pad, drawn on its own) the fillet covers the conductor from A to E, and it
        // stays within the convex hull of the round end and the conductor up to B.
        const geos_oracle::RealPoint a{double(f.start.x), double(f.start.y)};
        const geos_oracle::RealPoint end{double(e.x), double(e.y)};
        const geos_oracle::RealPoint b{double(f.direction.x), double(f.direction.y)};
        GEOSContextHandle_t h = GEOS_init_r();
        std::vector<GEOSGeometry*> made;
        const auto keep = [&](GEOSGeometry* g) { return made.push_back(g), g; };
        GEOSGeometry* disk = keep(geos.Buffer({a}, f.tipRadius));
        GEOSGeometry* required = keep(GEOSUnion_r(h, disk, keep(geos.Buffer({a, end}, f.width / 2.0 - 2.0))));
        GEOSGeometry* ours = keep(geos.Polygon(geos_oracle::OutlineRing(outline.Records(), outline.VertexCount())));
        GEOSGeometry* missing = keep(GEOSDifference_r(h, required, keep(GEOSUnion_r(h, ours, disk))));
        GEOSGeometry* reach = keep(GEOSUnion_r(h, keep(geos.Buffer({a}, f.tipRadius + 2.0)),
                                                keep(geos.Buffer({a, b}, f.width / 2.0 + 2.0))));
        GEOSGeometry* outside = keep(GEOSDifference_r(h, ours, keep(GEOSConvexHull_r(h, reach))));
        double missingArea = 0.0, outsideArea = 0.0;
        GEOSArea_r(h, missing, &missingArea);
        GEOSArea_r(h, outside, &outsideArea);
        // Between the pad's rim and the bridge across the tip the fillet may leave a sliver (HasTipGap tells
        // the drawing modes to fill it); at most a w by w patch.
        EXPECT_LT(missingArea, double(f.width) * f.width) << c.name;
        EXPECT_LT(outsideArea, 1.0) << c.name;
        for (GEOSGeometry* g : made)
            GEOSGeom_destroy_r(h, g);
        GEOS_finish_r(h);
    }
}

TEST(KpatFilletVerticesTest, TipJoints)
{
    KgeoSetTolerance(1);
    // A short, wide fillet: the flanks' inner edges meet inside the inner tip circle, one point joins the
    // caps, and there is no gap at the tip. Open end: the flank-2 edge start, cap, point, cap, flank-1 end.
    const KpatFillet f = Fillet({0, 0}, {1200, 0}, 600, 352, 500);
    EXPECT_EQ(f.HasTipGap(), 0);
    int n = 0;
    Outline(f, 2, &n);
    EXPECT_EQ(n, 1 + 3 + 1 + 3 + 1);
    // Long thin flanks leave a gap at the tip.
    EXPECT_EQ(Fillet({0, 0}, {20000, 0}, 3000, 10000, 100).HasTipGap(), 1);
}

}  // namespace
