// Tables: cells, structure changes applied to every realisation, natural sizes and the placement of cells.
#include "ui/kui_table.h"

#include "toolkit/ktk_table.h"
#include "ui/kui_cell_attrib.h"
#include "ui/kui_layout.h"
#include "ui/kui_menu.h"

#include <algorithm>
#include <numeric>

namespace {

// Styles 1 to 3 pass unchanged and any other value falls back to 0, so 4 and -1 both give 0.
int toolkitStyle(int style) { return style >= 1 && style <= 3 ? style : 0; }

}  // namespace

KuiTable::~KuiTable() = default;

// Answers null for a slot without a widget or with a widget of another kind. The kind test is what
// makes the static_cast valid, and callers take null to mean that the slot has no panel to update.
KtkTablePanel* KuiTable::TablePanel(int slot) const
{
    KtkObjectBase* widget = widgets_.Widget(slot);
    return widget && widget->IsKindOf(KtkKind::TablePanel) ? static_cast<KtkTablePanel*>(widget) : nullptr;
}

template <class F>
void KuiTable::forEachPanel(F f) const
{
    // Slots without a panel are skipped. They lose nothing, because Realize builds a panel from
    // the current cells, attributes and uniform mode.
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkTablePanel* panel = TablePanel(slot))
            f(panel);
    }
}

// ---- slots ----

int KuiTable::NewSlot()
{
    // The record maps each occupied cell to the slot its object hands out for this realisation.
    // Empty cells get no slot here; SetCell fills one in when an object arrives later.
    auto* record = new KuiSlotTable(RowCount(), ColumnCount());
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColumnCount(); ++c) {
            if (KuiObject* object = cells_.CellObject(r, c))
                record->SetCellSlot(r, c, object->NewSlot());
        }
    }
    // One record is added for each slot handed out, because Record looks it up by the same number
    // that TablePanel uses for the widget. Adding or skipping one alone would pair panels with the
    // wrong records.
    slotRecords_.Add(record);
    return KuiObject::NewSlot();
}

int KuiTable::FreeSlot(int slot, int release)
{
    // The cells' slots are freed first, while the record that names them still exists.
    if (KuiSlotTable* record = Record(slot)) {
        for (int r = 0; r < RowCount(); ++r) {
            for (int c = 0; c < ColumnCount(); ++c) {
                if (KuiObject* object = cells_.CellObject(r, c))
                    object->FreeSlot(record->CellSlot(r, c), release);
            }
        }
        // Without release the record stays and keeps naming the cells' slots.
        if (release)
            slotRecords_.Free(slot);
    }
    return KuiObject::FreeSlot(slot, release);
}

int KuiTable::HasControl(int slot)
{
    // A missing record ends the loop at once and gives 0, since the cells' slots are then unknown.
    KuiSlotTable* record = Record(slot);
    int any = 0;
    for (int r = 0; record && r < RowCount(); ++r) {
        for (int c = 0; c < ColumnCount(); ++c) {
            if (KuiObject* object = cells_.CellObject(r, c))
                any |= object->HasControl(record->CellSlot(r, c)) ? 1 : 0;
        }
    }
    return any;
}

// ---- structure ----

void KuiTable::InsertRows(int index, int n)
{
    // An index equal to the row count is valid and appends, which AddRows relies on.
    if (index < 0 || index > RowCount() || n <= 0)
        return;
    cells_.InsertRows(index, n);
    for (int slot = 0; slot < slotRecords_.Count(); ++slot) {
        if (KuiSlotTable* record = Record(slot))
            record->InsertRows(index, n);
    }
    forEachPanel([&](KtkTablePanel* panel) {
        panel->InsertRows(index, n);
        // The table-wide uniform code is given again after the insertion so that it covers the new
        // rows as well.
        panel->SetFillAll(KuiUniformCode(uniform_));
    });
}

