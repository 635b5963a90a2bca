// KuiScaleBar: the control for an integer value within a range, realised as a toolkit scroll bar. It keeps
// the value, the range, a line step, a page step and a thumb size, and every realisation follows them.
//
// Limiting the value (ClampValue): above the maximum it becomes the maximum; then below the minimum it
// becomes the minimum, so with a minimum above the maximum the value ends at the minimum. SetValue stores
// a value without limiting it: it is how the control callback takes the widget's new value.
#pragma once

#include "ui/kui_control.h"

class KuiScaleBar : public KuiControl {
public:
    static constexpr char kTypeName[] = "kui-scalebar";

    // direction 1 is vertical, any other value horizontal.
    KuiScaleBar(int direction, int minimum, int maximum, KuiAction* action);

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiControl::IsA(name); }
    // The value in decimal.
    const char* SchemeValue() override;
    int IntValue() override { return value_; }
    void SetValue(int value) override { value_ = value; }
    // The realised size, stretching along the bar's direction.
    KuiSizeRequest* GetNaturalSize(KuiSizeRequest* size) override;
    void Realize(KtkObjectBase* parent, int slot) override;

    virtual int GetValue() const { return value_; }
    // Steps and thumb sizes below 1 become 1.
    virtual int SetLineStep(int step);
    virtual int SetPageStep(int step);
    virtual int SetMinimum(int minimum);
    virtual int SetMaximum(int maximum);
    // A maximum below the minimum is ignored.
    virtual int SetRange(int minimum, int maximum);
    virtual int SetThumbSize(int size);
    virtual int ToMinimum();
    virtual int ToMaximum();
    virtual int StepForward();
    virtual int StepBack();
    virtual int SetPosition(int value);
    virtual int PageForward();
    virtual int PageBack();
    // The program moves the bar: the first widget follows and, when the value changed, takes the focus and
    // has the action run from the message loop. Answers the macro recorder's hook.
    virtual int SetValueAndNotify(int value);

    void ClampValue();
    int Direction() const { return direction_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int LineStep() const { return lineStep_; }
    int PageStep() const { return pageStep_; }
    int ThumbSize() const { return thumbSize_; }

private:
    // Stores the value (limited when limit is set) and tells every widget.
    int moveTo(int value, bool limit);
    template <class F>
    int forEachBar(F f);

    std::int32_t direction_;
    std::int32_t maximum_;
    std::int32_t minimum_;
    std::int32_t lineStep_ = 1;
    std::int32_t pageStep_ = 1;
    std::int32_t value_ = 0;
    std::int32_t thumbSize_ = 1;
    char valueText_[12] = {};
};
