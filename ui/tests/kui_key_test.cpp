// Key names: which names are valid, the name of a key event, accelerator texts, and the key bindings of a
// window (normalised names, duplicates, replacement, running).
#include "toolkit/ktk_event.h"
#include "ui/kui_key.h"
#include "ui/kui_window.h"
#include "ui/tests/kui_test_fixture.h"

#include <gtest/gtest.h>

TEST_F(UiTest, KeyNamesAreValidInTheirFormsOnly)
{
    struct Case {
        const char* name;
        int valid;
    };
    // The digits after F count by value, so F01 passes and F13 is too high. Named keys such as
    // pagedown match in any case, but f1 and ctrl+A fail. Shift is accepted with F2 and refused
    // with A, and two modifiers together are refused.
    const Case cases[] = {
        {"F1", 1},      {"F12", 1},     {"F01", 1},       {"F13", 0},        {"f1", 0},        {"F", 0},
        {"Ctrl+A", 1},  {"Ctrl+[", 1},  {"Alt+F4", 1},    {"Shift+F2", 1},   {"Shift+A", 0},   {"Ctrl+Up", 0},
        {"Ctrl+Alt+X", 0}, {"ctrl+A", 0}, {"a", 0},        {"Up", 1},         {"pagedown", 1},  {"ESCAPE", 1},
        {"Return", 1},  {"Alt+Home", 0}, {"Ctrl+\x7f", 0}, {"Ctrl+\xe9", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KuiIsValidKeyName(c.name), c.valid) << c.name;
        // The messages are taken on each turn, so a refused name is compared with its own
        // complaint and not with those of earlier rows.
        const std::string messages = TakeMessages();
        if (c.valid)
            EXPECT_EQ(messages, "") << c.name;
        else
            EXPECT_EQ(messages, std::string("Error: KuiWindow: Keyname ") + c.name + " not valid.  Action not set.\n");
    }
}

TEST(KuiKeyEventName, OneModifierAndTheKey)
{
    struct Case {
        KtkKey key;
        int modifiers;
        const char* name;
    };
    // With Control, codes 1 and 13 are named by the letter 64 places up: 13 + 64 = 77 is M, while
    // a plain 13 is Return. When Control and Shift are both down only Shift is named, and the
    // two-byte key comes out as @.
    const Case cases[] = {
        {KtkKey::MakeSpecial(5), 0, "F5"},         {KtkKey::MakeSpecial(5), KtkModShift, "Shift+F5"},
        {KtkKey::MakeSpecial(18), 0, "PageDown"},  {KtkKey::MakeSpecial(30), 0, "other"},
        {KtkKey(13), 0, "Return"},                 {KtkKey(13), KtkModControl, "Ctrl+M"},
        {KtkKey(27), KtkModAlt, "Alt+Escape"},     {KtkKey(1), KtkModControl, "Ctrl+A"},
        {KtkKey('s'), KtkModControl | KtkModShift, "Shift+s"}, {KtkKey(0x82, 0xa0), 0, "@"},
        {KtkKey('x'), 0, "x"},
    };
    for (const Case& c : cases) {
        KtkEvent event(KtkEv::KeyPress);
        event.key = c.key;
        event.modifiers = c.modifiers;
        KString name;
        EXPECT_STREQ(KuiKeyEventName(name, event), c.name);
    }
}

TEST(KuiParseAccelerator, TheLastModifierWordAndTheKey)
{
    struct Case {
        const char* text;
        int modifier;
        KtkKey key;
    };
    // The modifier is 1 for Ctrl, 2 for Alt, 4 for Shift and 0 for none. A later word replaces an
    // earlier one, so Ctrl+Alt+X gives 2 and not 3. Home is not taken as a named key here: only
    // its first letter, H, is used.
    const Case cases[] = {
        {"Ctrl+S", 1, KtkKey('S')},           {"alt+Home", 2, KtkKey('H')},
        {"Ctrl+Alt+X", 2, KtkKey('X')},       {"Shift+F2", 4, KtkKey::MakeSpecial(2)},
        {"F12", 0, KtkKey::MakeSpecial(12)},  {"Del", 0, KtkKey::MakeSpecial(KtkKeyDelete)},
        {"Ctrl+delete", 1, KtkKey::MakeSpecial(KtkKeyDelete)}, {"Ctrl", 1, KtkKey(0)},   // the text ends at the word
    };
    for (const Case& c : cases) {
        // Starting from -1 makes a modifier that was never written fail even in the rows that
        // expect 0.
        int modifier = -1;
        KtkKey key;
        KuiParseAccelerator(&modifier, &key, c.text);
        EXPECT_EQ(modifier, c.modifier) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
    }
}

TEST_F(UiTest, KeyBindingsOfAWindow)
{
    StartSession();
    // Messages from starting the session are dropped, because the exact comparison below would
    // otherwise include them.
    TakeMessages();
    auto* window = new KuiWindow;
    window->AddRef();
    // The check inside the action runs only when the binding does: no action target is current
    // during a key binding.
    auto* save = new FunctionAction([&] { EXPECT_EQ(KuiCurrentActionTarget(), nullptr); });
    window->BindKey("Ctrl+s", save, 0);   // bound as Ctrl+S
    EXPECT_EQ(window->KeyBindingAction("Ctrl+S"), save);
    EXPECT_EQ(window->RunKeyBinding("Ctrl+S"), 1);
    EXPECT_EQ(save->runs, 1);
    EXPECT_EQ(window->RunKeyBinding("F5"), 0);

    // The test holds its own reference, so other stays valid through the rebinding and after the
    // window is released.
    auto* other = new FunctionAction;
    other->AddRef();
    window->BindKey("Ctrl+S", other, 0);
    EXPECT_EQ(TakeMessages(), "Error: KuiWindow: Keyname Ctrl+S already defined.  Scheme action not set.\n");
    EXPECT_EQ(window->KeyBindingAction("Ctrl+S"), save);
    // The last argument decides about a name already bound: 0 keeps the old action and reports an
    // error, 1 replaces it. The test holds no reference to save, so save must not be used after
    // this line.
    window->BindKey("Ctrl+S", other, 1);
    EXPECT_EQ(window->KeyBindingAction("Ctrl+S"), other);
    // An invalid name leaves no binding behind; its complaint is discarded below.
    window->BindKey("Shift+A", other, 0);
    EXPECT_EQ(window->FindKeyBinding("Shift+A"), nullptr);
    TakeMessages();

    // F5, Up and PageDown share one chain; look-ups compare without regard to case within their chain only.
    for (const char* name : {"F5", "Up", "PageDown"})
        window->AddKeyBinding(name, nullptr);
    for (const char* name : {"F5", "Up", "PageDown", "uP"})
        EXPECT_NE(window->FindKeyBinding(name), nullptr) << name;
    EXPECT_STREQ(window->FindKeyBinding("uP")->name.Text(), "Up");
    EXPECT_EQ(window->FindKeyBinding("up"), nullptr);   // another chain
    // The answer is 0 both for a name without a binding, as with F5 earlier, and for a binding
    // that has no action.
    EXPECT_EQ(window->RunKeyBinding("Up"), 0);          // bound to no action

    RecordingMacro macro;
    KuiSetMacro(&macro);
    window->RunKeyBinding("Ctrl+S");
    // The order matters: the macro hears that the action was played before it gets the key's name
    // as window text.
    EXPECT_EQ(macro.calls, (std::vector<std::string>{"Played 1 0", "OnWindowText Ctrl+S"}));
    window->Release();
    other->Release();
}
