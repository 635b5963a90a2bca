// Board surfaces and windows: window storage in the surface's heap, copies and window tables, orientation
// and painting angles through the transforms, area and containment with holes, repairs and the test of
// whether the window repair would change anything, reference views.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <vector>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "pattern/kpat_ref_views.h"
#include "pattern/kpat_surface.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A surface whose storage comes from its own counted heap, as a persistent surface's comes from its
// database's heap.
class CountingSurface : public KpatSurface {
public:
    using KpatSurface::KpatSurface;
    ~CountingSurface() override { Clear(); }

    void* Alloc(std::size_t size) const override
    {
        void* block = std::malloc(size);
        blocks.insert(block);
        return block;
    }
    void* Realloc(void* block, std::size_t size) const override
    {
        blocks.erase(block);
        void* moved = std::realloc(block, size);
        blocks.insert(moved);
        return moved;
    }
    void Free(void* block) const override
    {
        if (block == nullptr)
            return;
        EXPECT_EQ(blocks.erase(block), 1u) << "freed a block this surface did not allocate";
        std::free(block);
    }

    mutable std::set<void*> blocks;
};

KpatSurface Square(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return KpatSurface(KgeoBox(x1, y1, x2, y2));
}

// A repaired copy holds the same outline records and the same windows with the same records.
bool WindowRepairKeepsEverything(const KpatSurface& s)
{
    KpatSurface repaired(s);
    repaired.RepairWindows();
    bool same =
        repaired.WindowCount() == s.WindowCount() && std::ranges::equal(repaired.UsedRecords(), s.UsedRecords());
    for (const KpatWindow *a = s.FirstWindow(), *b = repaired.FirstWindow(); same && a != nullptr && b != nullptr;
         a = s.NextWindow(a), b = repaired.NextWindow(b))
        same = std::ranges::equal(a->UsedRecords(), b->UsedRecords());
    return same;
}

TEST_F(PatternTest, WindowsLiveInTheirSurfacesHeap)
{
    // A derived surface fills its outline after construction, when its own hooks are in effect.
    CountingSurface s;
    const KpatSurface outline = Square(0, 0, 1000, 1000);
    s.AssignRecords(outline.Records(), outline.VertexCount());
    const std::size_t outlineBlocks = s.blocks.size();
    const KgeoPoint hole[3] = {{100, 100}, {300, 100}, {200, 300}};
    KpatWindow* w = s.AddNewWindow(hole, 3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Home(), &s);
    EXPECT_EQ(s.blocks.size(), outlineBlocks + 2);   // the window's block and its records
    w->AppendPoint({150, 250});                      // grows through the surface
    s.AddNewWindow(KgeoCircle({600, 600}, 100));
    EXPECT_EQ(s.WindowCount(), 2);
    KgeoFigure* clone = w->Clone();                  // a clone is served by the same heap
    delete clone;
    s.FreeWindows();
    EXPECT_EQ(s.blocks.size(), outlineBlocks);
}

TEST_F(PatternTest, SurfaceCopiesAndWindowTables)
{
    KpatSurface s = Square(0, 0, 1000, 1000);
    s.AddNewWindow(KgeoBox(100, 100, 200, 200));
    s.AddNewWindow(KgeoCircle({500, 500}, 50));
    s.paintWidth = 30;
    s.SetPaintAngle(kPi / 6);
    const KpatSurface copy(s);
    EXPECT_EQ(copy.WindowCount(), 2);
    EXPECT_EQ(copy.paintWidth, 30);
    EXPECT_NEAR(copy.PaintAngle(), kPi / 6, 1e-9);
    EXPECT_DOUBLE_EQ(copy.Area(), s.Area());
    KpatSurface table;
    void* windows = nullptr;
    KpatVertex* records = nullptr;
    table.CopyWithWindowTable(s, &windows, &records);
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(table.WindowCount(), 2);
    EXPECT_TRUE(table.FirstWindow()->InTable());
    EXPECT_DOUBLE_EQ(table.Area(), s.Area());
    EXPECT_EQ(table.RepairWindows(), 1);
    table.ReleaseWindowTable(windows, records);
    EXPECT_EQ(table.WindowCount(), 0);
    // A surface without windows allocates no table.
    KpatSurface plain = Square(0, 0, 10, 10);
    KpatSurface none;
    none.CopyWithWindowTable(plain, &windows, &records);
    EXPECT_EQ(windows, nullptr);
    EXPECT_EQ(records, nullptr);
}

