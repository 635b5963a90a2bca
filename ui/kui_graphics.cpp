// The UI canvas: construction, realisation, cursors, the popup menu, the scroll model, stroke files, the
// device context and the window device.
#include "ui/kui_graphics.h"

#include "foundation/k_config.h"
#include "graphics/kgr_xwindow.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_menu.h"
#include "ui/kui_action.h"
#include "ui/kui_cursor.h"
#include "ui/kui_key.h"
#include "ui/kui_menu.h"
#include "ui/kui_print_setup.h"

#include <algorithm>
#include <unistd.h>

namespace {

// These values are shared by all canvases of the process, not kept per canvas.
int wheelEnabled = 1;
int popupButton = 3;
// Stays at -1, -1 until RecordPosition is first called.
KuiPoint recordedPosition{-1, -1};
KString keyText;
bool hasKeyText = false;

KtkColor toolkitColor(const KuiColor& color)
{
    int r = 0, g = 0, b = 0;
    color.GetRGB(r, g, b);
    return KtkColor(r, g, b);
}

}  // namespace

int KuiGraphics::WheelEnabled() { return wheelEnabled; }
void KuiGraphics::SetWheelEnabled(int flag) { wheelEnabled = flag; }
int KuiGraphics::PopupButton() { return popupButton; }
KuiPoint KuiGraphics::RecordedPosition() { return recordedPosition; }
const char* KuiGraphics::KeyText() { return hasKeyText ? keyText.Text() : nullptr; }

KuiGraphics::KuiGraphics(KuiGraphicsHandler* handler, int width, int height, int verticalBar, int horizontalBar)
    : handler_(KuiAddRef(handler)), width_(width), height_(height), verticalBar_(verticalBar),
      horizontalBar_(horizontalBar), strokeColor_("black")
{
    // The cursor list starts with an arrow that is held only here, since no widget exists yet to
    // push it to. The reference taken is the one that PopCursor or the destructor gives back.
    auto* standard = new KuiCursorStandard(KtkCursorArrow);
    standard->AddRef();
    cursors_.Append(standard);
}

KuiGraphics::~KuiGraphics()
{
    // The device was built with a pointer to this canvas, so it goes first, while the members are
    // still intact.
    device_.reset();
    if (popupMenu_) {
        // The slot is given back before the reference, because the menu may die with the
        // reference, and if others still hold it, it would keep a slot nobody uses.
        popupMenu_->FreeSlot(popupSlot_, 1);
        KuiReleaseRef(popupMenu_);
    }
    KuiReleaseRef(thirdAction_);
    KuiReleaseRef(fourthAction_);
    for (int i = 0; i < cursors_.Count(); ++i)
        cursors_.At(i)->Release();
    printSetup_.reset();
    KuiReleaseRef(handler_);
}

// ---- realisation ----

void KuiGraphics::Realize(KtkObjectBase* /*parent*/, int slot)
{
    // For a slot that is already realised the call only makes its widget the current one. Methods
    // that use widget_ act on that widget alone, while those that go through realizedWidgets reach
    // all of them.
    if (SlotState(slot) == KuiSlotState::Realized) {
        widget_ = static_cast<KtkGraphics*>(widgets_.Widget(slot));
        return;
    }
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    widget_ = KtkCreateGraphics(width_, height_, horizontalBar_, verticalBar_);
    if (!widget_)
        return;
    widget_->SetCallback(KuiCanvasEventCallback, this);
    // The list has the newest file first, so walking it backwards repeats the original loading
    // order. After adding a and then b it holds b, a, and a is loaded before b;
    // RemoveFirstPatternFile relies on the front entry being the one loaded last.
    for (auto path = strokeFiles_.rbegin(); path != strokeFiles_.rend(); ++path)
        widget_->LoadStrokePatterns(path->Text());
    widget_->SetStrokeTrace(toolkitColor(strokeColor_), strokeWidth_);
    // The configuration is consulted only while the flag is 1. DISABLE, in upper or lower case,
    // then turns the wheel flag off for all canvases, until SetWheelEnabled sets it again.
    if (wheelEnabled == 1) {
        const char* wheel = KGetConfigVar("K_WHEEL");
        if (wheel && KStrCaseCmp(wheel, "DISABLE") == 0)
            wheelEnabled = 0;
    }
    // SetKeyRepeat stores -1 for off, and the new widget is then left with its own setting.
    if (keyRepeat_ != -1)
        widget_->StoreModePair(1, keyRepeat_);
    // popupWidget realises the menu now if it has no widget yet, which covers a menu set before
    // the canvas was realised.
    if (popupMenu_)
        widget_->SetPopupMenu(dynamic_cast<KtkPopupMenu*>(popupWidget()));
    widgets_.SetWidget(slot, widget_);
    if (!IsEnabled())
        widget_->Disable();
}

