// The stroke recogniser: meshes of hand-known strokes, pattern files (a full one, an overlong one, cut
// ones) and matching with the canvas's weights.
#include "toolkit/ktk_stroke.h"

#include "foundation/tests/k_test_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// One pattern in the file format: code, start, end, then 25 rows of 25 mesh values.
std::string PatternText(int code, KtkStrokeCell start, KtkStrokeCell end, const KtkStrokeMesh& raw)
{
    std::ostringstream out;
    out << code << ' ' << start.x << ' ' << start.y << ' ' << end.x << ' ' << end.y << '\n';
    // Rows are the outer loop, so one line of the file holds one y with x running along it, while
    // the array is indexed [x][y].
    for (int y = 0; y < KtkStrokeMeshSize; ++y) {
        for (int x = 0; x < KtkStrokeMeshSize; ++x)
            out << raw.mesh[x][y] << ' ';
        out << '\n';
    }
    return out.str();
}

// The unblurred mesh of a stroke, as a pattern file holds it.
KtkStrokeMesh RawMesh(int count, const int* xs, const int* ys)
{
    KtkStrokeMesh blurred;
    // FromStroke also blurs, so just the start and end cells are taken from its result.
    KtkStrokeMesh::FromStroke(blurred, count, xs, ys);
    KtkStrokeMesh raw;
    raw.start = blurred.start;
    raw.end = blurred.end;
    // Draw again without the blur: the same steps as FromStroke up to the summary.
    const int n = count;
    int minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
    }
    // A stroke without extent on one axis gets a range of 1, which avoids a division by zero.
    float rx = maxX - minX ? static_cast<float>(maxX - minX) : 1;
    float ry = maxY - minY ? static_cast<float>(maxY - minY) : 1;
    // A nearly flat or upright stroke uses its longer range on both axes, so a small wobble is not
    // stretched over the whole mesh. With ranges 100 and 1 the ratio is 0.01 and both become 100;
    // with 1 and 160 both become 160.
    if (ry / rx < 0.3f)
        ry = rx;
    else if (ry / rx > 3.0f)
        rx = ry;
    // Maps the range onto cells 1 to 23: offset 0 gives 1.5, cut to 1, and the full range gives
    // 23.5, cut to 23. Cells 0 and 24 stay free as a border.
    auto cell = [&](int i) {
        return KtkStrokeCell{static_cast<int>(static_cast<float>(xs[i] - minX) * 22 / rx + 1.5f),
                             static_cast<int>(static_cast<float>(ys[i] - minY) * 22 / ry + 1.5f)};
    };
    KtkStrokeCell previous = cell(0);
    // Each segment starts in the cell where the previous one ended. DrawLine leaves out the last
    // cell, so a joint is counted once.
    for (int i = 1; i < n; ++i) {
        const KtkStrokeCell c = cell(i);
        raw.DrawLine(previous.x, previous.y, c.x, c.y);
        previous = c;
    }
    // A line from the last cell to itself counts that cell, which the segments above left out.
    raw.DrawLine(previous.x, previous.y, previous.x, previous.y);
    return raw;
}

TEST(KtkStrokeMeshTest, AHorizontalStrokeFillsOneRowOfCells)
{
    const int xs[] = {10, 110};
    const int ys[] = {50, 50};
    KtkStrokeMesh raw = RawMesh(2, xs, ys);
    // x = 10 lies at offset 0 and lands in cell 1; x = 110 gives 100 * 22 / 100 + 1.5 = 23.5, cell
    // 23. The flat y stays at offset 0, cell 1.
    EXPECT_EQ(raw.start.x, 1);
    EXPECT_EQ(raw.start.y, 1);
    EXPECT_EQ(raw.end.x, 23);
    EXPECT_EQ(raw.end.y, 1);
    // Walks the whole mesh, so a stray cell outside the row fails as well.
    for (int x = 0; x < KtkStrokeMeshSize; ++x)
        for (int y = 0; y < KtkStrokeMeshSize; ++y)
            EXPECT_EQ(raw.Cell(x, y), (y == 1 && x >= 1 && x <= 23) ? 1 : 0) << x << "," << y;
}

