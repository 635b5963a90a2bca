// Wide lines, ends and joins against golden pictures: PNGs looked at by eye once and then compared byte for
// byte. HBV_UPDATE_GOLDENS=1 rewrites them (to be looked at again before they are committed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "geometry/kgeo_arc.h"
#include "graphics/tests/kgr_test_window.h"
#include "platform/gdi/gdi_png.h"

namespace {

void CheckGolden(const KgrHeadlessCanvas& canvas, const std::string& name)
{
    const std::string path = "golden/" + name;
    const std::vector<std::uint8_t> bytes = GdiEncodePng(*canvas.Surface());
    if (std::getenv("HBV_UPDATE_GOLDENS") != nullptr) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
        GTEST_SKIP() << "rewrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing";
    const std::vector<std::uint8_t> golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(bytes == golden) << name << " differs from its golden picture";
}

// Rows: bevel, round and miter joins; columns: flat, round and square ends. Each cell holds a polyline
// with a right-angle corner, a sharp corner and a short segment that turns back.
TEST(KgrWideGolden, EndsAndJoins)
{
    KgrTestWindow t(132, 108, 0);
    KgrXWindow& w = t.window;
    w.SetColor(1);
    w.SetFillPattern(1);
    w.SetLineWidth(7);
    for (int join = 0; join < 3; ++join) {
        for (int end = 0; end < 3; ++end) {
            w.SetAuxLineMode(join);
            w.SetWideLineMode(end);
            const int x = 8 + end * 42, y = 8 + join * 34;
            const KgeoPoint path[5] = {{x, y + 20}, {x + 10, y + 4}, {x + 18, y + 24}, {x + 30, y + 8}, {x + 27, y + 12}};
            w.DrawPolyline(path, 5);
        }
    }
    CheckGolden(t.canvas, "wide_ends_joins.png");
}

// Wide arcs with the three ends, an arc thinner than its width (a sector), round and square dots, a dashed
// wide line and a wide line drawn as an outline (fill pattern 0).
TEST(KgrWideGolden, ArcsDotsDashesAndOutlines)
{
    KgrTestWindow t(132, 72, 0);
    KgrXWindow& w = t.window;
    w.SetColor(1);
    w.SetFillPattern(1);
    w.SetLineWidth(6);
    for (int end = 0; end < 3; ++end) {
        w.SetWideLineMode(end);
        w.DrawArcRecord(KgrArc({20 + end * 36, 48}, 14, {34 + end * 36, 48}, {20 + end * 36, 62}));
    }
    w.SetWideLineMode(0);
    w.SetLineWidth(12);
    w.DrawArcRecord(KgrArc({118, 52}, 5, {123, 52}, {113, 52}));   // half width 6 above radius 5: a sector
    w.SetLineWidth(8);
    w.SetWideLineMode(1);
    w.DrawWideDot({12, 50});
    w.SetWideLineMode(2);
    w.DrawWideDot({30, 50});
    w.SetWideLineMode(1);
    w.SetLineWidth(4);
    w.SetLineStyle(1);
    w.DrawLine({44, 52}, {126, 60});
    w.SetLineStyle(0);
    w.SetFillPattern(0);
    w.SetLineWidth(10);
    w.DrawLine({10, 64}, {70, 64});
    CheckGolden(t.canvas, "wide_arcs_dots.png");
}

}  // namespace
