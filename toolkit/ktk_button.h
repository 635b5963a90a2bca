// Buttons: the push button, the check box and the radio button. Each shows a text label or a bitmap and owns
// one peer that draws it, keeps its label and pressed or checked state and reports clicks as events. The
// portable object keeps what the peer needs for the look (bitmap, alignment, margins) and the latch: a
// latched push button stays pressed and ignores presses, clicks and the space key.
#pragma once

#include "toolkit/ktk_object.h"

class KtkBitmap;
class KtkButtonPeer;

class KtkButton : public KtkWidgetBase {
public:
    // A text push button (margins 5 and 5) with its peer.
    KtkButton(const char* label, int alignment);
    // A bitmap push button (margins 0 and 0) with its peer; takes over the bitmap.
    KtkButton(KtkBitmap* bitmap, int alignment);
    ~KtkButton() override;

    virtual void SetLabel(const char* text);
    virtual void SetState(int state);
    virtual int GetState();
    virtual void SetToggle(int toggle);
    virtual void SetLatched(int latched);
    int IsKindOf(int kind) const override;

    KtkBitmap* GetBitmap() const { return bitmap_; }
    int GetAlignment() const { return alignment_; }
    int IsLatched() const { return latched_; }
    int GetMarginX() const { return marginX_; }
    int GetMarginY() const { return marginY_; }
    void SetMargins(int x, int y)
    {
        marginX_ = x;
        marginY_ = y;
    }

protected:
    // The base part of check boxes and radio buttons: no peer, margins 0.
    KtkButton(KtkBitmap* bitmap, int alignment, KtkDeferPeer);
    KtkButtonPeer* buttonPeer() const;

private:
    KtkBitmap* bitmap_ = nullptr;
    int alignment_;
    int latched_ = 0;
    int marginX_ = 0;
    int marginY_ = 0;
};

class KtkCheckBox : public KtkButton {
public:
    KtkCheckBox(const char* label, int alignment);
    KtkCheckBox(KtkBitmap* bitmap, int alignment);
    void SetToggle(int) override {}
    int IsKindOf(int kind) const override;
};

class KtkRadioButton : public KtkButton {
public:
    explicit KtkRadioButton(const char* label);
    explicit KtkRadioButton(KtkBitmap* bitmap);
    void SetToggle(int) override {}
    int IsKindOf(int kind) const override;
};

extern "C" {
KtkButton* KtkCreateButton(const char* label, int alignment);
KtkButton* KtkNewButton(const char* label, int alignment);
KtkButton* KtkCreateBitmapButton(KtkBitmap* bitmap, int alignment);
KtkButton* KtkNewBitmapButton(KtkBitmap* bitmap, int alignment);
KtkCheckBox* KtkCreateCheckBox(const char* label, int alignment);
KtkCheckBox* KtkNewCheckBox(const char* label, int alignment);
KtkCheckBox* KtkCreateBitmapCheckBox(KtkBitmap* bitmap, int alignment);
KtkCheckBox* KtkNewBitmapCheckBox(KtkBitmap* bitmap, int alignment);
KtkRadioButton* KtkCreateRadioButton(const char* label);
KtkRadioButton* KtkNewRadioButton(const char* label);
KtkRadioButton* KtkCreateBitmapRadioButton(KtkBitmap* bitmap);
KtkRadioButton* KtkNewBitmapRadioButton(KtkBitmap* bitmap);
}
