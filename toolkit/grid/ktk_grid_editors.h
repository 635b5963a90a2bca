// The in-place editors a grid lays over a cell: a multi-line field for text, a filtered text field for
// numbers typed as text, a drop-down list (picked, or picked or typed) and a spin field for number cells.
// Each keeps its grid; when it loses the keyboard focus it schedules the grid's commit through the grid
// widget's message loop (ktk_grid_input.h), so that the commit runs after the focus change has completed.
// The drawer owns an open editor and detaches it before destroying it, so that a focus loss during its
// destruction schedules nothing.
#pragma once

#include "toolkit/ktk_list.h"
#include "toolkit/ktk_text.h"

class KtkGrid;

// The focus loss of an editor: marks the commit pending and posts it to the grid widget.
void KtkGridEditorLostFocus(KtkGrid* grid, KtkWidgetBase* editor);

class KtkGridEditField : public KtkMultiLineField {
public:
    explicit KtkGridEditField(KtkGrid* grid);
    void OnFocusOut(KtkEvent*) override { KtkGridEditorLostFocus(grid_, this); }
    void Detach() { grid_ = nullptr; }

private:
    KtkGrid* grid_;
};

class KtkGridSpecialField : public KtkTextField {
public:
    // inputMode: KtkInputReal or KtkInputInteger.
    KtkGridSpecialField(KtkGrid* grid, int inputMode);
    void OnFocusOut(KtkEvent*) override { KtkGridEditorLostFocus(grid_, this); }
    void Detach() { grid_ = nullptr; }

private:
    KtkGrid* grid_;
};

class KtkGridEditList : public KtkOptionList {
public:
    KtkGridEditList(KtkGrid* grid, int editable);
    void OnFocusOut(KtkEvent*) override { KtkGridEditorLostFocus(grid_, this); }
    void Detach()
    {
        grid_ = nullptr;
        SetCallback(nullptr, nullptr);
    }
    int IsEditableList() const { return editable_; }

private:
    KtkGrid* grid_;
    int editable_;
};

class KtkGridEditSpin : public KtkSpinField {
public:
    KtkGridEditSpin(KtkGrid* grid, int integer);
    void OnFocusOut(KtkEvent*) override { KtkGridEditorLostFocus(grid_, this); }
    void Detach() { grid_ = nullptr; }
    // The value of a cell's text: its decimals become the step, so that "1.5" shows 1.5 and not 1.
    void SetFromText(const char* text);
    // The value as the text a cell stores.
    KString ValueText() const;
    int Decimals() const { return decimals_; }

private:
    KtkGrid* grid_;
    int decimals_ = 0;
};

// The list editor's event callback: an item chosen (activate) ends the edit with its value stored.
void KtkGridEditListCallback(void* grid, KtkEvent* event);
