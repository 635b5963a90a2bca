// Slot records: what a container remembers about one of its realisations. A UI object can be realised
// several times (once per window that shows it), each realisation under a 16-bit slot; for each slot of
// the container a record keeps the slot that each child got for the same realisation. The records of a
// container live in a KuiSlotTileArray indexed by the same slot numbers as the container's widget table.
//   KuiSlotSingle: one child's slot (a margin, a menu bar's help menu), -1 for none.
//   KuiSlotList:   the children's slots in child order (tile lists, menus, menu bars).
//   KuiSlotTable:  the slot of each cell's object, row by row (tables); -1 for an empty cell.
#pragma once

#include "ui/kui_list.h"

#include <cstdint>
#include <vector>

class KuiSlotTile {
public:
    KuiSlotTile() = default;
    virtual ~KuiSlotTile() = default;
    KuiSlotTile(const KuiSlotTile&) = delete;
    KuiSlotTile& operator=(const KuiSlotTile&) = delete;
};

class KuiSlotSingle : public KuiSlotTile {
public:
    void SetChildSlot(int slot) { slot_ = static_cast<std::int16_t>(slot); }
    int ChildSlot() const { return slot_; }

private:
    std::int16_t slot_ = -1;
};

class KuiSlotList : public KuiSlotTile {
public:
    void AppendChildSlot(int slot) { slots_.Append(static_cast<std::int16_t>(slot)); }
    void InsertChildSlot(int slot, int index) { slots_.Insert(index, static_cast<std::int16_t>(slot)); }
    // The slot of child index; an index outside the list is reported and answers -1.
    int ChildSlot(int index) const { return index >= 0 && index < slots_.Count() ? slots_.At(index) : outside(index); }
    void RemoveChildSlot(int index) { slots_.RemoveAt(index); }
    int Count() const { return slots_.Count(); }

private:
    static int outside(int index)
    {
        KuiListIndexError(index);
        return -1;
    }
    KuiShortList slots_;
};

class KuiSlotTable : public KuiSlotTile {
public:
    KuiSlotTable(int rowCount, int columnCount);

    // A cell outside the table is reported as an index error: the setters change nothing, CellSlot
    // answers -1.
    void SetCellSlot(int row, int column, int slot);
    void ClearCellSlot(int row, int column) { SetCellSlot(row, column, -1); }
    int CellSlot(int row, int column) const;
    // n rows of empty cells at the end or before index; n empty cells in every row at the end or before
    // index. An index outside 0..count is reported and changes nothing.
    void AddRows(int n) { InsertRows(RowCount(), n); }
    void InsertRows(int index, int n);
    void AddColumns(int n) { InsertColumns(columnCount_, n); }
    void InsertColumns(int index, int n);
    // Rows (columns) index..index+n-1, clipped to the table: deleted, or their cells set to -1.
    void DeleteRows(int index, int n);
    void ClearRows(int index, int n);
    void DeleteColumns(int index, int n);
    void ClearColumns(int index, int n);
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return columnCount_; }

private:
    bool inside(int row, int column) const;

    std::vector<std::vector<std::int16_t>> rows_;
    int columnCount_;
};

// The records of a container by slot. A freed entry is reused by the next Add.
class KuiSlotTileArray {
public:
    KuiSlotTileArray() = default;
    ~KuiSlotTileArray();
    KuiSlotTileArray(const KuiSlotTileArray&) = delete;
    KuiSlotTileArray& operator=(const KuiSlotTileArray&) = delete;

    // Stores the record (taken over) in the first freed entry, else a new last one; answers its slot.
    int Add(KuiSlotTile* record);
    // Deletes the slot's record and frees the entry.
    void Free(int slot);
    // The record of a slot, or null (a freed slot, or one outside the array).
    KuiSlotTile* Get(int slot) const;
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        KuiSlotTile* record;   // owned
        bool free;
    };
    std::vector<Entry> entries_;
};