TEST(KtkStrokeMeshTest, TwoEqualPointsCountTheirCellTwice)
{
    const int xs[] = {7, 7};
    const int ys[] = {9, 9};
    // Both points fall into cell (1, 1). The segment between them counts it once and the closing
    // line once more.
    EXPECT_EQ(RawMesh(2, xs, ys).Cell(1, 1), 2);
}

TEST(KtkStrokeMeshTest, LinesCountTheirFirstCellAndLeaveOutTheirLast)
{
    const struct {
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> cells;
    } cases[] = {
        {2, 2, 5, 2, {{2, 2}, {3, 2}, {4, 2}}},
        {5, 2, 2, 2, {{5, 2}, {4, 2}, {3, 2}}},         // walked from the end, whose cell is left out
        {1, 1, 4, 3, {{1, 1}, {2, 2}, {3, 2}}},
        {3, 3, 3, 3, {{3, 3}}},
        {2, 6, 4, 2, {{4, 3}, {3, 4}, {3, 5}, {2, 6}}},    // walked upwards from (4, 2)
    };
    for (const auto& c : cases) {
        KtkStrokeMesh mesh;
        mesh.DrawLine(c.x1, c.y1, c.x2, c.y2);
        int total = 0;
        for (const auto& [x, y] : c.cells) {
            EXPECT_EQ(mesh.Cell(x, y), 1) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << " at " << x << "," << y;
            total += 1;
        }
        // The sum over the whole mesh must equal the number of expected cells, which shows that no
        // other cell was touched.
        int counted = 0;
        for (int x = 0; x < KtkStrokeMeshSize; ++x)
            for (int y = 0; y < KtkStrokeMeshSize; ++y)
                counted += mesh.Cell(x, y);
        EXPECT_EQ(counted, total);
    }
    KtkStrokeMesh mesh;
    // Cells run from 0 to 24. Adding outside them is ignored, and reading outside gives 0.
    mesh.Add(-1, 3);
    mesh.Add(25, 0);
    EXPECT_EQ(mesh.Cell(-1, 3), 0);
}

TEST(KtkStrokeMeshTest, BlurAndSummary)
{
    KtkStrokeMesh mesh;
    mesh.Add(0, 0, 3);
    mesh.Add(12, 12, 1);
    // Taken before the blur, so the summary holds the plain values 3 and 1.
    mesh.ComputeCoarse();
    EXPECT_EQ(mesh.coarse[0][0], 3);
    EXPECT_EQ(mesh.coarse[1][1], 1);
    mesh.Blur();
    EXPECT_EQ(mesh.Cell(0, 0), 6);      // twice its value plus its neighbours
    // Cell (1, 1) touches (0, 0) at a corner only, so diagonal neighbours count too. Neighbours
    // outside the mesh add nothing to the corner cell.
    EXPECT_EQ(mesh.Cell(1, 1), 3);
    EXPECT_EQ(mesh.Cell(12, 12), 2);
    EXPECT_EQ(mesh.Cell(13, 12), 1);
}

class KtkStrokeFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& text)
    {
        // One file name serves all calls, so a later Write replaces the earlier text. The stream
        // is a temporary and closes at the end of its statement, so the file is complete when the
        // path is returned.
        const std::string path = env.Directory() + "/patterns.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    KTestEnvironment env;
};

