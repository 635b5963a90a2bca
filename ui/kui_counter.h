// KuiCounter: a graphic object that shows the progress of a counted job in a toolkit progress bar.
//
// States: idle (counting 0) and counting, from Start with a positive total to Stop. Steps beyond the total
// leave the count at the total but still replace the step text. A widget realised during a count starts
// with the counter's total.
#pragma once

#include "ui/kui_color.h"
#include "ui/kui_object.h"

#include <memory>

class KuiCounter : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-counter";

    // Each colour is made from its name when the name is not empty; the title is kept, not shown.
    KuiCounter(int progressStyle, int keptValue, const char* title, const char* foregroundName,
               const char* backgroundName, const char* barColorName);

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiGO::IsA(name); }
    // The scheme text, or "#f" without one.
    const char* SchemeValue() override;
    void Realize(KtkObjectBase* parent, int slot) override;
    KuiColor* GetForeground() override;
    KuiColor* GetBackground() override;

    // Null clears it; while no count runs, every widget is redrawn.
    virtual void SetSchemeText(const char* text);
    // Realised widgets keep their style.
    virtual void SetStyle(int progressStyle, int keptValue);
    virtual int Start(int total);
    virtual int Step(const char* text);
    virtual int Stop();
    // 0: the toolkit's progress bars cannot be interrupted by the user.
    virtual int IsInterrupted();
    virtual KuiColor* GetBarColor();

    int IsCounting() const { return counting_; }
    int Count() const { return count_; }
    int Total() const { return total_; }
    const char* StepText() const { return hasStepText_ ? stepText_.Text() : nullptr; }

private:
    template <class F>
    int forEachBar(F f);

    std::int32_t progressStyle_;
    std::int32_t keptValue_;
    std::int32_t counting_ = 0;
    std::int32_t count_ = 0;
    std::int32_t total_ = 0;
    KString stepText_;
    bool hasStepText_ = false;
    KString schemeText_;
    bool hasSchemeText_ = false;
    KString title_;
    std::unique_ptr<KuiColor> foreground_;
    std::unique_ptr<KuiColor> background_;
    std::unique_ptr<KuiColor> barColor_;
};
