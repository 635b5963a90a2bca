// Key names, key-event names, accelerator texts and the key-binding table.
#include "ui/kui_key.h"

#include "toolkit/ktk_event.h"
#include "toolkit/ktk_message_stream.h"
#include "ui/kui_action.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

namespace {

// Checks key names, builds them from toolkit events, parses accelerator texts and binds names to
// actions. Bind normalises a name, validates it, then adds a binding or replaces the action of an
// existing one; Action looks a name up. Bindings are grouped by KuiKeyBindingHash: the table maps
// each hash to the first binding of a linked list, which Find, Add and the destructor walk.
constexpr const char* kSpecialNames[] = {"Up",     "Down",     "Right", "Left", "PageUp", "PageDown",
                                         "Home",   "End",      "Insert", "Delete", "Return", "Escape"};
// Names of the special codes 13 to 22.
constexpr const char* kSpecialCodeNames[] = {"Up",       "Down", "Left", "Right",  "PageUp",
                                             "PageDown", "Home", "End",  "Insert", "Delete"};

bool isSpecialName(const char* name)
{
    for (const char* special : kSpecialNames) {
        if (KStrCaseCmp(name, special) == 0)
            return true;
    }
    return false;
}

// Modifier word and key part of a name of the form word+key (the first "+"), checked by the word's rule.
bool isModifiedName(const char* name)
{
    // Splitting at the first plus keeps the plus key itself usable: "Ctrl++" gives the word Ctrl
    // and the key "+".
    const char* plus = std::strchr(name, '+');
    if (!plus)
        return false;
    const std::string word(name, static_cast<std::size_t>(plus - name));
    const char* key = plus + 1;
    if (word == "Ctrl" || word == "Alt")
        return KuiIsPrintableKeyName(key) || KuiIsFunctionKeyName(key);
    if (word == "Shift")
        return KuiIsFunctionKeyName(key);
    return false;
}

// Advances text past a word of n characters and its separator, never past the end of the text.
const char* skipWord(const char* text, std::size_t n)
{
    text += n;
    return *text ? text + 1 : text;
}

}  // namespace

int KuiIsFunctionKeyName(const char* name)
{
    const std::size_t length = name ? std::strlen(name) : 0;
    if (length < 2 || length > 3 || name[0] != 'F')
        return 0;
    int number = 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        number = number * 10 + (name[i] - '0');
    }
    // Two digits can reach 99, so the range is tested last: "F12" passes, "F0" and "F13" do not.
    return number >= 1 && number <= 12;
}

int KuiIsPrintableKeyName(const char* name)
{
    if (!name || std::strlen(name) != 1)
        return 0;
    // Read as signed, bytes from 128 up are negative and fail together with the control
    // characters; a space passes.
    const int code = static_cast<signed char>(name[0]);
    return code >= 32 && code != 127;
}

int KuiIsValidKeyName(const char* name)
{
    const char* text = name ? name : "";
    // A lone character such as "a" is refused. Modifier words and F names must match in case, the
    // special names below need not.
    if (std::strlen(text) < 20 && (KuiIsFunctionKeyName(text) || isModifiedName(text)))
        return 1;
    if (isSpecialName(text))
        return 1;
    KtkMessageStream << "Error: KuiWindow: Keyname " << text << " not valid.  Action not set.\n" << std::flush;
    return 0;
}

const char* KuiKeyEventName(KString& out, const KtkEvent& event)
{
    char key[8] = {};
    const char* keyName = key;
    if (event.key.IsSpecial()) {
        const int code = event.key.SpecialCode();
        if (code >= 1 && code <= 12)
            std::snprintf(key, sizeof key, "F%d", code);
        else if (code >= 13 && code <= 22)
            keyName = kSpecialCodeNames[code - 13];
        else
            keyName = "other";
    } else {
        const int c = event.key.AsciiChar();
        // Codes 13 and 27 are also what Ctrl+M and Ctrl+[ produce, so with Ctrl held they take the
        // + 64 step instead: 13 becomes 77, "M".
        const bool control = event.modifiers & KtkModControl;
        if (c == 13 && !control)
            keyName = "Return";
        else if (c == 27 && !control)
            keyName = "Escape";
        else
            key[0] = static_cast<char>(c > 31 ? c : c + 64);
    }
    out.Assign("");
    // At most one prefix is written: Shift hides Ctrl, and Ctrl hides Alt.
    if (event.modifiers & KtkModShift)
        out.Append("Shift+");
    else if (event.modifiers & KtkModControl)
        out.Append("Ctrl+");
    else if (event.modifiers & KtkModAlt)
        out.Append("Alt+");
    out.Append(keyName);
    return out.Text();
}

int KuiKeyBindingHash(const char* name)
{
    int sum = 0;
    for (const char* p = name; p && *p; ++p)
        sum += static_cast<signed char>(*p);
    // "F1" sums to 70 + 49 = 119 and gives 8. Names with the same characters in another order
    // collide, so Find must still compare texts.
    return sum % 37;
}

