// The text widgets: the single-line text field with its input filter, the spin field (an integer count
// shown multiplied by a step, with a range), the multi-line field, and the static text label. The portable
// objects keep their parameters; the live text, the caret and the selection belong to the peer, which keeps
// them itself until its window exists. Positions count characters (a double-byte character once) unless a
// byte offset is named.
#pragma once

#include "toolkit/ktk_list.h"
#include "toolkit/ktk_object.h"

#include <memory>

class KtkTextPeer;

// strchr that answers null for a null text.
const char* KtkStrChr(const char* text, int character);

// Widgets whose text lives in a text peer.
class KtkTextWidget : public KtkWidgetBase {
protected:
    KtkTextPeer* textPeer() const;
    // The peer's text, "" without a peer or a text.
    const char* peerText() const;
};

class KtkTextField : public KtkTextWidget {
public:
    // alignment: 1 right, 4 centred, other values left.
    KtkTextField(const char* text, int width, int inputMode, int alignment, int editable, int visible);
    int IsKindOf(int kind) const override;

    virtual void SetText(const char* text);
    virtual const char* GetText();
    virtual KtkTextField* SetInputMode(int mode);
    virtual void SetSelection(int start, int end);
    virtual void GetSelection(int* start, int* end);
    virtual void CollapseSelection();
    virtual void SelectAll();
    virtual KtkTextField* SetCaretAtStart(int flag);
    // 1 when the byte `code` may replace the bytes start..end of text (null: the field's text).
    virtual int IsValidChar(int code, int start, int end, const char* text);
    // 1 when every byte of the string passes IsValidChar where it would land at the selection.
    virtual int IsValidText(const char* text);

    int GetInputMode() const { return inputMode_; }
    int GetAlignment() const { return alignment_; }
    int IsCaretAtStart() const { return caretAtStart_; }

private:
    int inputMode_;
    int alignment_;
    int caretAtStart_ = 0;
};

// Spin field formats.
enum : int { KtkSpinInteger = 2, KtkSpinReal = 3, KtkSpinReadOnly = 5 };

// What the parse of a typed spin-field text decided.
enum class KtkSpinParse {
    Accepted,      // the text stands (the value follows it unless the text is a lone sign or point)
    Rewritten,     // the text had leading zeros: the window shows the shown text instead and parses again
    Restored,      // not a number in range: the window shows the last accepted text again
    Ignored,       // a read-only field: nothing changes
};

class KtkSpinField : public KtkTextWidget {
public:
    KtkSpinField(int minimum, int maximum, int columns);
    int IsKindOf(int kind) const override;

    virtual void SetMaximum(int m) { SetRange(minimum_, m); }
    virtual void SetMinimum(int m) { SetRange(m, maximum_); }
    virtual void SetRange(int minimum, int maximum);
    virtual void SetValue(int value);
    virtual void SetStep(double step);         // 0 is ignored
    virtual void SetFormat(int format);        // 2, 3 or 5; others are ignored
    virtual int GetValue() const { return value_; }
    virtual double GetStep() const { return step_; }
    virtual const char* GetText();

    // A value above the maximum becomes the maximum, then one below the minimum the minimum.
    void ClampValue();
    // The shown number: value * step with "%g" when the step has a fraction, else "%d" of the product.
    KString FormatValue(int value) const;
    // Parses the text typed into the field (its peer calls this on every change and on Enter): a number
    // divided by the step must lie in the range; the value becomes it, rounded half away from zero.
    // `shown` is the last accepted text, which the peer puts back on Restored and Rewritten.
    KtkSpinParse ParseText(const char* text, KString& shown);
    int GetMinimum() const { return minimum_; }
    int GetMaximum() const { return maximum_; }
    int GetColumns() const { return columns_; }
    int GetFormat() const { return format_; }

private:
    int value_;
    int maximum_;
    int minimum_;
    double step_ = 1.0;
    int columns_;
    int format_ = KtkSpinReal;
};

