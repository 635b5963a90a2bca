// The two simplest widgets: the spacer, which only takes room (a square of `spacing` pixels, or as large as
// other widgets' preferred sizes), and the separator, a line that orients and stretches itself by the panel
// or tool bar it stands in. With them the C entry points of the object tree.
#pragma once

#include "toolkit/ktk_object.h"

class KtkSpacer : public KtkWidgetBase {
public:
    explicit KtkSpacer(int spacing);
    explicit KtkSpacer(KtkWidgetBase* source);
    KtkSpacer(KtkWidgetBase* widthSource, KtkWidgetBase* heightSource);
    explicit KtkSpacer(const KtkSpacer& other);      // the three fields; the size is not copied

    void AdjustSize(KgeoPoint& size) override;
    int IsKindOf(int kind) const override;

private:
    int spacing_ = 0;
    KtkWidgetBase* widthSource_ = nullptr;
    KtkWidgetBase* heightSource_ = nullptr;
};

class KtkSeparator : public KtkWidgetBase {
public:
    KtkSeparator(int inset, int horizontal);
    void AdjustSize(KgeoPoint& size) override;       // always 3 by 3
    // Lays the line out across its align or pane panel, or along its tool bar's free side.
    void SetGeometry(const KgeoBox& box) override;
    int IsKindOf(int kind) const override;
    int GetInset() const { return inset_; }
    int IsHorizontal() const { return horizontal_; }

private:
    int inset_;
    int horizontal_;
};

extern "C" {
KtkSpacer* KtkCreateSpacer(int spacing);
KtkSpacer* KtkNewSpacer(int spacing);
KtkSpacer* KtkCreateMatchingSpacer(KtkWidgetBase* source);
KtkSpacer* KtkNewMatchingSpacer(KtkWidgetBase* source);
KtkSpacer* KtkCreateMatchingSpacerEx(KtkWidgetBase* widthSource, KtkWidgetBase* heightSource);
KtkSpacer* KtkNewMatchingSpacerEx(KtkWidgetBase* widthSource, KtkWidgetBase* heightSource);
KtkSpacer* KtkCreateSpacerCopy(KtkSpacer* other);
KtkSpacer* KtkNewSpacerCopy(KtkSpacer* other);
KtkSeparator* KtkCreateSeparator(int inset, int horizontal);
KtkSeparator* KtkNewSeparator(int inset, int horizontal);
// The widget that last received the keyboard focus (kept by the platform).
KtkWidgetBase* KtkGetActiveWidget();
void KtkFlushPaintMessages();
}
