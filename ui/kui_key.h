// Key names of the UI layer and the key-binding table of a window.
//
// Keys travel as a toolkit key value (KtkKey: character or lead byte, trail byte, special code 1 to 22,
// special flag) with a modifier state (1 Ctrl, 2 Alt, 4 Shift). The layer speaks of keys by name:
//   valid names:  F1..F12 (also F01), Ctrl+<printable> or Alt+<printable>, Ctrl/Alt/Shift+F<n>, and the
//                 special names Up, Down, Right, Left, PageUp, PageDown, Home, End, Insert, Delete, Return,
//                 Escape (any case);
//   event names:  a key event is named with at most one modifier (Shift before Ctrl before Alt), so typed
//                 characters without a modifier and shifted special keys never match a binding.
// A window binds names to actions in a table of chains keyed by KuiKeyBindingHash; a name is found by the
// same letters and case that KuiKeyEventName produces (Ctrl+S, F5, Return).
// Menu accelerator texts ("Ctrl+S", "Alt+Home", "Del") become a modifier and a key for the toolkit menus.
#pragma once

#include "foundation/k_string.h"
#include "toolkit/ktk_key.h"
#include "ui/kui_hash_map.h"

#include <memory>

class KtkEvent;
class KuiAction;

int KuiIsFunctionKeyName(const char* name);
int KuiIsPrintableKeyName(const char* name);
// Reports an invalid name on the UI message stream and answers 0; 1 for a valid name.
int KuiIsValidKeyName(const char* name);
// The name of a key event (its key value and modifier state) into out; answers its text.
const char* KuiKeyEventName(KString& out, const KtkEvent& event);
// The sum of the name's bytes (signed) modulo 37.
int KuiKeyBindingHash(const char* name);
// The modifier (0, 1, 2 or 4; the last modifier word wins) and the key of an accelerator text.
void KuiParseAccelerator(int* modifier, KtkKey* key, const char* text);
// A copy of a key text whose last character, a lower-case letter after a "+", is made upper case
// (Ctrl+s becomes Ctrl+S).
KString KuiNormalizeKeyText(const char* text);

// One binding: a name and its action (counted; may be null), chained to the next binding of its hash.
struct KuiKeyBinding {
    KuiKeyBinding* next = nullptr;
    KString name;
    KuiAction* action = nullptr;
};

class KuiKeyBindings {
public:
    KuiKeyBindings() = default;
    ~KuiKeyBindings();
    KuiKeyBindings(const KuiKeyBindings&) = delete;
    KuiKeyBindings& operator=(const KuiKeyBindings&) = delete;

    // Binds the action to the (normalised) name; an invalid name, or a name already bound while replace
    // is 0, is reported on the UI message stream and changes nothing.
    void Bind(const char* name, KuiAction* action, int replace);
    // The binding whose name equals name without regard to case, in name's chain; null when none.
    KuiKeyBinding* Find(const char* name);
    void Add(const char* name, KuiAction* action);
    static void ReplaceAction(KuiKeyBinding* binding, KuiAction* action);
    KuiAction* Action(const char* name);

private:
    struct HashKey {
        int hash;
        std::uint32_t Hash() const { return static_cast<std::uint32_t>(hash); }
        bool operator==(const HashKey& other) const { return hash == other.hash; }
    };
    KuiHashMap<HashKey, KuiKeyBinding*>& table();

    std::unique_ptr<KuiHashMap<HashKey, KuiKeyBinding*>> table_;   // made on the first binding or look-up
};
