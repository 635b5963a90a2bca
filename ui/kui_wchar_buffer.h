// WCharBuffer: editable 16-bit text with a point (where insertions and deletions happen) and lines
// separated by the line-feed unit (10), counted from 0. Positions are clamped to 0..length by SetPoint;
// every motion answers the new point.
//
// The anchor is a position together with its line number, kept right through every edit (an edit before
// the anchor moves the anchor back to the edit and corrects its line number), so that GotoLine and
// LineNumber count lines from the anchor rather than from the start of the text.
//
// KuiWTextBuffer is the UI layer's buffer, starting with no room; the text field and the text pads keep
// their text in one.
#pragma once

#include "ui/kui_wchar_gap_array.h"
#include "ui/kui_wstring.h"

class WCharBuffer {
public:
    explicit WCharBuffer(int capacity);
    virtual ~WCharBuffer() = default;
    WCharBuffer(const WCharBuffer&) = delete;
    WCharBuffer& operator=(const WCharBuffer&) = delete;

    virtual void InsertString(const WString& text);
    virtual void InsertChar(KuiWChar unit);
    // n > 0 deletes up to n units after the point, n < 0 up to -n before it (the point moves back).
    virtual void Delete(int n);
    virtual void Clear();
    virtual int Backward(int n) { return SetPoint(point_ - n); }
    virtual int Forward(int n) { return SetPoint(point_ + n); }
    // count lines up or down keeping the column; on a shorter line the point stops at its end.
    virtual int PreviousLine(int count);
    virtual int NextLine(int count);
    virtual int LineStart();
    virtual int LineEnd();
    virtual int NextLineStart();
    virtual int NextLineEnd();
    virtual int PreviousLineStart();
    virtual int PreviousLineEnd();
    virtual int BufferStart() { return SetPoint(0); }
    virtual int BufferEnd() { return SetPoint(length_); }
    virtual int GotoLine(int n);
    // From the start, n times NextLineStart, then LineEnd; the point stays there.
    virtual int LineEndOf(int n);
    virtual int Column();
    // The line number of the point; the anchor moves to the point.
    virtual int LineNumber();
    // Drops the text and makes room for n units.
    virtual void Reserve(int n);
    // 0 at or past the end.
    virtual KuiWChar CharAt(int position) const;
    virtual KuiWChar CharAtPoint() const { return CharAt(point_); }
    // out views count units from start (count < 0, or one passing the end: to the end), made contiguous;
    // empty when nothing is left. The view is valid until the buffer changes.
    virtual void Text(WString& out, int start, int count);
    virtual void TextFrom(WString& out, int start) { Text(out, start, -1); }
    virtual void AllText(WString& out) { Text(out, 0, -1); }
    // Line feeds in [from, to), negative when to lies before from.
    virtual int LinesBetween(int from, int to) const;

    int SetPoint(int position);
    int Point() const { return point_; }
    int Length() const { return length_; }
    // The line number of the end of the text; the point is restored.
    int LastLineNumber();
    // End minus start of the point's line; the point is left at the line start.
    int CurrentLineLength();
    // The start of line row plus column, clamped to the text (not to the line).
    int GotoRowColumn(int row, int column);
    int LongestLineLength();
    int ToStart() { return BufferStart(); }
    int ToEnd() { return BufferEnd(); }
    int ForwardChars(int count);
    int BackwardChars(int count);
    int DownLines(int count);
    int UpLines(int count);

    int AnchorPosition() const { return anchorPosition_; }
    int AnchorLine() const { return anchorLine_; }

private:
    // Before an edit at position p: an anchor after p moves back to p with its line number corrected.
    void KeepAnchorBefore(int p);
    // The point's line boundaries, without moving it.
    int LineStartOf(int position) const;
    int LineEndFrom(int position) const;

    WCharGapArray text_;
    int point_ = 0;
    int length_ = 0;
    int anchorPosition_ = 0;
    int anchorLine_ = 0;
};

class KuiWTextBuffer : public WCharBuffer {
public:
    KuiWTextBuffer() : WCharBuffer(0) {}
};
