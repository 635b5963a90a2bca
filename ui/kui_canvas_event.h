// Canvas events: how the toolkit events of a canvas widget reach the canvas's handler.
//
// The canvas installs KuiCanvasEventCallback on its toolkit canvas; every event of the widget becomes a
// KuiEvent (position mapped into the canvas's own coordinates, a type, a button, the modifier state, the
// key) that lives only while the handler is called, a run of one of the control's focus actions, or a
// resize of the canvas:
//   kind 3 key press     -> OnKeyInput (type 5; Delete arrives as the character 127; detail: folded repeats)
//   kind 5, 6 buttons    -> OnButtonDown, OnButtonUp (types 2, 3), then the handled flag goes back to the
//                           toolkit, which opens the canvas's popup menu after a release only when it is 0
//   kind 8 double click  -> OnButtonDbClick (type 4)
//   kind 9, 32 motion    -> OnMotion, OnButtonMotion (type 1); kinds 30, 31 -> OnEnter, OnLeave (type 1)
//   kind 10 expose       -> OnExpose (whole area and exposed rectangle, both mapped)
//   kind 11 resize       -> the canvas's OnResize with the new area, not mapped
//   kinds 24..29 scroll  -> OnScroll (axis 0 horizontal / 1 vertical, code kind - 24)
//   kind 33 wheel        -> OnWheel (up: 1 for a turn away from the user) unless K_WHEEL switched wheels off
//   kinds 34, 35         -> OnMenuEvent, OnMenuSignal; kinds 1, 2 run the focus-in and focus-out actions.
// Buttons are 1 left, 2 middle, 3 right, 4 when none applies (every key event).
#pragma once

#include "toolkit/ktk_key.h"
#include "ui/kui_base.h"
#include "ui/kui_object.h"

class KtkEvent;
class KuiGraphics;

// A point in pixels or in the canvas's own coordinates.
struct KuiPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Event types of a KuiEvent.
enum : int {
    KuiEventOther = 0,
    KuiEventMotion = 1,
    KuiEventButtonDown = 2,
    KuiEventButtonUp = 3,
    KuiEventDoubleClick = 4,
    KuiEventKey = 5,
};
constexpr int KuiNoButton = 4;

class KuiEvent : public KuiBase {
public:
    static constexpr char kTypeName[] = "kui-event";

    // A pointer event (the key is cleared).
    KuiEvent(KuiGraphics* canvas, const KuiPoint& position, int type, int button, int keyState);
    // A key event (button 4).
    KuiEvent(KuiGraphics* canvas, const KuiPoint& position, int type, const KtkKey& key, int keyState);
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiBase::IsA(name); }

    const KuiPoint& Position() const { return position_; }
    int Type() const { return type_; }
    int Button() const { return button_; }
    int KeyState() const { return keyState_; }
    const KtkKey& Key() const { return key_; }
    KuiGraphics* Canvas() const { return canvas_; }
    int Handled() const { return handled_; }
    // A handler that consumed a button or wheel event says so here; the toolkit then keeps the popup menu
    // closed after a release and swallows queued wheel turns.
    void SetHandled(int flag) { handled_ = flag; }
    int Detail() const { return detail_; }
    void SetDetail(int value) { detail_ = value; }
    // The point converted from the canvas window's pixels to screen pixels, in place.
    void ClientToScreen(KuiPoint* point) const;

private:
    KuiPoint position_;
    std::int32_t type_;
    std::int32_t button_;
    std::int32_t keyState_;
    KtkKey key_;
    KuiGraphics* canvas_;   // not counted
    std::int32_t handled_ = 0;
    std::int32_t detail_ = 0;
};

// The receiver of a canvas's events; the application framework's canvas handler implements it.
class KuiGraphicsHandler : public KuiBase {
public:
    static constexpr char kTypeName[] = "kui-graphicshandler";

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiBase::IsA(name); }

    virtual void OnMotion(KuiGraphics* canvas, KuiEvent* event) = 0;
    virtual void OnButtonDown(KuiGraphics* canvas, KuiEvent* event) = 0;
    virtual void OnButtonMotion(KuiGraphics* canvas, KuiEvent* event) = 0;
    virtual void OnButtonUp(KuiGraphics* canvas, KuiEvent* event) = 0;
    virtual void OnKeyInput(KuiGraphics* canvas, KuiEvent* event) = 0;
    virtual void OnButtonDbClick(KuiGraphics* canvas, KuiEvent* event) = 0;
    virtual void OnEnter(KuiGraphics* canvas, KuiEvent* event) = 0;
    virtual void OnLeave(KuiGraphics* canvas, KuiEvent* event) = 0;
    virtual void OnWheel(KuiGraphics* canvas, int up, KuiEvent* event) = 0;
    // axis: 0 horizontal, 1 vertical; code: 0 line forward, 1 line back, 2 page forward, 3 page back,
    // 4 position set, 5 thumb dragged (the scroll position has already moved).
    virtual void OnScroll(KuiGraphics* canvas, int axis, int code) = 0;
    virtual void OnMenuEvent(KuiGraphics* canvas, KuiEvent* event) = 0;
    virtual void OnMenuSignal(KuiGraphics* canvas) = 0;
    virtual void OnExpose(KuiGraphics* canvas, const KuiBox* area, const KuiBox* exposed) = 0;
};

// The callback that a realised canvas installs on its toolkit canvas (data: the canvas).
void KuiCanvasEventCallback(void* canvas, KtkEvent* event);
void KuiDispatchCanvasEvent(KtkEvent* event, KuiGraphics* canvas);
// The UI event of a toolkit event of the canvas (the caller deletes it).
KuiEvent* KuiMakeCanvasEvent(const KtkEvent* event, KuiGraphics* canvas);
