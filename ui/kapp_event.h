// KEvent and its classes: the framework's input events. A producer (the canvas handler, the viewer core,
// the Scheme event primitives) builds one on its own stack with the UI canvas as target, sends it through
// KApp::Dispatch and destroys it when the call returns. The CAD context makes the synthesised types 13 to
// 16 as copies of mouse events.
//
// An event made from input keeps the toolkit's record of it (KtkEvent), from which the queries read the
// button and the modifiers; a synthesised event has none and carries them in its state word instead:
// buttons 1, 2, 4 in the low bits, Alt 0x10000, Control 0x20000, Shift 0x40000, and, for a key, the key
// word in the low 16 bits.
//
// Key words: a plain character 1..127 in the low byte; a special key 0x8001..0x8016 (F1..F12, up, down,
// left, right, page up, page down, home, end, insert, delete); modifiers 0x4000 Shift, 0x2000 Control,
// 0x1000 Alt over either.
#pragma once

#include "foundation/kgeo_point.h"
#include "ui/kapp_message.h"

#include <cstdint>

class KAppCanvas;
class KgrDevice;
class KtkEvent;

enum KEventType : std::uint16_t {
    kEvButtonUp = 1,
    kEvButtonDown = 2,
    kEvButtonDbClick = 3,
    kEvMouseMove = 4,
    kEvKeyInput = 5,
    kEvExpose = 6,
    kEvEnter = 7,
    kEvLeave = 8,
    kEvMenu = 9,
    kEvMenuNoPosition = 10,
    kEvScroll = 11,
    kEvWheel = 12,
    kEvPress = 13,
    kEvDragEnd = 14,
    kEvClick = 15,
    kEvDragStart = 16,
};

// State bits of synthesised events.
enum : std::uint32_t {
    kEvStateButton1 = 0x1,
    kEvStateButton2 = 0x2,
    kEvStateButton3 = 0x4,
    kEvStateAlt = 0x10000,
    kEvStateControl = 0x20000,
    kEvStateShift = 0x40000,
};

// Key-word bits.
enum : std::uint16_t {
    kKeySpecial = 0x8000,
    kKeyShift = 0x4000,
    kKeyControl = 0x2000,
    kKeyAlt = 0x1000,
};

// The macro name of a special key 1..22 ("function-1" .. "function-12", "up-arrow", ..., "delete"), or null.
const char* KappSpecialKeyName(int number);

class KEvent : public KMessage {
public:
    KEvent(std::uint16_t type, std::int32_t x, std::int32_t y, KuiGraphics* graphics, const KtkEvent* toolkitEvent,
           std::uint32_t state);
    // A copy of every header and event field.
    KEvent(const KEvent& other) = default;

    int CanWriteMacro() override { return 1; }

    // 1, 2 or 3; 0 for any other button.
    int Button() const;
    int IsShiftDown() const;
    int IsControlDown() const;
    int IsAltDown() const;
    // The key word with its modifiers.
    std::uint16_t KeyCode() const;
    int IsPointerEvent() const { return type >= kEvButtonUp && type <= kEvMouseMove; }
    // The position in device pixels through the current transform of the canvas's device; 0 for an
    // event without a toolkit record, without a canvas or without a device.
    std::int32_t DataX() const;
    std::int32_t DataY() const;
    void SetPosition(const KgeoPoint& p)
    {
        x = p.x;
        y = p.y;
    }
    // "@canvas": the prefix by which numbered macro text names an event's canvas.
    static const char* CanvasTag();

    KgrDevice* device = nullptr;
    const KtkEvent* toolkitEvent;
    std::int32_t x;
    std::int32_t y;
    KAppCanvas* canvas = nullptr;
    std::uint32_t state;

protected:
    // The head of a macro form: "(kui-send-event event:P \"name\"" or "(P @canvasN".
    void WriteMacroHead(std::ostream& out, const char* primitive) const;
    // " 'shift", " 'control", " 'alt" for the modifiers that are down, in that order.
    void WriteModifiers(std::ostream& out) const;

private:
    KgeoPoint DataPoint() const;
};

// Types 1 to 4 from input, and the synthesised copies 13 to 16.
class KMouseEvent : public KEvent {
public:
    KMouseEvent(std::uint16_t type, std::int32_t x, std::int32_t y, KuiGraphics* graphics, const KtkEvent* toolkitEvent)
        : KEvent(type, x, y, graphics, toolkitEvent, 0)
    {
    }
    KMouseEvent(std::uint16_t type, std::int32_t x, std::int32_t y, KuiGraphics* graphics, std::uint32_t buttons,
                std::uint32_t modifiers)
        : KEvent(type, x, y, graphics, nullptr, buttons | modifiers)
    {
    }
    explicit KMouseEvent(const KEvent& other) : KEvent(other) {}