void KuiTable::InsertColumns(int index, int n)
{
    // As with rows, an index equal to the count appends, and a count of zero or less changes
    // nothing.
    if (index < 0 || index > ColumnCount() || n <= 0)
        return;
    cells_.InsertColumns(index, n);
    for (int slot = 0; slot < slotRecords_.Count(); ++slot) {
        if (KuiSlotTable* record = Record(slot))
            record->InsertColumns(index, n);
    }
    forEachPanel([&](KtkTablePanel* panel) {
        panel->InsertColumns(index, n);
        panel->SetFillAll(KuiUniformCode(uniform_));
    });
}

void KuiTable::DeleteRows(int index, int n)
{
    // The clipped count replaces n for every later step, so cells, records and panels lose the
    // same rows.
    n = cells_.ClipRows(index, n);
    if (n <= 0)
        return;
    // The cells are emptied while row numbers still agree in cells, records and panels. Once the
    // rows were gone, the slots of their objects could no longer be looked up and freed.
    ClearRows(index, n);
    cells_.DeleteRows(index, n);
    for (int slot = 0; slot < slotRecords_.Count(); ++slot) {
        if (KuiSlotTable* record = Record(slot))
            record->DeleteRows(index, n);
    }
    forEachPanel([&](KtkTablePanel* panel) { panel->DeleteRows(index, n); });
}

void KuiTable::DeleteColumns(int index, int n)
{
    n = cells_.ClipColumns(index, n);
    if (n <= 0)
        return;
    // Must come before the columns go, for the same reason as in DeleteRows: ClearCell needs the
    // old column numbers to find each object's slots.
    ClearColumns(index, n);
    cells_.DeleteColumns(index, n);
    for (int slot = 0; slot < slotRecords_.Count(); ++slot) {
        if (KuiSlotTable* record = Record(slot))
            record->DeleteColumns(index, n);
    }
    forEachPanel([&](KtkTablePanel* panel) { panel->DeleteColumns(index, n); });
}

void KuiTable::ClearRows(int index, int n)
{
    n = cells_.ClipRows(index, n);
    for (int r = index; r < index + n; ++r) {
        for (int c = 0; c < ColumnCount(); ++c)
            ClearCell(r, c);
    }
}

void KuiTable::ClearColumns(int index, int n)
{
    n = cells_.ClipColumns(index, n);
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = index; c < index + n; ++c)
            ClearCell(r, c);
    }
}

// ---- cells ----

void KuiTable::SetCell(int row, int column, KuiObject* object)
{
    // The refusal comes before ClearCell, so a rejected menu bar leaves the present content of the
    // cell alone.
    if (object && object->IsA(KuiMenuBar::kTypeName)) {
        KuiReport("Error: Cannot add MenuBar object to table cell.\n       Use kui-window-set-menubar instead.\n");
        return;
    }
    if (!cells_.Cell(row, column))
        return;
    // Clearing comes before the null test, so passing a null object simply empties the cell.
    ClearCell(row, column);
    if (!object)
        return;
    cells_.SetCellObject(row, column, object);
    for (int slot = 0; slot < slotRecords_.Count(); ++slot) {
        KuiSlotTable* record = Record(slot);
        if (!record)
            continue;
        // The object needs its own slot in every live realisation, since each panel shows a
        // separate widget for it.
        const int cellSlot = object->NewSlot();
        record->SetCellSlot(row, column, cellSlot);
        KtkTablePanel* panel = TablePanel(slot);
        // Without a panel the slot is only noted in the record; Realize later creates the widget
        // and puts it in place.
        if (!panel)
            continue;
        // Realised without a parent here, as PutChild below is what hands the widget to the panel.
        if (!object->GetWidget(cellSlot))
            object->Realize(nullptr, cellSlot);
        // The panel takes the column before the row, the reverse of the cell calls.
        if (KtkObjectBase* widget = object->GetWidget(cellSlot))
            panel->PutChild(widget, column, row);
    }
}

