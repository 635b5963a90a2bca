/*
 * Keeps editable text in a gap array and moves a point through it, finding lines by scanning for
 * line feeds. Edits happen at the point and first pull the anchor back if it lies behind them, so
 * that its line number stays right. GotoLine and LineNumber count from that anchor and then move
 * it, which makes nearby line lookups cheap. Vertical motions are built from the line start and
 * line end steps, and these stop at the ends of the text.
 */
#include "ui/kui_wchar_buffer.h"

#include <algorithm>

namespace {
constexpr KuiWChar kLineFeed = 10;
}

WCharBuffer::WCharBuffer(int capacity) : text_(capacity) {}

int WCharBuffer::SetPoint(int position)
{
    point_ = std::clamp(position, 0, length_);
    return point_;
}

KuiWChar WCharBuffer::CharAt(int position) const
{
    if (position < 0 || position >= length_)
        return 0;
    return text_.At(position);
}

int WCharBuffer::LinesBetween(int from, int to) const
{
    // The range is swapped into ascending order but the sign is remembered: from 10 to 4 with two
    // feeds between them gives -2. That lets callers add the result to a line number in either
    // direction.
    const int sign = to < from ? -1 : 1;
    if (to < from)
        std::swap(from, to);
    from = std::max(from, 0);
    to = std::min(to, length_);
    int count = 0;
    for (int i = from; i < to; ++i)
        count += text_.At(i) == kLineFeed;
    return sign * count;
}

void WCharBuffer::KeepAnchorBefore(int p)
{
    if (p >= anchorPosition_)
        return;
    anchorLine_ += LinesBetween(anchorPosition_, p);
    anchorPosition_ = p;
}

void WCharBuffer::InsertChar(KuiWChar unit)
{
    KeepAnchorBefore(point_);
    text_.Insert(point_, unit);
    ++length_;
    ++point_;
}

void WCharBuffer::InsertString(const WString& text)
{
    const int n = text.Length();
    if (n <= 0)
        return;
    KeepAnchorBefore(point_);
    KuiWChar* slot = text_.InsertRange(point_, n);
    std::copy(text.Data(), text.Data() + n, slot);
    length_ += n;
    point_ += n;
}

void WCharBuffer::Delete(int n)
{
    if (n > 0) {
        const int m = std::min(n, length_ - point_);
        KeepAnchorBefore(point_);
        text_.RemoveRange(point_, m);
        length_ -= m;
    } else if (n < 0) {
        const int m = std::min(-n, point_);
        const int p = point_ - m;
        // The deleted range begins at p, not at the point, so the anchor has to be kept before p.
        KeepAnchorBefore(p);
        text_.RemoveRange(p, m);
        length_ -= m;
        point_ = p;
    }
}

void WCharBuffer::Clear()
{
    text_.Clear();
    point_ = length_ = anchorPosition_ = anchorLine_ = 0;
}

void WCharBuffer::Reserve(int n)
{
    // The gap array is emptied, so the buffer empties with it: a length or point left over from the old
    // text would address units that no longer exist.
    text_.Reset(n);
    point_ = length_ = anchorPosition_ = anchorLine_ = 0;
}

int WCharBuffer::LineStartOf(int position) const
{
    // A line starts at 0 or just after a feed. A position on a feed belongs to the line which that
    // feed ends. The position must lie within 0..length.
    while (position > 0 && text_.At(position - 1) != kLineFeed)
        --position;
    return position;
}

int WCharBuffer::LineEndFrom(int position) const
{
    while (position < length_ && text_.At(position) != kLineFeed)
        ++position;
    return position;
}

int WCharBuffer::LineStart()
{
    return point_ = LineStartOf(point_);
}

int WCharBuffer::LineEnd()
{
    return point_ = LineEndFrom(point_);
}

int WCharBuffer::NextLineStart()
{
    LineEnd();
    // LineEnd stops on the feed, and one step more passes it. On the last line there is no feed,
    // so the point stays at the end of the text.
    if (point_ < length_)
        ++point_;
    return point_;
}

int WCharBuffer::NextLineEnd()
{
    NextLineStart();
    return LineEnd();
}

