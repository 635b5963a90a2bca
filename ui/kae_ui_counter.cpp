// A primitives' counter that drives a KuiCounter: the idle message is the counter's scheme text, and the
// counter counts as shown while one of its widgets is visible.
#include "ui/kae_ui_counter.h"

#include "toolkit/ktk_object.h"
#include "ui/kae_lib.h"
#include "ui/kui_counter.h"

namespace {

class UiCounter : public KaeCounter {
public:
    UiCounter(int a, int b, const char* title, const char* colour1, const char* colour2, const char* colour3)
        : counter_(new KuiCounter(a, b, title, colour1, colour2, colour3))
    {
        counter_->AddRef();
    }
    ~UiCounter() override { counter_->Release(); }

    void SetIdleMessage(const char* text) override { counter_->SetSchemeText(text); }
    void StartCounting(int total) override { counter_->Start(total); }
    void Increment(const char* text) override { counter_->Step(text); }
    void EndCounting() override { counter_->Stop(); }
    int IsShown() override
    {
        KtkObjectBase* widget = counter_->FindWidget(nullptr);
        return widget != nullptr && widget->IsVisible();
    }

private:
    KuiCounter* counter_;
};

KaeCounter* MakeUiCounter(int a, int b, const char* title, const char* colour1, const char* colour2,
                          const char* colour3)
{
    return new UiCounter(a, b, title, colour1, colour2, colour3);
}

}  // namespace

void KaeUseUiCounters() { KaeSetCounterFactory(MakeUiCounter); }

