// KtkStroke: recognises a right-button gesture drawn on a canvas by comparing it with the patterns of one
// pattern file. A stroke and every pattern are reduced to a 25 x 25 grid of hit counts (the mesh; the
// stroke is drawn into cells 1..23, a free border kept for the blur), a 3 x 3 summary and their start and
// end cells; the pattern with the smallest weighted difference wins when the difference is below the
// threshold. The answer is the pattern's code, which the UI layer maps to its viewer gestures.
//
// Pattern file: decimal integers separated by any white space; per pattern the code, start x, start y,
// end x, end y and 625 mesh values, 25 rows (y = 0..24) of 25 values (x = 0..24). At most 54 patterns are
// read; reading stops at the end of the file or at a code that is not a number. Values outside
// +-KtkStrokeValueLimit are refused like a missing value, so no sum can overflow; a pattern cut short keeps
// what was read and 0 in the other cells.
#pragma once

#include "toolkit/ktk_element.h"

#include <cstdint>
#include <memory>

constexpr int KtkStrokeMeshSize = 25;
constexpr int KtkStrokeMaxPatterns = 54;
constexpr int KtkStrokeMaxPoints = 1024;
constexpr int KtkStrokeValueLimit = 1000000;

struct KtkStrokeCell {
    int x = -1;
    int y = -1;
};

struct KtkStrokeMesh {
    int code = -1;
    KtkStrokeCell start;
    KtkStrokeCell end;
    int coarse[3][3] = {};                                  // [x][y]
    int mesh[KtkStrokeMeshSize][KtkStrokeMeshSize] = {};    // [x][y], x to the right, y downwards

    int Cell(int x, int y) const;          // 0 outside the grid
    void Add(int x, int y, int n = 1);     // nothing outside the grid
    // Counts every cell of the line from (x1, y1) to (x2, y2) except its last one (a zero-length line
    // counts its cell once).
    void DrawLine(int x1, int y1, int x2, int y2);
    void ComputeCoarse();
    // Each cell becomes twice its value plus its eight neighbours.
    void Blur();
    // The mesh of a stroke of count points (2..1024): coarse summary computed, mesh blurred.
    static void FromStroke(KtkStrokeMesh& out, int count, const int* xs, const int* ys);
};

class KtkStroke : public KtkElement {
public:
    // Reads the pattern file; a file that cannot be read gives a recogniser without patterns.
    explicit KtkStroke(const char* path);
    ~KtkStroke() override;

    void SetWeights(int coarseWeight, int meshWeight, int endWeight, int threshold);
    // The code of the best pattern, or 0 (fewer than 2 or more than 1024 points, no pattern close enough).
    int Match(int count, const int* xs, const int* ys) const;
    // Writes every pattern (blurred) to the standard output.
    void Dump() const;

    int GetPatternCount() const { return patternCount_; }
    const KtkStrokeMesh* GetPattern(int i) const { return i >= 0 && i < patternCount_ ? patterns_[i].get() : nullptr; }
    // The weighted difference between a pattern and a stroke mesh.
    std::int64_t Score(const KtkStrokeMesh& pattern, const KtkStrokeMesh& stroke) const;

private:
    int patternCount_ = 0;
    std::unique_ptr<KtkStrokeMesh> patterns_[KtkStrokeMaxPatterns];
    int coarseWeight_ = 9;
    int meshWeight_ = 1;
    int endWeight_ = 2;
    int threshold_ = 1000;
};
