// Spacers, separators and the object tree's C entry points.
#include "toolkit/ktk_spacer.h"

#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_platform.h"

#include <new>

// Two small widgets whose sizes come from elsewhere. A spacer keeps either a fixed size or unowned
// pointers to other widgets, and asks those again whenever its preferred size is wanted, so they
// have to outlive it. A separator asks for a bare 3 by 3 and gets its real length and direction in
// SetGeometry, where it reads its parent's measures and replaces the box it was given. The C
// functions at the end only allocate, or forward to the session services.
KtkSpacer::KtkSpacer(int spacing) : spacing_(spacing)
{
    SetKind(KtkKind::Spacer);
    Resize({spacing, spacing});
}

KtkSpacer::KtkSpacer(KtkWidgetBase* source) : widthSource_(source)
{
    SetKind(KtkKind::Spacer);
    // A single source serves both dimensions: heightSource_ stays null, and AdjustSize then keeps
    // the width and the height that widthSource_ reports.
    if (source) {
        KgeoPoint size{0, 0};
        source->AdjustSize(size);
        Resize(size);
    }
}

KtkSpacer::KtkSpacer(KtkWidgetBase* widthSource, KtkWidgetBase* heightSource)
    : widthSource_(widthSource), heightSource_(heightSource)
{
    SetKind(KtkKind::Spacer);
    KgeoPoint s1{0, 0};
    KgeoPoint s2{0, 0};
    if (widthSource)
        widthSource->AdjustSize(s1);
    if (heightSource)
        heightSource->AdjustSize(s2);
    Resize({s1.x, s2.y});
}

// The base is default-constructed, so none of the original's widget state comes across and the
// kind must be set again. Both copies then measure the same source widgets.
KtkSpacer::KtkSpacer(const KtkSpacer& other)
    : KtkWidgetBase(), spacing_(other.spacing_), widthSource_(other.widthSource_), heightSource_(other.heightSource_)
{
    SetKind(KtkKind::Spacer);
}

void KtkSpacer::AdjustSize(KgeoPoint& size)
{
    size = {spacing_, spacing_};
    if (widthSource_)
        widthSource_->AdjustSize(size);
    if (heightSource_) {
        // The height source overwrites both coordinates, so the width found so far is put back
        // afterwards. With sources of 80 by 20 and 50 by 30 the answer is 80 by 30.
        const int width = size.x;
        heightSource_->AdjustSize(size);
        size.x = width;
    }
}

int KtkSpacer::IsKindOf(int kind) const { return kind == KtkKind::Spacer || KtkWidgetBase::IsKindOf(kind); }

KtkSeparator::KtkSeparator(int inset, int horizontal) : inset_(inset), horizontal_(horizontal)
{
    SetKind(KtkKind::Separator);
    AttachPeer(KtkGetPeerFactory()->MakePlainPeer(this));
    Resize({3, 3});
}

void KtkSeparator::AdjustSize(KgeoPoint& size) { size = {3, 3}; }

// Under a parent of another kind, or with none, the box goes to the base unchanged and horizontal_
// keeps its last value.
void KtkSeparator::SetGeometry(const KgeoBox& box)
{
    KtkObjectBase* parent = GetParentObject();
    const int parentKind = parent ? parent->GetKind() : -1;
    KgeoBox b = box;
    if (parentKind == KtkKind::AlignPanel || parentKind == KtkKind::PanePanel) {
        auto* panel = static_cast<KtkAlignPanel*>(parent);
        const int m = panel->GetMargin();
        KgeoPoint panelSize;
        panel->GetSize(panelSize);
        // The direction is read from the panel at each layout, so it overrides what the
        // constructor was given.
        horizontal_ = panel->GetDirection() != 1 ? 1 : 0;
        if (horizontal_) {
            b.SetX1(m);
            b.SetX2(b.x1 + panelSize.x - 2 * m);
            // The line starts halfway down the box it was given: y from 40 to 60 becomes 50 to 53.
            // SetY2 reads the new y1, so the order matters.
            b.SetY1((b.y1 + b.y2) / 2);
            b.SetY2(b.y1 + 3);
        } else {
            // Half the title height comes off the top only. With margin 10, title 16 and panel
            // height 200 the line runs from 18 to 190, still 10 above the bottom.
            const int halfTitle = panel->GetBorderStyle() == KtkBorderTitled ? panel->GetTitleHeight() / 2 : 0;
            b.SetY1(m + halfTitle);
            b.SetY2(b.y1 + panelSize.y - 2 * m - halfTitle);
            b.SetX1((b.x1 + b.x2) / 2);
            b.SetX2(b.x1 + 3);
        }
    } else if (parentKind == KtkKind::ToolBar) {
        auto* bar = static_cast<KtkToolBar*>(parent);
        const int side = bar->GetSide();
        KgeoPoint s{0, 0};
        // The length comes from the bar's preferred size, not its current one: a preferred height
        // of 40 gives a line from 3 to 31.
        bar->AdjustSize(s);
        if (side == 2 || side == 3) {
            horizontal_ = 0;
            b.SetY1(3);
            b.SetY2(s.y - 9);
            b.SetX2(b.x1 + 3);
        } else if (side == 0 || side == 1) {
            horizontal_ = 1;
            b.SetX1(3);
            b.SetX2(s.x - 9);
            b.SetY2(b.y1 + 3);
        }
    }
    KtkWidgetBase::SetGeometry(b);
}

int KtkSeparator::IsKindOf(int kind) const { return kind == KtkKind::Separator || KtkWidgetBase::IsKindOf(kind); }

extern "C" {

// Answers null when there is no memory for the object. The Create forms below forward to the New
// forms, so a change belongs in the latter.
KtkSpacer* KtkNewSpacer(int spacing) { return new (std::nothrow) KtkSpacer(spacing); }
KtkSpacer* KtkCreateSpacer(int spacing) { return KtkNewSpacer(spacing); }
KtkSpacer* KtkNewMatchingSpacer(KtkWidgetBase* source) { return new (std::nothrow) KtkSpacer(source); }
KtkSpacer* KtkCreateMatchingSpacer(KtkWidgetBase* source) { return KtkNewMatchingSpacer(source); }

KtkSpacer* KtkNewMatchingSpacerEx(KtkWidgetBase* widthSource, KtkWidgetBase* heightSource)
{
    return new (std::nothrow) KtkSpacer(widthSource, heightSource);
}

KtkSpacer* KtkCreateMatchingSpacerEx(KtkWidgetBase* widthSource, KtkWidgetBase* heightSource)
{
    return KtkNewMatchingSpacerEx(widthSource, heightSource);
}

// A null original gives null instead of being dereferenced.
KtkSpacer* KtkNewSpacerCopy(KtkSpacer* other) { return other ? new (std::nothrow) KtkSpacer(*other) : nullptr; }
KtkSpacer* KtkCreateSpacerCopy(KtkSpacer* other) { return KtkNewSpacerCopy(other); }
KtkSeparator* KtkNewSeparator(int inset, int horizontal) { return new (std::nothrow) KtkSeparator(inset, horizontal); }
KtkSeparator* KtkCreateSeparator(int inset, int horizontal) { return KtkNewSeparator(inset, horizontal); }
KtkWidgetBase* KtkGetActiveWidget() { return KtkGetSessionServices()->GetActiveWidget(); }
void KtkFlushPaintMessages() { KtkGetSessionServices()->FlushPaintMessages(); }
}