int KuiGraphics::FreeSlot(int slot, int release)
{
    // popupMenu_ and popupSlot_ are kept, so that a later Realize can give the menu to the new
    // widget.
    if (popupMenu_)
        popupMenu_->FreeSlot(popupSlot_, 0);
    if (widget_) {
        // The UI cursors in cursors_ outlive the widget. Emptying its stack takes their toolkit
        // cursors out of its tree before the widget is freed.
        while (widget_->PopCursor()) {
        }
    }
    KuiObject::FreeSlot(slot, release);
    // This is cleared whichever slot was freed; calling Realize on a slot that is still realised
    // sets it again.
    widget_ = nullptr;
    return slot;
}

std::vector<KtkGraphics*> KuiGraphics::realizedWidgets() const
{
    std::vector<KtkGraphics*> found;
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkObjectBase* w = widgets_.Widget(slot))
            found.push_back(static_cast<KtkGraphics*>(w));
    }
    return found;
}

// ---- window, exposure and device context ----

void KuiGraphics::OnResize(const KuiBox* area)
{
    if (device_)
        device_->Resize(area->top, area->left, area->bottom, area->right);
}

void KuiGraphics::MapFromWindow(KuiPoint* point)
{
    // Without a device the point is left as it came in.
    if (!device_)
        return;
    KgeoPoint p{point->x, point->y};
    device_->DeviceToWorld(&p);
    point->x = p.x;
    point->y = p.y;
}

void KuiGraphics::ClientToScreen(KuiPoint* point)
{
    if (!widget_)
        return;
    KgeoPoint p{point->x, point->y};
    widget_->ClientToScreen(p);
    point->x = p.x;
    point->y = p.y;
}

namespace {

// KuiBox lists top, left, bottom, right, so each y comes before its x.
KuiBox boxOf(const KgeoBox& box) { return KuiBox{box.y1, box.x1, box.y2, box.x2}; }

}  // namespace

void KuiGraphics::ExposeAll()
{
    if (!widget_ || !handler_)
        return;
    // The same box is passed as the whole area and as the exposed part, which asks the handler to
    // redraw everything.
    const KuiBox area = boxOf(*widget_->GetGeometryBox());
    handler_->OnExpose(this, &area, &area);
}

void KuiGraphics::Expose(const KuiBox* exposed)
{
    if (!widget_ || !handler_)
        return;
    const KuiBox area = boxOf(*widget_->GetGeometryBox());
    handler_->OnExpose(this, &area, exposed);
}

void KuiGraphics::GetVisibleArea(KuiBox* area)
{
    if (!widget_)
        return;
    // The caller's box is handed in as the starting value and overwritten with the result, so it
    // has to be filled before the call. Without a widget it is not changed.
    KgeoBox box(area->left, area->top, area->right, area->bottom);
    widget_->GetVisibleBox(box);
    *area = boxOf(box);
}

void KuiGraphics::SetMargins(int first, int second)
{
    marginsSet_ = 1;
    firstMargin_ = first;
    secondMargin_ = second;
}

GdiDC* KuiGraphics::GetDC() { return widget_ ? widget_->GetDC() : nullptr; }

GdiDC* KuiGraphics::GetHDC()
{
    // While a metafile is in use and nothing is being printed, drawing goes to the metafile's
    // context instead of the widget's.
    if (!printing_ && metafile_)
        return MetafileDC();
    return widget_ ? widget_->GetDCHandle() : nullptr;
}

void KuiGraphics::ReleaseDC()
{
    // The widget's context is released only when neither printing nor a metafile is active. This
    // has to stay in step with the choice in GetHDC, or a context that the widget did not hand out
    // would be released on it.
    if (!printing_ && !metafile_ && widget_)
        widget_->ReleaseDC();
}

KgrDevice* KuiGraphics::GetDevice() { return device_.get(); }

