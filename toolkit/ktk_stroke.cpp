// Pattern files, stroke meshes and matching.
#include "toolkit/ktk_stroke.h"

#include "foundation/k_os_helpers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Reads the next decimal integer of the file; false at the end, on a word that is not a number, or on
// a number outside +-KtkStrokeValueLimit.
bool readInt(std::FILE* file, int& value)
{
    // An int, not a char, so that EOF stays distinct from every byte value.
    int c;
    do {
        c = std::fgetc(file);
    } while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v');
    char word[16];
    int n = 0;
    while (c != EOF && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') {
        // A word has room for 15 characters and the terminator; a longer one is refused, not cut,
        // since a cut number would read as a different value.
        if (n == static_cast<int>(sizeof word) - 1)
            return false;
        word[n++] = static_cast<char>(c);
        c = std::fgetc(file);
    }
    if (c != EOF)
        std::ungetc(c, file);
    if (n == 0)
        return false;
    word[n] = '\0';
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(word, &end, 10);
    // The whole word must be a number, so "12a" fails. The caller's value is written only after
    // these checks and is untouched on failure.
    if (*end != '\0' || errno != 0 || v > KtkStrokeValueLimit || v < -KtkStrokeValueLimit)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Only asks whether another byte exists, so a final newline counts as more. The constructor then
// fails to read a next code and stops without adding a pattern.
bool atEnd(std::FILE* file)
{
    const int c = std::fgetc(file);
    if (c == EOF)
        return true;
    std::ungetc(c, file);
    return false;
}

bool inGrid(int x, int y, int size) { return x >= 0 && x < size && y >= 0 && y < size; }

}  // namespace

// Cells outside the grid read as 0, which lets Blur sum around border cells without special cases.
int KtkStrokeMesh::Cell(int x, int y) const { return inGrid(x, y, KtkStrokeMeshSize) ? mesh[x][y] : 0; }

void KtkStrokeMesh::Add(int x, int y, int n)
{
    // Points outside the grid are dropped silently, so DrawLine needs no clipping.
    if (inGrid(x, y, KtkStrokeMeshSize))
        mesh[x][y] += n;
}

void KtkStrokeMesh::DrawLine(int x1, int y1, int x2, int y2)
{
    // The direction of the short axis while the long one grows: +1 when both coordinates rise or
    // fall together. A level or upright line gets -1, but with a short extent of 0 the side step
    // never happens.
    const int step = ((x1 < x2 && y1 < y2) || (x1 > x2 && y1 > y2)) ? 1 : -1;
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const bool alongX = dx > dy;
    // The walk always goes towards the larger long-axis coordinate; started at (x1, y1) it counts its
    // start and leaves out its end, started at (x2, y2) the other way round.
    const bool fromFirst = alongX ? x1 <= x2 : y1 <= y2;
    int x = fromFirst ? x1 : x2;
    int y = fromFirst ? y1 : y2;
    const int longExtent = alongX ? dx : dy;
    const int shortExtent = alongX ? dy : dx;
    if (fromFirst)
        Add(x, y);
    // Integer error stepping: each step takes off the short extent, and a negative error moves
    // sideways and adds the long extent back. From (0, 0) to (5, 2) the error starts at 2 and the
    // counted cells are (0, 0), (1, 0), (2, 1), (3, 1) and (4, 2).
    int err = longExtent / 2;
    for (int i = 1; i <= longExtent; ++i) {
        err -= shortExtent;
        const bool side = err < 0;
        if (side)
            err += longExtent;
        if (alongX) {
            ++x;
            y += side ? step : 0;
        } else {
            ++y;
            x += side ? step : 0;
        }
        // Whichever way the walk goes, (x1, y1) is counted and (x2, y2) is not, so the joint of
        // two successive segments is counted once.
        if (!(fromFirst && i == longExtent))
            Add(x, y);
    }
}

