// The grid's clipboard: copying and cutting the selected block as tab-separated text, pasting such a block
// over the selection (repeating it across and down a larger one), clearing the selected cells, and the
// messages that refuse a copy or a paste.
#include "toolkit/grid/ktk_grid.h"

#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_drawer.h"
#include "toolkit/grid/ktk_grid_fields.h"
#include "toolkit/grid/ktk_grid_language.h"
#include "toolkit/grid/ktk_grid_numbers.h"
#include "toolkit/ktk_message_box.h"
#include "toolkit/ktk_session.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kCopyLimit = 0x40000;       // cells copied or cut at most
constexpr int kCopyWaitCursor = 0x10000;  // above this the wait cursor shows while the text is built
constexpr int kPasteWaitCursor = 500;     // above this a paste repaints the grid once at the end

const char* const kErrorTitle = "Error";
const char* const kJapaneseErrorTitle = "\x83G\x83\x89\x81[";
const char* const kTooMany = "Cannot copy to the clipboard, \nbecause too many cells are selected.";
const char* const kJapaneseTooMany =
    "\x91I\x91\xf0\x8f\xf3\x91\xd4\x82\xcc\x83Z\x83\x8b\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xe9\x82\xbd\x82\xdf\x81"
    "A\n\x83N\x83\x8a\x83"
    "b\x83v\x83{\x81[\x83h\x82\xc9\x83R\x83s\x81[\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1.";
const char* const kNotContinuous = "Cannot copy to the clipboard, \nbecause selected area is not continuance.";
const char* const kJapaneseNotContinuous =
    "\x91I\x91\xf0\x97\xcc\x88\xe6\x82\xaa\x98"
    "A\x91\xb1\x82\xc5\x82\xcd\x82\xc8\x82\xa2\x82\xbd\x82\xdf\x81"
    "A\n\x83N\x83\x8a\x83"
    "b\x83v\x83{\x81[\x83h\x82\xc9\x83R\x83s\x81[\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1.";
const char* const kMisfit = "The range of the selected area doesn't align\nwith the data on the clipboard.";
const char* const kJapaneseMisfit =
    "\x91I\x91\xf0\x97\xcc\x88\xe6\x82\xcc\x94\xcd\x88\xcd\x82\xaa\x81"
    "A\x83N\x83\x8a\x83"
    "b\x83v\x83{\x81[\x83h\x82\xcc\x83"
    "f\x81[\x83^\x82\xcc\n\x91\xe5\x82\xab\x82\xb3\x82\xc6\x88\xea\x92v\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1.";

// A refusal, shown as an error box over the grid's window; the grid keeps the keyboard focus.
void refuse(KtkGridBase* widget, const char* english, const char* japanese)
{
    // The cast gives null when the top window is of another kind, and the message is then shown
    // with a null window.
    auto* window = dynamic_cast<KtkWindowBase*>(widget->GetTopWindow());
    KtkShowMessage(window, KtkGridLabel(kErrorTitle, kJapaneseErrorTitle), KtkGridLabel(english, japanese), nullptr,
                   KtkMessageError, nullptr);
    widget->SetFocus();
}

// Pairs each BeginWaitCursor with one EndWaitCursor, also on an early return. It can be ended by
// hand before a message box; the destructor then does nothing more.
class WaitCursor {
public:
    explicit WaitCursor(bool on = false) { start(on); }
    ~WaitCursor() { end(); }
    void start(bool on)
    {
        // Ending first keeps the calls paired when start is used on a cursor that is already
        // showing.
        end();
        // Without a session the object stays off, so on() tells whether the cursor was really
        // begun, not what was asked for.
        on_ = on && KtkGetSession();
        if (on_)
            KtkGetSession()->BeginWaitCursor();
    }
    void end()
    {
        if (on_)
            KtkGetSession()->EndWaitCursor();
        on_ = false;
    }
    bool on() const { return on_; }

private:
    bool on_ = false;
};

}  // namespace

