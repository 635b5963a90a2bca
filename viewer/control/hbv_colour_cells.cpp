// Colour cells of the display dialogs' grids.
#include "viewer/control/hbv_colour_cells.h"

#include "graphics/kgr_color_resource.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/ktk_color.h"
#include "viewer/control/hbv_colour_cell.h"
#include "viewer/control/hbv_core.h"

#include <string>

HbvColourCells::HbvColourCells(const HbvCore& core, KhbvContext* context) : core_(core), context_(context) {}

HbvColourCells::~HbvColourCells() = default;

void HbvColourCells::Clear()
{
    colours_.clear();
}

void HbvColourCells::Set(KtkGrid& grid, int column, int row, int colour)
{
    if (row < 0)
        return;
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
    colours_[static_cast<std::size_t>(row)]->SetRGB(rgb.red, rgb.green, rgb.blue);
    return true;
}