void KuiTable::ClearCell(int row, int column)
{
    KuiObject* object = cells_.CellObject(row, column);
    if (!object)
        return;
    // The object's slots are released in every record while the cell still refers to the object;
    // only then is the cell emptied and the panels' child removed.
    for (int slot = 0; slot < slotRecords_.Count(); ++slot) {
        if (KuiSlotTable* record = Record(slot)) {
            object->FreeSlot(record->CellSlot(row, column), 1);
            record->ClearCellSlot(row, column);
        }
    }
    cells_.ClearCellObject(row, column);
    forEachPanel([&](KtkTablePanel* panel) { panel->DeleteCellChild(column, row); });
}

// ---- uniform sizes and attributes ----

void KuiTable::SetUniform(int mode)
{
    // Mode 0 makes column widths equal, 1 row heights, 2 both. With 3, the initial value, the
    // table imposes nothing and PlaceCells goes by each cell's own attribute.
    uniform_ = mode;
    forEachPanel([&](KtkTablePanel* panel) { panel->SetFillAll(KuiUniformCode(mode)); });
}

void KuiTable::markUniform(int r0, int r1, int c0, int c1, int code)
{
    // The bounds exclude r1 and c1, whereas SetAttrib includes both ends, so a single cell is
    // passed as the same column and row twice.
    for (int r = r0; r < r1; ++r) {
        for (int c = c0; c < c1; ++c) {
            // Each cell gets its own copy because one attribute may serve a whole range or be the
            // default; changing it in place would mark cells outside the request.
            auto* copy = new KuiCellAttrib(*cells_.CellAttrib(r, c));
            copy->SetUniform(code);
            cells_.SetAttrib(c, r, c, r, copy);
        }
    }
}

void KuiTable::SetRowsUniform(int firstRow, int n)
{
    // The range is clipped to the table before cells are touched: in a table of 5 rows, firstRow
    // -1 with n 3 marks rows 0 and 1. Code 1 is the mark for equal heights.
    markUniform(std::max(firstRow, 0), std::min(firstRow + n, RowCount()), 0, ColumnCount(), 1);
    forEachPanel([&](KtkTablePanel* panel) { panel->SetFillRows(firstRow, n); });
}

void KuiTable::SetColumnsUniform(int firstColumn, int n)
{
    // Code 0 is the mark for equal widths; the rows run over the full table because a column mark
    // belongs to each cell in it.
    markUniform(0, RowCount(), std::max(firstColumn, 0), std::min(firstColumn + n, ColumnCount()), 0);
    forEachPanel([&](KtkTablePanel* panel) { panel->SetFillColumns(firstColumn, n); });
}

void KuiTable::SetDefaultCellAttrib(KuiCellAttrib* attrib)
{
    if (!attrib)
        return;
    cells_.SetDefaultAttrib(attrib);
    forEachPanel([&](KtkTablePanel* panel) {
        panel->SetAlignmentAll(KuiToolkitHorizontal(attrib->HorizontalAlignment()),
                               KuiToolkitVertical(attrib->VerticalAlignment()), toolkitStyle(attrib->Style()));
        panel->SetCellInset(attrib->Spacing());
        panel->SetFillAll(KuiUniformCode(attrib->Uniform()));
    });
}

void KuiTable::FormatRange(KtkTablePanel* panel, const KuiCellAttrib& attrib, int c0, int r0, int c1, int r1)
{
    // The panel takes a first cell and the counts beyond it.
    panel->SetAlignmentBlock(KuiToolkitHorizontal(attrib.HorizontalAlignment()),
                             KuiToolkitVertical(attrib.VerticalAlignment()), toolkitStyle(attrib.Style()), c0, r0,
                             c1 - c0, r1 - r0);
    // The inset is set without a cell range, unlike the alignment above and the fill marks below.
    panel->SetCellInset(attrib.Spacing());
    // The fill calls take full counts, hence the + 1, while the alignment block takes the distance
    // to the last cell: columns 2 to 4 give 3 here and 2 above. A code outside 0 to 2 sets no fill
    // mark.
    switch (attrib.Uniform()) {
    case 0:
        panel->SetFillColumns(c0, c1 - c0 + 1);
        break;
    case 1:
        panel->SetFillRows(r0, r1 - r0 + 1);
        break;
    case 2:
        panel->SetFillBlock(c0, c1 - c0 + 1, r0, r1 - r0 + 1);
        break;
    default:
        break;
    }
}