void KtkGrid::SetClearsListCells(int on)
{
    // Bit 0x1 stands for list cells and bit 0x2 for action cells. Only the value 1 sets a bit; any
    // other clears it and leaves the other bit alone.
    clipboardClears_ = static_cast<std::uint16_t>(on == 1 ? clipboardClears_ | 0x1 : clipboardClears_ & ~0x1);
}

void KtkGrid::SetClearsActionCells(int on)
{
    clipboardClears_ = static_cast<std::uint16_t>(on == 1 ? clipboardClears_ | 0x2 : clipboardClears_ & ~0x2);
}

// Decides which cells Cut and ClearSelectedCells may empty. Text, editable list and number cells
// always qualify, list and action cells only with their bit set; the other types keep their
// contents.
bool KtkGrid::IsClearable(int type) const
{
    return type == KtkGridText || type == KtkGridEditableList || type == KtkGridNumber ||
           (type == KtkGridList && (clipboardClears_ & 0x1)) || (type == KtkGridAction && (clipboardClears_ & 0x2));
}

// ---- the rectangle test ----

int KtkGrid::IsSelectionRectangular(int allowEmptyView)
{
    const int count = cells_->GetSelectionCount();
    if (count == 0 || (allowEmptyView == 0 && (VisibleRowCount() == 0 || VisibleColumnCount() == 0)))
        return 0;
    const int lc = cells_->HeaderColumnLimit(), lr = cells_->HeaderRowLimit();
    auto inside = [&](const KgeoPoint& p) { return p.x >= lc && p.y >= lr; };
    if (count == 1)
        return inside(cells_->GetSelectionList()[0]) ? 1 : 0;
    // Sorting by row, then by column lets one pass decide, since each cell then only has to be
    // compared with the one before it.
    cells_->SortSelection();
    const KgeoPoint* list = cells_->GetSelectionList();
    const KgeoPoint* previous = nullptr;
    int firstColumn = 0, lastColumn = 0;
    bool firstRowDone = false;
    for (int i = 0; i < count; ++i) {
        const KgeoPoint& p = list[i];
        if (!inside(p))
            continue;
        if (!previous) {
            firstColumn = p.x;
        } else if (p.y == previous->y) {
            // Within a row the columns must follow on one another without a gap.
            if (p.x != previous->x + 1)
                return 0;
        } else {
            // A new row must be the very next one and start in the column of the first. The end of
            // the first row then sets lastColumn, and each later row is checked against it when
            // the row after it begins.
            if (p.y != previous->y + 1 || p.x != firstColumn)
                return 0;
            if (!firstRowDone) {
                lastColumn = previous->x;
                firstRowDone = true;
            } else if (previous->x != lastColumn) {
                return 0;
            }
        }
        previous = &p;
    }
    if (!previous)
        return 0;
    // The last row has no successor to trigger its check, so it is made here. Cells 1 and 2 of
    // rows 1 and 2 pass; without column 2 of row 2 the last x is 1 against lastColumn 2, and the
    // answer is 0. A single row needs no such check.
    return !firstRowDone || previous->x == lastColumn ? 1 : 0;
}

// ---- copy and cut ----

namespace {

// The text of a cell as it goes to the clipboard.
void appendCellText(std::string& out, KtkGridCellSet& cells, int column, int row)
{
    const KtkGridCell& cell = *cells.GetCellAt(column, row);
    if (cell.type == KtkGridCheck) {
        // Paste reads the same two words back, so a copied check cell can be pasted onto another.
        out += (cell.flags & KtkGridChecked) ? "ON" : "OFF";
        return;
    }
    int length = 0;
    // length stays 0 if no text is shown, which makes the field empty.
    const char* shown = KtkGridCellSet::ShownTextOf(cell, &length);
    KtkAppendClipboardField(out, std::string_view(shown ? shown : "", static_cast<std::size_t>(length)));
}

// The selected data cells that go to the clipboard, row by row; none when nothing is selected or the
// selection is refused (too many cells, or not one rectangle). A large block shows the wait cursor, which
// stays while the caller builds the text.
std::vector<KgeoPoint> clipboardBlock(KtkGrid& grid, WaitCursor& wait)
{
    KtkGridCellSet& cells = *grid.CellSet();
    cells.SortSelection();
    const int count = cells.GetSelectionCount();
    if (count == 0)
        return {};
    // Checked before the rectangle test, which would walk the whole list. The count includes
    // selected header cells.
    if (count > kCopyLimit) {
        refuse(grid.Widget(), kTooMany, kJapaneseTooMany);
        return {};
    }
    wait.start(count > kCopyWaitCursor);
    if (!grid.IsSelectionRectangular(1)) {
        // The wait cursor is taken down before the message box opens.
        wait.end();
        refuse(grid.Widget(), kNotContinuous, kJapaneseNotContinuous);
        return {};
    }
    const int lc = cells.HeaderColumnLimit(), lr = cells.HeaderRowLimit();
    std::vector<KgeoPoint> block;
    block.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const KgeoPoint& p = cells.GetSelectionList()[i];
        // Leaves out the same cells that the rectangle test ignored, so what remains is exactly
        // the rectangle it approved.
        if (p.x >= lc && p.y >= lr)
            block.push_back(p);
    }
    return block;
}