TEST_F(KtkStrokeFileTest, AMatchingPatternWinsBelowTheThreshold)
{
    const int hx[] = {10, 60, 110};
    const int hy[] = {50, 50, 50};
    const int vx[] = {40, 40, 41};
    const int vy[] = {0, 80, 160};
    // The code parameter is an int, so 'h' is written as 104, and Match returns that number. The
    // blank lines at the end must not count as a third pattern.
    const std::string path = Write(PatternText('h', {1, 1}, {23, 1}, RawMesh(3, hx, hy)) +
                                   PatternText('v', {1, 1}, {1, 23}, RawMesh(3, vx, vy)) + "\n\n");
    KtkStroke stroke(path.c_str());
    ASSERT_EQ(stroke.GetPatternCount(), 2);
    stroke.SetWeights(11, 1, 2, 1024);
    EXPECT_EQ(stroke.Match(3, hx, hy), 'h');
    EXPECT_EQ(stroke.Match(3, vx, vy), 'v');
    EXPECT_EQ(stroke.Match(1, hx, hy), 0);
    // The arrays hold three points, so a count of 1025 has to be refused before the points are
    // read.
    EXPECT_EQ(stroke.Match(1025, hx, hy), 0);
    // A candidate must score below the threshold: exactly at it, it is refused.
    KtkStrokeMesh mesh;
    KtkStrokeMesh::FromStroke(mesh, 3, vx, vy);
    // The score of the upright stroke against the flat pattern becomes the threshold. That shuts
    // out 'h' and leaves 'v'.
    const auto score = static_cast<int>(stroke.Score(*stroke.GetPattern(0), mesh));
    stroke.SetWeights(11, 1, 2, score);
    EXPECT_EQ(stroke.Match(3, vx, vy), 'v');     // its own pattern scores 0
    const int diagonalX[] = {0, 50, 100};
    const int diagonalY[] = {0, 50, 100};
    // With all weights at zero both patterns score 0, and the threshold alone decides.
    stroke.SetWeights(0, 0, 0, 0);
    EXPECT_EQ(stroke.Match(3, diagonalX, diagonalY), 0);     // a score of 0 is not below 0
    stroke.SetWeights(0, 0, 0, 1);
    EXPECT_EQ(stroke.Match(3, diagonalX, diagonalY), 'h');   // ties: the earlier pattern
}

TEST_F(KtkStrokeFileTest, AtMost54PatternsAreRead)
{
    std::string text;
    KtkStrokeMesh empty;
    // Codes run one ahead of the index, so code 54 at index 53 shows that the first 54 patterns
    // were kept in file order.
    for (int i = 0; i < 60; ++i)
        text += PatternText(i + 1, {1, 1}, {2, 2}, empty);
    KtkStroke stroke(Write(text).c_str());
    EXPECT_EQ(stroke.GetPatternCount(), 54);
    EXPECT_EQ(stroke.GetPattern(53)->code, 54);
}

TEST_F(KtkStrokeFileTest, CutAndDamagedFilesKeepWhatWasRead)
{
    KtkStrokeMesh one;
    one.Add(3, 4, 2);
    const std::string full = PatternText(7, {1, 1}, {2, 2}, one);
    {
        // One pattern is a 10-character header and 25 rows of 51 characters, 1285 in all. Half of
        // that, 642, covers twelve whole rows, so row 4 with its value 2 is read, and doubled to 4
        // by the blur. Row 20 is not reached and stays 0.
        KtkStroke cut(Write(full + full.substr(0, full.size() / 2)).c_str());
        ASSERT_EQ(cut.GetPatternCount(), 2);
        EXPECT_EQ(cut.GetPattern(1)->Cell(3, 4), 4);    // read before the cut, then blurred
        EXPECT_EQ(cut.GetPattern(1)->Cell(20, 20), 0);
    }
    {
        // A code that is not a number starts no pattern, and the complete one before it is kept.
        KtkStroke notNumbers(Write(full + "seven 1 1 2 2\n").c_str());
        EXPECT_EQ(notNumbers.GetPatternCount(), 1);
    }
    {
        // The code 1 was already read when the oversized number is refused, so the pattern counts,
        // with an empty mesh.
        KtkStroke huge(Write("1 99999999999999999999 1 2 2\n" + std::string(625 * 2, ' ')).c_str());
        EXPECT_EQ(huge.GetPatternCount(), 1);     // the pattern stops at the refused value
        EXPECT_EQ(huge.GetPattern(0)->Cell(0, 0), 0);
    }
    KtkStroke missing((env.Directory() + "/none").c_str());
    EXPECT_EQ(missing.GetPatternCount(), 0);
    const int xs[] = {0, 9};
    EXPECT_EQ(missing.Match(2, xs, xs), 0);
}

}  // namespace