GdiDC* KuiGraphics::WindowDC() { return GetHDC(); }

KgeoPoint KuiGraphics::ScreenSize() const
{
    KuiSession* session = KuiGetSession();
    const int w = session ? session->ScreenWidth() : 0;
    const int h = session ? session->ScreenHeight() : 0;
    // Each side is the larger of screen and canvas: a 1920 x 1080 screen and a 2000 x 500 canvas
    // give 2000 x 1080. Without a session the canvas size alone counts.
    return {std::max(w, width_), std::max(h, height_)};
}

KgrXWindow* KuiGraphics::AttachWindowDevice()
{
    // The device is made on the first call and the same one is returned afterwards. The canvas
    // owns it, so callers must not delete it.
    if (!device_)
        device_ = std::make_unique<KgrXWindow>(this);
    return device_.get();
}

void KuiGraphics::SetOutputOptions(int mode, int value)
{
    // The options are not stored, so they have an effect only after AttachWindowDevice.
    if (device_)
        device_->SetMonochrome(mode, value);
}

// ---- popup menu, key text, popup button, text ----

KtkObjectBase* KuiGraphics::popupWidget()
{
    // popupMenu_ must be set, as it is used without a check. The result can still be null when
    // realising the menu yields no widget.
    KtkObjectBase* menuWidget = popupMenu_->GetWidget(popupSlot_);
    if (!menuWidget) {
        popupMenu_->Realize(nullptr, popupSlot_);
        menuWidget = popupMenu_->GetWidget(popupSlot_);
    }
    return menuWidget;
}

// The menu is realised for the popup slot when a canvas widget takes it (here, or at the next
// realisation), so that every toolkit popup menu has the canvas widget as its owner.
void KuiGraphics::SetPopupMenu(KuiMenu* menu)
{
    // Setting the same menu again must stop here, since the steps below would free the slot that
    // is in use.
    if (menu == popupMenu_)
        return;
    if (menu) {
        menu->AddRef();
        menu->SetPopup(1);
    }
    if (popupMenu_) {
        // The old slot is freed while popupSlot_ still names it, and the popup mark is cleared
        // before Release, which may delete the menu.
        popupMenu_->FreeSlot(popupSlot_, 1);
        popupMenu_->SetPopup(0);
        popupMenu_->Release();
    }
    popupMenu_ = menu;
    if (menu)
        popupSlot_ = menu->NewSlot();
    if (widget_) {
        // A null menu passes null on, which takes the old menu off the widget.
        KtkPopupMenu* menuWidget = menu ? dynamic_cast<KtkPopupMenu*>(popupWidget()) : nullptr;
        if (KtkPopupMenu* previous = widget_->SetPopupMenu(menuWidget))
            previous->DeleteSelf();
    }
}

void KuiGraphics::SetKeyText(const char* text)
{
    // The flag records that null was given, so KeyText then answers null and not an empty text.
    hasKeyText = text != nullptr;
    keyText = KuiNormalizeKeyText(text);
}

void KuiGraphics::SetPopupButton(int button)
{
    popupButton = button;
    // The shared setting keeps the number as given, while the widgets get 0 for anything outside 1
    // to 3: 5 is stored as 5 and passed on as 0. Only this canvas's widgets are told at once.
    const int translated = button >= 1 && button <= 3 ? button : 0;
    for (KtkGraphics* w : realizedWidgets())
        w->SetPopupButton(translated);
}

void KuiGraphics::SetText(const char* text)
{
    hasText_ = text != nullptr;
    text_.Assign(text);
}

// ---- cursors ----

void KuiGraphics::PushCursor(KuiCursor* cursor)
{
    if (!cursor)
        return;
    // This may be a copy, so the reference and the push below must use it and not the argument. A
    // new copy comes without a reference, and the AddRef here is what keeps it alive in the list.
    KuiCursor* pushed = KuiCursorForPush(cursor);
    pushed->AddRef();
    // Index 0 is the top, which keeps the list in the same order as the widget's stack.
    cursors_.Insert(0, pushed);
    if (widget_)
        widget_->PushCursor(pushed->GetToolkitCursor());
}

