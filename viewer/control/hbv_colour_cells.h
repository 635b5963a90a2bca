// The colour cells of a display dialog's grid: button cells showing the swatch, whose text is a palette
// colour number written in that colour. The grid keeps only the addresses of the text colours, so this
// holds them, one per model row.
#pragma once

#include <memory>
#include <vector>

class KtkColor;
class KtkGrid;
class KhbvContext;
struct HbvCore;

class HbvColourCells {
public:
    HbvColourCells(const HbvCore& core, KhbvContext* context);
    ~HbvColourCells();

    // Forgets every row's colour (before the grid is filled again).
    void Clear();
    // Makes the cell a colour cell that shows the number in its palette colour.
    void Set(KtkGrid& grid, int column, int row, int colour);
    // The edit check of a typed number: true with the number when the text names a palette colour (see
    // HbvReadTypedColour), and the row's cell then shows that colour.
    bool Take(int row, const char* text, int* number);

private:
    const HbvCore& core_;
    KhbvContext* context_;
    std::vector<std::unique_ptr<KtkColor>> colours_;
};