    int WriteMacro(std::ostream& out) override;
};

class KEnterEvent : public KEvent {
public:
    KEnterEvent(std::uint16_t type, std::int32_t x, std::int32_t y, KuiGraphics* graphics, const KtkEvent* toolkitEvent)
        : KEvent(type, x, y, graphics, toolkitEvent, 0)
    {
    }
    KEnterEvent(std::int32_t x, std::int32_t y, KuiGraphics* graphics) : KEvent(kEvEnter, x, y, graphics, nullptr, 0) {}

    int WriteMacro(std::ostream& out) override;
};

class KLeaveEvent : public KEvent {
public:
    KLeaveEvent(std::uint16_t type, std::int32_t x, std::int32_t y, KuiGraphics* graphics, const KtkEvent* toolkitEvent)
        : KEvent(type, x, y, graphics, toolkitEvent, 0)
    {
    }
    KLeaveEvent(std::int32_t x, std::int32_t y, KuiGraphics* graphics) : KEvent(kEvLeave, x, y, graphics, nullptr, 0) {}

    int WriteMacro(std::ostream& out) override;
};

// Type 5. A key event with a key text stands for input that has no key word (a double-byte character, a
// character above 127); its key word is 0.
class KKeyEvent : public KEvent {
public:
    KKeyEvent(std::uint16_t keyWord, std::int32_t x, std::int32_t y, KuiGraphics* graphics, const KtkEvent* toolkitEvent);
    KKeyEvent(const char* text, std::int32_t x, std::int32_t y, KuiGraphics* graphics, const KtkEvent* toolkitEvent);
    // Synthesised: state is key | modifiers, the key word holds the low byte of key.
    KKeyEvent(int key, std::int32_t x, std::int32_t y, KuiGraphics* graphics, std::uint32_t modifiers);
    KKeyEvent(const char* text, std::int32_t x, std::int32_t y, KuiGraphics* graphics);
    KKeyEvent(const KKeyEvent&) = delete;
    ~KKeyEvent() override;

    int WriteMacro(std::ostream& out) override;

    std::uint16_t keyWord;
    char* keyText = nullptr;   // owned

private:
    void CopyText(const char* text);
};

// Type 6: the box in canvas pixels.
class KExposeEvent : public KEvent {
public:
    KExposeEvent(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, KuiGraphics* graphics)
        : KEvent(kEvExpose, 0, 0, graphics, nullptr, 0), x1(x1), y1(y1), x2(x2), y2(y2)
    {
    }
    int WriteMacro(std::ostream& out) override;

    std::int32_t x1, y1, x2, y2;
};

// Types 9 (with its own position) and 10 (the context gives it its last pointer position).
class KMenuEvent : public KEvent {
public:
    KMenuEvent(std::uint16_t type, std::int32_t x, std::int32_t y, KuiGraphics* graphics, const KtkEvent* toolkitEvent)
        : KEvent(type, x, y, graphics, toolkitEvent, 0)
    {
    }
    int WriteMacro(std::ostream&) override { return 1; }
};

// Type 11. orientation 0 "lr" (the horizontal bar), 1 "tb"; action 0 "scroll+", 1 "scroll-", 2 "page+",
// 3 "page-", 4 "position", 5 "drag".
class KScrollEvent : public KEvent {
public:
    KScrollEvent(std::int32_t orientation, std::int32_t action, KuiGraphics* graphics, const KtkEvent* toolkitEvent)
        : KEvent(kEvScroll, 0, 0, graphics, toolkitEvent, 0), orientation(orientation), action(action)
    {
    }
    int WriteMacro(std::ostream& out) override;

    std::int32_t orientation;
    std::int32_t action;
};

// Type 12, the delta as the toolkit reports it.
class KWheelEvent : public KEvent {
public:
    KWheelEvent(std::int32_t delta, KuiGraphics* graphics, const KtkEvent* toolkitEvent)
        : KEvent(kEvWheel, 0, 0, graphics, toolkitEvent, 0), delta(delta)
    {
    }
    int WriteMacro(std::ostream&) override { return 1; }

    std::int32_t delta;
};
