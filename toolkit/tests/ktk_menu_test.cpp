// Menus: item kinds, positions given to the peer, look-ups, radio and check items, accelerators and their
// text, menu bars with a help menu.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_menu.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Drives menus and menu bars and checks both what they answer and which calls, with which
// positions, reach the fake peers. Each test starts with an empty menu, created after the base
// fixture is set up and deleted before it is torn down, so the menu never outlives that setting.
// Several tests clear the platform log after filling the menu, so that the exact list of calls
// belongs to the one step under test. Accelerator tests use menu items on their own, without a
// menu around them.
class KtkMenuTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        menu = KtkCreateMenu();
    }
    void TearDown() override
    {
        delete menu;
        ToolkitTest::TearDown();
    }
    KtkMenu* menu = nullptr;
};

TEST_F(KtkMenuTest, ItemKindsAndPositions)
{
    // AddItem returns the menu, which allows the chain. Flags 3, 5 and 6 all end as plain
    // commands, while 4 makes a heading.
    menu->AddItem("a", 3, "a")->AddItem("b", 5, "b")->AddItem("c", 6, "c")->AddItem("h", 4, "h");
    EXPECT_EQ(menu->GetItemKind(0), KtkItemCommand);
    EXPECT_EQ(menu->GetItemKind("b"), KtkItemCommand);
    EXPECT_EQ(menu->GetItemKind("c"), KtkItemCommand);
    EXPECT_EQ(menu->GetItemKind("h"), KtkItemHeading);
    EXPECT_EQ(menu->GetItemKind("none"), KtkItemNone);
    EXPECT_EQ(menu->GetItemLabel("none"), nullptr);
    EXPECT_EQ(menu->IndexOf("none"), -1);
    platform.log.Clear();
    menu->InsertItem("z", 10, 0, "z");       // past the end: appended, the peer gets the count
    // With four items present, index 10 becomes 4, so the peer never sees a position past the end.
    EXPECT_EQ(platform.log.calls, std::vector<std::string>{"menu.InsertItem 4"});
    menu->InsertItem("first", 0, 0, nullptr);
    EXPECT_STREQ(menu->GetItemLabel(0), "first");
    EXPECT_EQ(menu->IndexOf(nullptr), 0);    // a null name matches a null or empty one
    // Index -1 means the last item for ItemAt, here "z" after "first", "a", "b", "c" and "h".
    // DeleteItemAt does not read -1 that way.
    EXPECT_EQ(menu->ItemAt(-1), menu->FindItem("z"));
    EXPECT_EQ(menu->GetItemCount(), 6);
}

// Regression: a negative index walked the children; it is refused like one past the end.
TEST_F(KtkMenuTest, DeletingOutsideTheItemsChangesNothing)
{
    menu->AddItem("a", 0, "a")->AddSeparator();
    platform.log.Clear();
    // The separator counts as an item, so the valid indices are 0 and 1, and 2 is the first one
    // outside.
    menu->DeleteItemAt(2);
    menu->DeleteItemAt(-1);
    menu->DeleteItemAt(-7);
    EXPECT_EQ(menu->GetItemCount(), 2);
    EXPECT_TRUE(platform.log.calls.empty());
    menu->DeleteItemAt(1);
    EXPECT_EQ(platform.log.calls, std::vector<std::string>{"menu.DeleteItem 1"});
    EXPECT_EQ(menu->GetItemCount(), 1);
}

TEST_F(KtkMenuTest, RadioItemsOfOneMenuFormOneGroup)
{
    menu->AddItem("A", 2, "a")->AddItem("B", 2, "b")->AddItem("C", 2, "c")->AddItem("K", 1, "k");
    menu->SetItemChecked(1, 1);
    platform.log.Clear();
    menu->SetItemChecked(2, 1);
    EXPECT_EQ(menu->GetCheckedRadioIndex(), 2);
    EXPECT_EQ(menu->IsItemChecked("b"), 0);
    // The three numbers are index, checked state and radio flag. Every radio item gets a call in
    // index order, even "A", which was not checked, while the check item "K" gets none.
    EXPECT_EQ(platform.log.calls,
              (std::vector<std::string>{"menu.CheckItem 0 0 1", "menu.CheckItem 1 0 1", "menu.CheckItem 2 1 1"}));
    platform.log.Clear();
    menu->SetItemChecked(2, 1);              // already set: no peer call
    EXPECT_TRUE(platform.log.calls.empty());
    // A radio item can be switched off directly, which leaves the group with no checked item and
    // the index at -1.
    menu->SetItemChecked("c", 0);
    EXPECT_EQ(menu->GetCheckedRadioIndex(), -1);
    menu->SetItemChecked("a", 1);
    EXPECT_EQ(menu->GetCheckedRadioIndex(), 0);
    menu->SetItemChecked("k", 1);
    EXPECT_EQ(menu->IsItemChecked(3), 1);
    EXPECT_TRUE(platform.log.Has("menu.CheckItem 3 1 0"));
}

