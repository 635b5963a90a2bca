// Colour cells of the display dialogs' grids.
#include "viewer/control/hbv_colour_cells.h"

#include "graphics/kgr_color_resource.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_window.h"
#include "viewer/control/hbv_colour_cell.h"
#include "viewer/control/hbv_core.h"
#include "viewer/control/kcsel_dialog.h"

#include <string>

namespace {

// Ties the colour numbers in one grid column to the text colours they are drawn in. Set fills a
// row: it makes the row's KtkColor and gives the grid its address. After Attach, a click comes in
// through this callback to OnClicked, which runs the chooser and writes the number back, while
// Take checks a number and recolours the row. Both recolour the object that Set made, so a row
// that was never set is refused. The palette is asked of the core on each use, not kept.
void clicked(int column, int row, KtkGrid* grid, void* data)
{
    static_cast<HbvColourCells*>(data)->OnClicked(*grid, column, row);
}

} // namespace

HbvColourCells::HbvColourCells(const HbvCore& core, KhbvContext* context) : core_(core), context_(context) {}

HbvColourCells::~HbvColourCells()
{
    // A chooser that a window took is deleted with that window.
    if (ownsChooser_)
        chooser_->DeleteSelf();
}

void HbvColourCells::Attach(KtkGrid& grid, int column)
{
    column_ = column;
    grid.SetChangeCallback(&clicked, this);
}

// Needs a chooser to exist. Clearing the pointer makes the next step of OnClicked build one for
// the current palette.
void HbvColourCells::dropChooser()
{
    chooser_->DeleteSelf();   // leaves its window's children
    chooser_ = nullptr;
    ownsChooser_ = false;
}

void HbvColourCells::OnClicked(KtkGrid& grid, int column, int row)
{
    if (column != column_ || row < 0)
        return;
    KgrColorResource* palette = core_.GetPalette(context_);
    const KtkGridCell* cell = grid.CellSet()->GetCell(column, row);
    if (!palette || !cell || cell->type != KtkGridAction || cell->bitmap != KtkGridSwatchBitmap)
        return;
    // The chooser shows one palette; the context may have made another since.
    if (chooser_ && chooser_->Palette() != palette)
        dropChooser();
    if (!chooser_) {
        chooser_ = new KCselDialog(palette);
        KtkObjectBase* top = grid.Widget()->GetTopWindow();
        // Without a top window there is no parent to delete the chooser, so the destructor has to.
        ownsChooser_ = !top;
        if (top)
            static_cast<KtkWindowBase*>(top)->AddChild(chooser_);
    }
    chooser_->Choose(HbvCellColour(grid.CellText(column, row)));
    const int chosen = chooser_->GetSelection();
    if (chosen < 0)
        return;
    // A choice past the palette's colours (a cell that started out of range) changes nothing.
    int limit = 0;
    int red = 0, green = 0, blue = 0;
    if (!palette->GetRGB(palette->MapColorIndex(chosen, &limit), &red, &green, &blue))
        return;
    const std::string text = std::to_string(chosen);
    // The grid can show columns and rows in another order than the model: the selection, checked
    // write and redraw calls take view positions, while CellText and SetCellColors take model
    // ones.
    const int viewColumn = grid.FindColumnPosition(column);
    const int viewRow = grid.FindRowPosition(row);
    grid.SetSelectedCells(text.c_str(), KtkGridAction, KtkGridAnyText, viewColumn);
    // A cell clicked without being selected (by key, or acting on press) takes the colour too.
    if (!grid.IsCellSelected(viewColumn, viewRow))
        grid.SetCellTextChecked(text.c_str(), viewColumn, viewRow);
    const char* shown = grid.CellText(column, row);
    // Reading the cell back tells whether the write was accepted: if 12 was chosen and the cell
    // still reads 5, its colour stays as it was.
    if (!shown || text != shown || static_cast<std::size_t>(row) >= colours_.size() ||
        !colours_[static_cast<std::size_t>(row)])
        return;   // the dialog's edit check refused it
    colours_[static_cast<std::size_t>(row)]->SetRGB(red, green, blue);
    grid.SetCellColors(colours_[static_cast<std::size_t>(row)].get(), nullptr, column, row);
    grid.RedrawCell(viewColumn, viewRow);
}

void HbvColourCells::Clear()
{
    colours_.clear();
}

void HbvColourCells::Set(KtkGrid& grid, int column, int row, int colour)
{
    if (row < 0)
        return;
    // Rows may come in any order: setting row 5 when two slots exist grows the list to six and
    // leaves slots 2 to 4 null.
    if (colours_.size() <= static_cast<std::size_t>(row))
        colours_.resize(static_cast<std::size_t>(row) + 1);
    auto& slot = colours_[static_cast<std::size_t>(row)];
    const KgrColorResource* palette = core_.GetPalette(context_);
    int red = 0, green = 0, blue = 0;
    if (palette && palette->GetRGB(colour, &red, &green, &blue))
        slot = std::make_unique<KtkColor>(red, green, blue);
    else
        slot = std::make_unique<KtkColor>();
    grid.SetCellType(KtkGridAction, column, row);
    grid.SetCellBitmap(KtkGridSwatchBitmap, column, row);
    grid.SetCellText(std::to_string(colour).c_str(), column, row);
    // Filling the slot freed any earlier colour of this row, so the grid must get the new address.
    grid.SetCellColors(slot.get(), nullptr, column, row);
}

bool HbvColourCells::Take(int row, const char* text, int* number)
{
    const KgrColorResource* palette = core_.GetPalette(context_);
    if (row < 0 || static_cast<std::size_t>(row) >= colours_.size() || !colours_[static_cast<std::size_t>(row)] ||
        !palette)
        return false;
    HbvRgb rgb;
    if (!HbvReadTypedColour(text, *palette, number, &rgb))
        return false;
    // Changed in place, so the address the grid holds stays valid.
    colours_[static_cast<std::size_t>(row)]->SetRGB(rgb.red, rgb.green, rgb.blue);
    return true;
}