// The separator after the cell i of a block: a tab within a row, a line end after its last cell.
const char* separatorAfter(const std::vector<KgeoPoint>& block, std::size_t i)
{
    // Relies on the block being sorted by row. The last cell of all gets a line end as well: two
    // rows of two cells come out as a, tab, b, line end, c, tab, d, line end.
    return i + 1 < block.size() && block[i + 1].y == block[i].y ? "\t" : "\r\n";
}

}  // namespace

void KtkGrid::Copy()
{
    WaitCursor wait;
    const std::vector<KgeoPoint> block = clipboardBlock(*this, wait);
    if (block.empty())
        return;
    std::string text;
    // Eight bytes a cell is only a starting size; longer texts make the string grow.
    text.reserve(block.size() * 8);
    for (std::size_t i = 0; i < block.size(); ++i) {
        appendCellText(text, *cells_, block[i].x, block[i].y);
        text += separatorAfter(block, i);
    }
    widget_->CopyText(text.c_str());
}

void KtkGrid::Cut()
{
    WaitCursor wait;
    const std::vector<KgeoPoint> block = clipboardBlock(*this, wait);
    if (block.empty())
        return;
    const bool many = block.size() > 1;
    // endBatch gets the same flag, and the loop is left by break, not by return, so that the two
    // calls stay paired.
    beginBatch(many);
    std::string text;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const KgeoPoint& p = block[i];
        // The text has to be taken before the cell is emptied. Cells that are not clearable go to
        // the clipboard too but keep their contents.
        appendCellText(text, *cells_, p.x, p.y);
        text += separatorAfter(block, i);
        if (IsClearable(cells_->GetCellAt(p.x, p.y)->type)) {
            cells_->SetTextAt(nullptr, p.x, p.y, this);
            // The selection can be gone after SetTextAt; the loop then stops instead of going on
            // to clear cells that are no longer selected.
            if (cells_->GetSelectionCount() == 0)
                break;
            RedrawCell(p.x, p.y);
        }
    }
    endBatch(many);
    widget_->CopyText(text.c_str());
}

// ---- paste ----

