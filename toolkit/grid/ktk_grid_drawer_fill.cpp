// The drawer's drag fill: entering and leaving the fill modes, the exclusive-or frame and tooltip that follow
// the pointer, and the fill itself, which tiles the selection's runs of values across or down the grid.
#include "toolkit/grid/ktk_grid_drawer.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_cell_set.h"
#include "toolkit/grid/ktk_grid_series.h"
#include "toolkit/ktk_session.h"

#include <algorithm>
#include <cstdlib>

// Sorts the selection and takes its first and last entries as corners, so callers treat the
// selection as one rectangle. With nothing selected it returns false and leaves both outputs
// untouched.
bool KtkGridDrawer::selectionCorners(KtkGridCellPos& topLeft, KtkGridCellPos& bottomRight)
{
    cells().SortSelection();
    const int count = cells().GetSelectionCount();
    if (count == 0)
        return false;
    const KgeoPoint* list = cells().GetSelectionList();
    topLeft = {list[0].x, list[0].y};
    bottomRight = {list[count - 1].x, list[count - 1].y};
    return true;
}

void KtkGridDrawer::BeginHorizontalFill()
{
    mode_ = HorizontalFill;
    // An unset end means no frame is on screen yet; the first cell reached in Motion or
    // PointerEnter draws one without erasing anything.
    dragEnd_ = KtkGridCellPos();
    widget_->ShowTip(1, lastPoint_.x, lastPoint_.y);
    widget_->SetTipText("");
}

void KtkGridDrawer::BeginVerticalFill()
{
    mode_ = VerticalFill;
    dragEnd_ = KtkGridCellPos();
    widget_->ShowTip(1, lastPoint_.x, lastPoint_.y);
    widget_->SetTipText("");
}

void KtkGridDrawer::CancelFill()
{
    if (mode_ == Normal)
        return;
    widget_->ShowTip(0, 0, 0);
    // The frame has to go before dragEnd_ and mode_ are reset, because toggleFillFrame works out
    // the same rectangle from both.
    if (dragEnd_.IsSet())
        toggleFillFrame(dragEnd_, 0);
    dragEnd_ = KtkGridCellPos();
    mode_ = Normal;
}

// ---- feedback ----

void KtkGridDrawer::toggleFillFrame(const KtkGridCellPos& end, int tip)
{
    KtkGridCellPos topLeft, bottomRight;
    if (!selectionCorners(topLeft, bottomRight))
        return;
    // The frame joins the selection with the end along the fill's direction and ignores the end's
    // other coordinate. With rows 3 to 5 selected, a vertical end at row 9 frames rows 3 to 9, and
    // an end at row 1 frames rows 1 to 5.
    if (mode_ == VerticalFill)
        DrawFillFeedback(topLeft.column, std::min(topLeft.row, end.row), bottomRight.column,
                         std::max(bottomRight.row, end.row), tip);
    else
        DrawFillFeedback(std::min(topLeft.column, end.column), topLeft.row, std::max(bottomRight.column, end.column),
                         bottomRight.row, tip);
}

