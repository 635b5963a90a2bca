// Child holders of the layout containers: which UI objects a container holds, in which order or cell, and
// with which per-child settings. Every holder keeps a counted reference on each child and releases it when
// the child leaves or the holder dies. All holders iterate alike: Reset, then Next until it answers null.
//   KuiObjectSingle: at most one child (a margin).
//   KuiObjectList:   children in order, each with a uniform-size code (3, natural size, when added).
//   KuiObjectTable:  rows of cells; a cell holds an object or nothing and always an attribute. New cells
//                    take the table's default attribute.
// The per-realisation slot records (kui_slot_tile.h) follow the same shapes.
#pragma once

#include "ui/kui_list.h"

#include <vector>

class KuiCellAttrib;
class KuiObject;

class KuiObjectTile {
public:
    KuiObjectTile() = default;
    virtual ~KuiObjectTile() = default;
    KuiObjectTile(const KuiObjectTile&) = delete;
    KuiObjectTile& operator=(const KuiObjectTile&) = delete;

    virtual void Reset() = 0;
    virtual KuiObject* Next() = 0;
};

class KuiObjectSingle : public KuiObjectTile {
public:
    explicit KuiObjectSingle(KuiObject* child);
    ~KuiObjectSingle() override;
    void Reset() override { cursor_ = -1; }
    KuiObject* Next() override { return ++cursor_ == 0 ? child_ : nullptr; }
    KuiObject* Child() const { return child_; }

private:
    KuiObject* child_;   // counted
    int cursor_ = -1;
};

class KuiObjectList : public KuiObjectTile {
public:
    KuiObjectList() = default;
    ~KuiObjectList() override;

    void Append(KuiObject* object) { Insert(object, Count()); }
    // Before index; an index outside 0..count appends.
    void Insert(KuiObject* object, int index);
    // Releases the child; an index outside the list is reported and changes nothing.
    void Remove(int index);
    void SetUniformCode(int index, int code);
    int UniformCode(int index) const { return codes_.At(index); }
    KuiObject* At(int index) const { return children_.At(index); }
    int Count() const { return children_.Count(); }
    void Reset() override { cursor_ = -1; }
    KuiObject* Next() override { return ++cursor_ < Count() ? children_.At(cursor_) : nullptr; }

private:
    KuiPtrList<KuiObject> children_;   // counted
    KuiIntList codes_;                 // parallel to children_
    int cursor_ = -1;
};

struct KuiTableCell {
    KuiObject* object = nullptr;       // counted, or null
    KuiCellAttrib* attrib = nullptr;   // counted, never null
};

class KuiObjectTable : public KuiObjectTile {
public:
    // No rows or columns; the default attribute: style 0, spacing 0, centred both ways.
    KuiObjectTable();
    ~KuiObjectTable() override;

    // A cell outside the table is reported as an index error: the setters change nothing, the getters
    // answer null.
    void SetCellObject(int row, int column, KuiObject* object);
    void ClearCellObject(int row, int column) { SetCellObject(row, column, nullptr); }
    KuiObject* CellObject(int row, int column) const;
    KuiTableCell* Cell(int row, int column);
    KuiCellAttrib* CellAttrib(int row, int column) const;
    void AddRows(int n) { InsertRows(RowCount(), n); }
    void InsertRows(int index, int n);
    void AddColumns(int n) { InsertColumns(columnCount_, n); }
    void InsertColumns(int index, int n);
    // Clipped to the rows (columns) from index on.
    void DeleteRows(int index, int n);
    void ClearRows(int index, int n);
    void DeleteColumns(int index, int n);
    void ClearColumns(int index, int n);
    // Every cell takes the attribute, then it becomes the default of cells made later.
    void SetDefaultAttrib(KuiCellAttrib* attrib);
    // Columns c0..c1 and rows r0..r1, both ends included (cells outside the table are passed over).
    void CopyAttrib(int c0, int r0, int c1, int r1, int sourceColumn, int sourceRow);
    void SetAttrib(int c0, int r0, int c1, int r1, KuiCellAttrib* attrib);
    KuiCellAttrib* DefaultAttrib() const { return default_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return columnCount_; }
    // Row-major over the cells that hold an object.
    void Reset() override { cursor_ = -1; }
    KuiObject* Next() override;

    // The rows (columns) from index on that a count of n reaches; 0 for an index outside the table.
    int ClipRows(int index, int n) const;
    int ClipColumns(int index, int n) const;

private:
    bool inside(int row, int column) const;
    KuiTableCell newCell() const;
    static void dropCell(KuiTableCell& cell);

    std::vector<std::vector<KuiTableCell>> rows_;
    int columnCount_ = 0;
    int cursor_ = -1;
    KuiCellAttrib* default_;   // counted
};