void KuiTable::setAttribRange(int c0, int r0, int c1, int r1, KuiCellAttrib* attrib)
{
    // Also ends CopyCellAttrib when its source cell yields no attribute.
    if (!attrib)
        return;
    cells_.SetAttrib(c0, r0, c1, r1, attrib);
    forEachPanel([&](KtkTablePanel* panel) { FormatRange(panel, *attrib, c0, r0, c1, r1); });
}

void KuiTable::SetCellAttrib(int c0, int r0, int c1, int r1, KuiCellAttrib* attrib)
{
    setAttribRange(c0, r0, c1, r1, attrib);
}

void KuiTable::CopyCellAttrib(int c0, int r0, int c1, int r1, int sourceColumn, int sourceRow)
{
    // The source is given column first but looked up row first, so the two arguments change
    // places.
    setAttribRange(c0, r0, c1, r1, cells_.CellAttrib(sourceRow, sourceColumn));
}

// ---- layout ----

void KuiTable::RestoreNaturalArrays()
{
    // The flag makes a repeated call harmless: once restored, the saved sizes are not copied back
    // a second time.
    if (!saved_)
        return;
    widths_ = savedWidths_;
    heights_ = savedHeights_;
    saved_ = false;
}

void KuiTable::ComputeNaturalArrays()
{
    // Clears the saved flag as well. Otherwise the next SetGeometry would bring back the sizes
    // saved by an earlier layout over the ones computed here.
    RestoreNaturalArrays();
    widths_.assign(static_cast<std::size_t>(ColumnCount()), 1);
    heights_.assign(static_cast<std::size_t>(RowCount()), 1);
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColumnCount(); ++c) {
            // Spacing counts on both sides: an object 20 wide with spacing 3 asks for a column of
            // 26. It also counts for an empty cell.
            const int pad = 2 * cells_.CellAttrib(r, c)->Spacing();
            KuiSizeRequest natural;
            if (KuiObject* object = cells_.CellObject(r, c))
                object->GetNaturalSize(&natural);
            int& height = heights_[static_cast<std::size_t>(r)];
            int& width = widths_[static_cast<std::size_t>(c)];
            height = std::max(height, natural.height + pad);
            width = std::max(width, natural.width + pad);
        }
    }
    // The equal modes raise every row to the tallest, so 10, 25 and 15 all become 25. The empty
    // test is needed because the fill value is evaluated even for an empty range, where
    // max_element has nothing to point to.
    if (uniform_ == 1 || uniform_ == 2)
        std::fill(heights_.begin(), heights_.end(), heights_.empty() ? 1 : *std::max_element(heights_.begin(), heights_.end()));
    if (uniform_ == 0 || uniform_ == 2)
        std::fill(widths_.begin(), widths_.end(), widths_.empty() ? 1 : *std::max_element(widths_.begin(), widths_.end()));
}

KuiSizeRequest* KuiTable::GetNaturalSize(KuiSizeRequest* size)
{
    ComputeNaturalArrays();
    KuiSizeRequest result;
    // A table without columns or rows still asks for one pixel each way, before margins.
    result.width = std::max(1, std::accumulate(widths_.begin(), widths_.end(), 0));
    result.height = std::max(1, std::accumulate(heights_.begin(), heights_.end(), 0));
    result.horizontalWeight = fillMode_ == 0 || fillMode_ == 4 ? 1 : 0;
    result.verticalWeight = fillMode_ == 0 || fillMode_ == 3 ? 1 : 0;
    result.width += 2 * HorizontalMargin();
    result.height += 2 * VerticalMargin();
    // Kept with margins and weights for SetGeometry, which measures the extra room against it; the
    // margins therefore do not count as room to share out.
    natural_ = result;
    *size = result;
    return size;
}