void KtkStrokeMesh::ComputeCoarse()
{
    for (auto& column : coarse)
        std::fill(std::begin(column), std::end(column), 0);
    // Integer division sends each third of the columns and rows to index 0, 1 or 2, so each coarse
    // cell totals one ninth of the mesh.
    for (int x = 0; x < KtkStrokeMeshSize; ++x) {
        for (int y = 0; y < KtkStrokeMeshSize; ++y)
            coarse[3 * x / KtkStrokeMeshSize][3 * y / KtkStrokeMeshSize] += mesh[x][y];
    }
}

void KtkStrokeMesh::Blur()
{
    int blurred[KtkStrokeMeshSize][KtkStrokeMeshSize];
    for (int x = 0; x < KtkStrokeMeshSize; ++x) {
        for (int y = 0; y < KtkStrokeMeshSize; ++y) {
            // The sum starts with the cell itself and the loops add it again, so the centre weighs
            // double: a lone 1 becomes 2 with a 1 in each of its eight neighbours.
            int sum = mesh[x][y];
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy)
                    sum += Cell(x + dx, y + dy);
            }
            blurred[x][y] = sum;
        }
    }
    // The sums are gathered in a separate array because writing into mesh during the loop would
    // feed blurred cells into later sums.
    std::copy(&blurred[0][0], &blurred[0][0] + KtkStrokeMeshSize * KtkStrokeMeshSize, &mesh[0][0]);
}

// Scales a stroke to the grid so that size and position don't matter in matching. Needs at least
// one point, which Match ensures by refusing fewer than two.
void KtkStrokeMesh::FromStroke(KtkStrokeMesh& out, int count, const int* xs, const int* ys)
{
    out = KtkStrokeMesh();
    out.code = 0;
    // 64-bit, so that the distance between far apart int coordinates can't overflow.
    const std::int64_t minX = *std::min_element(xs, xs + count);
    const std::int64_t minY = *std::min_element(ys, ys + count);
    float rangeX = static_cast<float>(*std::max_element(xs, xs + count) - minX);
    float rangeY = static_cast<float>(*std::max_element(ys, ys + count) - minY);
    // All x are equal here, so each offset is 0 and any nonzero divisor serves.
    if (rangeX == 0)
        rangeX = 1;
    if (rangeY == 0)
        rangeY = 1;
    // A stroke 100 wide and 20 high has ratio 0.2, so both axes are divided by 100 and its height
    // spans about 4 cells. Stretched to the full 22, slight wobbles in a flat line would look like
    // a shape.
    const float ratio = rangeY / rangeX;
    if (ratio < 0.3f)
        rangeY = rangeX;     // a thin stroke keeps its proportions
    else if (ratio > 3.0f)
        rangeX = rangeY;
    auto cellOf = [&](int i) {
        // Offsets 0 to the full range map to 1.5 to 23.5, and truncation gives cells 1 to 23. The
        // extra half makes the truncation round to the nearest cell.
        const float fx = static_cast<float>(xs[i] - minX) * 22 / rangeX + 1.5f;
        const float fy = static_cast<float>(ys[i] - minY) * 22 / rangeY + 1.5f;
        return KtkStrokeCell{static_cast<int>(fx), static_cast<int>(fy)};
    };
    KtkStrokeCell previous = cellOf(0);
    out.start = previous;
    for (int i = 1; i < count; ++i) {
        const KtkStrokeCell cell = cellOf(i);
        out.DrawLine(previous.x, previous.y, cell.x, cell.y);
        previous = cell;
    }
    // The segments leave out their last point; a line of zero length counts exactly that one cell.
    out.DrawLine(previous.x, previous.y, previous.x, previous.y);
    out.end = previous;
    // Must come before Blur, which overwrites the raw counts that the coarse grid sums. The
    // constructor uses the same order for patterns, so the two sides stay comparable.
    out.ComputeCoarse();
    out.Blur();
}

