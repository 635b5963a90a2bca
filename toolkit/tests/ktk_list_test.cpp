// List widgets: sorting, selection rules per kind, radio lists' current item, check list layout.
#include "toolkit/tests/ktk_fake_platform.h"

#include "geometry/kgeo_text.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_list.h"

#include <gtest/gtest.h>

namespace {

// Exercises the list widgets through their public calls and compares the results with item texts,
// selection arrays and the call log of the fake platform. The two helpers turn a list into plain
// vectors: one reads the texts in item order, the other the selected flags, so that a whole list
// is checked in one comparison. The tests build their lists on the stack, fill them, then change
// selection or items and look again. Where a test reads the log or a button's peer, it checks what
// reached the platform side, not just the widget's own record.
class KtkListTest : public ToolkitTest {
protected:
    static std::vector<std::string> Texts(const KtkListBase& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.emplace_back(list.GetItemText(i));
        return out;
    }
    static std::vector<int> States(const KtkListBase& list)
    {
        // GetSelection fills one int per item through the bare pointer, so the vector must already
        // have the list's full length. Given null instead, as in the single selection test, it
        // only returns an index.
        std::vector<int> states(static_cast<std::size_t>(list.GetItemCount()));
        list.GetSelection(states.data());
        return states;
    }
};

TEST_F(KtkListTest, SortedListsPutANewTextBeforeEqualOnes)
{
    KtkListBox list(0, 0, 0, 0, 1, 1, 0);
    list.AppendItem("b", "first b");
    list.AppendItem("a", nullptr);
    list.AppendItem("b", "second b");
    // The second "b" goes in front of the first, giving "a", second b, first b, which is why the
    // keys are looked for at 1 and 2.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_STREQ(list.GetItemKey(1), "second b");
    EXPECT_EQ(list.FindItem("first b"), 2);
    EXPECT_EQ(list.FindItem(nullptr), 0);       // the first item without a key
    EXPECT_EQ(list.FindItem("none"), -1);
    // The peer gets the sorted index, 1, although the item was appended when the list held two.
    EXPECT_TRUE(platform.log.Has("list.InsertItem b 1"));
    // The function answers 1 when the first text compares lower and 0 otherwise. That turns the
    // order round, so "c" lands at the front.
    list.SetCompare([](const char* a, const char* b) { return KgeoStrCompare(a, b) < 0 ? 1 : 0; });
    list.AppendItem("c", nullptr);
    EXPECT_EQ(Texts(list).front(), "c");
}

TEST_F(KtkListTest, SingleSelectionRules)
{
    KtkOptionList list(0, 0, 0, 0, 0, 0, 0);
    for (const char* t : {"a", "b", "c"})
        list.AppendItem(t, nullptr);
    list.SetItemSelectable(2, 0);
    list.SetSelected(0, 1);
    // Item 0 was selected just before, so a refused request still costs a single selection list
    // its old selection.
    list.SetSelected(2, 1);     // unselectable: every item ends unselected
    EXPECT_EQ(States(list), (std::vector<int>{0, 0, 0}));
    list.SetSelected(1, 1);
    EXPECT_EQ(list.GetSelection(nullptr), 1);
    list.SetSelected(5, 1);     // past the end: nothing
    EXPECT_EQ(list.GetSelection(nullptr), 1);
    list.SetSelected(-1, 1);    // clears every selection
    EXPECT_EQ(list.GetSelection(nullptr), -1);
    // The -1 is passed on to the peer too, so the native list is told to clear as well.
    EXPECT_TRUE(platform.log.Has("list.SetSelected -1 1"));
}

TEST_F(KtkListTest, MultipleSelectionChangesOnlyTheIndexedItem)
{
    KtkListBox list(0, 0, 0, 1, 0, 1, 0);
    for (const char* t : {"a", "b", "c"})
        list.AppendItem(t, nullptr);
    list.SetItemSelectable(1, 0);
    list.SetSelected(0, 1);
    // Here the refused item leaves the others alone, where a single selection list would have
    // cleared item 0.
    list.SetSelected(1, 1);
    list.SetSelected(2, 1);
    EXPECT_EQ(States(list), (std::vector<int>{1, 0, 1}));
    list.RemoveItem(0);
    list.RemoveItem(7);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(platform.log.Has("list.RemoveItem 0"));
}

TEST_F(KtkListTest, RadioListsKeepOneCurrentItem)
{
    KtkRadioList radio(0, 4, 0);
    for (const char* t : {"a", "b", "c", "d", "e"})
        radio.AppendItem(t, nullptr);
    radio.SetSelected(3, 1);
    radio.SetSelected(-1, 1);         // outside the list: nothing
    EXPECT_EQ(radio.GetCurrentIndex(), 3);
    radio.SetSelected(1, 1);
    EXPECT_EQ(States(radio), (std::vector<int>{0, 1, 0, 0, 0}));
    // The button of the former item must be switched off too, not just the list's index moved.
    EXPECT_EQ(static_cast<KtkButton*>(radio.ButtonAt(3))->GetState(), 0);
    radio.SetSelected(3, 1);
    radio.RemoveItem(1);
    // "d" stays current; removing item 1 in front of it moves its index from 3 to 2.
    EXPECT_EQ(radio.GetCurrentIndex(), 2);
    EXPECT_EQ(radio.ChildCount(), 4);
    radio.SetSelected(2, 0);
    EXPECT_EQ(radio.GetCurrentIndex(), -1);
}

// Regression: removing the current item left its index (now another item's), and removing
// every item made item 0 current, so a refill selected it.
TEST_F(KtkListTest, RemovingTheCurrentRadioItemLeavesNoneCurrent)
{
    KtkRadioList radio(0, 4, 0);
    for (const char* t : {"a", "b", "c", "d"})
        radio.AppendItem(t, nullptr);
    radio.SetSelected(3, 1);
    radio.RemoveItem(3);
    EXPECT_EQ(radio.GetCurrentIndex(), -1);
    radio.SetSelected(0, 1);
    radio.RemoveAllItems();
    EXPECT_EQ(radio.GetCurrentIndex(), -1);
    EXPECT_EQ(radio.ChildCount(), 0);
    // A current index left at 0 by the removal would make this new item selected once the list is
    // shown.
    radio.AppendItem("x", nullptr);
    radio.Show();
    EXPECT_EQ(radio.IsItemSelected(0), 0);
}

TEST_F(KtkListTest, CheckListsLayOutTheirButtons)
{
    KtkCheckList row(1, 4, 0);
    row.SetSpacing(1);
    row.AppendItem("a", nullptr);
    row.AppendItem("b", nullptr);
    PeerOf<FakeButtonPeer>(row.ButtonAt(0)->AsObject())->preferred = {40, 20};
    PeerOf<FakeButtonPeer>(row.ButtonAt(1)->AsObject())->preferred = {60, 20};
    KgeoPoint size{0, 0};
    row.AdjustSize(size);
    // The widths 40 and 60 plus 4 give 104, and the height 20 plus 2 gives 22, which fits one unit
    // of spacing on both sides of each button.
    EXPECT_EQ(size, (KgeoPoint{104, 22}));
    row.Resize({110, 30});
    row.LayoutItems();
    EXPECT_EQ(*row.ButtonAt(0)->GetPosition(), (KgeoPoint{4, 5}));
    // The first button covers 4 to 44 and one unit of spacing puts the second at 45. Vertically,
    // (30 - 20) / 2 gives 5 for both.
    EXPECT_EQ(*row.ButtonAt(1)->GetPosition(), (KgeoPoint{45, 5}));
    row.SetSelected(1, 1);     // a check list does not look at selectability
    row.SetSelected(0, 1);
    EXPECT_EQ(States(row), (std::vector<int>{1, 1}));
    row.SetItemSelectable(0, 0);
    EXPECT_EQ(row.ButtonAt(0)->IsEnabledFlag(), 0);
}

TEST_F(KtkListTest, BitmapItemsOfCheckListsReadBitmap)
{
    KtkCheckList column(0, 0, 1);
    column.AppendItem("z", nullptr);
    column.AddBitmapItem(KtkCreateBitmap(), "key", 0);     // never sorted: goes where it is put
    EXPECT_STREQ(column.GetItemText(0), "bitmap");
    EXPECT_EQ(column.GetItem(0)->bitmap, nullptr);          // the button owns the picture
    EXPECT_NE(static_cast<KtkButton*>(column.ButtonAt(0))->GetBitmap(), nullptr);
}

TEST_F(KtkListTest, OptionListBackgroundAndVisibleSize)
{
    KtkOptionList list(0, 0, 0, 0, 1, 0, 0);
    KtkColor* style = list.GetBackground();
    KtkColor own(1, 2, 3);
    list.SetBackgroundColor(&own);
    // The pointers are compared, not the colour values: null must bring back the very object the
    // list started with.
    EXPECT_NE(list.GetBackground(), style);
    list.SetBackgroundColor(nullptr);
    EXPECT_EQ(list.GetBackground(), style);
    EXPECT_EQ(list.GetCurrentIndex(), -1);
    list.SetVisibleSize(12, 4);
    EXPECT_EQ(list.GetVisibleColumns(), 12);
    EXPECT_EQ(list.GetVisibleRows(), 4);
}

}  // namespace