// The widget gives up its top cursor before the UI cursor is released, so that the released cursor, whose
// toolkit cursor is then out of the widget's stack, takes it along when it dies.
void KuiGraphics::PopCursor()
{
    if (widget_)
        widget_->PopCursor();
    if (cursors_.Count() > 0) {
        KuiCursor* top = cursors_.At(0);
        // The entry leaves the list before its release, so the list never holds a cursor that has
        // been deleted.
        cursors_.RemoveAt(0);
        top->Release();
    }
}

void KuiGraphics::RefreshCursor()
{
    if (widget_)
        widget_->PublishTopObject();
}

// ---- size and scroll model ----

void KuiGraphics::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
    // Only the current widget is resized; the stored size serves widgets realised later.
    if (widget_)
        widget_->SetCanvasSize(width, height);
}

// Stores value in the axis's field when it lies within the bounds the field takes (another axis value
// stores nothing and is still handed on), then hands it to the widget on the toolkit's axis.
int KuiGraphics::setScrollValue(int axis, int value, int ScrollAxis::*field, ScrollBound bound,
                                int (KtkGraphics::*forward)(int, int))
{
    if (validAxis(axis)) {
        ScrollAxis& s = scroll_[axis];
        // With a range of 10 to 50, Range admits 10 to 50, Maximum 1 to 50 and Span 1 to 40. The
        // limits are those in force now, so SetScrollRange has to come before the values that
        // depend on it.
        const int lowest = bound == ScrollBound::Range ? s.minimum : 1;
        const int highest = bound == ScrollBound::Span ? s.maximum - s.minimum : s.maximum;
        // A refused value answers 0 and reaches neither the field nor the widget.
        if (value < lowest || value > highest)
            return 0;
        s.*field = value;
    }
    if (widget_)
        (widget_->*forward)(toolkitAxis(axis), value);
    return 1;
}

int KuiGraphics::SetScrollLineStep(int axis, int step)
{
    return setScrollValue(axis, step, &ScrollAxis::lineStep, ScrollBound::Maximum, &KtkGraphics::SetLineStep);
}

int KuiGraphics::SetScrollPageStep(int axis, int step)
{
    return setScrollValue(axis, step, &ScrollAxis::pageStep, ScrollBound::Span, &KtkGraphics::SetPageStep);
}

int KuiGraphics::SetScrollThumb(int axis, int size)
{
    return setScrollValue(axis, size, &ScrollAxis::thumb, ScrollBound::Span, &KtkGraphics::SetPageSize);
}

int KuiGraphics::SetScrollPosition(int axis, int position)
{
    return setScrollValue(axis, position, &ScrollAxis::position, ScrollBound::Range,
                          &KtkGraphics::SetScrollPosition);
}

int KuiGraphics::SetScrollRange(int axis, int minimum, int maximum)
{
    // Equal ends are refused too, so an accepted range spans at least 1.
    if (minimum >= maximum)
        return 0;
    if (validAxis(axis)) {
        ScrollAxis& s = scroll_[axis];
        s.minimum = minimum;
        s.maximum = maximum;
        // The position is pulled into the new range: 80 becomes 50 for a range of 0 to 50. The
        // steps and the thumb are not checked again.
        s.position = std::max(std::min(s.position, maximum), minimum);
    }
    if (widget_)
        widget_->SetScrollRange(toolkitAxis(axis), minimum, maximum);
    return 1;
}

int KuiGraphics::GetScrollLineStep(int axis) const { return validAxis(axis) ? scroll_[axis].lineStep : 0; }

int KuiGraphics::GetScrollPageStep(int axis) const { return validAxis(axis) ? scroll_[axis].pageStep : 0; }

int KuiGraphics::GetScrollThumb(int axis) const { return validAxis(axis) ? scroll_[axis].thumb : 0; }

int KuiGraphics::GetScrollPosition(int axis)
{
    if (!validAxis(axis))
        return 0;
    // The user may have moved the bar, so the widget's value wins and refreshes the stored one,
    // from which scrollBy continues.
    if (widget_)
        scroll_[axis].position = widget_->ReadScrollPosition(toolkitAxis(axis));
    return scroll_[axis].position;
}

void KuiGraphics::GetScrollRange(int axis, int* minimum, int* maximum) const
{
    // For an unknown axis both outputs keep what the caller had in them.
    if (!validAxis(axis))
        return;
    *minimum = scroll_[axis].minimum;
    *maximum = scroll_[axis].maximum;
}

