// Scale bars, tool bars, status bars and progress bars.
#include "toolkit/ktk_bars.h"

#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_platform.h"

#include <algorithm>
#include <new>

// Keeps the state of scale, tool, status and progress bars in the widget and passes changes on to
// a peer made by the platform's factory. Each concrete constructor sets its kind and then attaches
// its peer; the scale bar base attaches none. Setters store their value first and call the peer
// only if there is one, so the state can be read back without it. The C functions at the end
// create the bars.
KtkScaleBarBase::KtkScaleBarBase(int orientation, int minimum, int maximum, int length)
    : orientation_(orientation), maximum_(maximum), minimum_(minimum), value_(minimum), length_(length)
{
    SetKind(KtkKind::ScaleBarBase);
    ClampValue();
}

// Checks its own kind and then asks the base class, so a slider or scroll bar also answers to the
// scale bar kind.
int KtkScaleBarBase::IsKindOf(int kind) const { return kind == KtkKind::ScaleBarBase || KtkWidgetBase::IsKindOf(kind); }

// The cast is unchecked and relies on the attached peer having come from MakeBarPeer.
KtkBarPeer* KtkScaleBarBase::barPeer() const { return static_cast<KtkBarPeer*>(GetPeer()); }

// Holds a step between 1 and the width of the range: for 0 to 10, 25 becomes 10 and -3 becomes 1.
// An empty range also gives 1. The range at the time of the call counts; a later SetRange does not
// adjust the stored steps.
int KtkScaleBarBase::limitStep(int step) const
{
    step = std::min(step, maximum_ - minimum_);
    return step > 0 ? step : 1;
}

void KtkScaleBarBase::SetLineStep(int step) { lineStep_ = limitStep(step); }
void KtkScaleBarBase::SetPageStep(int step) { pageStep_ = limitStep(step); }

// The minimum is tested last, so it wins if the limits are reversed: with minimum 10 and maximum
// 5, a value of 7 goes to 5 and then to 10.
void KtkScaleBarBase::ClampValue()
{
    if (value_ > maximum_)
        value_ = maximum_;
    if (value_ < minimum_)
        value_ = minimum_;
}

KtkSliderBar::KtkSliderBar(int orientation, int minimum, int maximum, int length)
    : KtkScaleBarBase(orientation, minimum, maximum, length)
{
    SetKind(KtkKind::SliderBar);
    AttachPeer(KtkGetPeerFactory()->MakeBarPeer(this));
}

int KtkSliderBar::IsKindOf(int kind) const { return kind == KtkKind::SliderBar || KtkScaleBarBase::IsKindOf(kind); }

void KtkSliderBar::SetPageStep(int step)
{
    KtkScaleBarBase::SetPageStep(step);
    if (barPeer())
        barPeer()->SetPageStep(step);
}

void KtkSliderBar::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    // Must follow the new limits, so that the old value is pulled into them: 8 becomes 5 when the
    // range changes to 0 to 5.
    ClampValue();
    if (barPeer())
        barPeer()->SetRange(minimum, maximum);
}

void KtkSliderBar::SetValue(int v)
{
    value_ = v;
    ClampValue();
    // The peer gets the clamped value, not the argument: 150 in a range of 0 to 100 arrives as
    // 100.
    if (barPeer())
        barPeer()->SetPosition(value_);
}

void KtkSliderBar::SetTickFrequency(int f)
{
    tickFrequency_ = f;
    if (barPeer())
        barPeer()->SetTickFrequency(f);
}

KtkScrollBar::KtkScrollBar(int orientation, int minimum, int maximum, int length)
    : KtkScaleBarBase(orientation, minimum, maximum, length)
{
    SetKind(KtkKind::ScrollBar);
    AttachPeer(KtkGetPeerFactory()->MakeBarPeer(this));
}

int KtkScrollBar::IsKindOf(int kind) const { return kind == KtkKind::ScrollBar || KtkScaleBarBase::IsKindOf(kind); }

