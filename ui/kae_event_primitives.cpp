// The event primitives of "kae-lib": each makes one framework event from its Scheme arguments and
// delivers it. Outside a replay the first argument is the UI canvas, and the event goes through the
// application object; during a replay (the current macro recorder plays back) it is a canvas name, the
// event goes straight to that canvas, and the recorder is told and, when it echoes, given the arguments.
//
//   mouse   (canvas x y button modifier...)       button 0..3
//   key     (canvas x y key modifier...)          a character, an integer, a special key's name or a text
//   expose  (canvas x1 y1 x2 y2)
//   enter, leave  (canvas x y)
//   scroll  (canvas orientation action position button modifier...)
#include "ui/kae_args.h"
#include "ui/kapp_app.h"
#include "ui/kapp_event.h"
#include "ui/kapp_graphics.h"
#include "ui/kui_macro.h"

#include <cstring>
#include <memory>
#include <strings.h>

namespace {

enum Entry { kDown = 9, kUp = 10, kDbClick = 11, kMove = 12, kKey = 13, kExpose = 14, kEnter = 15, kLeave = 16, kScroll = 17 };

const char* PrimitiveName(int entry)
{
    static const char* const kNames[] = {"kae-button-down", "kae-button-up", "kae-button-dbclick", "kae-mouse-move",
                                         "kae-key-input",   "kae-expose",    "kae-enter",          "kae-leave",
                                         "kae-scroll"};
    return kNames[entry - kDown];
}

std::uint16_t MouseType(int entry)
{
    switch (entry) {
    case kDown: return kEvButtonDown;
    case kUp: return kEvButtonUp;
    case kDbClick: return kEvButtonDbClick;
    default: return kEvMouseMove;
    }
}

// Button 0..3 to the state bits 0, 1, 2, 4; false after a range error.
bool ButtonBits(KschStatus* s, std::int32_t button, int argumentNumber, std::uint32_t& bits)
{
    if (button < 0 || button > 3) {
        KschRangeError(button, "mouse button number", &s->flags, argumentNumber);
        return false;
    }
    static const std::uint32_t kBits[] = {0, 1, 2, 4};
    bits = kBits[button];
    return true;
}

int SpecialKeyOfName(const char* name)
{
    for (int number = 1; number <= 22; ++number)
        if (std::strcmp(name, KappSpecialKeyName(number)) == 0)
            return 0x8000 + number;
    return 0;
}

// What the first argument names: a UI canvas outside a replay, a canvas name during one.
struct Target {
    KuiGraphics* graphics = nullptr;
    std::string name;
    KAppCanvas* canvas = nullptr;   // during a replay
};

bool PopTarget(KschStatus* s, int entry, bool replay, Target& target)
{
    if (!replay) {
        target.graphics = KaePopGraphics(s, 1);
        return KaeOk(s);
    }
    if (!KaePopText(s, 1, target.name))
        return false;
    target.canvas = KApp::Instance()->FindCanvasByName(target.name.c_str());
    if (target.canvas == nullptr) {
        const std::string text = "canvas name \"" + target.name + "\" unknown in " + PrimitiveName(entry);
        KschSetError(text.c_str(), &s->flags);
        return false;
    }
    target.graphics = target.canvas->graphics;
    return true;
}

// Sends or hands over the event and pushes the result.
void Deliver(KEvent& event, const Target& target, bool replay)
{
    const int result = replay ? target.canvas->Deliver(&event, &event.flags)
                              : KApp::Instance()->Dispatch(&event, &event.flags);
    KschPushInteger(result);
    if (replay)
        KuiGetMacro()->Played(1, 0);
}

void Mouse(KschStatus* s, int n, int entry, bool replay)
{
    std::uint32_t modifiers = 0;
    std::int32_t button = 0, x = 0, y = 0;
    std::uint32_t buttons = 0;
    if (!KschVerifyArgCount(n, 4, 7, &s->flags) || !KaePopModifiers(s, 5, n, modifiers) || !KaePopInteger(s, 4, button) || !ButtonBits(s, button, 4, buttons) ||
        !KaePopInteger(s, 3, y) || !KaePopInteger(s, 2, x))
        return;
    Target target;
    if (!PopTarget(s, entry, replay, target))
        return;
    KMouseEvent event(MouseType(entry), x, y, target.graphics, buttons, modifiers);
    Deliver(event, target, replay);
    if (!replay || KuiGetMacro()->Echoes() == 0)
        return;
    KuiMacro* m = KuiGetMacro();
    const char* name = target.name.c_str();
    switch (entry) {
    case kDown: m->EchoButtonDown(name, x, y, button, modifiers); break;
    case kUp: m->EchoButtonUp(name, x, y, button, modifiers); break;
    case kDbClick: m->EchoDoubleClick(name, x, y, button, modifiers); break;
    default: m->EchoMouseMove(name, x, y, button, modifiers); break;
    }
}

// The key (argument 4) is none the primitive can send.
void RefuseKeyArgument(KschStatus* s)
{
    KschSetBadArgument(4, &s->flags);
    KschSetError("Bad argument.", &s->flags);
}

void Key(KschStatus* s, int n, bool replay)
{
    std::uint32_t modifiers = 0;
    if (!KschVerifyArgCount(n, 4, 7, &s->flags) || !KaePopModifiers(s, 5, n, modifiers))
        return;
    int key = 0;
    std::string text;
    bool hasText = false;
    if (KschTopIsChar()) {
        const int c = KschPopChar(&s->flags);
        if (c >= 1 && c <= 127) {
            key = c;
        } else {
            // A double-byte character or one above 127 has no key word: it travels as its text.
            const char bytes[3] = {static_cast<char>(c > 255 ? c >> 8 : c), static_cast<char>(c > 255 ? c & 0xFF : 0), 0};
            text = bytes;
            hasText = true;
        }
    } else if (KschTopIsInteger()) {
        // A key code fills the low 16 bits of the key word; wider numbers would forge modifier bits.
        key = KschGetInteger(0, &s->flags);
        if (key < 0 || key > 0xFFFF)
            return RefuseKeyArgument(s);
        KschPop(&s->flags);
    } else if (KschTopIsSymbol()) {
        key = SpecialKeyOfName(KschGetSymbolName(0, &s->flags));
        if (key == 0)
            return RefuseKeyArgument(s);
        KschPop(&s->flags);
    } else if (KschTopIsString()) {
        text = KschPopString(&s->flags);
        hasText = true;
    } else {
        return RefuseKeyArgument(s);
    }
    std::int32_t x = 0, y = 0;
    if (!KaePopInteger(s, 3, y) || !KaePopInteger(s, 2, x))
        return;
    Target target;
    if (!PopTarget(s, kKey, replay, target))
        return;
    std::unique_ptr<KKeyEvent> event = hasText ? std::make_unique<KKeyEvent>(text.c_str(), x, y, target.graphics)
                                               : std::make_unique<KKeyEvent>(key, x, y, target.graphics, modifiers);
    Deliver(*event, target, replay);
    if (replay && KuiGetMacro()->Echoes() != 0)
        KuiGetMacro()->EchoKeyInput(target.name.c_str(), x, y, hasText ? 0 : static_cast<int>(event->KeyCode()),
                                    hasText ? text.c_str() : nullptr);
}

void Expose(KschStatus* s, bool replay)
{
    std::int32_t box[4] = {};
    for (int i = 3; i >= 0; --i)
        if (!KaePopInteger(s, i + 2, box[i]))
            return;
    Target target;
    if (!PopTarget(s, kExpose, replay, target))
        return;
    KExposeEvent event(box[0], box[1], box[2], box[3], target.graphics);
    Deliver(event, target, replay);
    if (replay && KuiGetMacro()->Echoes() != 0)
        KuiGetMacro()->EchoExpose(target.name.c_str(), box[0], box[1], box[2], box[3]);
}

void Crossing(KschStatus* s, int entry, bool replay)
{
    std::int32_t x = 0, y = 0;
    if (!KaePopInteger(s, 3, y) || !KaePopInteger(s, 2, x))
        return;
    Target target;
    if (!PopTarget(s, entry, replay, target))
        return;
    std::unique_ptr<KEvent> event;
    if (entry == kEnter)
        event = std::make_unique<KEnterEvent>(x, y, target.graphics);
    else
        event = std::make_unique<KLeaveEvent>(x, y, target.graphics);
    Deliver(*event, target, replay);
    if (!replay || KuiGetMacro()->Echoes() == 0)
        return;
    if (entry == kEnter)
        KuiGetMacro()->EchoEnter(target.name.c_str(), x, y);
    else
        KuiGetMacro()->EchoLeave(target.name.c_str(), x, y);
}

int ScrollAction(const char* name)
{
    static const char* const kActions[] = {"scroll+", "scroll-", "page+", "page-", "position", "drag"};
    for (int i = 0; i < 6; ++i)
        if (strcasecmp(name, kActions[i]) == 0)
            return i;
    return -1;
}

void Scroll(KschStatus* s, int n, bool replay)
{
    std::uint32_t modifiers = 0;
    std::int32_t button = 0, position = 0;
    std::uint32_t buttons = 0;
    if (!KschVerifyArgCount(n, 5, 8, &s->flags) || !KaePopModifiers(s, 6, n, modifiers) || !KaePopInteger(s, 5, button) || !ButtonBits(s, button, 5, buttons) ||
        !KaePopInteger(s, 4, position))
        return;
    std::string actionName, orientationName;
    if (!KaePopText(s, 3, actionName))
        return;
    const int action = ScrollAction(actionName.c_str());
    if (action < 0) {
        KschRangeError(0, "scroll event type", &s->flags, 3);
        return;
    }
    if (!KaePopText(s, 2, orientationName))
        return;
    const int orientation = orientationName == "lr" ? 0 : orientationName == "tb" ? 1 : -1;
    if (orientation < 0) {
        KschRangeError(0, "scroll-bar orientaion", &s->flags, 2);
        return;
    }
    Target target;
    if (!PopTarget(s, kScroll, replay, target))
        return;
    if (!replay && KApp::Instance()->FindCanvasByGraphics(target.graphics) == nullptr) {
        KschPushInteger(0);   // no canvas: nothing is scrolled or sent
        return;
    }
    KappGraphicsScroll(target.graphics, orientation, action, position);
    KScrollEvent event(orientation, action, target.graphics, nullptr);
    event.state = buttons | modifiers;
    Deliver(event, target, replay);
    if (replay && KuiGetMacro()->Echoes() != 0)
        KuiGetMacro()->EchoScroll(target.name.c_str(), orientation, action, position, button, modifiers);
}

}  // namespace

void KaeEventPrimitive(KschStatus* s, int n, int entry)
{
    const bool replay = KuiGetMacro()->IsPlayingBack() != 0;
    switch (entry) {
    case kKey: Key(s, n, replay); break;
    case kExpose: Expose(s, replay); break;
    case kEnter:
    case kLeave: Crossing(s, entry, replay); break;
    case kScroll: Scroll(s, n, replay); break;
    default: Mouse(s, n, entry, replay); break;
    }
}
