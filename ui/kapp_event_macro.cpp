// The macro text of each event class: one call of an event primitive of the Scheme runtime, which a
// replay evaluates to make the same event again. Two forms, chosen by the current recorder:
//   named:    (kui-send-event event:kae-button-down "MainCanvas" 10 20 1 'shift)
//   numbered: (kae-button-down @canvas1 10 20 1 'shift)
// Texts are written between double quotes with their quotes and backslashes escaped, and characters that
// a reader cannot take as they stand (control characters, delete) as octal character names, so that the
// text reads back as the event was.
#include "ui/kapp_app.h"
#include "ui/kapp_event.h"
#include "ui/kapp_graphics.h"
#include "ui/kui_macro.h"

#include <cctype>
#include <cstdio>
#include <ostream>

namespace {

const char* MousePrimitive(int type)
{
    switch (type) {
    case kEvButtonUp: return "kae-button-up";
    case kEvButtonDown: return "kae-button-down";
    case kEvButtonDbClick: return "kae-button-dbclick";
    case kEvMouseMove: return "kae-mouse-move";
    default: return nullptr;
    }
}

const char* const kSpecialKeyNames[] = {
    "function-1", "function-2", "function-3", "function-4", "function-5", "function-6", "function-7",
    "function-8", "function-9", "function-10", "function-11", "function-12", "up-arrow", "down-arrow",
    "left-arrow", "right-arrow", "page-up", "page-down", "home", "end", "insert", "delete",
};

void WriteCharacter(std::ostream& out, int c)
{
    if (std::isalnum(c) != 0) {
        out << "#\\" << static_cast<char>(c);
    } else if (c == '\n') {
        out << "#\\newline";
    } else if (c == ' ') {
        out << "#\\space";
    } else if (c < 32 || c == 127) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "#\\%03o", c);
        out << octal;
    } else {
        out << "#\\" << static_cast<char>(c);
    }
}

}  // namespace

const char* KappSpecialKeyName(int number)
{
    return number >= 1 && number <= 22 ? kSpecialKeyNames[number - 1] : nullptr;
}

void KEvent::WriteMacroHead(std::ostream& out, const char* primitive) const
{
    if (KuiGetMacro()->NamesCanvases() != 0) {
        out << "(kui-send-event event:" << primitive << ' ';
        KappWriteQuoted(out, canvas != nullptr ? canvas->name.Text() : "");
    } else {
        out << '(' << primitive << ' ' << CanvasTag() << static_cast<std::uint32_t>(canvas != nullptr ? canvas->number : 0);
    }
}

void KEvent::WriteModifiers(std::ostream& out) const
{
    if (IsShiftDown())
        out << " 'shift";
    if (IsControlDown())
        out << " 'control";
    if (IsAltDown())
        out << " 'alt";
}

int KMouseEvent::WriteMacro(std::ostream& out)
{
    const char* primitive = MousePrimitive(type);
    if (primitive == nullptr)
        return 0;
    WriteMacroHead(out, primitive);
    out << ' ' << x << ' ' << y << ' ' << Button();
    WriteModifiers(out);
    out << ')';
    return 1;
}

int KEnterEvent::WriteMacro(std::ostream& out)
{
    WriteMacroHead(out, "kae-enter");
    out << ' ' << x << ' ' << y << ')';
    return 1;
}

int KLeaveEvent::WriteMacro(std::ostream& out)
{
    WriteMacroHead(out, "kae-leave");
    out << ' ' << x << ' ' << y << ')';
    return 1;
}

int KKeyEvent::WriteMacro(std::ostream& out)
{
    if (type != kEvKeyInput)
        return 1;
    if (keyText != nullptr) {
        WriteMacroHead(out, "kae-key-input");
        out << ' ' << x << ' ' << y << ' ';
        KappWriteQuoted(out, keyText);
        out << ')';
        return 1;
    }
    // The key word with its modifiers: a synthesised event keeps the whole word only in its state.
    const std::uint16_t w = KeyCode();
    if ((w & kKeySpecial) == 0 && (w & 0xFF) == 0)
        return 1;
    WriteMacroHead(out, "kae-key-input");
    out << ' ' << x << ' ' << y;
    if ((w & kKeySpecial) != 0) {
        if (const char* name = KappSpecialKeyName(w & 0x0FFF))
            out << " '" << name;
    } else {
        out << ' ';
        WriteCharacter(out, w & 0xFF);
    }
    WriteModifiers(out);
    out << ')';
    return 1;
}

int KExposeEvent::WriteMacro(std::ostream& out)
{
    WriteMacroHead(out, "kae-expose");
    out << ' ' << x1 << ' ' << y1 << ' ' << x2 << ' ' << y2 << ')';
    return 1;
}

int KScrollEvent::WriteMacro(std::ostream& out)
{
    static const char* const kActions[] = {" 'scroll+ 0", " 'scroll- 0", " 'page+ 0", " 'page- 0"};
    WriteMacroHead(out, "kae-scroll");
    out << (orientation != 0 ? " 'tb" : " 'lr");
    if (action >= 0 && action <= 3)
        out << kActions[action];
    else if (action == 4 || action == 5)
        out << (action == 4 ? " 'position " : " 'drag ") << KappGraphicsScrollPosition(TargetGraphics(), orientation);
    out << ' ' << Button();
    WriteModifiers(out);
    out << ')';
    return 1;
}
