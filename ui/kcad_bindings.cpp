/*
 * Turns an input event into a slot number, converts action names to numbers and back, and keeps
 * the table that joins the two. An event goes through KCadBindingIndex to a slot, At reads the
 * word stored there, and the word's tag tells the caller how to use the rest. The table owns what
 * its words point to, so Set and the destructor both free old words through Destroy.
 */
#include "ui/kcad_bindings.h"

#include "ui/kapp_event.h"
#include "ui/kapp_messages.h"

#include <cstring>

namespace {

// An action's position fixes its number: place i here is action i + 1, and place k in the second
// list is 256 * (k + 1). Reordering either list changes what a number already packed into an entry
// means.
const char* const kOwnActions[] = {"point", "delete-last", "finish", "quit", "menu", "help"};

const char* const kFurtherActions[kCadFurtherActionCount] = {
    "select-all",        "select-next",      "select",           "select-clear",       "select-clear-all",
    "xor-select",        "input-grid-on",    "input-grid-off",   "toggle-input-grid",  "change-input-grid",
    "display-grid-on",   "display-grid-off", "toggle-display-grid", "change-display-grid", "pan-up",
    "pan-down",          "pan-left",         "pan-right",        "pan-pointer",        "pan-object",
    "zoom-up",           "zoom-down",        "zoom-all",         "zoom-rect",          "refresh",
};

int ModifierOffset(const KEvent* e)
{
    return (e->IsShiftDown() ? 1 : 0) + (e->IsControlDown() ? 2 : 0) + (e->IsAltDown() ? 4 : 0);
}

int SpecialKeyIndex(int number)
{
    if (number >= 1 && number <= 12)
        return 228 + 8 * (number - 1);   // function keys
    if (number >= 13 && number <= 16)
        return 196 + 8 * (number - 13);  // up, down, left, right
    if (number >= 17 && number <= 22)
        return 324 + 8 * (number - 17);  // page up, page down, home, end, insert, delete
    return 0;
}

// Packs the plain characters without gaps: digits take 73..82, capitals 83..108, small letters
// 109..134, control characters 135..160, escape 161, then space and punctuation up to 194. For
// example 'A' is 65 + 18 = 83. Codes 0 and 28..31 answer 0.
int CharacterIndex(int c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 18;
    if (c >= 'a' && c <= 'z')
        return c + 12;
    if (c >= '0' && c <= '9')
        return c + 25;
    if (c >= 1 && c <= 26)
        return c + 134;
    if (c == 27)
        return 161;
    if (c < 32)
        return 0;
    if (c == ' ')
        return 162;
    if (c >= '!' && c <= '/')
        return c + 130;
    if (c >= ':' && c <= '@')
        return c + 120;
    if (c >= '[' && c <= '`')
        return c + 94;
    switch (c) {
    case '{': return 191;
    case '|': return 193;
    case '}': return 192;
    case '~': return 194;
    default: return 0;
    }
}

}  // namespace

int KCadBindingIndex(const KEvent* e)
{
    if (e->IsPointerEvent()) {
        const int button = e->Button();
        if (button == 0 || e->type == kEvMouseMove)
            return 0;
        // Shift with a press of button 2 gives 25 + 0 + 1 = 26; Control with its release gives 25
        // + 9 + 2 = 36.
        const int base = 1 + 24 * (button - 1);
        const int offset = e->type == kEvButtonDown ? 0 : e->type == kEvButtonUp ? 9 : 17;
        return base + offset + ModifierOffset(e);
    }
    if (e->type != kEvKeyInput)
        return 0;
    const std::uint16_t code = e->KeyCode();
    if ((code & kKeySpecial) != 0) {
        const int index = SpecialKeyIndex(code & 0xFF);
        return index != 0 ? index + ModifierOffset(e) : 0;
    }
    const int c = code & 0xFF;
    if (c == 127)
        return 364 + ModifierOffset(e);   // the delete character is the delete key
    // No modifier offset is added, because the code itself already differs between 'a', 'A' and a
    // control character.
    return c >= 128 ? 0 : CharacterIndex(c);
}

int KCadActionNumber(const char* name)
{
    if (name == nullptr)
        return 0;
    for (int i = 0; i < 6; ++i)
        if (std::strcmp(name, kOwnActions[i]) == 0)
            return i + 1;
    for (int k = 0; k < kCadFurtherActionCount; ++k)
        if (std::strcmp(name, kFurtherActions[k]) == 0)
            return 256 * (k + 1);
    return std::strcmp(name, "ignore-next-up") == 0 ? kCadActionIgnoreNextUp : 0;
}

const char* KCadActionName(int number)
{
    if (number >= 1 && number <= 6)
        return kOwnActions[number - 1];
    // For 512 the remainder is 0 and the quotient 2, so the answer is "select-next"; 32768 gives
    // quotient 128, beyond 25, and falls through to the last test.
    if (number % 256 == 0 && number / 256 >= 1 && number / 256 <= kCadFurtherActionCount)
        return kFurtherActions[number / 256 - 1];
    return number == kCadActionIgnoreNextUp ? "ignore-next-up" : nullptr;
}

std::uintptr_t KCadBindingTable::MessageEntry(KHandlerMessage* message)
{
    // The tag needs a pointer whose low 3 bits are zero, since MessageOf clears those bits to get
    // the address back.
    return reinterpret_cast<std::uintptr_t>(message) | 2;
}

std::uintptr_t KCadBindingTable::LinkEntry(std::uintptr_t further)
{
    return reinterpret_cast<std::uintptr_t>(new std::uintptr_t(further)) | 3;
}

KHandlerMessage* KCadBindingTable::MessageOf(std::uintptr_t entry)
{
    return reinterpret_cast<KHandlerMessage*>(entry & ~static_cast<std::uintptr_t>(7));
}

KCadBindingTable::~KCadBindingTable()
{
    for (std::uintptr_t entry : entries_)
        Destroy(entry);
}

void KCadBindingTable::Destroy(std::uintptr_t entry)
{
    // A link's inner word is destroyed before the cell that holds it, and the recursion follows a
    // chain of links to its end. Words with tag 0 or 1 own no memory.
    if (Tag(entry) == 2) {
        delete MessageOf(entry);
    } else if (Tag(entry) == 3) {
        auto* further = reinterpret_cast<std::uintptr_t*>(entry & ~static_cast<std::uintptr_t>(7));
        Destroy(*further);
        delete further;
    }
}

void KCadBindingTable::Set(int index, std::uintptr_t entry)
{
    // A negative index stores nothing and leaves the entry with the caller. Growing the table
    // fills the new slots with 0, whose tag marks them empty.
    if (index < 0)
        return;
    if (static_cast<std::size_t>(index) >= entries_.size())
        entries_.resize(static_cast<std::size_t>(index) + 1, 0);
    Destroy(entries_[static_cast<std::size_t>(index)]);
    entries_[static_cast<std::size_t>(index)] = entry;
}

std::uintptr_t KCadBindingTable::At(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < entries_.size() ? entries_[static_cast<std::size_t>(index)] : 0;
}