// Each pattern is a code, the start and end cells, then the mesh row by row, x running fastest. A
// file that can't be opened leaves no patterns, and Match then answers 0.
KtkStroke::KtkStroke(const char* path)
{
    std::FILE* file = KOpenRegularFile(path);
    if (!file)
        return;
    for (int i = 0; i < KtkStrokeMaxPatterns && !atEnd(file); ++i) {
        auto pattern = std::make_unique<KtkStrokeMesh>();
        if (!readInt(file, pattern->code))
            break;
        int values[4] = {};
        bool complete = true;
        for (int& v : values)
            complete = complete && readInt(file, v);
        pattern->start = {values[0], values[1]};
        pattern->end = {values[2], values[3]};
        for (int y = 0; y < KtkStrokeMeshSize && complete; ++y) {
            for (int x = 0; x < KtkStrokeMeshSize && complete; ++x)
                complete = readInt(file, pattern->mesh[x][y]);
        }
        pattern->ComputeCoarse();
        pattern->Blur();
        patterns_[patternCount_++] = std::move(pattern);
        if (!complete)
            break;     // the file ended (or went bad) inside this pattern
    }
    std::fclose(file);
}

KtkStroke::~KtkStroke() = default;

void KtkStroke::SetWeights(int coarseWeight, int meshWeight, int endWeight, int threshold)
{
    coarseWeight_ = coarseWeight;
    meshWeight_ = meshWeight;
    endWeight_ = endWeight;
    threshold_ = threshold;
}

// A distance, so lower is better and identical meshes with equal ends score 0. An end that is off
// by (1, 2) adds 5 times endWeight_.
std::int64_t KtkStroke::Score(const KtkStrokeMesh& pattern, const KtkStrokeMesh& stroke) const
{
    std::int64_t coarse = 0;
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y)
            coarse += std::llabs(static_cast<std::int64_t>(pattern.coarse[x][y]) - stroke.coarse[x][y]);
    }
    std::int64_t mesh = 0;
    for (int x = 0; x < KtkStrokeMeshSize; ++x) {
        for (int y = 0; y < KtkStrokeMeshSize; ++y)
            mesh += std::llabs(static_cast<std::int64_t>(pattern.mesh[x][y]) - stroke.mesh[x][y]);
    }
    auto square = [](std::int64_t d) { return d * d; };
    const std::int64_t ends = square(pattern.start.x - stroke.start.x) + square(pattern.start.y - stroke.start.y) +
                              square(pattern.end.x - stroke.end.x) + square(pattern.end.y - stroke.end.y);
    return coarseWeight_ * coarse + meshWeight_ * mesh + endWeight_ * ends;
}

// Answers the code of the nearest pattern, or 0 for unusable input or when none is near enough; a
// pattern whose own code is 0 looks the same as no match.
int KtkStroke::Match(int count, const int* xs, const int* ys) const
{
    if (count < 2 || count > KtkStrokeMaxPoints || patternCount_ == 0 || !xs || !ys)
        return 0;
    KtkStrokeMesh stroke;
    KtkStrokeMesh::FromStroke(stroke, count, xs, ys);
    std::vector<std::pair<std::int64_t, int>> scores;
    for (int i = 0; i < patternCount_; ++i)
        scores.emplace_back(Score(*patterns_[i], stroke), i);
    // The stable sort keeps file order among equal scores, so the earlier pattern wins a tie.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The score must be below the threshold; one equal to it is refused. The list can't be empty
    // here, because patternCount_ was checked above.
    return scores.front().first < threshold_ ? patterns_[scores.front().second]->code : 0;
}

// Prints the cells in the file's row order, but after blurring, so the numbers differ from those
// that were loaded.
void KtkStroke::Dump() const
{
    std::printf("/// Mesh Patterns Dump ///\n");
    for (int i = 0; i < patternCount_; ++i) {
        const KtkStrokeMesh& p = *patterns_[i];
        std::printf("\n\n--- %1d of %1d ---\n", i + 1, patternCount_);
        std::printf("%d %d %d %d %d\n", p.code, p.start.x, p.start.y, p.end.x, p.end.y);
        for (int y = 0; y < KtkStrokeMeshSize; ++y) {
            for (int x = 0; x < KtkStrokeMeshSize; ++x)
                std::printf(" %d", p.mesh[x][y]);
            std::printf("\n");
        }
    }
}