// Clips the given cell range to what is on screen and draws its outline in exclusive-or mode, so a
// second call with the same range removes it. A nonzero tip also moves the tooltip and fills it
// with the value the target would get.
void KtkGridDrawer::DrawFillFeedback(int column1, int row1, int column2, int row2, int tip)
{
    KtkGridCellPos topLeft, bottomRight;
    if (!selectionCorners(topLeft, bottomRight))
        return;
    const KgeoPoint client = clientSize();
    const int left = topLeft.column < 0 ? std::max(column1, lc()) : std::max(column1, firstColumn_);
    const int top = std::max(row1, firstRow_);
    KgeoPoint origin, far;
    if (!CellOrigin(left, top, origin))
        return;
    int right = column2, bottom = row2;
    // The far corner is held to the last cell of the page: with firstColumn_ at 10 and a page size
    // of 5, right stops at 14.
    if (widget_->IsScrollBarShown(1))
        right = std::min(right, firstColumn_ + widget_->GetPageSize(1) - 1);
    if (widget_->IsScrollBarShown(0))
        bottom = std::min(bottom, firstRow_ + widget_->GetPageSize(0) - 1);
    if (!CellOrigin(right, bottom, far))
        return;
    const int x2 = std::min(far.x + width(right) + 7, client.x);
    const int y2 = std::min(far.y + height(bottom) + 7, client.y);
    if (tip) {
        widget_->MoveTip(x2 + 12, y2 + 12);
        KString preview;
        // The moved side of the frame is the one to preview. If the frame still starts at the
        // selection's top row, or that row is scrolled off above, the drag went down and row2 is
        // the target; otherwise it is row1.
        if (mode_ == VerticalFill)
            PreviewVerticalFill(row1 == topLeft.row || topLeft.row < firstRow_ ? row2 : row1, topLeft.column, preview);
        else
            PreviewHorizontalFill(column1 == topLeft.column || topLeft.column < firstColumn_ ? column2 : column1,
                                  topLeft.row, preview);
        widget_->SetTipText(preview.Text());
    }
    widget_->BeginDraw();
    widget_->SetXorMode(1);
    widget_->SetHalftone(1);
    widget_->SetLineWidth(2);
    setColor(KtkGridSharedColors().headerBackground);
    outline(origin.x, origin.y, x2, y2);
    widget_->SetXorMode(0);
    widget_->SetHalftone(0);
    widget_->SetLineWidth(0);
    widget_->EndDraw();
}

// The frame is taken away before a scroll moves the pixels and drawn again after it.
void KtkGridDrawer::RedrawFillFeedback(int tip)
{
    const KgeoPoint client = clientSize();
    // Each call toggles the frame, so the calls before and after a scroll must get the same answer
    // from this test, or a stray frame stays behind.
    if (mode_ == Normal || !dragEnd_.IsSet() || lastPoint_.x > client.x || lastPoint_.y > client.y)
        return;
    toggleFillFrame(dragEnd_, tip);
}

// ---- the fill ----

// Runs the series of one line of the selection (a row when horizontal, a column otherwise), whose source
// cells lie from first to last along it, towards the target: the runs of values that continue each other, found from the end facing the target, each
// repeating every span of the selection and continuing its own series. sink(position, value) answers
// false to stop.
template <class Sink>
void KtkGridDrawer::runSeries(int first, int last, int line, int target, bool horizontal, Sink&& sink)
{
    const int span = last - first + 1;
    auto textAt = [&](int i) { return horizontal ? cells().GetTextAt(i, line) : cells().GetTextAt(line, i); };
    // A target inside the selection leaves nothing to fill, so the sink is not called at all.
    const bool backwards = target < first;
    if (!backwards && target <= last)
        return;
    const int step = backwards ? -1 : 1;
    // Sampling moves in the fill's direction and so starts at the end away from the target: at
    // first when filling forwards, at last when filling backwards. Writing starts at the cell just
    // past the other end.
    int source = backwards ? last : first;
    int destination = backwards ? first - 1 : last + 1;
    auto inSource = [&](int i) { return i >= first && i <= last; };
    auto before = [&](int position) { return backwards ? position >= target : position <= target; };
    KtkGridSeries series;
    KString value;
    while (inSource(source)) {
        series.Init(backwards ? 0 : 1);
        int n = 0;
        // A refused sample ends the run and stays at source to open the next one. The loop relies
        // on a fresh series taking its first sample, since with n at 0 source would not advance.
        while (inSource(source) && series.AddSample(textAt(source))) {
            ++n;
            source += step;
        }
        // Each run fills its own places in every repeat of the span and skips those of the other
        // runs. With cells 1 to 4 holding two runs of two and a target of 10, the first run writes
        // 5, 6, 9 and 10, the second 7 and 8.
        for (int position = destination; before(position); position += step * (span - n)) {
            for (int i = 0; i < n && before(position); ++i, position += step) {
                series.Next(value);
                if (!sink(position, value))
                    return;
            }
        }
        destination += step * n;
    }
}

