// The unlink set (texts, choices and colours copied into the set; row header cells written) and the
// partial set (cells filled on demand).
#include "toolkit/grid/ktk_grid_cell_set.h"

#include "foundation/k_string.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_texts.h"
#include "toolkit/ktk_color.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps cells whose texts, choices and colours are the set's own copies, texts in its string heap
// and colours as separate objects. Setting a text branches on the cell's type: option and check
// cells only flip their checked flag, while others store a new copy, and a changed value first has
// to pass the edit check. The partial set builds on this storage but asks a callback for a cell's
// content when it is first read, and marks the cell as filled. Clearing its cache releases the
// contents and replaces the heap, so that cells are asked for again.
KtkColor* copyOf(const KtkColor* color) { return color ? new KtkColor(*color) : nullptr; }

}  // namespace

KtkGridUnlinkCellSet::KtkGridUnlinkCellSet(int columns, int rows, int headerColumns, int headerRows, KtkGridBase* widget)
    : KtkGridCellSet(widget, Deferred{})
{
    // The base is built with the Deferred tag and the cells are made here, since virtual calls
    // made during a base constructor would not reach this class.
    build(columns, rows, headerColumns, headerRows);
}

KtkGridUnlinkCellSet::~KtkGridUnlinkCellSet()
{
    for (auto& column : cells_) {
        // With 0 the texts are not put on the heap's free lists, as the heap goes as a whole. The
        // colours are separate objects and still need this pass.
        for (KtkGridCell& cell : column)
            ReleaseCell(cell, 0);
    }
}

void KtkGridUnlinkCellSet::storeCopy(KtkGridCell& cell, const char* text)
{
    // Freeing first lets the copy reuse the block: replacing "abc" by "xyz" needs 4 bytes, one
    // granule, both times. A null text leaves the cell with none.
    heap_->Free(cell.text, 1);
    cell.text = heap_->Copy(text);
}

// The checked flag means that the first choice is shown. With "Left" and "Right" and "Left"
// showing, "Right" or "OFF" switches to the second choice, while "Left" changes nothing. The edit
// check is asked before the flag is altered.
void KtkGridUnlinkCellSet::setOptionText(KtkGridCell& cell, const char* text, int column, int row, KtkGrid* source)
{
    KString first, second;
    GetChoices(first, second, column, row);
    const bool showsFirst = (cell.flags & KtkGridChecked) != 0;
    bool toSecond = false, toFirst = false;
    if (showsFirst)
        toSecond = first.IsEqual(text) ? false : (second.IsEqual(text) || KStrCaseCmp(text, "OFF") == 0);
    else
        toFirst = second.IsEqual(text) ? false : (first.IsEqual(text) || KStrCaseCmp(text, "ON") == 0);
    if (!toSecond && !toFirst)
        return;
    if (!passesCheck(column, row, toFirst ? first.Text() : second.Text(), toFirst ? "ON" : "OFF", source))
        return;
    cell.flags = static_cast<std::uint16_t>(toFirst ? cell.flags | KtkGridChecked : cell.flags & ~KtkGridChecked);
}

void KtkGridUnlinkCellSet::setCheckText(KtkGridCell& cell, const char* text, int column, int row, KtkGrid* source)
{
    const bool on = (cell.flags & KtkGridChecked) != 0;
    // Only the opposite state is accepted, so a checked cell reacts to "OFF" and ignores "ON", a
    // null text and anything else.
    const char* wanted = on ? "OFF" : "ON";
    if (!text || KStrCaseCmp(text, wanted) != 0)
        return;
    if (!passesCheck(column, row, nullptr, wanted, source))
        return;
    cell.flags = static_cast<std::uint16_t>(on ? cell.flags & ~KtkGridChecked : cell.flags | KtkGridChecked);
}

void KtkGridUnlinkCellSet::SetText(const char* text, int column, int row, KtkGrid* source)
{
    KtkGridCell& cell = cellRef(column, row);
    if (cell.type == KtkGridOption) {
        setOptionText(cell, text, column, row, source);
        return;
    }
    if (cell.type == KtkGridCheck) {
        setCheckText(cell, text, column, row, source);
        return;
    }
    // The edit check is asked only about a real change. A null text and an empty one count as
    // different here.
    if (!KtkGridSameText(cell.text, text) && !passesCheck(column, row, cell.text, text, source))
        return;
    // An action cell takes a text from the user only through an edit check that accepted it.
    if (cell.type == KtkGridAction && source && !hasEditCheck())
        return;
    storeCopy(cell, text);
}

void KtkGridUnlinkCellSet::SetChoices(const char* first, const char* second, int column, int row)
{
    KtkGridCell& cell = cellRef(column, row);
    if (cell.type != KtkGridOption)
        return;
    if (!first && !second) {
        storeCopy(cell, nullptr);
        return;
    }
    // Both choices share one text with a tab between them: "Yes" and "No" are stored as "Yes\tNo",
    // and a missing half is left empty.
    KString both(first ? first : "");
    both.AppendChar('\t');
    both.Append(second ? second : "");
    storeCopy(cell, both.Text());
}

