// KuiStatusBar: a window's status bar: a text and a list of panes (text and width). It realises as a
// toolkit status bar that it hands to its parent window. A new widget starts empty: the text and the panes
// reach it with the next SetText and SetPane. The toolkit sizes a pane by its text; the width kept here is
// what GetPaneWidth answers, and a pane of width 0 is shown without its text.
#pragma once

#include "foundation/k_string.h"
#include "ui/kui_object.h"

class KuiStatusPane {
public:
    KuiStatusPane() = default;
    virtual ~KuiStatusPane() = default;
    KuiStatusPane(const KuiStatusPane&) = delete;
    KuiStatusPane& operator=(const KuiStatusPane&) = delete;

    KString text;
    std::int32_t width = 1;
};

class KuiStatusBar : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-statusbar";

    KuiStatusBar() = default;
    ~KuiStatusBar() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiGO::IsA(name); }
    // parent: the toolkit window that takes the status bar.
    void Realize(KtkObjectBase* parent, int slot) override;

    virtual int SetText(const char* text);
    // Fills the pane at index (a new pane appended when index is not a pane's).
    virtual int SetPane(int index, const char* text, int width);
    // 0 for an index outside the panes.
    virtual int GetPaneWidth(int index) const;
    virtual void SetPaneWidth(int index, int width);

    const char* Text() const { return text_.Text(); }
    int PaneCount() const { return panes_.Count(); }

private:
    template <class F>
    int forEachBar(F f);

    KString text_;
    KuiPtrList<KuiStatusPane> panes_;   // owned
};
