// The colour cells of a display dialog's grid: button cells showing the swatch, whose text is a palette
// colour number written in that colour. The grid keeps only the addresses of the text colours, so this
// holds them, one per model row.
//
// A click on a colour cell opens the grid's colour chooser (made at the first click, then kept with the
// dialog window and deleted with it) at the cell's colour; the colour chosen is written into every
// selected colour cell of the column through the grid's edit check, which hands it to the dialog's list
// entries, and the clicked cell shows it.
#pragma once

#include <memory>
#include <vector>

class KCselDialog;
class KtkColor;
class KtkGrid;
class KhbvContext;
struct HbvCore;

class HbvColourCells {
public:
    HbvColourCells(const HbvCore& core, KhbvContext* context);
    ~HbvColourCells();
    HbvColourCells(const HbvColourCells&) = delete;
    HbvColourCells& operator=(const HbvColourCells&) = delete;

    // The colour cells of the grid lie in this model column: clicks on them open the chooser.
    void Attach(KtkGrid& grid, int column);
    // A click on a button cell (model column and row) of the grid.
    void OnClicked(KtkGrid& grid, int column, int row);
    // The chooser, null before the first click.
    KCselDialog* Chooser() const { return chooser_; }

    // Forgets every row's colour (before the grid is filled again).
    void Clear();
    // Makes the cell a colour cell that shows the number in its palette colour.
    void Set(KtkGrid& grid, int column, int row, int colour);
    // The edit check of a typed number: true with the number when the text names a palette colour (see
    // HbvReadTypedColour), and the row's cell then shows that colour.
    bool Take(int row, const char* text, int* number);

private:
    void dropChooser();

    const HbvCore& core_;
    KhbvContext* context_;
    std::vector<std::unique_ptr<KtkColor>> colours_;
    int column_ = -1;
    KCselDialog* chooser_ = nullptr;
    bool ownsChooser_ = false;   // no window took it as a child
};