int KtkGrid::CheckPasteShape(const char* text)
{
    cells_->SortSelection();
    const int count = cells_->GetSelectionCount();
    if (!text || count == 0)
        return 0;
    const std::string_view block(text);
    const std::size_t feed = block.find('\n');
    // A line end that closes the text does not start a second line, so one copied cell still
    // counts as a single value, which fits a selection of any shape.
    const bool secondLine = feed != std::string_view::npos && feed + 1 < block.size();
    if (block.find('\t') == std::string_view::npos && !secondLine)
        return 1;
    const KtkBlockShape shape = KtkMeasureBlock(block, '\t');
    const int w = shape.widest, h = shape.lines;
    if (w == 1 && h == 1)
        return 1;
    const int lc = cells_->HeaderColumnLimit(), lr = cells_->HeaderRowLimit();
    const KgeoPoint* list = cells_->GetSelectionList();
    if (count == 1) {
        const KgeoPoint at = list[0];
        // The block is cut off at the edge of the view. From column 3, row 2 in a view of 5
        // columns and 4 rows, a block 2 wide and 3 high selects columns 3 to 4 and rows 2 to 3,
        // and its third line is left out.
        const int column2 = std::min(at.x + w - 1, VisibleColumnCount() - 1);
        const int row2 = std::min(at.y + h - 1, VisibleRowCount() - 1);
        cells_->SelectRange(at.x, at.y, column2, row2);
        Redraw();
        return 1;
    }
    // Counts the cells of the first selected row that can take data, leaving out those in header
    // columns.
    int wide = 0;
    for (int i = 0; i < count && list[i].y == list[0].y; ++i)
        wide += list[i].x >= lc ? 1 : 0;
    const int firstRowCells = [&] {
        int n = 0;
        while (n < count && list[n].y == list[0].y)
            ++n;
        return n;
    }();
    // Takes all rows to be as long as the first and then subtracts the header rows. Twenty cells
    // in rows of five, with one header column and one header row among them, give wide 4 and high
    // 3.
    int high = count / firstRowCells;
    for (int i = 0; i < count; i += firstRowCells)
        high -= list[i].y < lr ? 1 : 0;
    // The block must fit a whole number of times both ways. On a selection 4 wide and 3 high, a
    // block 2 wide and 1 high passes, while one 2 wide and 2 high fails because 3 is not a
    // multiple of 2.
    return wide >= w && wide % w == 0 && high >= h && high % h == 0 ? 1 : 0;
}

namespace {

// Whether a pasted field fits a text or number cell's input kind: an empty field or any text always; a
// number kind when, without one trailing white-space character, it reads completely as that number.
bool fitsInputKind(const std::string& field, int inputKind)
{
    if (field.empty() || inputKind == KtkGridAnyText)
        return true;
    // Any other input kind accepts only the empty field.
    if (inputKind != KtkGridRealNumber && inputKind != KtkGridWholeNumber)
        return false;
    std::string text = field;
    // Only one character is removed, so a second trailing space still reaches the number check.
    if (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r' ||
                          text.back() == '\f' || text.back() == '\v'))
        text.pop_back();
    return KtkGridReadsAsNumber(text.c_str(), inputKind == KtkGridWholeNumber) != 0;
}

// The start of the line after the one that holds pos, or 0 after the last line.
std::size_t nextLineStart(std::string_view text, std::size_t pos)
{
    const std::size_t feed = text.find('\n', pos);
    // The 0 sends the paste back to the first line, which is how a block repeats downwards.
    return feed == std::string_view::npos || feed + 1 >= text.size() ? 0 : feed + 1;
}

}  // namespace