TEST_F(PatternTest, ContainmentAndAreaWithHoles)
{
    KpatSurface s = Square(0, 0, 1000, 1000);
    EXPECT_DOUBLE_EQ(s.Area(), 1e6);
    s.AddNewWindow(KgeoBox(100, 100, 300, 300));
    EXPECT_DOUBLE_EQ(s.Area(), 1e6 - 40000);
    EXPECT_EQ(s.ContainsPoint({200, 200}), 0);   // strictly inside the window
    EXPECT_EQ(s.ContainsPoint({100, 200}), 1);   // on the window's edge
    EXPECT_EQ(s.ContainsPoint({500, 500}), 1);
    EXPECT_EQ(s.ContainsPoint({1500, 500}), 0);
    KgeoPoint nearest;
    EXPECT_EQ(s.NearestToPoint({200, 150}, &nearest), 50);
    EXPECT_EQ(nearest, (KgeoPoint{200, 100}));
    EXPECT_EQ(s.DistanceToPoint({1300, 500}), 300);
    // With a pen the outline grows and the window shrinks by half the pen width.
    s.penWidth = 20;
    EXPECT_NEAR(s.Area(), (1020.0 * 1020 - (400 - 100 * kPi)) - (180.0 * 180), 50);
}

TEST_F(PatternTest, MirrorsOrientAndTurnThePaintingAngle)
{
    struct Case {
        const char* name;
        int op;        // 0 MirrorX, 1 MirrorY, 2 MirrorPoint, 3 Rotate by 0.3
        double angle;  // the painting angle after the operation, from 0.5
    };
    const Case cases[] = {
        {"MirrorX", 0, kPi - 0.5},
        {"MirrorY", 1, -0.5},
        {"MirrorPoint", 2, 0.5 + kPi - 2 * kPi},
        {"Rotate", 3, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Outline counter-clockwise and window clockwise, no orientation flags.
        const KgeoPoint outline[4] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
        const KgeoPoint hole[4] = {{100, 100}, {100, 300}, {300, 300}, {300, 100}};
        KpatSurface s(outline, 4);
        s.AddNewWindow(hole, 4);
        s.SetPaintAngle(0.5);
        switch (c.op) {
        case 0: s.MirrorX({0, 0}); break;
        case 1: s.MirrorY({0, 0}); break;
        case 2: s.MirrorPoint({0, 0}); break;
        case 3: s.Rotate(0.3, {0, 0}); break;
        }
        EXPECT_NEAR(std::remainder(s.PaintAngle() - c.angle, 2 * kPi), 0.0, 1e-6);
        if (c.op < 2) {
            EXPECT_EQ(s.IsClockwise(), 1);
            EXPECT_EQ(s.flags & KpatPolygon::OrientationKnown, KpatPolygon::OrientationKnown);
            EXPECT_EQ(s.FirstWindow()->IsClockwise(), 0);
            EXPECT_EQ(s.FirstWindow()->flags & KpatPolygon::OrientationKnown, KpatPolygon::OrientationKnown);
        }
    }
}

TEST_F(PatternTest, TransformReorientsAndKeepsThePaintingDirectionALine)
{
    KpatSurface s = Square(0, 0, 1000, 1000);
    s.AddNewWindow(KgeoBox(100, 100, 200, 200));
    s.SetPaintAngle(0.5);
    KgeoAffine t;
    t.MirrorX(0);
    s.Transform(t);
    EXPECT_EQ(s.IsClockwise(), 1);
    EXPECT_EQ(s.FirstWindow()->IsClockwise(), 0);
    // A mirror in x turns a line at 0.5 into a line at pi - 0.5 (the same line as -0.5 + pi).
    EXPECT_NEAR(std::remainder(s.PaintAngle() - (kPi - 0.5), kPi), 0.0, 1e-6);
}

TEST_F(PatternTest, FullCirclesOfOutlinesAndWindowsTakeTheirDirections)
{
    KpatSurface s;
    s.AppendVertex(KgeoArc({0, 0}, 100, 0.0, 2 * kPi, KgeoArc::WholeCircle));
    KgeoArc arc;
    ASSERT_EQ(s.ArcAt(arc, 0), 1);
    EXPECT_EQ(arc.flags & 3, 3);
    KpatWindow w;
    w.AppendVertex(KgeoArc({0, 0}, 50, 0.0, 2 * kPi, KgeoArc::WholeCircle | KgeoArc::Clockwise));
    ASSERT_EQ(w.ArcAt(arc, 0), 1);
    EXPECT_EQ(arc.flags & 3, 2);
}

TEST_F(PatternTest, RepairDeletesWindowsThatDoNotSurvive)
{
    KpatSurface s = Square(0, 0, 1000, 1000);
    const KgeoPoint flat[3] = {{100, 100}, {200, 100}, {300, 100}};
    s.AddNewWindow(flat, 3);
    s.AddNewWindow(KgeoBox(400, 400, 500, 500));
    EXPECT_EQ(s.Repair(0x13), 1);
    EXPECT_EQ(s.WindowCount(), 1);
    EXPECT_EQ(KpatSurface().Repair(0x13), 0);
}

// The wide drawing draws a surface without a repaired copy when KpatNeedsWindowRepair says no, so such a
// surface must come through RepairWindows with every record and window as it was; and every surface the
// repair does change must be caught.
TEST_F(PatternTest, OnlySurfacesTheWindowRepairChangesNeedIt)
{
    using Points = std::vector<KgeoPoint>;
    const Points square = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
    const Points hole = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    struct Case {
        const char* name;
        Points outline;
        Points window;         // none when empty
        std::int32_t flags;    // the repairs the outline remembers
        bool needs;
    };
    const Case cases[] = {
        {"clean square", square, {}, 0, false},
        {"clean square with a window", square, hole, 0, false},
        {"counter-clockwise (orientation is not repaired here)", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, {}, 0, false},
        {"repeated point", {{0, 0}, {0, 1000}, {0, 1000}, {1000, 1000}, {1000, 0}}, {}, 0, true},
        {"closed back onto its first point", {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}}, {}, 0, true},
        {"touching itself within a unit", {{0, 0}, {0, 1000}, {1, 1000}, {1000, 1000}, {1000, 0}}, {}, 0, true},
        {"collinear middle point", {{0, 0}, {0, 500}, {0, 1000}, {1000, 1000}, {1000, 0}}, {}, 0, true},
        {"turning back on itself", {{0, 0}, {0, 1000}, {0, 500}, {1000, 1000}, {1000, 0}}, {}, 0, true},
        {"collinear across the start", {{0, 500}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}}, {}, 0, true},
        {"window with a repeated point", square, {{100, 100}, {200, 100}, {200, 100}, {200, 200}, {100, 200}}, 0, true},
        {"flat window (deleted)", square, {{100, 100}, {200, 100}, {300, 100}}, 0, true},
        {"repeated point with both repairs remembered", {{0, 0}, {0, 1000}, {0, 1000}, {1000, 1000}, {1000, 0}}, {}, 0x03, false},
    };
    for (const Case& c : cases) {
        KpatSurface s(c.outline.data(), static_cast<int>(c.outline.size()));
        s.flags = c.flags;
        if (!c.window.empty())
            s.AddNewWindow(c.window.data(), static_cast<int>(c.window.size()));
        EXPECT_EQ(KpatNeedsWindowRepair(s), c.needs) << c.name;
        EXPECT_EQ(WindowRepairKeepsEverything(s), !c.needs) << c.name;
    }
}

