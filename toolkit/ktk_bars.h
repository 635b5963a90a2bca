// The bar widgets: the slider and the scroll bar with their shared value model, the tool bar (a dockable
// strip of widgets), the status bar with its text and panes, and the progress bar of a counted piece of
// work. Each keeps its state here and tells its peer every change; the scale bars' peers report the user's
// steps as ScrollTo and ScrollTrack events.
#pragma once

#include "toolkit/ktk_object.h"

class KtkBarPeer;

class KtkScaleBarBase : public KtkWidgetBase {
public:
    // Keeps minimum <= value <= maximum while minimum <= maximum.
    KtkScaleBarBase(int orientation, int minimum, int maximum, int length);
    int IsKindOf(int kind) const override;

    virtual void SetLineStep(int step);
    virtual void SetPageStep(int step);
    virtual void SetMinimum(int m) { SetRange(m, maximum_); }
    virtual void SetMaximum(int m) { SetRange(minimum_, m); }
    virtual void SetRange(int, int) {}
    virtual void ToMinimum() { SetValue(minimum_); }
    virtual void ToMaximum() { SetValue(maximum_); }
    virtual void StepForward() { SetValue(value_ += lineStep_); }
    virtual void StepBack() { SetValue(value_ -= lineStep_); }
    virtual void SetValue(int) {}
    virtual void PageForward() { SetValue(value_ += pageStep_); }
    virtual void PageBack() { SetValue(value_ -= pageStep_); }
    // A value above the maximum becomes the maximum, then one below the minimum the minimum.
    virtual void ClampValue();

    int GetValue() const { return value_; }
    int GetMinimum() const { return minimum_; }
    int GetMaximum() const { return maximum_; }
    int GetLineStep() const { return lineStep_; }
    int GetPageStep() const { return pageStep_; }
    int GetOrientation() const { return orientation_; }
    int GetLength() const { return length_; }

protected:
    KtkBarPeer* barPeer() const;
    // min(step, maximum - minimum), or 1 when that is not above 0.
    int limitStep(int step) const;

    int orientation_;
    int maximum_;
    int minimum_;
    int lineStep_ = 1;
    int pageStep_ = 1;
    int value_;
    int length_;
};

class KtkSliderBar : public KtkScaleBarBase {
public:
    KtkSliderBar(int orientation, int minimum, int maximum, int length);
    int IsKindOf(int kind) const override;
    void SetLineStep(int) override {}      // a slider's line step stays 1
    void SetPageStep(int step) override;
    void SetRange(int minimum, int maximum) override;
    void SetValue(int v) override;
    virtual void SetTickFrequency(int f);
    int GetTickFrequency() const { return tickFrequency_; }

private:
    int tickFrequency_ = 1;
};

class KtkScrollBar : public KtkScaleBarBase {
public:
    KtkScrollBar(int orientation, int minimum, int maximum, int length);
    int IsKindOf(int kind) const override;
    void SetLineStep(int step) override;
    void SetPageStep(int step) override;
    // The maximum is at least the minimum.
    void SetRange(int minimum, int maximum) override;
    void SetValue(int v) override;
    // The visible share: min(n, maximum - minimum), at least 1.
    virtual void SetPageSize(int n);
    int GetPageSize() const { return pageSize_; }

private:
    int pageSize_ = 1;
};

// Docking sides of tool bars; any other value lets the bar float.
enum : int { KtkSideLeft = 0, KtkSideRight = 1, KtkSideTop = 2, KtkSideBottom = 3 };

class KtkToolBar : public KtkObjectBase {
public:
    // The docking name is kept by pointer: the caller keeps the text alive.
    KtkToolBar(int side, const char* dockName);
    ~KtkToolBar() override;
    void Show() override;
    int IsKindOf(int kind) const override;

    virtual void AddWidget(KtkWidgetBase* widget);
    virtual void InsertWidget(KtkWidgetBase* widget, int position);
    virtual void Relayout();
    virtual void Refresh();
    virtual void SetMargin(int m);
    virtual void SetTitle(const char* title);
    virtual int GetSide() const { return side_; }
    virtual int GetMargin() const { return margin_; }

    const char* GetDockName() const { return dockName_; }
    const char* GetTitle() const { return title_.Text(); }
    // Written by the peer when the user docks or floats the bar, and by the window that docks it.
    void SetSide(int side) { side_ = side; }

private:
    const char* dockName_;
    int side_;
    int margin_ = 0;
    KString title_;
};

class KtkPaneInfo : public KtkElement {
public:
    KtkPaneInfo(const char* t, int e) : text(t), enabled(e) {}
    KString text;
    int enabled;     // 1: the pane's text is drawn
};

class KtkStatusBar : public KtkObjectBase {
public:
    KtkStatusBar();
    ~KtkStatusBar() override;
    void Show() override { KtkObjectBase::Show(); }
    int IsKindOf(int kind) const override;

    virtual int SetText(const char* text);
    // Sets the pane at index, or appends a new pane whatever the index; the peer gets the index as given.
    virtual int SetPane(int index, const char* text, int enabled);
    virtual int IsPaneEnabled(int index);
    virtual int SetPaneEnabled(int index, int flag);

    KtkPaneInfo* PaneAt(int index) const;
    int GetPaneCount() const { return paneCount_; }
    const char* GetText() const { return text_.Text(); }

private:
    KtkBarPeer* barPeer() const;

    int paneCount_ = 0;
    KString text_;
};

class KtkProgressBar : public KtkWidgetBase {
public:
    explicit KtkProgressBar(int preferredWidth);
    int IsKindOf(int kind) const override;

    virtual void SetCaption(const char* text) { caption_.Assign(text); }
    virtual void Start(int total);
    virtual void Step(const char* text);
    virtual void Finish();
    virtual void Repaint();
    virtual int IsPainted() const { return painted_; }

    int GetPreferredWidth() const { return preferredWidth_; }
    const char* GetCaption() const { return caption_.Text(); }
    const char* GetStepText() const { return stepText_.Text(); }
    int GetTotal() const { return total_; }
    int GetCurrent() const { return current_; }
    int IsRunning() const { return running_; }
    // The peer reports each paint.
    void SetPainted() { painted_ = 1; }

private:
    int preferredWidth_;
    KString caption_;
    KString stepText_;
    int total_ = 0;
    int current_ = 0;
    int running_ = 0;
    int painted_ = 0;
};

extern "C" {
KtkSliderBar* KtkCreateSliderBar(int orientation, int minimum, int maximum, int length);
KtkSliderBar* KtkNewSliderBar(int orientation, int minimum, int maximum, int length);
KtkScrollBar* KtkCreateScrollBar(int orientation, int minimum, int maximum, int length);
KtkScrollBar* KtkNewScrollBar(int orientation, int minimum, int maximum, int length);
KtkToolBar* KtkCreateToolBar(int side, const char* dockName);
KtkToolBar* KtkNewToolBar(int side, const char* dockName);
KtkStatusBar* KtkCreateStatusBar();
KtkStatusBar* KtkNewStatusBar();
KtkProgressBar* KtkCreateProgressBar(int preferredWidth);
KtkProgressBar* KtkNewProgressBar(int preferredWidth);
}
