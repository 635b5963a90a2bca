// KuiTkAdapter: puts a toolkit widget made outside the UI object layer into its layouts: a given widget
// (every slot stores the same one), or one made per slot by a function of the program. The layout asks it
// for its widget's fill code.
#pragma once

#include "ui/kui_object.h"

class KuiTkAdapter : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-tk-adapter";

    using Maker = KtkObjectBase* (*)(KuiTkAdapter* adapter);
    using WidgetFunction = KtkObjectBase* (*)(int value);

    // A fill code given here is reported (translated) instead of the one the widget's kind suggests.
    explicit KuiTkAdapter(KtkObjectBase* widget) : widget_(widget) {}
    KuiTkAdapter(KtkObjectBase* widget, int fillCode) : widget_(widget), fillCode_(fillCode), fillGiven_(1) {}
    explicit KuiTkAdapter(Maker maker) : maker_(maker) {}
    KuiTkAdapter(Maker maker, int fillCode) : maker_(maker), fillCode_(fillCode), fillGiven_(1) {}
    KuiTkAdapter(WidgetFunction function, int value) : function_(function), value_(value) {}
    KuiTkAdapter(WidgetFunction function, int value, int fillCode)
        : function_(function), value_(value), fillCode_(fillCode), fillGiven_(1)
    {
    }

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiGO::IsA(name); }
    void Realize(KtkObjectBase* parent, int slot) override;

    // The first realised widget.
    virtual KtkObjectBase* GetWidget() { return FindWidget(nullptr); }
    using KuiGO::GetWidget;
    // 0 both directions, 1 horizontally, 2 vertically, 3 none.
    int FillCode();

private:
    KtkObjectBase* widget_ = nullptr;
    Maker maker_ = nullptr;
    WidgetFunction function_ = nullptr;
    std::int32_t value_ = 0;
    std::int32_t fillCode_ = 1;
    std::int32_t fillGiven_ = 0;
};