void KuiGraphics::scrollBy(int axis, int delta)
{
    if (!validAxis(axis))
        return;
    ScrollAxis& s = scroll_[axis];
    // Movement starts from the stored position and stops at the ends: from 95, a step of 10 with a
    // maximum of 100 gives 100.
    s.position = std::max(std::min(s.position + delta, s.maximum), s.minimum);
    for (KtkGraphics* w : realizedWidgets())
        w->SetScrollPosition(toolkitAxis(axis), s.position);
}

// The axis is checked here as well because the step is read from the array before scrollBy makes
// its own check.
void KuiGraphics::ScrollLineForward(int axis) { scrollBy(axis, validAxis(axis) ? scroll_[axis].lineStep : 0); }

void KuiGraphics::ScrollLineBack(int axis) { scrollBy(axis, validAxis(axis) ? -scroll_[axis].lineStep : 0); }

void KuiGraphics::ScrollPageForward(int axis) { scrollBy(axis, validAxis(axis) ? scroll_[axis].pageStep : 0); }

void KuiGraphics::ScrollPageBack(int axis) { scrollBy(axis, validAxis(axis) ? -scroll_[axis].pageStep : 0); }

void KuiGraphics::ShowScrollBar(int axis)
{
    if (widget_)
        widget_->ShowScrollBar(toolkitAxis(axis));
    // The flag is kept even without a widget, because Realize creates the widget from it.
    if (axis == 0)
        horizontalBar_ = 1;
    else if (axis == 1)
        verticalBar_ = 1;
}

void KuiGraphics::HideScrollBar(int axis)
{
    if (widget_)
        widget_->HideScrollBar(toolkitAxis(axis));
    if (axis == 0)
        horizontalBar_ = 0;
    else if (axis == 1)
        verticalBar_ = 0;
}

int KuiGraphics::IsScrollBarShown(int axis) const { return axis == 0 ? horizontalBar_ : axis == 1 ? verticalBar_ : 0; }

// ---- small settings ----

void KuiGraphics::RecordPosition(int x, int y) { recordedPosition = {x, y}; }

int KuiGraphics::SetInverseFlag(int flag)
{
    // The stored value is the opposite of the argument: 0 stores and returns 1, any other value 0.
    inverse_ = flag == 0 ? 1 : 0;
    return inverse_;
}

void KuiGraphics::SetThirdAction(KuiAction* action)
{
    KuiHoldAction(thirdAction_, action, this);
}

void KuiGraphics::SetFourthAction(KuiAction* action)
{
    KuiHoldAction(fourthAction_, action, this);
}

// ---- strokes ----

void KuiGraphics::AddPatternFile(const char* path)
{
    // A path that does not exist is ignored without a report. The test covers existence only, not
    // whether the file can be read.
    if (!path || access(path, F_OK) != 0)
        return;
    // New files go to the front, so the list runs from the last loaded to the first.
    strokeFiles_.insert(strokeFiles_.begin(), KString(path));
    if (widget_)
        widget_->LoadStrokePatterns(path);
}

void KuiGraphics::RemoveFirstPatternFile()
{
    if (strokeFiles_.empty())
        return;
    strokeFiles_.erase(strokeFiles_.begin());
    // The front entry is the file loaded last, so list and widget drop the same one: after adding
    // a and then b, both drop b.
    if (widget_)
        widget_->UnloadLastStrokePatterns();
}

void KuiGraphics::ClearPatternFiles()
{
    strokeFiles_.clear();
    if (widget_)
        widget_->UnloadAllStrokePatterns();
}

int KuiGraphics::GetStrokeCode() { return widget_ ? widget_->RecogniseStroke() : 0; }

void KuiGraphics::GetDragBox(KgeoBox& box)
{
    if (widget_)
        widget_->GetStrokeBox(box);
}

void KuiGraphics::SetStrokePen(const KuiColor& color, int width)
{
    // Both values are kept so that Realize can give the same pen to a new widget.
    strokeColor_ = color;
    strokeWidth_ = width;
    if (widget_)
        widget_->SetStrokeTrace(toolkitColor(color), width);
}

void KuiGraphics::SetKeyRepeat(int on, int limit)
{
    // A limit of -1 is indistinguishable from off here, so a widget realised later would not be
    // given it.
    keyRepeat_ = on ? limit : -1;
    if (widget_)
        widget_->StoreModePair(on, limit);
}