int WCharBuffer::PreviousLineEnd()
{
    LineStart();
    if (point_ > 0)
        --point_;
    return point_;
}

int WCharBuffer::PreviousLineStart()
{
    PreviousLineEnd();
    return LineStart();
}

int WCharBuffer::PreviousLine(int count)
{
    // The column is taken before the point moves. Going from column 5 to a line of 3 units puts
    // the point at that line's end; going up from the first line leaves it at 0.
    const int column = Column();
    for (int i = 0; i < count; ++i)
        PreviousLineEnd();
    const int end = point_;
    const int start = LineStartOf(end);
    return point_ = column < end - start ? start + column : end;
}

int WCharBuffer::NextLine(int count)
{
    const int column = Column();
    for (int i = 0; i < count; ++i)
        NextLineStart();
    const int start = point_;
    const int end = LineEndFrom(start);
    return point_ = column >= end - start ? end : start + column;
}

int WCharBuffer::GotoLine(int n)
{
    const int a = anchorLine_;
    if (n == a) {
        point_ = anchorPosition_;
        // The anchor may lie in the middle of its line, so the point still has to go back to the
        // line's start.
        return LineStart();
    }
    int from = anchorPosition_;
    int fromLine = a;
    if (n > a) {
        point_ = anchorPosition_;
        for (int i = 0; i < n - a; ++i)
            NextLineStart();
    } else if (2 * n > a) {
        point_ = anchorPosition_;
        for (int i = 0; i < a - n; ++i)
            PreviousLineStart();
    } else {
        from = 0;
        fromLine = 0;
        point_ = 0;
        for (int i = 0; i < n; ++i)
            NextLineStart();
    }
    anchorLine_ = fromLine + LinesBetween(from, point_);
    anchorPosition_ = point_;
    return point_;
}

int WCharBuffer::LineEndOf(int n)
{
    point_ = 0;
    for (int i = 0; i < n; ++i)
        NextLineStart();
    return LineEnd();
}

int WCharBuffer::Column()
{
    return point_ - LineStartOf(point_);
}

int WCharBuffer::LineNumber()
{
    anchorLine_ += LinesBetween(anchorPosition_, point_);
    anchorPosition_ = point_;
    return anchorLine_;
}

void WCharBuffer::Text(WString& out, int start, int count)
{
    start = std::clamp(start, 0, length_);
    // Comparing with the room left, not adding start and count, avoids overflow for a very large
    // count.
    if (count < 0 || count > length_ - start)
        count = length_ - start;
    if (count == 0) {
        out.Assign(WString());
        return;
    }
    out.Assign(WString(text_.Contiguous(start, count), count));
}

int WCharBuffer::LastLineNumber()
{
    const int saved = point_;
    point_ = length_;
    // The point is restored afterwards but the anchor stays at the end of the text, so the next
    // LineNumber counts back from there.
    const int line = LineNumber();
    point_ = saved;
    return line;
}

int WCharBuffer::CurrentLineLength()
{
    const int end = LineEndFrom(point_);
    return end - LineStart();
}

int WCharBuffer::GotoRowColumn(int row, int column)
{
    GotoLine(row);
    return SetPoint(point_ + column);
}

int WCharBuffer::LongestLineLength()
{
    int longest = 0;
    for (int start = 0; start <= length_;) {
        const int end = LineEndFrom(start);
        longest = std::max(longest, end - start);
        // Stops after the line that reaches the end of the text. After a closing feed one more
        // pass sees the empty last line, with start equal to the length.
        if (end >= length_)
            break;
        start = end + 1;
    }
    return longest;
}

int WCharBuffer::ForwardChars(int count)
{
    // Forward would move back for a negative count; here zero or less leaves the point alone.
    return count > 0 ? Forward(count) : point_;
}

int WCharBuffer::BackwardChars(int count)
{
    return count > 0 ? Backward(count) : point_;
}

int WCharBuffer::DownLines(int count)
{
    return count > 0 ? NextLine(count) : point_;
}

int WCharBuffer::UpLines(int count)
{
    return count > 0 ? PreviousLine(count) : point_;
}