TEST_F(KtkMenuTest, AcceleratorsMatchKeyStrokes)
{
    KtkMenuItem item("Save", 0, nullptr, "save");
    const KtkKey x('x');
    item.SetAccelerator(KtkModControl, &x);
    // Control with a letter can arrive as a control character: x is the 24th letter, so Ctrl+X is
    // character 24. The item must match this form as well as the plain letter.
    const KtkKey ctrlX(24);
    const KtkKey bigX('X');
    EXPECT_EQ(item.MatchesAccelerator(KtkModControl, &ctrlX), 1);
    EXPECT_EQ(item.MatchesAccelerator(KtkModControl, &bigX), 1);
    // Modifiers have to agree exactly; an additional Shift is enough to refuse the stroke,
    // although letter case alone does not matter.
    EXPECT_EQ(item.MatchesAccelerator(KtkModControl | KtkModShift, &bigX), 0);
    const KtkKey f5 = KtkKey::MakeSpecial(5);
    EXPECT_EQ(item.MatchesAccelerator(KtkModControl, &f5), 0);
    item.Disable();
    EXPECT_EQ(item.MatchesAccelerator(KtkModControl, &ctrlX), 0);
    KtkMenuItem special("Next", 0, nullptr, nullptr);
    special.SetAccelerator(0, &f5);
    EXPECT_EQ(special.MatchesAccelerator(0, &f5), 1);
    EXPECT_EQ(special.MatchesAccelerator(0, &x), 0);
}

TEST_F(KtkMenuTest, AcceleratorTextsFitTheirBuffer)
{
    // Modifiers 1, 2 and 4 give a prefix, but the combined values 3 and 5 give the key's text
    // alone. Special key 30 has no name, so only "Alt+" is left.
    const struct {
        int modifiers;
        KtkKey key;
        const char* text;
    } cases[] = {{1, KtkKey('S'), "Ctrl+S"},
                 {4, KtkKey::MakeSpecial(18), "Shift+PageDown"},
                 {0, KtkKey::MakeSpecial(10), "F10"},
                 {2, KtkKey::MakeSpecial(30), "Alt+"},
                 {3, KtkKey('x'), "x"},
                 {5, KtkKey::MakeSpecial(22), "Delete"}};
    for (const auto& c : cases) {
        KtkMenuItem item("i", 0, nullptr, nullptr);
        item.SetAccelerator(c.modifiers, &c.key);
        char buffer[KtkAcceleratorTextMax];
        // The returned length leaves out the closing null character.
        EXPECT_EQ(item.FormatAccelerator(buffer, sizeof buffer), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text);
    }
    KtkMenuItem item("i", 0, nullptr, nullptr);
    const KtkKey pageDown = KtkKey::MakeSpecial(18);
    item.SetAccelerator(KtkModShift, &pageDown);
    // Five bytes hold four characters and the closing null, so "Shift+PageDown" is cut to "Shif"
    // and the result is 4.
    char small[5];
    EXPECT_EQ(item.FormatAccelerator(small, sizeof small), 4);     // cut to fit, never past the buffer
    EXPECT_STREQ(small, "Shif");
    KtkMenuItem none("n", 0, nullptr, nullptr);
    // The buffer starts with other text, so the check shows that an item without an accelerator
    // still writes an empty string.
    char buffer[KtkAcceleratorTextMax] = "junk";
    EXPECT_EQ(none.FormatAccelerator(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(KtkMenuTest, CascadesOwnTheirSubmenuAndPassOnEnabling)
{
    KtkMenu* sub = KtkCreateMenu();
    menu->AddCascade("More", sub, "more");
    EXPECT_STREQ(sub->GetTitle(), "More");
    // The menu is the submenu's parent, yet its one child is the cascade item.
    EXPECT_EQ(sub->GetParent(), menu);
    EXPECT_EQ(menu->ChildCount(), 1);          // the submenu is no child of the menu
    EXPECT_EQ(menu->GetItemKind("more"), KtkItemCascade);
    menu->SetItemEnabled("more", 0);
    EXPECT_EQ(sub->IsEnabled(), 0);
    EXPECT_TRUE(platform.log.Has("menu.EnableItem 0 0"));
}

TEST_F(KtkMenuTest, TheHelpMenuStaysLast)
{
    KtkMenuBar* bar = KtkCreateMenuBar();
    KtkMenu* file = KtkCreateMenu();
    KtkMenu* help = KtkCreateMenu();
    bar->AddMenu("File", file);
    bar->SetHelpMenu("Help", help);
    bar->AddMenu("Edit", KtkCreateMenu());
    KtkMenu* view = KtkCreateMenu();
    bar->InsertMenu("View", view, 0);
    EXPECT_EQ(bar->GetMenuCount(), 4);
    EXPECT_EQ(bar->MenuAt(0), view);
    EXPECT_EQ(bar->MenuAt(3), help);
    KtkMenu* newHelp = KtkCreateMenu();
    // The replaced help menu is handed back and no longer belongs to the bar, so the test deletes
    // it itself below.
    EXPECT_EQ(bar->SetHelpMenu("?", newHelp), help);
    EXPECT_EQ(bar->GetMenuCount(), 4);
    EXPECT_EQ(bar->MenuAt(3), newHelp);
    delete help;
    bar->Disable();
    EXPECT_EQ(file->IsEnabled(), 0);
    // Disabling the bar reaches its menus but leaves the bar's own flag at 1.
    EXPECT_EQ(bar->IsEnabledFlag(), 1);
    bar->RemoveMenuAt(-1);
    bar->RemoveMenuAt(4);
    EXPECT_EQ(bar->GetMenuCount(), 4);
    bar->RemoveMenuAt(3);
    EXPECT_EQ(bar->GetHelpMenu(), nullptr);
    // Unlike ItemAt of a menu, MenuAt gives null for -1 and not the last entry.
    EXPECT_EQ(bar->MenuAt(-1), nullptr);
    delete bar;
}

}  // namespace