void KtkScrollBar::SetLineStep(int step)
{
    KtkScaleBarBase::SetLineStep(step);
    if (barPeer())
        barPeer()->SetLineStep(step);
}

void KtkScrollBar::SetPageStep(int step)
{
    KtkScaleBarBase::SetPageStep(step);
    if (barPeer())
        barPeer()->SetPageStep(step);
}

void KtkScrollBar::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    // A maximum below the minimum is raised to it, so 10 and 5 give the single value 10, and the
    // peer is told the corrected limits.
    maximum_ = std::max(minimum, maximum);
    ClampValue();
    if (barPeer())
        barPeer()->SetRange(minimum_, maximum_);
}

void KtkScrollBar::SetValue(int v)
{
    value_ = v;
    ClampValue();
    if (barPeer())
        barPeer()->SetPosition(value_);
}

void KtkScrollBar::SetPageSize(int n)
{
    // Keeps the page between 1 and the width of the range: 20 in a range of 0 to 9 becomes 9. The
    // outer maximum makes an empty range give 1, not 0.
    pageSize_ = std::max(1, std::min(n, maximum_ - minimum_));
    if (barPeer())
        barPeer()->SetPageSize(pageSize_);
}

KtkToolBar::KtkToolBar(int side, const char* dockName) : dockName_(dockName), side_(side)
{
    SetKind(KtkKind::ToolBar);
    AttachPeer(KtkGetPeerFactory()->MakeBarPeer(this));
}

KtkToolBar::~KtkToolBar() = default;

// Shows the bar before its children, and skips children that are not objects.
void KtkToolBar::Show()
{
    KtkObjectBase::Show();
    for (KtkElement* e = GetFirstChild(); e; e = e->GetNext()) {
        if (KtkObjectBase* widget = e->AsObject())
            widget->Show();
    }
}

int KtkToolBar::IsKindOf(int kind) const { return kind == KtkKind::ToolBar || KtkObjectBase::IsKindOf(kind); }

void KtkToolBar::AddWidget(KtkWidgetBase* widget)
{
    if (widget)
        AppendChild(widget);
}

void KtkToolBar::InsertWidget(KtkWidgetBase* widget, int position)
{
    if (widget)
        InsertChild(widget, position);
}

void KtkToolBar::Relayout()
{
    if (GetPeer())
        static_cast<KtkBarPeer*>(GetPeer())->Layout();
}

// Lays out first so that the redraw finds the widgets at their new places.
void KtkToolBar::Refresh()
{
    Relayout();
    Redraw();
}

void KtkToolBar::SetMargin(int m)
{
    margin_ = m;
    Refresh();
}

void KtkToolBar::SetTitle(const char* title) { title_.Assign(title); }

KtkStatusBar::KtkStatusBar()
{
    SetKind(KtkKind::StatusBar);
    AttachPeer(KtkGetPeerFactory()->MakeBarPeer(this));
}

KtkStatusBar::~KtkStatusBar() = default;

int KtkStatusBar::IsKindOf(int kind) const { return kind == KtkKind::StatusBar || KtkObjectBase::IsKindOf(kind); }

KtkBarPeer* KtkStatusBar::barPeer() const { return static_cast<KtkBarPeer*>(GetPeer()); }

// The text is kept even without a peer, in which case the result is 0.
int KtkStatusBar::SetText(const char* text)
{
    text_.Assign(text);
    return GetPeer() ? GetPeer()->SetText(text) : 0;
}

// The cast holds because SetPane adds only KtkPaneInfo children; a child of another type would
// break it.
KtkPaneInfo* KtkStatusBar::PaneAt(int index) const { return static_cast<KtkPaneInfo*>(ChildAt(index)); }

