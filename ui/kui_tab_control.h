// KuiTabControl: the list of tab names with a selected tab that a named one-of keeps in step with its
// pages. It makes no widget of its own; the selected tab is a plain number that only MoveSelected keeps
// within the tab count.
#pragma once

#include "foundation/k_string.h"
#include "ui/kui_control.h"

class KuiTabControl : public KuiControl {
public:
    static constexpr char kTypeName[] = "kui-tabcontrol";

    KuiTabControl(KuiAction* action, int keptValue, int selected);
    ~KuiTabControl() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiControl::IsA(name); }
    void Realize(KtkObjectBase*, int) override {}
    using KuiControl::SetSelected;

    // Before index (outside 0..count: appended).
    virtual void InsertTab(const char* name, int index);
    virtual void AppendTab(const char* name) { InsertTab(name, TabCount()); }
    // An index not below the count changes nothing and answers the count.
    virtual int RemoveTab(int index);
    // Null for an index not below the count.
    virtual const char* TabName(int index) const;
    virtual int RenameTab(int index, const char* name);
    virtual int TabCount() const { return names_.Count(); }
    virtual int GetSelected() const { return selected_; }
    virtual void SetSelected(int index) { selected_ = index; }
    // Moves by delta, wrapping from before the first tab to the last and from past the last to the first.
    virtual void MoveSelected(int delta);

    int KeptValue() const { return keptValue_; }

private:
    std::int32_t keptValue_;
    std::int32_t selected_;
    KuiPtrList<KString> names_;   // owned
};
