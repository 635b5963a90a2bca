// Scroll tables: the visible window of columns and rows, its scroll bars and their action.
#include "ui/kui_scale_bar.h"
#include "ui/kui_table.h"

#include "toolkit/ktk_table.h"

#include <algorithm>
#include <cstdlib>

// The visible counts become end indices, one past the last visible column or row: with a first
// column of 0 and 4 visible columns, columns 0 to 3 are in the window.
KuiScrollTable::KuiScrollTable(int visibleColumns, int visibleRows, int firstScrollFlag, int secondScrollFlag)
    : KuiTable(0), firstFlag_(firstScrollFlag), secondFlag_(secondScrollFlag), columnEnd_(visibleColumns),
      rowEnd_(visibleRows)
{
}

KuiScrollTable::~KuiScrollTable()
{
    KuiReleaseRef(horizontalBar_);
    KuiReleaseRef(verticalBar_);
}

// Either bar may be missing, so the overrides below work with two bars, one or none.
template <class F>
void KuiScrollTable::forEachBar(F f) const
{
    for (KuiScaleBar* bar : {horizontalBar_, verticalBar_}) {
        if (bar)
            f(bar);
    }
}

// A bar's own action is replaced by the table's, which turns its moves into ScrollTo calls. A null
// argument drops the bar held until now.
void KuiScrollTable::SetScrollBars(KuiScaleBar* horizontal, KuiScaleBar* vertical)
{
    KuiAssignRef(horizontalBar_, horizontal);
    KuiAssignRef(verticalBar_, vertical);
    if (horizontal)
        horizontal->SetAction(new KuiScrollTableAction(this, 0));
    if (vertical)
        vertical->SetAction(new KuiScrollTableAction(this, 1));
    updateBarLimits();
}

// The table and its bars share slot numbers, and only the table's answer is returned. That holds
// only while a bar has the same slots as the table, so a bar that comes in with a different number
// would get out of step.
int KuiScrollTable::NewSlot()
{
    forEachBar([](KuiScaleBar* bar) { bar->NewSlot(); });
    return KuiTable::NewSlot();
}

int KuiScrollTable::FreeSlot(int slot, int release)
{
    forEachBar([&](KuiScaleBar* bar) { bar->FreeSlot(slot, release); });
    return KuiTable::FreeSlot(slot, release);
}

int KuiScrollTable::HasControl(int slot)
{
    int any = KuiTable::HasControl(slot);
    forEachBar([&](KuiScaleBar* bar) { any |= bar->HasControl(slot) ? 1 : 0; });
    return any;
}

int KuiScrollTable::SetEnabled(int flag)
{
    forEachBar([&](KuiScaleBar* bar) { bar->SetEnabled(flag); });
    return KuiTable::SetEnabled(flag);
}

void KuiScrollTable::Show(int slot, int flag)
{
    forEachBar([&](KuiScaleBar* bar) { bar->Show(slot, flag); });
    KuiTable::Show(slot, flag);
}

KuiSizeRequest* KuiScrollTable::GetNaturalSize(KuiSizeRequest* size)
{
    ComputeNaturalArrays();
    KuiSizeRequest result{1, 1, 1, 1};
    if (RowCount() > 0 && ColumnCount() > 0) {
        // Adds up the sizes inside the window. When the table has fewer entries than the window's
        // end, room is kept for the missing ones at the largest size: sizes 30 and 50 in a window
        // from 0 to 4 sum to 80, but 4 * 50 = 200 is asked for.
        auto window = [](const std::vector<int>& sizes, int first, int end, int count) {
            int sum = 0, largest = 0;
            for (int i = std::max(first, 0); i < std::min(count, end); ++i) {
                sum += sizes[static_cast<std::size_t>(i)];
                largest = std::max(largest, sizes[static_cast<std::size_t>(i)]);
            }
            return count < end ? std::max(sum, (end - first) * largest) : sum;
        };
        result.width = window(widths_, firstColumn_, columnEnd_, ColumnCount());
        result.height = window(heights_, firstRow_, rowEnd_, RowCount());
    }
    KuiSizeRequest bar;
    if (verticalBar_)
        result.width += verticalBar_->GetNaturalSize(&bar)->width;
    if (horizontalBar_)
        result.height += horizontalBar_->GetNaturalSize(&bar)->height;
    result.width += 2 * HorizontalMargin();
    result.height += 2 * VerticalMargin();
    *size = result;
    return size;
}

void KuiScrollTable::Realize(KtkObjectBase* parent, int slot)
{
    // Read before the base call, which may realise the slot; afterwards a first realisation could
    // not be told from a repeated one.
    const bool fresh = SlotState(slot) == KuiSlotState::Reserved;
    KuiTable::Realize(parent, slot);
    KtkTablePanel* panel = TablePanel(slot);
    if (!fresh || !panel)
        return;
    if (secondFlag_)
        panel->SetScrollable(1, 1);
    if (firstFlag_)
        panel->SetScrollable(0, 1);
    panel->SetVisibleColumns(columnEnd_);
    panel->SetVisibleRows(rowEnd_);
}