// Rewrites the pane at the index, or appends a new one if there is none. Panes are therefore to be
// set in order: with two panes, index 2 appends and lands at 2. The result is the peer's answer,
// or 0 without a peer.
int KtkStatusBar::SetPane(int index, const char* text, int enabled)
{
    if (KtkPaneInfo* pane = PaneAt(index)) {
        pane->text.Assign(text);
        pane->enabled = enabled;
    } else {
        AppendChild(new KtkPaneInfo(text, enabled));
        ++paneCount_;
    }
    return barPeer() ? barPeer()->SetPane(index, text, enabled) : 0;
}

int KtkStatusBar::IsPaneEnabled(int index)
{
    KtkPaneInfo* pane = PaneAt(index);
    return pane ? pane->enabled : 0;
}

// An index without a pane returns 0 before the peer is touched; otherwise the result is 1, with or
// without a peer.
int KtkStatusBar::SetPaneEnabled(int index, int flag)
{
    KtkPaneInfo* pane = PaneAt(index);
    if (!pane)
        return 0;
    pane->enabled = flag;
    if (barPeer())
        barPeer()->SetPaneEnabled(index, flag);
    return 1;
}

KtkProgressBar::KtkProgressBar(int preferredWidth) : preferredWidth_(preferredWidth)
{
    SetKind(KtkKind::ProgressBar);
    AttachPeer(KtkGetPeerFactory()->MakeBarPeer(this));
}

int KtkProgressBar::IsKindOf(int kind) const { return kind == KtkKind::ProgressBar || KtkWidgetBase::IsKindOf(kind); }

// A total below 1 is ignored and leaves a running bar as it was. Any other total starts again from
// 0, even in the middle of a run.
void KtkProgressBar::Start(int total)
{
    if (total < 1)
        return;
    running_ = 1;
    total_ = total;
    current_ = 0;
    stepText_.Assign("");
    Repaint();
}

void KtkProgressBar::Step(const char* text)
{
    // Steps count only between Start and Finish and stop at the total: after Start(3) a fourth
    // step changes neither the count nor the text.
    if (running_ != 1 || current_ >= total_)
        return;
    ++current_;
    stepText_.Assign(text);
    painted_ = 0;
    Repaint();
}

void KtkProgressBar::Finish()
{
    // Only the running state ends; the count, total and text stay until the next Start.
    running_ = 0;
    Repaint();
}

void KtkProgressBar::Repaint()
{
    if (GetPeer())
        static_cast<KtkBarPeer*>(GetPeer())->Repaint();
}

extern "C" {

KtkSliderBar* KtkNewSliderBar(int orientation, int minimum, int maximum, int length)
{
    // With std::nothrow, failing to get memory for the object itself gives null instead of an
    // exception, so callers must check the result.
    return new (std::nothrow) KtkSliderBar(orientation, minimum, maximum, length);
}

KtkSliderBar* KtkCreateSliderBar(int orientation, int minimum, int maximum, int length)
{
    return KtkNewSliderBar(orientation, minimum, maximum, length);
}

KtkScrollBar* KtkNewScrollBar(int orientation, int minimum, int maximum, int length)
{
    return new (std::nothrow) KtkScrollBar(orientation, minimum, maximum, length);
}

KtkScrollBar* KtkCreateScrollBar(int orientation, int minimum, int maximum, int length)
{
    return KtkNewScrollBar(orientation, minimum, maximum, length);
}

KtkToolBar* KtkNewToolBar(int side, const char* dockName) { return new (std::nothrow) KtkToolBar(side, dockName); }
KtkToolBar* KtkCreateToolBar(int side, const char* dockName) { return KtkNewToolBar(side, dockName); }
KtkStatusBar* KtkNewStatusBar() { return new (std::nothrow) KtkStatusBar(); }
KtkStatusBar* KtkCreateStatusBar() { return KtkNewStatusBar(); }
KtkProgressBar* KtkNewProgressBar(int preferredWidth) { return new (std::nothrow) KtkProgressBar(preferredWidth); }
KtkProgressBar* KtkCreateProgressBar(int preferredWidth) { return KtkNewProgressBar(preferredWidth); }
}
