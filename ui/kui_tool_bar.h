// KuiToolBar: a description of a window's tool bar: a list of tool records (label, second text, action,
// value, state) with an action of its own. It makes no widget; the window keeps it but does not realise it.
#pragma once

#include "foundation/k_string.h"
#include "ui/kui_object.h"

class KuiAction;

class KuiToolVals {
public:
    KuiToolVals() = default;
    virtual ~KuiToolVals();
    KuiToolVals(const KuiToolVals&) = delete;
    KuiToolVals& operator=(const KuiToolVals&) = delete;

    std::int32_t state = 1;
    KuiAction* action = nullptr;   // counted; its target is the tool bar
    KString label;
    KString secondText;
    std::int32_t value = 0;
    std::int32_t number = 1;       // the tool's index + 1
};

class KuiToolBar : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-toolbar";

    // The action is referenced, not given a target.
    explicit KuiToolBar(KuiAction* action = nullptr);
    ~KuiToolBar() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiGO::IsA(name); }
    void Realize(KtkObjectBase*, int) override {}

    // 0 for an index outside the tools.
    virtual int GetToolState(int index) const;
    virtual void SetToolState(int index, int state);
    // Fills the tool at index (a new one appended when index is not a tool's).
    virtual void SetTool(int index, int value, KuiAction* action, const char* label, const char* secondText,
                         int state);
    virtual int IsRealizable() const { return 0; }

    int ToolCount() const { return tools_.Count(); }
    const KuiToolVals* Tool(int index) const { return tools_.At(index); }
    KuiAction* Action() const { return action_; }

private:
    KuiAction* action_;              // counted
    KuiPtrList<KuiToolVals> tools_;  // owned
};
