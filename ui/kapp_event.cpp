/*
 * Answers an event's questions about button, modifiers, key and position, and manages the text of
 * key events. Each query except the position has two sources: the toolkit record when there is
 * one, otherwise the state word, and the two are never mixed. The position query needs the canvas,
 * which the constructor leaves null until delivery fills it in.
 */
#include "ui/kapp_event.h"

#include "graphics/kgr_device.h"
#include "toolkit/ktk_event.h"
#include "ui/kapp_app.h"

#include <cstring>

KEvent::KEvent(std::uint16_t type, std::int32_t x, std::int32_t y, KuiGraphics* graphics,
               const KtkEvent* toolkitEvent, std::uint32_t state)
    : KMessage(kEvent, type, graphics), toolkitEvent(toolkitEvent), x(x), y(y), state(state)
{
}

int KEvent::Button() const
{
    // When a record exists, the state word is not consulted, even if the record's button is
    // outside 1 to 3.
    if (toolkitEvent != nullptr)
        return toolkitEvent->button >= 1 && toolkitEvent->button <= 3 ? toolkitEvent->button : 0;
    // With several bits set the lowest button wins: state 0x6 gives 2.
    if ((state & kEvStateButton1) != 0)
        return 1;
    if ((state & kEvStateButton2) != 0)
        return 2;
    if ((state & kEvStateButton3) != 0)
        return 3;
    return 0;
}

int KEvent::IsShiftDown() const
{
    return toolkitEvent != nullptr ? (toolkitEvent->modifiers & KtkModShift) != 0 : (state & kEvStateShift) != 0;
}

int KEvent::IsControlDown() const
{
    return toolkitEvent != nullptr ? (toolkitEvent->modifiers & KtkModControl) != 0 : (state & kEvStateControl) != 0;
}

int KEvent::IsAltDown() const
{
    return toolkitEvent != nullptr ? (toolkitEvent->modifiers & KtkModAlt) != 0 : (state & kEvStateAlt) != 0;
}

std::uint16_t KEvent::KeyCode() const
{
    // The three modifier bits move down to the key-word positions: Alt 1, Control 2 and Shift 4,
    // times 0x1000. Shift with character 0x41 is state 0x40041 and gives 0x4041.
    if (toolkitEvent == nullptr)
        return static_cast<std::uint16_t>((state & 0xFFFF) + ((state >> 16) & 7) * 0x1000);
    const KtkKey& key = toolkitEvent->key;
    std::uint16_t code = 0;
    if (key.IsSpecial() != 0) {
        const int number = key.SpecialCode();
        code = number >= 1 && number <= 22 ? static_cast<std::uint16_t>(kKeySpecial + number) : 0;
    } else if (key.SecondByte() == 0 && key.Character() >= 1 && key.Character() <= 127) {
        code = static_cast<std::uint16_t>(key.Character());
    }
    // These bits do not overlap the code, so adding equals setting them: special key 1 with Shift
    // and Control is 0x8001 + 0x4000 + 0x2000 = 0xE001.
    if (IsShiftDown())
        code += kKeyShift;
    if (IsControlDown())
        code += kKeyControl;
    if (IsAltDown())
        code += kKeyAlt;
    return code;
}

KgeoPoint KEvent::DataPoint() const
{
    if (toolkitEvent == nullptr || canvas == nullptr || canvas->device == nullptr)
        return {0, 0};
    KgeoPoint p;
    // Computed on each call, so the answer follows the device's transform at that moment.
    canvas->device->TransformPoint(&p, KgeoPoint{x, y});
    return p;
}

std::int32_t KEvent::DataX() const
{
    return DataPoint().x;
}

std::int32_t KEvent::DataY() const
{
    return DataPoint().y;
}

const char* KEvent::CanvasTag()
{
    static char tag[] = "@canvas";
    return tag;
}

KKeyEvent::KKeyEvent(std::uint16_t keyWord, std::int32_t x, std::int32_t y, KuiGraphics* graphics,
                     const KtkEvent* toolkitEvent)
    : KEvent(kEvKeyInput, x, y, graphics, toolkitEvent, 0), keyWord(keyWord)
{
}

KKeyEvent::KKeyEvent(const char* text, std::int32_t x, std::int32_t y, KuiGraphics* graphics,
                     const KtkEvent* toolkitEvent)
    : KEvent(kEvKeyInput, x, y, graphics, toolkitEvent, 0), keyWord(0)
{
    CopyText(text);
}

// For key 0x8001 with Shift the state is 0x48001 and keyWord only 0x01; the full word, 0xC001,
// comes from KeyCode.
KKeyEvent::KKeyEvent(int key, std::int32_t x, std::int32_t y, KuiGraphics* graphics, std::uint32_t modifiers)
    : KEvent(kEvKeyInput, x, y, graphics, nullptr, static_cast<std::uint32_t>(key) | modifiers),
      keyWord(static_cast<std::uint16_t>(key & 0xFF))
{
}

KKeyEvent::KKeyEvent(const char* text, std::int32_t x, std::int32_t y, KuiGraphics* graphics)
    : KEvent(kEvKeyInput, x, y, graphics, nullptr, 0), keyWord(0)
{
    CopyText(text);
}

KKeyEvent::~KKeyEvent()
{
    delete[] keyText;
}

void KKeyEvent::CopyText(const char* text)
{
    // Null leaves keyText null, whereas an empty text gets its own one-byte copy, so the two stay
    // distinguishable.
    if (text == nullptr)
        return;
    const std::size_t n = std::strlen(text);
    // Called only from constructors, where keyText is still null, so there is no earlier text to
    // free.
    keyText = new char[n + 1];
    std::memcpy(keyText, text, n + 1);
}
