/*
 * Translates the callbacks of a UI canvas into framework events and hands them to the application
 * object. Each callback copies what it needs from the UI event, builds the matching event class
 * and passes it to Send, which keeps the result for LastResult. Delivery is synchronous and both
 * event and input record are locals of the callback, so a receiver must not keep a pointer to
 * either after it returns. Key input and expose have paths that send nothing.
 */
#include "ui/kapp_canvas_handler.h"

#include "geometry/kgeo_box.h"
#include "graphics/kgr_xwindow.h"
#include "toolkit/ktk_event.h"
#include "ui/kapp_app.h"
#include "ui/kapp_event.h"
#include "ui/kui_graphics.h"

namespace {

// The input's record as the framework's events read it: buttons, modifiers, key and position.
struct InputRecord {
    explicit InputRecord(const KuiEvent* event)
    {
        record.button = event->Button();
        record.modifiers = event->KeyState();
        record.key = event->Key();
        record.position = {event->Position().x, event->Position().y};
    }
    KtkEvent record;
};

// One notch of the wheel, as the toolkit's canvas reports only its direction.
constexpr int kWheelNotch = 120;

}  // namespace

int KAppCanvasHandler::Send(KEvent& event)
{
    // The event's own flags word doubles as the status word, so what receivers report there stays
    // in the event.
    lastResult_ = KApp::Instance()->Dispatch(&event, &event.flags);
    return lastResult_;
}

void KAppCanvasHandler::SendMouse(KuiGraphics* canvas, KuiEvent* event, std::uint16_t type)
{
    // The event stores only the address of this record, so the record is declared first and
    // outlives it.
    InputRecord input(event);
    KMouseEvent e(type, event->Position().x, event->Position().y, canvas, &input.record);
    Send(e);
}

void KAppCanvasHandler::OnMotion(KuiGraphics* canvas, KuiEvent* event)
{
    SendMouse(canvas, event, kEvMouseMove);
}

void KAppCanvasHandler::OnButtonDown(KuiGraphics* canvas, KuiEvent* event)
{
    SendMouse(canvas, event, kEvButtonDown);
}

void KAppCanvasHandler::OnButtonMotion(KuiGraphics* canvas, KuiEvent* event)
{
    // Motion with a button held has the same type as plain motion; a handler tells them apart by
    // asking the event for its button.
    SendMouse(canvas, event, kEvMouseMove);
}

void KAppCanvasHandler::OnButtonUp(KuiGraphics* canvas, KuiEvent* event)
{
    SendMouse(canvas, event, kEvButtonUp);
}

void KAppCanvasHandler::OnButtonDbClick(KuiGraphics* canvas, KuiEvent* event)
{
    SendMouse(canvas, event, kEvButtonDbClick);
}

void KAppCanvasHandler::OnKeyInput(KuiGraphics* canvas, KuiEvent* event)
{
    InputRecord input(event);
    const KtkKey& key = event->Key();
    const int x = event->Position().x;
    const int y = event->Position().y;
    // Special keys and single-byte characters 1 to 127 have a key word: character 65 takes this
    // path, character 200 goes on as text.
    const bool hasWord = key.IsSpecial() != 0 ||
                         (key.Character() >= 1 && key.Character() <= 127 && key.SecondByte() == 0);
    if (hasWord) {
        // The probe exists only so that KeyCode can combine key and modifiers; the word is fixed
        // at construction, hence the second event below. The typed zero picks the key-word
        // constructor, since a plain 0 would fit the text constructor equally well.
        KKeyEvent probe(std::uint16_t{0}, x, y, canvas, &input.record);
        const std::uint16_t word = probe.KeyCode();
        // A special key numbered outside 1 to 22 contributes no code; if no modifier adds one
        // either, the word is 0 and the key is dropped.
        if (word == 0)
            return;
        KKeyEvent e(word, x, y, canvas, &input.record);
        Send(e);
        return;
    }
    // A double-byte character, a character of 128 or more, or none: the character's bytes as a text.
    const char text[3] = {static_cast<char>(key.Character()), static_cast<char>(key.SecondByte()), 0};
    // The event copies the text, so the local array may go. A zero second byte ends the text after
    // one character.
    KKeyEvent e(text, x, y, canvas, &input.record);
    Send(e);
}

void KAppCanvasHandler::OnEnter(KuiGraphics* canvas, KuiEvent* event)
{
    InputRecord input(event);
    KEnterEvent e(kEvEnter, event->Position().x, event->Position().y, canvas, &input.record);
    Send(e);
}

void KAppCanvasHandler::OnLeave(KuiGraphics* canvas, KuiEvent* event)
{
    InputRecord input(event);
    KLeaveEvent e(kEvLeave, event->Position().x, event->Position().y, canvas, &input.record);
    Send(e);
}

void KAppCanvasHandler::OnWheel(KuiGraphics* canvas, int up, KuiEvent* event)
{
    InputRecord input(event);
    KWheelEvent e(up != 0 ? kWheelNotch : -kWheelNotch, canvas, &input.record);
    Send(e);
}

void KAppCanvasHandler::OnScroll(KuiGraphics* canvas, int axis, int code)
{
    // Without a record the event answers its queries from a state word of 0: no button and no
    // modifiers.
    KScrollEvent e(axis, code, canvas, nullptr);
    Send(e);
}

void KAppCanvasHandler::OnMenuEvent(KuiGraphics* canvas, KuiEvent* event)
{
    InputRecord input(event);
    KMenuEvent e(kEvMenu, event->Position().x, event->Position().y, canvas, &input.record);
    Send(e);
}

void KAppCanvasHandler::OnMenuSignal(KuiGraphics* canvas)
{
    KMenuEvent e(kEvMenuNoPosition, 0, 0, canvas, nullptr);
    Send(e);
}

void KAppCanvasHandler::OnExpose(KuiGraphics* canvas, const KuiBox*, const KuiBox* exposed)
{
    const int x1 = exposed->left;
    const int y1 = exposed->bottom;
    const int x2 = exposed->right;
    const int y2 = exposed->top;
    KgrXWindow* window = canvas->GetWindowDevice();
    if (window != nullptr) {
        const KgeoBox box(x1, y1, x2, y2);
        if (window->RestoreArea(&box) == 1)
            return;
    }
    KExposeEvent e(x1, y1, x2, y2, canvas);
    Send(e);
    // Send returns only after the expose has been handled, so this call follows any drawing done
    // by the handlers.
    if (window != nullptr)
        window->SetBackingStore(1);
}