class KtkMultiLineField : public KtkTextWidget {
public:
    // size: (columns, rows), null for none.
    KtkMultiLineField(const char* text, const KgeoPoint* size, int editable, int horizontalBar, int verticalBar);
    int IsKindOf(int kind) const override;

    virtual void DeleteSelection();
    virtual void Clear();
    virtual void InsertAt(const char* text, int position);
    virtual void ReplaceSelection(const char* text);
    virtual void InsertLine(const char* text, int line);
    virtual void ReplaceRange(int start, int end, const char* text);
    virtual void SetEditable(int flag);
    virtual int IsChanged();
    virtual void ScrollLineUp();
    virtual void ScrollLineDown();
    virtual void ScrollPageUp();
    virtual void ScrollPageDown();
    virtual void ScrollCharLeft();
    virtual void ScrollCharRight();
    virtual void ScrollPageLeft();
    virtual void ScrollPageRight();
    virtual void SetCaret(int position);
    virtual void SetCaretLineColumn(int line, int column);
    virtual void CaretToStart() { SetCaret(0); }
    virtual void CaretToEnd();
    virtual void CaretToLineStart();
    virtual void CaretToLineEnd();
    virtual void ScrollToPosition(int position);
    // Selects the next (or previous) occurrence: 1; none: the caret goes to the end (or start), 0.
    virtual int Find(const char* text, int forward, int matchCase);
    virtual void SetSelection(int start, int end);
    virtual void GetSelection(int* start, int* end);
    virtual void CollapseSelection();
    virtual void SelectAll();
    virtual void SetSize(int columns, int rows) { size_ = {columns, rows}; }
    // The file's text replaces the whole text; 0 (nothing changed) when it cannot be read.
    virtual int LoadFile(const char* path);
    // The file's text goes in at the end of the selection.
    virtual int InsertFile(const char* path);
    // Writes the bytes start..end (end -1: to the end) of the text; 0 on any failure.
    virtual int SaveFile(const char* path, int start, int end);
    virtual void Print();
    virtual void Cut();
    virtual void Copy();
    virtual void Paste();
    virtual const char* GetText();

    const KgeoPoint& GetSize() const { return size_; }

private:
    KgeoPoint size_{0, 0};
};

class KtkTextLabel : public KtkTextWidget {
public:
    KtkTextLabel(const char* text, int alignment, int minimumColumns, int minimumLines);
    ~KtkTextLabel() override;
    int IsKindOf(int kind) const override;
    KtkColor* GetForeground() override;
    KtkColor* GetBackground() override;

    virtual void SetText(const char* text);
    // Keeps a copy (null removes the own colour); answers the label.
    virtual KtkTextLabel* SetForeground(const KtkColor* color);
    virtual KtkTextLabel* SetBackground(const KtkColor* color);

    int GetAlignment() const { return alignment_; }
    int GetMinimumColumns() const { return minimumColumns_; }
    int GetMinimumLines() const { return minimumLines_; }

private:
    int alignment_;
    int minimumColumns_;
    int minimumLines_;
    std::unique_ptr<KtkColor> foreground_;
    std::unique_ptr<KtkColor> background_;
};

extern "C" {
KtkTextField* KtkCreateTextField(const char* text, int width, int inputMode, int alignment, int editable, int visible);
KtkTextField* KtkNewTextField(const char* text, int width, int inputMode, int alignment, int editable, int visible);
KtkSpinField* KtkCreateSpinField(int minimum, int maximum, int columns);
KtkSpinField* KtkNewSpinField(int minimum, int maximum, int columns);
KtkMultiLineField* KtkCreateMultiLineField(const char* text, const KgeoPoint* size, int editable, int horizontalBar,
                                           int verticalBar);
KtkMultiLineField* KtkNewMultiLineField(const char* text, const KgeoPoint* size, int editable, int horizontalBar,
                                        int verticalBar);
KtkTextLabel* KtkCreateTextLabel(const char* text, int alignment, int minimumColumns, int minimumLines);
KtkTextLabel* KtkNewTextLabel(const char* text, int alignment, int minimumColumns, int minimumLines);
}