void KuiTable::Realize(KtkObjectBase* parent, int slot)
{
    // The panel is made only while the slot is merely reserved. A later call for the same slot
    // keeps it and just goes over the cells again.
    if (SlotState(slot) == KuiSlotState::Reserved) {
        KtkTablePanel* panel = KtkCreateTablePanel(nullptr);
        if (!panel)
            return;
        widgets_.SetWidget(slot, panel);
        // Columns and rows must exist in the panel before PutChild can address a cell.
        panel->InsertColumns(0, ColumnCount());
        panel->InsertRows(0, RowCount());
        panel->SetStretchMode(IsA(KuiScrollTable::kTypeName) ? 3 : KuiFillCodeOfMode(fillMode_));
        panel->SetFillAll(KuiUniformCode(uniform_));
    }
    KtkTablePanel* panel = TablePanel(slot);
    KuiSlotTable* record = Record(slot);
    if (!panel || !record)
        return;
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColumnCount(); ++c) {
            KuiObject* object = cells_.CellObject(r, c);
            if (!object)
                continue;
            const int cellSlot = record->CellSlot(r, c);
            KtkObjectBase* before = object->GetWidget(cellSlot);
            // Taken before the object's own Realize. A widget that already had a parent then is
            // not put into the panel again, so repeated calls do not insert it twice.
            const bool placed = before && before->GetParent();
            object->Realize(parent, cellSlot);
            if (KtkObjectBase* widget = object->GetWidget(cellSlot); widget && !placed)
                panel->PutChild(widget, c, r);
        }
    }
    // Formatting runs one cell at a time after the panel-wide fill code, so a cell attribute with
    // its own uniform code can override that for its row or column.
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColumnCount(); ++c)
            FormatRange(panel, *cells_.CellAttrib(r, c), c, r, c, r);
    }
}

void KuiTable::PlaceCells(int slot, int firstColumn, int firstRow, bool withExtras)
{
    KuiSlotTable* record = Record(slot);
    // If the structure changed after the sizes were computed, the arrays no longer match the
    // table. Nothing is placed then, rather than reading past their ends.
    if (!record || widths_.size() != static_cast<std::size_t>(ColumnCount()) ||
        heights_.size() != static_cast<std::size_t>(RowCount()))
        return;
    // The start is moved up by the heights of the rows before the first visible one: with heights
    // 20, 30 and 25 and firstRow 2, y starts at -50 and row 2 lands at 0.
    int y = 0;
    for (int r = 0; r < firstRow && r < RowCount(); ++r)
        y -= heights_[static_cast<std::size_t>(r)];
    for (int r = 0; r < RowCount(); ++r) {
        int x = 0;
        for (int c = 0; c < firstColumn && c < ColumnCount(); ++c)
            x -= widths_[static_cast<std::size_t>(c)];
        const int rowHeight = heights_[static_cast<std::size_t>(r)];
        for (int c = 0; c < ColumnCount(); ++c) {
            const int columnWidth = widths_[static_cast<std::size_t>(c)];
            KuiObject* object = cells_.CellObject(r, c);
            if (object) {
                const KuiCellAttrib& attrib = *cells_.CellAttrib(r, c);
                const int pad = attrib.Spacing();
                // Without extras the mode is 3, which turns off uniform sizing. Otherwise the
                // table's mode wins, and the cell's own attribute decides only when the table's is
                // 3.
                const int mode = !withExtras ? 3 : uniform_ != 3 ? uniform_ : attrib.Uniform();
                KuiSizeRequest natural;
                object->GetNaturalSize(&natural);
                // A uniform cell fills its row less the spacing and less the share of extra room:
                // a row of 40 enlarged by 6, with spacing 3, gives 46 - 6 - 6 = 34. Otherwise an
                // object without vertical weight keeps its natural height, and one with weight
                // takes the share too, here 40.
                int height = mode == 1 || mode == 2 ? rowHeight - 2 * pad - perRow_
                             : natural.verticalWeight < 1 ? natural.height
                                                          : rowHeight - 2 * pad;
                int width = mode == 0 || mode == 2 ? columnWidth - 2 * pad - perColumn_
                            : natural.horizontalWeight < 1 ? natural.width
                                                            : columnWidth - 2 * pad;
                const int freeWidth = columnWidth - width;
                const int freeHeight = rowHeight - height;
                // Edge alignment keeps at most 2 pixels from the cell's border, and none when the
                // spacing is below 2.
                const int inset = pad >= 2 ? 2 : 0;
                const int v = attrib.VerticalAlignment();
                const int h = attrib.HorizontalAlignment();
                // Code 1 aligns to the top, 2 centres, 4 aligns to the bottom: with 12 pixels free
                // and an inset of 2 the offsets are 2, 6 and 10. Other codes give 0.
                const int dy = v == 1 ? inset : v == 2 ? freeHeight / 2 : v == 4 ? freeHeight - inset : 0;
                // The horizontal codes differ from the vertical ones: 0 is left, 2 centre, 3
                // right.
                const int dx = h == 0 ? inset : h == 2 ? freeWidth / 2 : h == 3 ? freeWidth - inset : 0;
                const KuiBox cell{y + dy, x + dx, y + dy + height, x + dx + width};
                object->SetGeometry(&cell, record->CellSlot(r, c));
            }
            x += columnWidth;
        }
        y += rowHeight;
    }
}