// Surfaces of a few records on a small grid (scaled to make near and exact collinear steps, shifted to the
// edges of the coordinate range), with repeated, closing and middle points, windows, remembered repairs,
// the odd rounded corner or arc, under the tolerances 0 to 2: whenever KpatNeedsWindowRepair says no, the
// repair keeps every record and window. On surfaces of three or more plain points per ring it says yes
// exactly when the repair changes something.
TEST_F(PatternTest, NeedsWindowRepairAgreesWithTheRepairOnGeneratedSurfaces)
{
    std::mt19937 rng(66);
    const auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const std::int32_t scales[] = {1, 2, 500};
    const std::int64_t offsets[] = {0, -3, std::int64_t{INT32_MAX} - 2000, std::int64_t{INT32_MIN}};
    // One ring: true when it holds three or more records, all plain points.
    const auto ring = [&](std::vector<KpatVertex>& out) {
        const std::int32_t scale = scales[pick(3)];
        const std::int64_t offset = offsets[pick(4)];
        const auto at = [&](std::int64_t gx, std::int64_t gy) {
            return KgeoPoint{KgeoClamp32(offset + gx * scale), KgeoClamp32(offset + gy * scale)};
        };
        out.clear();
        const int n = 1 + pick(7);
        for (int i = 0; i < n; ++i) {
            const int kind = pick(20);
            const std::size_t size = out.size();
            const KgeoPoint p = at(pick(5), pick(5));
            if (kind < 2 && size >= 1 && out.back().IsPoint()) {
                out.push_back(out.back());   // repeated
            } else if (kind == 2 && size >= 1 && out.front().IsPoint()) {
                out.push_back(out.front());   // closing
            } else if (kind == 3 && size >= 2 && out[size - 1].IsPoint() && out[size - 2].IsPoint()) {
                const KpatVertex& a = out[size - 2];   // straight on, as far again
                const KpatVertex& b = out[size - 1];
                out.push_back(
                    Point(KgeoClamp32(2 * std::int64_t{b.x} - a.x), KgeoClamp32(2 * std::int64_t{b.y} - a.y)));
            } else if (kind == 4) {
                out.push_back(Corner(p.x, p.y, scale));
            } else if (kind == 5) {
                AppendArc(out, ArcAbout(at(2, 2), 2 * scale, 0.0, kPi / 2, 0));
            } else {
                out.push_back(Point(p.x, p.y));
            }
        }
        const auto isPlain = [](const KpatVertex& v) { return v.FlagHalf() == KpatVertexPoint; };
        return out.size() >= 3 && std::ranges::all_of(out, isPlain);
    };
    std::vector<KpatVertex> records;
    for (int k = 0; k < 20000; ++k) {
        const KgeoToleranceScope tolerance(pick(3));
        bool plain = ring(records);
        KpatSurface s(records.data(), static_cast<int>(records.size()));
        s.flags = pick(4);
        for (int w = pick(3); w > 0; --w) {
            plain = ring(records) && plain;
            s.AddNewWindow(records.data(), static_cast<int>(records.size()))->flags = pick(4);
        }
        const bool needs = KpatNeedsWindowRepair(s);
        const bool kept = WindowRepairKeepsEverything(s);
        ASSERT_TRUE(needs || kept) << "surface " << k << " changed by a repair said to change nothing";
        if (plain) {
            ASSERT_EQ(needs, !kept) << "surface " << k;
        }
    }
}

TEST_F(PatternTest, ReferenceViewsBorrowTheirRecords)
{
    std::vector<KpatVertex> records = {Point(0, 0), Point(100, 0), Point(100, 100), Point(0, 100), Point(50, 50), Point(50, 50)};
    for (std::size_t i = 4; i < records.size(); ++i)
        records[i] = KpatVertex{};
    const std::vector<KpatVertex> before = records;
    {
        const KpatPolygonRef view(records.data(), static_cast<int>(records.size()));
        EXPECT_EQ(view.VertexCount(), 4);
        EXPECT_DOUBLE_EQ(view.Area(), 10000.0);
        KpatSurfaceRef surface(records.data(), 4);
        surface.AddNewWindow(KgeoBox(10, 10, 20, 20));
        EXPECT_DOUBLE_EQ(surface.Area(), 10000.0 - 100.0);
    }
    EXPECT_EQ(records, before);
}

}  // namespace