// The vertical bar is placed first and takes the full height; the horizontal bar then ends where
// it begins. In an area 200 wide and 100 high with bars 15 thick, the vertical one covers 185 to
// 200 across, the horizontal one 0 to 185 across and 85 to 100 down.
void KuiScrollTable::SetGeometry(const KuiBox* box, int slot)
{
    KuiBox area = ShrunkByMargins(*box);
    KuiSizeRequest bar;
    if (verticalBar_) {
        const int width = verticalBar_->GetNaturalSize(&bar)->width;
        area.right -= width;
        const KuiBox place{area.top, area.right, area.bottom, area.right + width};
        verticalBar_->SetGeometry(&place, slot);
    }
    if (horizontalBar_) {
        const int height = horizontalBar_->GetNaturalSize(&bar)->height;
        area.bottom -= height;
        const KuiBox place{area.bottom, area.left, area.bottom + height, area.right};
        horizontalBar_->SetGeometry(&place, slot);
    }
    // Answers the index of the first entry that no longer fits whole: with sizes 40, 40, 40 and
    // room for 100, the sums 40, 80, 120 give 2. If the first entry is already too large, the
    // window is empty.
    auto visibleEnd = [](const std::vector<int>& sizes, int first, int room) {
        int sum = 0;
        for (int i = std::max(first, 0); i < static_cast<int>(sizes.size()); ++i) {
            sum += sizes[static_cast<std::size_t>(i)];
            if (sum > room)
                return i;
        }
        return static_cast<int>(sizes.size());
    };
    RestoreNaturalArrays();
    // An array whose length differs from the count does not describe the present columns, so the
    // old end is kept; rows are handled alike.
    if (widths_.size() == static_cast<std::size_t>(ColumnCount()))
        columnEnd_ = visibleEnd(widths_, firstColumn_, area.right - area.left);
    if (heights_.size() == static_cast<std::size_t>(RowCount()))
        rowEnd_ = visibleEnd(heights_, firstRow_, area.bottom - area.top);
    // Must follow the new ends, from which the limits are worked out.
    updateBarLimits();
    PlaceOwnWidget(*box, slot);
    PlaceCells(slot, firstColumn_, firstRow_, false);
}

// The maximum is the count less the entries in the window, the last start that still fills it.
// With 10 columns and a window from 3 to 7 it is 10 + 3 - 7 = 6, which shows columns 6 to 9. If
// the window is larger than the table the maximum turns negative, and the bar's value then ends at
// its minimum if that is higher.
void KuiScrollTable::updateBarLimits()
{
    if (horizontalBar_)
        horizontalBar_->SetMaximum(ColumnCount() + firstColumn_ - columnEnd_);
    if (verticalBar_)
        verticalBar_->SetMaximum(RowCount() + firstRow_ - rowEnd_);
}

// The base call comes first, here and in the five methods below, because updateBarLimits reads the
// changed counts.
void KuiScrollTable::AddRows(int n)
{
    KuiTable::AddRows(n);
    updateBarLimits();
}

void KuiScrollTable::AddColumns(int n)
{
    KuiTable::AddColumns(n);
    updateBarLimits();
}

void KuiScrollTable::InsertRows(int index, int n)
{
    KuiTable::InsertRows(index, n);
    updateBarLimits();
}

void KuiScrollTable::InsertColumns(int index, int n)
{
    KuiTable::InsertColumns(index, n);
    updateBarLimits();
}

void KuiScrollTable::DeleteRows(int index, int n)
{
    KuiTable::DeleteRows(index, n);
    updateBarLimits();
}

void KuiScrollTable::DeleteColumns(int index, int n)
{
    KuiTable::DeleteColumns(index, n);
    updateBarLimits();
}

void KuiScrollTable::ScrollTo(int direction)
{
    KuiScaleBar* bar = direction == 1 ? verticalBar_ : horizontalBar_;
    if (!bar)
        return;
    const int position = std::atoi(bar->SchemeValue());
    // A reference, so the assignment at the end updates the position kept for this direction.
    std::int32_t& stored = direction == 1 ? verticalPosition_ : horizontalPosition_;
    if (position == stored)
        return;
    // Both ends of the window move by the same distance, so its size stays: going from position 2
    // to 5 turns a window of 2 to 6 into 5 to 9. Only the indices change here; SetGeometry uses
    // them when it places the cells.
    const int delta = position - stored;
    if (direction == 1) {
        firstRow_ += delta;
        rowEnd_ += delta;
    } else {
        firstColumn_ += delta;
        columnEnd_ += delta;
    }
    stored = position;
}

// Runs when the bar's action fires; the direction is the one SetScrollBars gave it, 0 for the
// horizontal bar and 1 for the vertical. Without a table it does nothing.
void KuiScrollTableAction::Perform()
{
    if (table_)
        table_->ScrollTo(direction_);
}
