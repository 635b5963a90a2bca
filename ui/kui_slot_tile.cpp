// The per-slot record table of containers.
#include "ui/kui_slot_tile.h"

#include <algorithm>

KuiSlotTileArray::~KuiSlotTileArray()
{
    // Deletes from the highest slot down. Freed entries hold null, which delete ignores.
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e)
        delete e->record;
}

// Freed slots are reused lowest first. After Free(1) on slots 0 to 2, the next Add answers 1 and
// the one after it 3.
int KuiSlotTileArray::Add(KuiSlotTile* record)
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The flag is tested rather than the pointer, so an entry added with a null record still
        // counts as taken.
        if (entries_[i].free) {
            entries_[i] = {record, false};
            return static_cast<int>(i);
        }
    }
    entries_.push_back({record, false});
    return Count() - 1;
}

void KuiSlotTileArray::Free(int slot)
{
    if (slot < 0 || slot >= Count())
        return;
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    delete e.record;
    // The entry stays in the array, because erasing it would shift the numbers of all later slots.
    e = {nullptr, true};
}

KuiSlotTile* KuiSlotTileArray::Get(int slot) const
{
    return slot >= 0 && slot < Count() ? entries_[static_cast<std::size_t>(slot)].record : nullptr;
}

// Negative counts become 0. The column count is kept apart from the rows so that a table without
// rows remembers its width: after (0, 3), AddRows(1) adds a row of three empty cells.
KuiSlotTable::KuiSlotTable(int rowCount, int columnCount)
    : rows_(static_cast<std::size_t>(std::max(rowCount, 0)),
            std::vector<std::int16_t>(static_cast<std::size_t>(std::max(columnCount, 0)), -1)),
      columnCount_(std::max(columnCount, 0))
{
}

bool KuiSlotTable::inside(int row, int column) const
{
    return row >= 0 && row < RowCount() && column >= 0 && column < columnCount_;
}

void KuiSlotTable::SetCellSlot(int row, int column, int slot)
{
    if (!inside(row, column)) {
        // Reports the index that is wrong. In a table of 2 rows and 3 columns, (1, 5) reports 5
        // and (4, 1) reports 4.
        KuiListIndexError(inside(row, 0) ? column : row);
        return;
    }
    // Cells hold 16 bits, so a slot must fit that range to be read back unchanged.
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = static_cast<std::int16_t>(slot);
}

int KuiSlotTable::CellSlot(int row, int column) const
{
    if (!inside(row, column)) {
        KuiListIndexError(inside(row, 0) ? column : row);
        return -1;
    }
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void KuiSlotTable::InsertRows(int index, int n)
{
    if (index < 0 || index > RowCount()) {
        KuiListIndexError(index);
        return;
    }
    if (n > 0)
        rows_.insert(rows_.begin() + index, static_cast<std::size_t>(n),
                     std::vector<std::int16_t>(static_cast<std::size_t>(columnCount_), -1));
}

void KuiSlotTable::InsertColumns(int index, int n)
{
    if (index < 0 || index > columnCount_) {
        KuiListIndexError(index);
        return;
    }
    if (n <= 0)
        return;
    // columnCount_ must equal the length of every row, since inside() checks against it alone.
    // Inserting 2 columns at 1 turns a row 4, 7 into 4, -1, -1, 7.
    columnCount_ += n;
    for (auto& row : rows_)
        row.insert(row.begin() + index, static_cast<std::size_t>(n), std::int16_t{-1});
}

void KuiSlotTable::DeleteRows(int index, int n)
{
    n = KuiClipCount(index, n, RowCount());
    if (n > 0)
        rows_.erase(rows_.begin() + index, rows_.begin() + index + n);
}

void KuiSlotTable::ClearRows(int index, int n)
{
    // Only the cells change, the row count stays. A clipped count of 0 leaves the loop without a
    // pass.
    n = KuiClipCount(index, n, RowCount());
    for (int r = index; r < index + n; ++r)
        std::fill(rows_[static_cast<std::size_t>(r)].begin(), rows_[static_cast<std::size_t>(r)].end(), -1);
}

void KuiSlotTable::DeleteColumns(int index, int n)
{
    n = KuiClipCount(index, n, columnCount_);
    if (n <= 0)
        return;
    // Lowered together with the rows, so that CellSlot can't accept a column that was just erased.
    columnCount_ -= n;
    for (auto& row : rows_)
        row.erase(row.begin() + index, row.begin() + index + n);
}

void KuiSlotTable::ClearColumns(int index, int n)
{
    n = KuiClipCount(index, n, columnCount_);
    for (auto& row : rows_)
        std::fill(row.begin() + index, row.begin() + index + n, std::int16_t{-1});
}