void KtkGridDrawer::writeFillValue(int column, int row, const char* value, bool repaint)
{
    if (!grid_->IsValidCell(column, row))
        return;
    // Cells of other types are skipped, but their value has already been drawn from the series, so
    // the cells after them keep their place in it.
    const int type = cellAt(column, row).type;
    if (type != KtkGridText && type != KtkGridNumber)
        return;
    cells().SetTextAt(value, column, row, grid_);
    // Written cells join the selection, which is why finishFill reads the corners before the first
    // write.
    cells().SelectCell(1, column, row);
    if (repaint)
        grid_->RedrawCell(column, row);
}

void KtkGridDrawer::finishFill(int target, bool horizontal)
{
    widget_->ShowTip(0, 0, 0);
    // The frame is removed while the pixels under it are unchanged and mode_ still gives its
    // direction; erasing it after cells were repainted would leave marks.
    if (dragEnd_.IsSet())
        toggleFillFrame(dragEnd_, 0);
    KtkGridCellPos topLeft, bottomRight;
    if (!selectionCorners(topLeft, bottomRight)) {
        mode_ = Normal;
        return;
    }
    grid_->SetBatch(1);
    grid_->Notify(KtkGridNotifyBatchBegin);
    // A long vertical fill shows the wait cursor and repaints the grid once at the end.
    const bool wait = !horizontal && std::abs(target - topLeft.row) > 500;
    KtkSession* session = KtkGetSession();
    // The distance counts from the selection's top row: from row 10, a target of 511 waits and 510
    // does not.
    if (wait && session)
        session->BeginWaitCursor();
    const int from = horizontal ? topLeft.row : topLeft.column;
    const int to = horizontal ? bottomRight.row : bottomRight.column;
    // Every selected line across the fill direction gets its own series, so neighbouring rows or
    // columns do not affect each other.
    for (int line = from; line <= to; ++line) {
        runSeries(horizontal ? topLeft.column : topLeft.row, horizontal ? bottomRight.column : bottomRight.row, line,
                  target, horizontal, [&](int position, const KString& value) {
            // The line is the row in a horizontal fill and the column in a vertical one, hence the
            // swapped arguments.
            if (horizontal)
                writeFillValue(position, line, value.Text(), true);
            else
                writeFillValue(line, position, value.Text(), !wait);
            return true;
        });
    }
    if (wait && session) {
        session->EndWaitCursor();
        grid_->Redraw();
    }
    grid_->SetBatch(0);
    grid_->Notify(KtkGridNotifyBatchEnd);
    mode_ = Normal;
}

void KtkGridDrawer::FinishHorizontalFill(int target)
{
    if (mode_ == HorizontalFill)
        finishFill(target, true);
}

void KtkGridDrawer::FinishVerticalFill(int target)
{
    if (mode_ == VerticalFill)
        finishFill(target, false);
}

// Finds the value a fill up to this column would put there, without writing. Inside the selection
// that is the cell's present text; outside the wanted mode, out keeps its content.
void KtkGridDrawer::PreviewHorizontalFill(int column, int row, KString& out)
{
    if (mode_ != HorizontalFill)
        return;
    KtkGridCellPos topLeft, bottomRight;
    if (!selectionCorners(topLeft, bottomRight))
        return;
    if (column >= topLeft.column && column <= bottomRight.column) {
        out.Assign(grid_->IsValidCell(column, row) ? cells().GetTextAt(column, row) : "");
        return;
    }
    runSeries(topLeft.column, bottomRight.column, row, column, true, [&](int position, const KString& value) {
        // Values depend on how many were drawn before them, so the series is run from its start
        // and stopped at the wanted position.
        if (position != column)
            return true;
        out = value;
        return false;
    });
}

// Works as the horizontal preview does, with the series running along the rows of one fixed
// column.
void KtkGridDrawer::PreviewVerticalFill(int row, int column, KString& out)
{
    if (mode_ != VerticalFill)
        return;
    KtkGridCellPos topLeft, bottomRight;
    if (!selectionCorners(topLeft, bottomRight))
        return;
    if (row >= topLeft.row && row <= bottomRight.row) {
        out.Assign(grid_->IsValidCell(column, row) ? cells().GetTextAt(column, row) : "");
        return;
    }
    runSeries(topLeft.row, bottomRight.row, column, row, false, [&](int position, const KString& value) {
        if (position != row)
            return true;
        out = value;
        return false;
    });
}
