// KuiTextPad ("kui-textpad"): the multi-line text control of the UI layer: a text with caret and
// selection, file loading and saving, clipboard operations, search and replace, scrolling, marked ranges,
// and actions for the Return key and the double click. Realised per session slot into a toolkit
// multi-line field, it keeps its own 16-bit text (KuiTextState), which every change reaches through
// ReplaceBuffer, so that the buffer stays equal to the widget. Most operations work on the first widget
// when one is realised (the widget of the event being handled, else the first realised one) and on the
// buffer alone when none is.
//
// The buffer holds line feeds as line ends; text given to the widget carries carriage return plus line
// feed, and text taken from it is turned back.
#pragma once

#include "foundation/k_string.h"
#include "toolkit/ktk_text.h"
#include "ui/kui_color.h"
#include "ui/kui_control.h"
#include "ui/kui_text_state.h"

#include <memory>
#include <string>
#include <vector>

class KtkEvent;

struct KuiTextPadVals {
    std::int32_t start;
    std::int32_t end;
};

class KuiTextPad : public KuiControl {
public:
    static constexpr char kTypeName[] = "kui-textpad";
    static constexpr int kSavePiece = 1024;   // units converted and written at a time

    KuiTextPad(int rows, int columns, int switch32, int switch64, int readOnly);
    ~KuiTextPad() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiControl::IsA(name); }
    int FreeSlot(int slot, int release) override;
    void Realize(KtkObjectBase* parent, int slot) override;
    // The control's action is the Return action.
    KuiBase* SetAction(KuiAction* action) override;

    virtual void GetSelection(int* start, int* end);
    virtual void SetSelection(int start, int end);
    virtual void SelectRange(int start, int end, int caretAtEnd);
    virtual void SelectAll();
    virtual void Deselect();
    virtual void SetSize(int rows, int columns);
    virtual void SetCaret(int position);
    virtual void SetCaretRowColumn(int column, int line);
    virtual void CaretToTextStart();
    virtual void CaretToTextEnd();
    virtual void CaretToLineStart();
    virtual void CaretToLineEnd();
    virtual int LoadFile(const char* path);
    virtual int InsertFile(const char* path);
    // end -1: the end of the text.
    virtual int SaveFile(const char* path, int start, int end);
    virtual void ReplaceRange(int start, int end, const char* text);
    virtual void DeleteSelection();
    virtual void Clear();
    virtual void Insert(const char* text, int position);
    virtual void InsertAtCaret(const char* text);
    // flags: bit 0 searches backwards, bit 1 matches case. 0 without a widget.
    virtual int Find(const char* text, int from, int flags);
    virtual void ReplaceSelection(const char* text, int caretAtEnd);
    virtual int ReplaceAll(const char* pattern, const char* replacement, int from, int flags);
    virtual int IsReadOnly() const { return state_.Has(kKuiTextReadOnly); }
    virtual int IsModified() const { return state_.Has(kKuiTextModified); }
    virtual void Cut();
    virtual void Copy();
    virtual void Paste();
    virtual void SetDoubleClickAction(KuiAction* action);
    virtual void SetReturnAction(KuiAction* action);
    virtual const char* Text();
    virtual const char* SelectedText();
    virtual const char* FileName() const { return fileName_.Text(); }
    virtual int CaretPosition();
    virtual int Length() const { return state_.buffer.Length(); }
    virtual int LineOf(int position);
    virtual int ColumnOf(int position);
    virtual int LastLineNumber();
    virtual int PositionOf(int row, int column);
    virtual int QueryZero() { return 0; }
    virtual void ScrollLineUp();
    virtual void ScrollLineDown();
    virtual void PageUp();
    virtual void PageDown();
    virtual void ScrollLeft();
    virtual void ScrollRight();
    virtual void PageLeft();
    virtual void PageRight();
    // which 1: switch 64, 0: switch 32.
    virtual void SetSwitch(int which);
    virtual void ClearSwitch(int which);
    virtual void ScrollToLine(int line);
    // Replaces the range by the text with its line feeds made CR LF, then tells the recorder.
    virtual int SetRangeText(const char* text, int start, int end);
    virtual int DoubleClick();
    virtual int AddMark(int row1, int column1, int row2, int column2);
    virtual int AddMarkRange(int start, int end);
    virtual int RemoveMark(int row1, int column1, int row2, int column2);
    virtual int RemoveMarkRange(int start, int end);
    virtual void ClearMarks();
    virtual KtkMultiLineField* MarkSelection();
    virtual void Ignore(int) {}
    // Applies a change of the widget to the buffer: [start, end) replaced by text (length bytes).
    virtual void ReplaceBuffer(KtkMultiLineField* widget, int start, int end, const char* text, int length);
    virtual void SetEventWidget(KtkMultiLineField* widget) { eventWidget_ = widget; }

    // The widget that operations act on, or null.
    KtkMultiLineField* FirstWidget() const;
    void HandleEvent(KtkEvent* event);
    int MarkCount() const { return static_cast<int>(marks_.size()); }
    KuiTextPadVals MarkAt(int index) const { return marks_[static_cast<std::size_t>(index)]; }
    int IsLoading() const { return loading_; }
    KuiAction* ReturnAction() const { return returnAction_; }
    KuiAction* DoubleClickAction() const { return doubleClickAction_; }

protected:
    // Reads a file in at the buffer's point (and the widget's); 0 when it cannot be read.
    int ReadFile(const char* path);
    void SetFileName(const char* path) { fileName_.Assign(path); }
    void ClearModified() { state_.Clear(kKuiTextModified); }
    template <class F>
    void ForEachWidget(F f) const
    {
        for (int slot = 0; slot < widgets_.Count(); ++slot)
            if (auto* widget = static_cast<KtkMultiLineField*>(widgets_.Widget(slot)))
                f(widget);
    }

    KuiTextState state_;

private:
    void TakeCommittedText(KtkMultiLineField* widget, const char* text);
    void ClipboardError(const char* operation);

    KString fileName_;
    std::int32_t rows_;
    std::int32_t columns_;
    std::int32_t selectionStart_ = 0;
    std::int32_t selectionEnd_ = 0;
    KtkMultiLineField* eventWidget_ = nullptr;
    std::int32_t loading_ = 0;
    std::unique_ptr<KuiColor> focusItem_;
    std::vector<KuiTextPadVals> marks_;
    std::unique_ptr<char[]> selected_;
    std::unique_ptr<char[]> whole_;
    KuiAction* returnAction_ = nullptr;        // counted
    KuiAction* doubleClickAction_ = nullptr;   // counted
};

// The toolkit callback of a text pad's widgets (data: the pad).
void KuiTextPadCallback(void* pad, KtkEvent* event);
// The text with every CR LF turned into LF.
std::string KuiTextWithoutCarriageReturns(const char* text, int length);