void KtkGrid::Paste()
{
    if (linked_ == 1)
        return;
    const char* clipboard = widget_->PasteText();
    if (!clipboard)
        return;
    const std::string block(clipboard);
    // Decided by the selection as it stands before CheckPasteShape can extend it, so a paste from
    // a single cell repaints cell by cell however large the block is.
    WaitCursor wait(cells_->GetSelectionCount() > kPasteWaitCursor);
    if (!CheckPasteShape(block.c_str())) {
        wait.end();
        refuse(widget_, kMisfit, kJapaneseMisfit);
        return;
    }
    cells_->SortSelection();
    const int lc = cells_->HeaderColumnLimit(), lr = cells_->HeaderRowLimit();
    // A copy of the positions, because setting a text can change the selection while the loop
    // runs.
    std::vector<KgeoPoint> cellsToFill;
    for (int i = 0; i < cells_->GetSelectionCount(); ++i) {
        const KgeoPoint& p = cells_->GetSelectionList()[i];
        if (p.x >= lc && p.y >= lr)
            cellsToFill.push_back(p);
    }
    const bool many = cells_->GetSelectionCount() > 1;
    beginBatch(many);
    std::size_t pos = 0, lineStart = 0;
    for (std::size_t i = 0; i < cellsToFill.size(); ++i) {
        if (cells_->GetSelectionCount() == 0)
            break;
        const KgeoPoint p = cellsToFill[i];
        // Each cell uses up one field even if it cannot take the value, so the cells after it
        // still get the fields that belong to them. Reading moves pos past the field.
        const KtkField field = KtkReadField(block, pos, '\t');
        const std::string value = KtkPastedText(field);
        KtkGridCell& cell = *cells_->GetCellAt(p.x, p.y);
        const int modelColumn = cells_->ColumnAt(p.x), modelRow = cells_->RowAt(p.y);
        bool changed = false;
        // ON and OFF count in any letter case and act only if they change the state. Other text is
        // ignored by a check cell; an option cell hands it to SetText and counts as changed only
        // if its checked flag turned. SetText gets no grid here, and the change is reported
        // through CallValueChanged.
        if (cell.type == KtkGridCheck || cell.type == KtkGridOption) {
            const bool on = (cell.flags & KtkGridChecked) != 0;
            if (!on && KStrCaseCmp(value.c_str(), "ON") == 0) {
                cells_->SetChecked(1, modelColumn, modelRow);
                changed = true;
            } else if (on && KStrCaseCmp(value.c_str(), "OFF") == 0) {
                cells_->SetChecked(0, modelColumn, modelRow);
                changed = true;
            } else if (cell.type == KtkGridOption) {
                cells_->SetText(value.c_str(), modelColumn, modelRow, nullptr);
                changed = (cells_->GetCellAt(p.x, p.y)->flags & KtkGridChecked) != on;
            }
            if (changed)
                CallValueChanged(modelColumn, modelRow, cell.type, nullptr);
        } else if (cell.type == KtkGridText || cell.type == KtkGridNumber) {
            // A value that does not suit the input kind leaves the cell as it was, without a
            // message.
            if (fitsInputKind(value, cell.inputKind)) {
                cells_->SetText(value.c_str(), modelColumn, modelRow, this);
                changed = true;
            }
        } else if (cell.type != KtkGridEmpty) {
            cells_->SetText(value.c_str(), modelColumn, modelRow, this);
            changed = true;
        }
        // With the wait cursor on, single cells are not repainted; one Redraw after the loop
        // covers them all.
        if (changed && !wait.on())
            RedrawCell(p.x, p.y);
        // The block repeats across and down a larger selection.
        const bool sameRow = i + 1 < cellsToFill.size() && cellsToFill[i + 1].y == p.y;
        if (sameRow) {
            // The line ran out before the row of the selection did, so it starts again: a line of
            // a and b over four cells gives a b a b.
            if (field.end != KtkFieldEnd::Separator)
                pos = lineStart;
        } else {
            // At the end of a selected row the next line is due. After a line end pos is already
            // there, or wraps to 0 at the end of the text; after the last field of the text it
            // wraps too. After a separator the line was wider than the row, and its remaining
            // fields are skipped.
            lineStart = field.end == KtkFieldEnd::LineEnd ? (pos >= block.size() ? 0 : pos)
                        : field.end == KtkFieldEnd::TextEnd ? 0
                                                            : nextLineStart(block, pos);
            pos = lineStart;
        }
    }
    if (wait.on()) {
        wait.end();
        Redraw();
    }
    endBatch(many);
}

void KtkGrid::ClearSelectedCells()
{
    if (linked_ == 1)
        return;
    cells_->SortSelection();
    const int count = cells_->GetSelectionCount();
    const int lc = cells_->HeaderColumnLimit(), lr = cells_->HeaderRowLimit();
    // Copied for the same reason as in Paste: the loop must not walk a list that SetTextAt may
    // change. The copy is made after sorting, so the cells are cleared row by row.
    const std::vector<KgeoPoint> selected(cells_->GetSelectionList(), cells_->GetSelectionList() + count);
    const bool many = count > 1;
    beginBatch(many);
    for (const KgeoPoint& p : selected) {
        // Once the selection has vanished during the clearing, the remaining cells are left alone;
        // endBatch still runs.
        if (cells_->GetSelectionCount() == 0)
            break;
        if (p.x < lc || p.y < lr || !IsClearable(cells_->GetCellAt(p.x, p.y)->type))
            continue;
        cells_->SetTextAt(nullptr, p.x, p.y, this);
        RedrawCell(p.x, p.y);
    }
    endBatch(many);
}
