// The colour chooser's swatch field on a recording painter: the cells under the pointer, painting as many
// swatches as the palette has colours, choosing by press and release on one cell, and the hover, press and
// selection frames with their colours.
#include "viewer/control/kcsel_swatches.h"

#include "graphics/kgr_color_resource.h"
#include "viewer/control/tests/hbv_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class RecordingPainter final : public KCselPainter {
public:
    void SetForeground(const KtkColor& color) override
    {
        int r = 0;
        int g = 0;
        int b = 0;
        color.GetRGB(r, g, b);
        log.push_back("fg " + (color.GetName() ? std::string(color.GetName())
                                               : std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b)));
    }
    void DrawLine(int x1, int y1, int x2, int y2) override { log.push_back("line " + box({x1, y1, x2, y2})); }
    void DrawRectangle(const KCselRect& r) override { log.push_back("rect " + box(r)); }
    void FillRectangle(const KCselRect& r) override { log.push_back("fill " + box(r)); }
    void Clear() override { log.push_back("clear"); }

    static std::string box(const KCselRect& r)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%d,%d-%d,%d", r.x1, r.y1, r.x2, r.y2);
        return text;
    }
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& entry : log)
            n += entry.rfind(prefix, 0) == 0;
        return n;
    }
    std::string Text() const
    {
        std::string text;
        for (const std::string& entry : log)
            text += (text.empty() ? "" : "; ") + entry;
        return text;
    }

    std::vector<std::string> log;
};

class KCselSwatchTest : public testing::Test {
protected:
    void SetUp() override { path_ = WriteTestPalette(); }

    std::string path_;
};

// The three frames of cell (column, row) outlined in a colour, as the log shows them.
std::string frames(int column, int row, const std::string& colour)
{
    const int x = 24 * column;
    const int y = 18 * row;
    return "fg " + colour + "; rect " + RecordingPainter::box({x, y, x + 24, y + 18}) + "; rect " +
           RecordingPainter::box({x + 1, y + 1, x + 23, y + 17}) + "; rect " +
           RecordingPainter::box({x - 1, y - 1, x + 25, y + 19});
}

} // namespace

TEST(KCselSwatchCells, PointsMapToCellsInsideTheField)
{
    const std::pair<std::pair<int, int>, int> cases[] = {
        {{0, 0}, 0}, {{23, 17}, 0}, {{24, 0}, 1}, {{0, 18}, 8}, {{191, 341}, 151},
        {{192, 0}, -1}, {{0, 342}, -1}, {{-1, 5}, -1},
    };
    for (const auto& [point, index] : cases)
        EXPECT_EQ(KCselSwatches::CellAt(point.first, point.second), index) << point.first << "," << point.second;
}

TEST_F(KCselSwatchTest, PaintFillsOneSwatchPerPaletteColourAndMakesTheBackgroundOnce)
{
    KgrColorResource palette(path_.c_str(), "TEST");
    RecordingPainter painter;
    KCselSwatches swatches(palette, painter, KtkColor(0, 0, 0), KtkColor(65535, 65535, 65535));
    EXPECT_TRUE(swatches.Paint(KtkColor(600, 6000, 60000)));
    int r = 0;
    int g = 0;
    int b = 0;
    swatches.SwatchBackground().GetRGB(r, g, b);
    EXPECT_EQ(std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b), "400,4000,40000");
    EXPECT_EQ(painter.Count("fill "), 14 + 128);   // the palette's own and user colours, then it stops
    EXPECT_EQ(painter.log[0], "clear");
    EXPECT_EQ(painter.log[3], "fill 2,2-24,18");   // cell 0's colour box
    EXPECT_FALSE(swatches.Paint(KtkColor(0, 0, 0)));
}

TEST_F(KCselSwatchTest, PressAndReleaseOnOneCellChoose)
{
    KgrColorResource palette(path_.c_str(), "TEST");
    RecordingPainter painter;
    KCselSwatches swatches(palette, painter, KtkColor("dark"), KtkColor("bright"));
    swatches.Paint(KtkColor(0, 0, 0));

    swatches.Press(30, 5);      // cell 1
    swatches.Release(50, 5);    // cell 2: nothing chosen
    EXPECT_EQ(swatches.Selected(), -1);

    painter.log.clear();
    swatches.Press(30, 20);     // cell 9, drawn sunken
    EXPECT_EQ(painter.Text(), "fg bright; rect 24,18-48,36; rect 25,19-47,35; fg black; rect 23,17-49,37; "
                              "fg dark; line 24,18-48,19; line 24,19-49,18; line 24,18-24,37; line 25,18-25,36");
    painter.log.clear();
    swatches.Release(40, 30);
    EXPECT_EQ(swatches.Selected(), 9);
    EXPECT_EQ(painter.Text(), frames(1, 1, "red") + "; fg 0,0,0");

    // A new choice erases the old one's frames in the background colour and frames the new cell.
    painter.log.clear();
    swatches.Press(0, 0);
    painter.log.clear();
    swatches.Release(0, 0);
    EXPECT_EQ(swatches.Selected(), 0);
    EXPECT_EQ(painter.Text(), frames(1, 1, "0,0,0") + "; " + frames(0, 0, "red") + "; fg 0,0,0");
}

TEST_F(KCselSwatchTest, HoverRaisesTheCellUnderThePointerAndLeavingErasesIt)
{
    KgrColorResource palette(path_.c_str(), "TEST");
    RecordingPainter painter;
    KCselSwatches swatches(palette, painter, KtkColor("dark"), KtkColor("bright"));
    swatches.Paint(KtkColor(0, 0, 0));
    swatches.SetSelected(200);   // out of range: framed as the last cell

    painter.log.clear();
    swatches.Hover(5, 5);
    EXPECT_EQ(painter.Text(), "fg dark; rect 0,0-24,18; rect 1,1-23,17; fg black; rect -1,-1-25,19; fg bright; "
                              "line 0,0-24,1; line 0,1-25,0; line 0,0-0,19; line 1,0-1,18; " +
                                  frames(7, 18, "red") + "; fg 0,0,0");
    EXPECT_EQ(swatches.Selected(), 151);

    painter.log.clear();
    swatches.Hover(10, 10);   // the same cell: nothing drawn
    EXPECT_TRUE(painter.log.empty());

    swatches.Hover(30, 5);
    EXPECT_EQ(painter.log.front(), "fg 0,0,0");   // the old hover cell's frames erased first
    painter.log.clear();
    swatches.Leave();
    EXPECT_EQ(painter.Text(), frames(1, 0, "0,0,0") + "; " + frames(7, 18, "red") + "; fg 0,0,0");
}
