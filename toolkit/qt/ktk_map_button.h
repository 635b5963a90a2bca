// The peers of push buttons, check boxes and radio buttons. Each is a Qt button that never changes its
// own check mark: the peer keeps the state, decides when a press counts and turns clicks and keys into
// toolkit events (Click, or Activate of the check or radio list the button is an item of). By default a
// button acts when the click completes (release over the button, or the space key released); with the
// process-wide act-on-press flag set it acts when the mouse button or the space key goes down. A bitmap
// button's picture is painted over the control, dithered over a highlight when the button is down.
#pragma once

#include "toolkit/qt/ktk_map_object_base.h"

#include <functional>
#include <string>

class QWidget;

class KtkMapButton : public KtkMapPeer<KtkButtonPeer> {
public:
    KtkMapButton(KtkObjectBase* owner, const char* label);
    ~KtkMapButton() override;

    void SetState(int state) override;
    int GetState() override { return state_; }
    void SetToggle(bool toggle) override;
    bool SetText(const char* text) override;
    void AdjustSize(KgeoPoint& size) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;

    // The window's input, each with the control's own handling to run or skip.
    using Default = std::function<void()>;
    void OnLButtonDown(const Default& base);
    void OnLButtonUp(const Default& base);
    void OnLButtonDblClk(const Default& base);
    void OnMouseMove(const Default& base);
    virtual void OnKeyDown(int qtKey, const Default& base);
    void OnKeyUp(const Default& base);
    virtual void OnClicked();
    void OnSetFocus(const Default& base);
    void OnKillFocus(const Default& base);
    // Paints the owner's picture over the control.
    void PaintPicture();

    int IsShownPushed() const { return shownPushed_; }
    const std::string& GetLabel() const { return label_; }

protected:
    bool isCheckBox() const;
    bool isRadioButton() const;
    bool isLatchedPush() const;
    void flipState() { SetState(state_ == 0 ? 1 : 0); }
    void redraw();
    // The button's check-list or radio-list parent, null for any other parent.
    KtkObjectBase* parentList(int kind) const;
    // The pressed check box or radio button of a list: selects it there and sends the list's Activate.
    void activateInList(KtkObjectBase* list, int flag);

    std::string label_;
    int toggle_ = 0;
    int state_ = 0;
    int shownPushed_ = 0;
    int commandId_ = 0;
};

class KtkMapCheckBox : public KtkMapButton {
public:
    KtkMapCheckBox(KtkObjectBase* owner, const char* label);
    void SetState(int state) override;
    void AdjustSize(KgeoPoint& size) override;
    void OnKeyDown(int qtKey, const Default& base) override;
    void OnClicked() override;
};

class KtkMapRadioButton : public KtkMapCheckBox {
public:
    KtkMapRadioButton(KtkObjectBase* owner, const char* label);
    void OnKeyDown(int qtKey, const Default& base) override;
    void OnClicked() override;
};

// Whether a press, key or click is being handled while a button takes the focus (check boxes and radio
// buttons ignore presses and clicks then).
int KtkMapButtonFocusChanging();