// "Ctrl+F5" loses five characters, leaving "F5": KtkModControl and special key 5. A rest that
// names no special key gives its first character unchanged, which is 0 when the rest is empty.
void KuiParseAccelerator(int* modifier, KtkKey* key, const char* text)
{
    const char* rest = text ? text : "";
    *modifier = 0;
    if (KStrNCaseCmp(rest, "Ctrl", 4) == 0) {
        *modifier = KtkModControl;
        rest = skipWord(rest, 4);
    }
    if (KStrNCaseCmp(rest, "Alt", 3) == 0) {
        *modifier = KtkModAlt;
        rest = skipWord(rest, 3);
    }
    if (KStrNCaseCmp(rest, "Shift", 5) == 0) {
        *modifier = KtkModShift;
        rest = skipWord(rest, 5);
    }
    for (int n = 1; n <= 12; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "F%d", n);
        if (KStrCaseCmp(rest, name) == 0) {
            *key = KtkKey::MakeSpecial(n);
            return;
        }
    }
    if (KStrCaseCmp(rest, "Del") == 0 || KStrCaseCmp(rest, "Delete") == 0)
        *key = KtkKey::MakeSpecial(KtkKeyDelete);
    else
        *key = KtkKey(static_cast<unsigned char>(rest[0]));
}

KString KuiNormalizeKeyText(const char* text)
{
    KString copy(text);
    const int n = copy.Length();
    char* t = copy.Text();
    // "Ctrl+a" becomes "Ctrl+A", the spelling KuiKeyEventName builds from control code 1 (1 + 64 =
    // 65). "Alt+F5" is untouched, as its plus is not second to last.
    if (n >= 2 && t[n - 2] == '+' && t[n - 1] >= 'a' && t[n - 1] <= 'z')
        t[n - 1] = static_cast<char>(t[n - 1] - 'a' + 'A');
    return copy;
}

// ---- the key-binding table ----

KuiKeyBindings::~KuiKeyBindings()
{
    if (!table_)
        return;
    // The visitor may delete the bindings because the map holds only pointers to them and frees
    // just its own entries.
    table_->ForEach([](const HashKey&, KuiKeyBinding* first) {
        for (KuiKeyBinding* b = first; b;) {
            KuiKeyBinding* next = b->next;
            KuiReleaseRef(b->action);
            delete b;
            b = next;
        }
    });
}

KuiHashMap<KuiKeyBindings::HashKey, KuiKeyBinding*>& KuiKeyBindings::table()
{
    // Made on first use, even by a lookup. A request for 37 is rounded up to 64 buckets.
    if (!table_)
        table_ = std::make_unique<KuiHashMap<HashKey, KuiKeyBinding*>>(37);
    return *table_;
}

void KuiKeyBindings::Bind(const char* name, KuiAction* action, int replace)
{
    // Normalised first, so that the check, the lookup and the stored name share one spelling.
    const KString copy = KuiNormalizeKeyText(name);
    if (!KuiIsValidKeyName(copy.Text()))
        return;
    KuiKeyBinding* binding = Find(copy.Text());
    if (!binding)
        Add(copy.Text(), action);
    else if (replace)
        ReplaceAction(binding, action);
    else
        KtkMessageStream << "Error: KuiWindow: Keyname " << copy.Text()
                         << " already defined.  Scheme action not set.\n"
                         << std::flush;
}

KuiKeyBinding* KuiKeyBindings::Find(const char* name)
{
    KuiKeyBinding* first = nullptr;
    table().Find(HashKey{KuiKeyBindingHash(name)}, &first);
    for (KuiKeyBinding* b = first; b; b = b->next) {
        if (KStrCaseCmp(b->name.Text(), name) == 0)
            return b;
    }
    return nullptr;
}

void KuiKeyBindings::Add(const char* name, KuiAction* action)
{
    auto* binding = new KuiKeyBinding{nullptr, KString(name), KuiAddRef(action)};
    const HashKey key{KuiKeyBindingHash(name)};
    KuiKeyBinding* first = nullptr;
    // Only a new hash gets a map entry. A second entry for the same hash would be found first and
    // hide the existing list, so later bindings are appended to its tail.
    if (!table().Find(key, &first)) {
        table().Insert(key, binding);
        return;
    }
    while (first->next)
        first = first->next;
    first->next = binding;
}

void KuiKeyBindings::ReplaceAction(KuiKeyBinding* binding, KuiAction* action) { KuiAssignRef(binding->action, action); }

KuiAction* KuiKeyBindings::Action(const char* name)
{
    // The caller gets no reference of its own to the action.
    KuiKeyBinding* binding = Find(name);
    return binding ? binding->action : nullptr;
}
