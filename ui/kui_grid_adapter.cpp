// The grid adapter.
#include "ui/kui_grid_adapter.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"

// Puts a toolkit grid into layout slots. The constructors only store the creation values and
// choose a maker; Realize calls it when no grid is held and stores the grid's widget in the slot.
// FreeSlot drops the grid pointer, so the destructor no longer touches that widget.
KtkGrid* KuiDefaultGridMaker(int width, int height, int columns, int rows, int headerColumns, int headerRows)
{
    return KtkCreateGrid(width, height, columns, rows, headerColumns, headerRows, 0);
}

KuiGridAdapter::KuiGridAdapter(int width, int height, int columns, int rows, int headerColumns, int headerRows,
                               SixValueMaker maker)
    : width_(width), height_(height), columns_(columns), rows_(rows), headerColumns_(headerColumns),
      headerRows_(headerRows), sixValueMaker_(maker ? maker : KuiDefaultGridMaker)
{
}

// Exactly one maker is set: a null seven-value maker falls back to the default six-value one, and
// data then goes unused.
KuiGridAdapter::KuiGridAdapter(int width, int height, int columns, int rows, int headerColumns, int headerRows,
                               SevenValueMaker maker, std::int32_t data)
    : width_(width), height_(height), columns_(columns), rows_(rows), headerColumns_(headerColumns),
      headerRows_(headerRows), sixValueMaker_(maker ? nullptr : KuiDefaultGridMaker), sevenValueMaker_(maker),
      makerData_(data)
{
}

KuiGridAdapter::~KuiGridAdapter()
{
    // The grid lives and dies with its widget. A widget placed in a panel is deleted with the panel;
    // one never placed is the adapter's to delete, and takes the grid with it.
    if (grid_ && grid_->Widget() && !grid_->Widget()->GetParentObject())
        delete grid_->Widget();
}

void KuiGridAdapter::Realize(KtkObjectBase* /*parent*/, int slot)
{
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    if (!grid_) {
        // An adapter given a ready-made grid has neither maker, so once that grid is forgotten
        // this yields null and the slot stays reserved.
        grid_ = sixValueMaker_ ? sixValueMaker_(width_, height_, columns_, rows_, headerColumns_, headerRows_)
                : sevenValueMaker_
                    ? sevenValueMaker_(width_, height_, columns_, rows_, headerColumns_, headerRows_, makerData_)
                    : nullptr;
    }
    if (!grid_ || !grid_->Widget())
        return;
    KtkObjectBase* widget = grid_->Widget();
    widgets_.SetWidget(slot, widget);
    if (!IsEnabled())
        widget->Disable();
}

int KuiGridAdapter::FreeSlot(int slot, int release)
{
    // Compared before the base call, while the slot's widget can still be read.
    if (grid_ && widgets_.Widget(slot) == grid_->Widget())
        grid_ = nullptr;
    return KuiObject::FreeSlot(slot, release);
}