void KtkGridUnlinkCellSet::SetColors(KtkColor* foreground, KtkColor* background, int column, int row)
{
    KtkGridCell& cell = cellRef(column, row);
    delete cell.foreground;
    delete cell.background;
    // The cell gets copies, so the caller keeps its own colour objects. Null removes the cell's
    // colour.
    cell.foreground = copyOf(foreground);
    cell.background = copyOf(background);
}

void KtkGridUnlinkCellSet::ReleaseCell(KtkGridCell& cell, int free)
{
    heap_->Free(cell.text, free);
    cell.text = nullptr;
    KtkGridCellSet::ReleaseCell(cell, free);
    delete cell.foreground;
    delete cell.background;
    cell.foreground = cell.background = nullptr;
}

void KtkGridUnlinkCellSet::CopyCellStrings(KtkGridCell& cell)
{
    // The old pointer is replaced without being freed, so its block stays with the heap it came
    // from.
    cell.text = heap_->Copy(cell.text);
    KtkGridCellSet::CopyCellStrings(cell);
}

void KtkGridUnlinkCellSet::RenumberRowHeaders()
{
    if (selectionMode_ == 0 || visibleHeaderColumnCount_ == 0)
        return;
    // The labels go into the leftmost header column. Mode 1 writes blanks in a narrow column,
    // other nonzero modes write p + 1, so the top row in view is numbered 1 whichever stored row
    // it shows.
    const int column = ColumnAt(-visibleHeaderColumnCount_);
    if (selectionMode_ == 1)
        SetColumnWidthChars(column, 2);
    char number[16];
    for (int p = 0; p < visibleRowCount_; ++p) {
        if (selectionMode_ == 1) {
            SetText(" ", column, RowAt(p), nullptr);
        } else {
            std::snprintf(number, sizeof number, "%d", p + 1);
            SetText(number, column, RowAt(p), nullptr);
        }
    }
}

// ---- the partial set ----

KtkGridPartialSet::KtkGridPartialSet(int columns, int rows, int headerColumns, int headerRows, KtkGridBase* widget)
    : KtkGridUnlinkCellSet(widget, Deferred{})
{
    build(columns, rows, headerColumns, headerRows);
}

KtkGridPartialSet::~KtkGridPartialSet() = default;

KtkGrid* KtkGridPartialSet::grid() const { return widget_ ? widget_->Grid() : nullptr; }

KtkGridCell* KtkGridPartialSet::GetCell(int column, int row)
{
    KtkGridCell& cell = cellRef(column, row);
    if (!(cell.flags & KtkGridFilled) && !cell.text && fillCallback_) {
        // The flag is set before the callback runs, so a callback that reads this same cell gets
        // it as it stands instead of starting another fill.
        cell.flags |= KtkGridFilled;
        // A callback that returns 0 has the flag removed, and the next read asks again. The cell
        // is looked up anew because the callback may have changed the storage.
        if (!fillCallback_(column, row, grid(), fillData_))
            cellRef(column, row).flags &= static_cast<std::uint16_t>(~KtkGridFilled);
    }
    return &cellRef(column, row);
}

KtkGridCell KtkGridPartialSet::cellForMeasure(int column, int row, KString& text, KString& font)
{
    // Without an info callback the set measures as every set does (and so fills what it reads).
    if (!infoCallback_)
        return KtkGridUnlinkCellSet::cellForMeasure(column, row, text, font);
    // Works on a copy, so measuring a large table does not fill it. The copy's text and font may
    // point into the caller's two strings, which must outlive it.
    KtkGridCell cell = cellRef(column, row);
    if ((cell.flags & KtkGridFilled) || cell.text)
        return cell;
    int type = KtkGridText, bitmap = -1;
    text.Assign("");
    font.Assign("");
    infoCallback_(column, row, &text, &type, &bitmap, &font, grid());
    cell.text = text.Length() ? text.Text() : nullptr;
    cell.type = static_cast<std::uint8_t>(type);
    cell.bitmap = static_cast<std::int16_t>(bitmap);
    cell.fontSpec = font.Length() ? font.Text() : nullptr;
    if (type != KtkGridText && type != KtkGridNumber && type != KtkGridCheck && type != KtkGridEmpty)
        cell.flags |= KtkGridHasButton;
    return cell;
}

const char* KtkGridPartialSet::GetCellTextLazy(int column, int row)
{
    // An unfilled cell's text comes straight from the text callback and is not stored, so the cell
    // stays unfilled.
    if ((cellRef(column, row).flags & KtkGridFilled) || !textCallback_)
        return GetCellText(column, row);
    return textCallback_(column, row, grid());
}

void KtkGridPartialSet::ClearCache()
{
    for (auto& column : cells_) {
        for (KtkGridCell& cell : column) {
            cell.flags &= static_cast<std::uint16_t>(~KtkGridFilled);
            ReleaseCell(cell, 0);
            // The font description lives in the heap that is about to be replaced, so no cell may
            // keep a pointer to it.
            cell.fontSpec = nullptr;
        }
    }
    replaceHeap();
}
