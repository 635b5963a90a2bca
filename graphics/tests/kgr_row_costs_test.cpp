// The rows' costs of a display list by its records: a figure costs in the rows its extent spans (a
// circle's radius and an oblong's half width included), and nothing where it lies beyond the frame; an
// attribute record costs nothing; a short figure costs more a row than a tall one.
#include "graphics/kgr_row_costs.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "graphics/kgr_display_list.h"
#include "kgr_test_window.h"

namespace {

// The first and last row that cost anything (-1, -1: none).
std::pair<int, int> CostedRows(const std::vector<double>& cost)
{
    int first = -1, last = -1;
    for (int r = 0; r < static_cast<int>(cost.size()); ++r) {
        if (cost[static_cast<std::size_t>(r)] > 1e-9) {
            first = first < 0 ? r : first;
            last = r;
        }
    }
    return {first, last};
}

TEST(RowCosts, FiguresCostInTheRowsTheySpan)
{
    struct Case {
        const char* what;
        std::function<void(KgrDisplayList&)> add;
        int first, last;
    };
    // Ten world units a pixel, y upwards: world y lands in row 256 - y / 10 (rows 0 to 255).
    const std::vector<Case> cases = {
        {"box", [](KgrDisplayList& l) { l.AddBox(KgeoBox(100, 2000, 400, 2095), 3, 1, 1); }, 46, 56},
        {"circle by its radius", [](KgrDisplayList& l) { l.AddCircle(KgeoCircle(KgeoPoint(500, 1000), 200), 3, 1, 1); }, 136, 176},
        {"line across the bottom edge", [](KgrDisplayList& l) { l.AddLine(KgeoLine(KgeoPoint(0, 55), KgeoPoint(90, -300)), 3, 1, 1); }, 250, 255},
        {"line beyond the top", [](KgrDisplayList& l) { l.AddLine(KgeoLine(KgeoPoint(0, 2600), KgeoPoint(90, 3000)), 3, 1, 1); }, -1, -1},
        {"pen colour", [](KgrDisplayList& l) { l.AddChangePen(kRed, 3, 1, 1); }, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KgrTestWindow test(160, 256, 0);
        test.window.SetWorldBox(KgeoBox(0, 0, 1600, 2560));
        KgrDisplayList list(&test.context, 3);
        c.add(list);
        const std::vector<double> cost = KgrRecordCostsByRow(list, test.window, 256, 2);
        ASSERT_EQ(cost.size(), 256u);
        EXPECT_EQ(CostedRows(cost), std::make_pair(c.first, c.last));
    }
}

TEST(RowCosts, AShortFigureCostsMoreARowThanATallOne)
{
    KgrTestWindow test(160, 256, 0);
    test.window.SetWorldBox(KgeoBox(0, 0, 1600, 2560));
    KgrDisplayList list(&test.context, 3);
    list.AddBox(KgeoBox(0, 2000, 100, 2020), 3, 1, 1);   // rows 54 to 56
    list.AddBox(KgeoBox(0, 100, 100, 1000), 3, 1, 1);    // rows 156 to 246
    const std::vector<double> cost = KgrRecordCostsByRow(list, test.window, 256, 2);
    EXPECT_GT(cost[55], 2 * cost[200]);
}

}  // namespace
