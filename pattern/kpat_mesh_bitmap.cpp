// Mesh bitmap re-layouts: mirrored columns, reversed rows and the quarter-turn transpose.
#include "pattern/kpat_mesh_bitmap.h"

#include <algorithm>
#include <cstring>

#include "pattern/kpat_mesh_grid.h"

namespace {

// Re-lays a mesh grid's hole bitmap by moving single bits or whole rows. Mirroring and row
// reversal work in place through a one-row scratch buffer, while the quarter turn reads a separate
// old bitmap and only sets bits, so its target must start zeroed. The two bit helpers check no
// bounds; their callers keep columns in range. Only bitmap bytes change here, so origin, pitch and
// arrangement stay as they were.
bool Bit(const std::uint8_t* row, std::int64_t column)
{
    return (row[column / 8] & (0x80u >> (column % 8))) != 0;
}

void SetBit(std::uint8_t* row, std::int64_t column)
{
    row[column / 8] = static_cast<std::uint8_t>(row[column / 8] | (0x80u >> (column % 8)));
}

}  // namespace

void KpatMeshMirrorColumns(KpatMeshGrid& grid, std::int64_t evenRows, std::int64_t oddRows)
{
    const std::uint32_t rows = grid.RowCount();
    if (grid.bitmap == nullptr || rows == 0)
        return;
    const std::int64_t columns = std::int64_t{grid.bytesPerRow} * 8;
    std::vector<std::uint8_t> mirrored(grid.bytesPerRow);
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::uint8_t* row = grid.bitmap + std::size_t{r} * grid.bytesPerRow;
        const std::int64_t far = r % 2 == 0 ? evenRows : oddRows;
        // SetBit can only turn bits on, so the shared buffer must be cleared or holes of the
        // previous row would remain.
        std::fill(mirrored.begin(), mirrored.end(), std::uint8_t{0});
        for (std::int64_t c = 0; c < columns; ++c) {
            // With 8 columns and far = 7, column 0 goes to 7; with far = 8 it would go to 8 and is
            // dropped, while column 1 goes to 7.
            const std::int64_t to = far - c;
            if (Bit(row, c) && to >= 0 && to < columns)
                SetBit(mirrored.data(), to);
        }
        std::memcpy(row, mirrored.data(), grid.bytesPerRow);
    }
}

void KpatMeshReverseRows(KpatMeshGrid& grid)
{
    const std::uint32_t rows = grid.RowCount();
    // Zero rows must leave here, because rows - 1 below would wrap to the largest unsigned value.
    if (grid.bitmap == nullptr || rows < 2)
        return;
    std::vector<std::uint8_t> swap(grid.bytesPerRow);
    for (std::uint32_t i = 0, j = rows - 1; i < j; ++i, --j) {
        std::uint8_t* a = grid.bitmap + std::size_t{i} * grid.bytesPerRow;
        std::uint8_t* b = grid.bitmap + std::size_t{j} * grid.bytesPerRow;
        std::memcpy(swap.data(), a, grid.bytesPerRow);
        std::memcpy(a, b, grid.bytesPerRow);
        std::memcpy(b, swap.data(), grid.bytesPerRow);
    }
}

void KpatMeshReverseRowsKeepingFirst(KpatMeshGrid& grid)
{
    const std::uint32_t rows = grid.RowCount();
    if (grid.bitmap == nullptr || rows < 3)
        return;
    KpatMeshGrid rest = grid;   // rows 1 .. rows - 1 reversed among themselves
    // The copy is a view into the same block and owns nothing; its shortened bitmapSize makes
    // RowCount give rows - 1.
    rest.bitmap = grid.bitmap + grid.bytesPerRow;
    rest.bitmapSize = (rows - 1) * std::uint32_t{grid.bytesPerRow};
    KpatMeshReverseRows(rest);
}

void KpatMeshTransposeQuarterTurn(const std::vector<std::uint8_t>& old, std::uint16_t oldBytesPerRow,
                                  bool staggered, KpatMeshGrid& to)
{
    if (oldBytesPerRow == 0 || to.bitmap == nullptr || to.bytesPerRow == 0)
        return;
    const std::int64_t oldRows = static_cast<std::int64_t>(old.size() / oldBytesPerRow);
    const std::int64_t oldColumns = std::int64_t{oldBytesPerRow} * 8;
    const std::int64_t newRows = to.RowCount();
    const std::int64_t newColumns = std::int64_t{to.bytesPerRow} * 8;
    const auto put = [&](std::int64_t row, std::int64_t column) {
        // Upper bounds are enough, since no caller below produces a negative row or column.
        if (row < newRows && column < newColumns)
            SetBit(to.bitmap + row * to.bytesPerRow, column);
    };
    for (std::int64_t c = 0; c < oldColumns; ++c) {
        for (std::int64_t r = 0; r < oldRows; ++r) {
            if (!Bit(old.data() + r * oldBytesPerRow, c))
                continue;
            if (!staggered) {
                put(c, oldRows - 1 - r);
            } else if (r % 2 == 0) {
                // Even old rows, highest first; an even row count starts with one empty column.
                const std::int64_t highestEven = oldRows % 2 == 1 ? oldRows - 1 : oldRows - 2;
                // With 4 old rows, rows 2 and 0 go to columns 1 and 2; with 5, rows 4, 2 and 0 go
                // to columns 0, 1 and 2.
                put(2 * c, (highestEven - r) / 2 + (oldRows % 2 == 0 ? 1 : 0));
            } else {
                const std::int64_t highestOdd = oldRows % 2 == 1 ? oldRows - 2 : oldRows - 1;
                put(2 * c + 1, (highestOdd - r) / 2);
            }
        }
    }
}
