// Re-layouts of a mesh grid's hole bitmap for the transforms of mesh planes and patterns: the columns of
// every row mirrored, the rows reversed (keeping the stagger of 5-POINTS rows), and the bitmap turned by a
// quarter turn. A bitmap is rows of `bytesPerRow` bytes, the first column of a row in the most
// significant bit of its first byte; bits that a re-layout carries outside the bitmap are dropped.
#pragma once

#include <cstdint>
#include <vector>

struct KpatMeshGrid;

// Column c of every row becomes column evenRows - c in the even rows (row 0 counting as even) and
// oddRows - c in the odd rows.
void KpatMeshMirrorColumns(KpatMeshGrid& grid, std::int64_t evenRows, std::int64_t oddRows);
// Row i becomes row rows - 1 - i.
void KpatMeshReverseRows(KpatMeshGrid& grid);
// Row i (i >= 1) becomes row rows - i, row 0 stays (it is empty).
void KpatMeshReverseRowsKeepingFirst(KpatMeshGrid& grid);
// The rows of the old bitmap turned by a quarter turn counter-clockwise into `to` (zeroed, laid out by
// its own bytesPerRow and bitmapSize): 4-POINTS old column c is new row c holding the old rows from the
// last to the first; 5-POINTS old column c gives new rows 2c and 2c + 1 from the even and the odd old
// rows, highest first (an even row count starting row 2c with one empty column).
void KpatMeshTransposeQuarterTurn(const std::vector<std::uint8_t>& old, std::uint16_t oldBytesPerRow,
                                  bool staggered, KpatMeshGrid& to);