void KuiTable::SetGeometry(const KuiBox* box, int slot)
{
    PlaceOwnWidget(*box, slot);
    // Undoes the enlargement of the previous layout before the shares are added again.
    RestoreNaturalArrays();
    perRow_ = perColumn_ = 0;
    // Both arrays are saved even if just one direction grows, because RestoreNaturalArrays copies
    // both back.
    if (natural_.verticalWeight > 0 || natural_.horizontalWeight > 0) {
        savedWidths_ = widths_;
        savedHeights_ = heights_;
        saved_ = true;
    }
    if (natural_.verticalWeight > 0) {
        // A box smaller than the natural size gives 0, so rows are not shrunk. With height 107,
        // natural height 100 and 3 rows, each row gains 2 and one pixel stays unused.
        const int extra = std::max(0, (box->bottom - box->top) - natural_.height);
        // The lower bound of 1 avoids dividing by zero in a table without rows.
        perRow_ = extra / std::max(RowCount(), 1);
        for (int& height : heights_)
            height += perRow_;
    }
    if (natural_.horizontalWeight > 0) {
        const int extra = std::max(0, (box->right - box->left) - natural_.width);
        perColumn_ = extra / std::max(ColumnCount(), 1);
        for (int& width : widths_)
            width += perColumn_;
    }
    PlaceCells(slot, 0, 0, true);
}

void KuiTable::Show(int slot, int flag)
{
    // The cells' objects are switched before the table's own widget.
    if (KuiSlotTable* record = Record(slot)) {
        for (int r = 0; r < RowCount(); ++r) {
            for (int c = 0; c < ColumnCount(); ++c) {
                if (KuiObject* object = cells_.CellObject(r, c))
                    object->Show(record->CellSlot(r, c), flag);
            }
        }
    }
    KuiObject::Show(slot, flag);
}

KtkObjectBase* KuiTable::FindKeyTarget(int slot, const char* key)
{
    // Cells are searched row by row from the left, and the first object that knows the key wins. A
    // slot without a record finds nothing.
    KuiSlotTable* record = Record(slot);
    for (int r = 0; record && r < RowCount(); ++r) {
        for (int c = 0; c < ColumnCount(); ++c) {
            KuiObject* object = cells_.CellObject(r, c);
            if (KtkObjectBase* target = object ? object->FindKeyTarget(record->CellSlot(r, c), key) : nullptr)
                return target;
        }
    }
    return nullptr;
}
