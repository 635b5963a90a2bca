// The controls of the UI layer on the recording platform: push buttons and check boxes (mnemonics, the
// pressed latch, realisations that follow each other), button lists by kind and their Scheme values, list
// boxes and option lists, counters, spacers and separators, scale bars, tab controls, tool bars and
// status bars.
#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_list.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "ui/kui_bitmap.h"
#include "ui/kui_counter.h"
#include "ui/kui_label.h"
#include "ui/kui_list_box.h"
#include "ui/kui_push_button.h"
#include "ui/kui_scale_bar.h"
#include "ui/kui_spacer.h"
#include "ui/kui_status_bar.h"
#include "ui/kui_tab_control.h"
#include "ui/kui_tool_bar.h"
#include "ui/tests/kui_layout_fixture.h"

#include <gtest/gtest.h>

#include <string>

using ControlsTest = LayoutTest;

namespace {

// The cast is unchecked, so the slot must hold a realised button; listOf asks the same of lists.
KtkButton* buttonOf(KuiObject* object, int slot) { return static_cast<KtkButton*>(object->GetWidget(slot)); }
KtkListBase* listOf(KuiObject* object, int slot) { return static_cast<KtkListBase*>(object->GetWidget(slot)); }

// Reads the selection as one state for each item. GetSelection writes into the caller's array, so
// the vector takes its size from ItemCount first.
std::vector<int> selection(KuiButtonList* list)
{
    std::vector<int> states(static_cast<std::size_t>(list->ItemCount()));
    list->GetSelection(states.data());
    return states;
}

}  // namespace

// ---- push buttons and check boxes ----

TEST_F(ControlsTest, AMnemonicFindsTheButtonWithoutRegardToCase)
{
    auto* print = Held(new KuiPushButton("&Print", nullptr, 2, 0, 0));
    auto* plain = Held(new KuiPushButton("Close", nullptr, 2, 0, 0));
    auto* both = Held(new KuiPushButton("A&&B", nullptr, 2, 0, 0));
    const int slot = RealizeNew(print);
    RealizeNew(plain);
    EXPECT_EQ(print->Mnemonic(), 'P');
    EXPECT_EQ(print->FindKeyTarget(slot, "p"), print->GetWidget(slot));
    EXPECT_EQ(print->FindKeyTarget(slot, "r"), nullptr);
    EXPECT_EQ(plain->Mnemonic(), '\0');
    // Without a mnemonic the stored character is '\0', which is also the first character of an
    // empty key text, so the two compare equal.
    EXPECT_EQ(plain->FindKeyTarget(0, ""), plain->GetWidget(0));   // only an empty key text matches
    // The character after the first ampersand is taken, and in "A&&B" that is the second
    // ampersand.
    EXPECT_EQ(both->Mnemonic(), '&');
    // An ampersand at the very end is followed by the terminator, so there is no mnemonic.
    EXPECT_EQ(KuiMnemonicChar("Ends&"), '\0');
}

TEST_F(ControlsTest, ButtonAlignmentsAndLabelLineEnds)
{
    const int expected[] = {0, 4, 4, 1, 4};   // UI codes 0 to 4: left, centre, centre, right, centre
    for (int code = 0; code <= 4; ++code) {
        auto* button = Held(new KuiPushButton("x", nullptr, code, 0, 0));
        const int slot = RealizeNew(button);
        EXPECT_EQ(buttonOf(button, slot)->GetAlignment(), expected[code]) << code;
    }
    auto* lines = Held(new KuiPushButton("one\ntwo\n\rthree", nullptr, 2, 0, 0));
    // A lone "\n" and the pair "\n\r" each become one "\r\n". Taken separately, the pair would
    // give an empty line between two and three.
    EXPECT_STREQ(lines->Label(), "one\r\ntwo\r\nthree");
}

TEST_F(ControlsTest, APressedButtonCannotBePressedByProgramButTheRecorderIsAsked)
{
    auto* action = new FunctionAction;
    auto* button = Held(new KuiPushButton("Go", action, 2, 0, 0));
    const int slot = RealizeNew(button);
    RecordingMacro macro;
    KuiSetMacro(&macro);
    EXPECT_EQ(button->Press(), 7);
    // Press leaves the action to the message loop, so the count is read after the deferred work
    // has run.
    RunDeferred();
    EXPECT_EQ(action->runs, 1);

    button->SetPressed(1);
    EXPECT_EQ(buttonOf(button, slot)->IsLatched(), 1);
    EXPECT_STREQ(button->SchemeValue(), "");
    // The button is latched now. The action's count stays at 1 after this press, while the
    // recorder still gets its second Played and OnPushButton.
    button->Press();
    RunDeferred();
    EXPECT_EQ(action->runs, 1);
    EXPECT_EQ(macro.calls, (std::vector<std::string>{"Played 1 0", "OnPushButton", "Played 1 0", "OnPushButton"}));

    button->SetClickWhilePressed(1);   // still shown pressed, but no longer latched against clicks
    EXPECT_EQ(buttonOf(button, slot)->IsLatched(), 0);
    EXPECT_EQ(buttonOf(button, slot)->GetState(), 1);
    const int later = RealizeNew(button);   // replayed onto a widget made later
    EXPECT_EQ(buttonOf(button, later)->GetState(), 1);
}

TEST_F(ControlsTest, ABitmapButtonInTwoWindowsGetsTwoToolkitBitmaps)
{
    auto* bitmap = Held(new KuiBitmap);
    auto* button = Held(new KuiPushButton(bitmap, nullptr, 2, 0, 0));
    const int a = RealizeNew(button);
    // The same button and bitmap are realised a second time, and each widget must have a toolkit
    // bitmap of its own.
    const int b = RealizeNew(button);
    ASSERT_NE(buttonOf(button, a)->GetBitmap(), nullptr);
    EXPECT_NE(buttonOf(button, a)->GetBitmap(), buttonOf(button, b)->GetBitmap());
    // A button made from a bitmap has no label to take a mnemonic from.
    EXPECT_EQ(button->Mnemonic(), '\0');
}

TEST_F(ControlsTest, CheckBoxesToggleAndEveryRealisationFollowsAClick)
{
    auto* box = Held(new KuiCheckBox("Mono", new FunctionAction, 0));
    // There is no widget yet, so the state must be kept in the control: two toggles bring it back
    // to unchecked.
    box->Toggle();
    box->Toggle();
    EXPECT_STREQ(box->SchemeValue(), "#f");
    const int a = RealizeNew(box);
    const int b = RealizeNew(box);
    // Only the first widget is changed. The click carries its state into the control, and the
    // control passes it on to the second widget, which got no event.
    buttonOf(box, a)->SetState(1);   // the user checks the first widget
    KtkEvent click(KtkEv::Click);
    click.target = box->GetWidget(a);
    toolkit->GetDispatcher()->Dispatch(&click);
    EXPECT_EQ(box->IsChecked(), 1);
    EXPECT_EQ(buttonOf(box, b)->GetState(), 1);
    EXPECT_EQ(static_cast<FunctionAction*>(box->GetAction())->runs, 1);
}

// ---- button lists ----

TEST_F(ControlsTest, SchemeValuesAndSelectedKeys)
{
    auto* list = Held(new KuiCheckList(nullptr, 1, 0));
    for (const char* key : {"a", "b", "c"})
        list->AppendTextItem(key, key);
    struct Case {
        std::vector<int> selected;
        const char* value;
    };
    const Case cases[] = {{{1}, "(b)"}, {{0, 2}, "(a c)"}, {{}, "()"}};
    for (const Case& c : cases) {
        // A check list keeps earlier choices, so each case starts by clearing them. Without this
        // the case {0, 2} would still contain item 1 and give "(a b c)".
        for (int i = 0; i < 3; ++i)
            list->SetSelected(i, 0);
        for (int i : c.selected)
            list->SetSelected(i, 1);
        EXPECT_STREQ(list->SchemeValue(), c.value);
    }

    auto* empty = Held(new KuiCheckList(nullptr, 1, 0));
    empty->AppendTextItem("x", "");
    empty->AppendTextItem("y", "");
    empty->SetSelected(0, 1);
    empty->SetSelected(1, 1);
    // Both selected keys are empty, so only the separator between them is left inside the
    // parentheses.
    EXPECT_STREQ(empty->SchemeValue(), "( )");
    EXPECT_STREQ(empty->SelectedKeys().Text(), "");

    // The key is long enough to show that the value is not cut at a small fixed size. The last
    // case above left nothing selected, so item 3 stands alone in the list.
    const std::string longKey(1500, 'k');
    list->AppendTextItem("long", longKey.c_str());
    list->SetSelected(3, 1);
    EXPECT_EQ(std::string(list->SchemeValue()), "(" + longKey + ")");
}

TEST_F(ControlsTest, ASchemeValueOutlivesOtherLists)
{
    // Regression: the value text was one buffer of the process, freed when any button list died.
    auto* kept = Held(new KuiRadioList(nullptr, 1, 0));
    kept->AppendTextItem("Millimeters", "mm");
    kept->SetSelected(0, 1);
    const char* value = kept->SchemeValue();
    // Counted by hand and not through Held, because this list has to die before the check at the
    // end while the text taken from kept is still in use.
    auto* other = new KuiCheckList(nullptr, 1, 0);
    other->AddRef();
    other->AppendTextItem("z", "z");
    other->SetSelected(0, 1);
    (void)other->SchemeValue();
    other->Release();
    EXPECT_STREQ(value, "(mm)");
}

TEST_F(ControlsTest, SelectionByKind)
{
    auto* radio = Held(new KuiRadioList(nullptr, 1, 0));
    auto* check = Held(new KuiCheckList(nullptr, 1, 0));
    for (KuiButtonList* list : {static_cast<KuiButtonList*>(radio), static_cast<KuiButtonList*>(check)}) {
        list->AppendTextItem("a", nullptr);
        list->AppendTextItem("b", nullptr);
        list->SetSelected(0, 1);
        // The second selection replaces the first in the radio list, giving 0 1, and joins it in
        // the check list, giving 1 1.
        list->SetSelected(1, 1);
    }
    EXPECT_EQ(selection(radio), (std::vector<int>{0, 1}));
    EXPECT_EQ(selection(check), (std::vector<int>{1, 1}));

    // In a radio list the index -1 clears the selection. The check list below rejects the same
    // index as an error.
    radio->SetSelected(-1, 0);
    EXPECT_EQ(selection(radio), (std::vector<int>{0, 0}));
    radio->SetSelected(2, 1);
    check->SetSelected(-1, 1);
    check->SetItemEnabled(5, 0);
    // Each message names the class whose method checked the index: SetItemEnabled was called on a
    // check list but reports as KuiButtonList. With two items, 2 is already the first index past
    // the end.
    EXPECT_EQ(TakeMessages(), "Error: KuiButtonList: invalid index=2\n"
                              "Error: KuiCheckList: invalid index=-1\n"
                              "Error: KuiButtonList: invalid index=5\n");

    radio->Choose(1, 0);   // a radio list's choice always selects
    EXPECT_EQ(selection(radio), (std::vector<int>{0, 1}));
    // A check list takes the state it is given, so item 0 goes off and item 1 stays: 1 1 becomes 0
    // 1. The rejected calls above changed nothing.
    check->Choose(0, 0);
    EXPECT_EQ(selection(check), (std::vector<int>{0, 1}));
}

TEST_F(ControlsTest, SortedInsertionKeysAndEveryRealisation)
{
    auto* list = Held(new KuiListBox(nullptr, 0, 0, 0, 1, 1));
    for (const char* label : {"b", "a", "c", "b"})
        list->AddItem(label, nullptr);
    std::string order;
    for (int i = 0; i < list->ItemCount(); ++i)
        order += list->GetItem(i)->label.Text();
    // Each item is put in its sorted place as it arrives: b, then ab, abc and abbc. The second b
    // is kept as an item of its own.
    EXPECT_EQ(order, "abbc");
    EXPECT_EQ(list->GetItem(1)->key, KString("b"));   // a text item without a key takes its label

    auto* bitmaps = Held(new KuiCheckList(nullptr, 0, 0));
    bitmaps->AppendBitmapItem(Held(new KuiBitmap), nullptr);
    EXPECT_EQ(bitmaps->GetItem(0)->key.Length(), 0);
    // Both widgets exist before the next items are added, so they can only show them if each
    // insertion is passed on to every realisation.
    const int a = RealizeNew(bitmaps);
    const int b = RealizeNew(bitmaps);
    bitmaps->AddTextItem("first", "f", 0);
    bitmaps->AddTextItem("last", "l", 99);   // past the end: appended in the items and the widgets
    // Index 0 put "f" before the bitmap item and 99 put "l" after it, which gives three items in
    // the same order in both widgets.
    for (int slot : {a, b}) {
        ASSERT_EQ(listOf(bitmaps, slot)->GetItemCount(), 3);
        EXPECT_STREQ(listOf(bitmaps, slot)->GetItemKey(0), "f");
        EXPECT_STREQ(listOf(bitmaps, slot)->GetItemKey(2), "l");
    }
    EXPECT_STREQ(bitmaps->GetItem(2)->key.Text(), "l");
}

// ---- list boxes and option lists ----

TEST_F(ControlsTest, VisibleRowsAndAlignments)
{
    auto* barred = Held(new KuiListBox(nullptr, 0, 0, 1, 1, 0));
    auto* plain = Held(new KuiListBox(nullptr, 0, 0, 0, 1, 0));
    const struct {
        KuiListBox* box;
        // A negative count becomes 0 with nothing added. A count of 2 becomes 3 in the box made
        // with a 1 as its fourth argument and stays 2 in the other.
        int rows, expected;
    } rows[] = {{barred, -5, 0}, {barred, 2, 3}, {plain, 2, 2}};
    for (const auto& c : rows) {
        c.box->SetVisibleRows(c.rows, 0);
        EXPECT_EQ(c.box->VisibleRows(), c.expected) << c.rows;
    }

    // The two kinds of list translate the same UI code differently: code 4 gives 0 in an option
    // list and 4 in a list box. Keep the two mappings apart when changing either.
    const struct {
        int code, option, listBox;
    } alignments[] = {{0, 0, 0}, {2, 4, 4}, {3, 1, 1}, {4, 0, 4}};
    for (const auto& c : alignments) {
        auto* option = Held(new KuiOptionList(nullptr, c.code, 1, 0, 0));
        auto* box = Held(new KuiListBox(nullptr, c.code, 0, 0, 1, 0));
        EXPECT_EQ(listOf(option, RealizeNew(option))->GetAlignment(), c.option) << c.code;
        EXPECT_EQ(listOf(box, RealizeNew(box))->GetAlignment(), c.listBox) << c.code;
    }
    auto* option = Held(new KuiOptionList(nullptr, 0, 1, 0, 0));
    // No row count was set on this list, so 3 is what the widget gets by default.
    EXPECT_EQ(listOf(option, RealizeNew(option))->GetVisibleRows(), 3);
}

TEST_F(ControlsTest, SingleAndMultipleSelectionListBoxes)
{
    auto* single = Held(new KuiListBox(nullptr, 0, 0, 0, 1, 0));
    auto* multiple = Held(new KuiListBox(nullptr, 0, 1, 0, 1, 0));
    for (KuiListBox* box : {single, multiple}) {
        for (const char* label : {"a", "b", "c"})
            box->AppendTextItem(label, nullptr);
    }
    single->Select(0);
    // In the single-selection box, choosing item 2 takes the selection away from item 0.
    single->Select(2);
    EXPECT_EQ(selection(single), (std::vector<int>{0, 0, 1}));
    multiple->SetSelected(5, 1);
    EXPECT_EQ(TakeMessages(), "Error: KuiListBox: invalid index=5\n");
    // With multiple selection each call adds to what is selected, and the rejected index 5 has
    // left no trace in the result.
    multiple->SetSelected(1, 1);
    multiple->SetSelected(2, 1);
    EXPECT_EQ(selection(multiple), (std::vector<int>{0, 1, 1}));
}

TEST_F(ControlsTest, AProgrammaticDoubleClickRunsTheActionOnce)
{
    // Regression: the double-click action ran at once and again from the message loop.
    auto* box = Held(new KuiListBox(nullptr, 0, 0, 0, 1, 0));
    auto* action = new FunctionAction;
    box->SetDoubleClickAction(action);
    box->AppendTextItem("a", nullptr);
    box->DoubleClickItem(0);   // unrealised: nothing runs
    // Deferred work is run before the check, so an action wrongly queued for an unrealised box
    // would be counted.
    RunDeferred();
    EXPECT_EQ(action->runs, 0);
    const int slot = RealizeNew(box);
    box->DoubleClickItem(0);
    EXPECT_EQ(action->runs, 0);   // not at once: from the message loop
    RunDeferred();
    EXPECT_EQ(action->runs, 1);
    // The double click also selects the item in the widget, as a user's own would.
    EXPECT_EQ(listOf(box, slot)->IsItemSelected(0), 1);
}

// ---- counters, labels, spacers, separators ----

TEST_F(ControlsTest, ACounterStopsCountingAtItsTotal)
{
    auto* counter = Held(new KuiCounter(100, 0, "job", "", "", ""));
    counter->Start(3);
    for (const char* step : {"1", "2", "3", "4", "5"})
        counter->Step(step);
    // Five steps against a total of 3: the count stops at 3, while the text goes on to the last
    // step given.
    EXPECT_EQ(counter->Count(), 3);
    EXPECT_STREQ(counter->StepText(), "5");
    counter->Start(0);   // changes nothing
    EXPECT_EQ(counter->Total(), 3);
    counter->SetSchemeText("(done)");
    EXPECT_STREQ(counter->SchemeValue(), "(done)");
    counter->SetSchemeText(nullptr);
    // Without a text of its own the counter's value falls back to "#f".
    EXPECT_STREQ(counter->SchemeValue(), "#f");
    EXPECT_EQ(counter->GetBarColor(), counter->GetStyleColor("foreground"));
    const int slot = RealizeNew(counter);   // a widget made during a count starts with its total
    EXPECT_EQ(static_cast<KtkProgressBar*>(counter->GetWidget(slot))->GetTotal(), 3);
}

TEST_F(ControlsTest, SpacerAndSeparatorSizes)
{
    const struct {
        int fill, weight;
    } spacers[] = {{0, 1}, {1, 0}, {2, 0}};
    // Fill mode 0 lets the spacer stretch both ways. Modes 1 and 2 keep it at its own size, here
    // 10 by 10.
    for (const auto& c : spacers) {
        auto* spacer = Held(new KuiSpacer(10, c.fill));
        KuiSizeRequest size;
        spacer->GetNaturalSize(&size);
        EXPECT_EQ(size.width, 10);
        EXPECT_EQ(size.height, 10);
        EXPECT_EQ(size.horizontalWeight, c.weight) << c.fill;
        EXPECT_EQ(size.verticalWeight, c.weight) << c.fill;
    }
    auto* source = Held(new SizedObject(30, 7, 1, 0));
    auto* tall = Held(new SizedObject(2, 44));
    KuiSizeRequest size;
    Held(new KuiSpacer(source, 2))->GetNaturalSize(&size);
    EXPECT_EQ(size.width, 30);
    EXPECT_EQ(size.horizontalWeight, 1);   // the source's weights stay for fill modes other than 0 and 1
    // With two objects the height comes from the second, 44 and not 7, and the source's horizontal
    // weight of 1 is not carried over. The same size object is reused, so the weight must be
    // written again and not merely left.
    Held(new KuiSpacer(source, tall, 2))->GetNaturalSize(&size);
    EXPECT_EQ(size.height, 44);
    EXPECT_EQ(size.horizontalWeight, 0);

    auto* separator = Held(new KuiSeparator(1));
    separator->SetHorizontalMargin(2)->SetVerticalMargin(1);
    separator->GetNaturalSize(&size);
    // The margins count on both sides. The numbers fit a bare separator of 3 by 3: 3 + 2 * 2 = 7
    // across and 3 + 2 * 1 = 5 down.
    EXPECT_EQ(size.width, 7);
    EXPECT_EQ(size.height, 5);
    EXPECT_EQ(size.horizontalWeight + size.verticalWeight, 0);
}

TEST_F(ControlsTest, ALabelTakesItsStyleWhenRealised)
{
    WriteFile("ksys/kui.rsc", "SetGui mswindows\nSetStyle Global\nSetStyle Loud\n");
    // The session is started again so that it reads the resource file just written.
    KuiEndSession();
    StartSession();
    KuiGetSession()->PushStyle("Loud");
    auto* loud = Held(new KuiLabel("hi", 4, 1, 3, 0));
    // The style is popped before either label is realised, so a widget can only get "Loud" from
    // what its label noted when it was made.
    KuiGetSession()->PopStyle();
    auto* plain = Held(new KuiLabel("hi", 4, 1, 0, 0));
    const int a = RealizeNew(loud);
    const int b = RealizeNew(plain);
    EXPECT_STRCASEEQ(loud->GetWidget(a)->GetStyleName(), "loud");
    EXPECT_STRCASENE(plain->GetWidget(b)->GetStyleName(), "loud");
    // A lone "\r" is completed to "\r\n", just as a lone "\n" is in button labels.
    loud->SetText("a\rb");
    EXPECT_STREQ(loud->SchemeValue(), "a\r\nb");
}

// ---- scale bars ----

TEST_F(ControlsTest, ScaleBarValuesStayInTheirRange)
{
    struct Case {
        const char* what;
        int minimum, maximum, start;
        // The lambdas capture nothing, so they convert to plain function pointers and the cases
        // can stay a simple table.
        void (*change)(KuiScaleBar*);
        int value;
    };
    // Traced: 95 + 10 = 105 is held at the maximum of 100. A minimum of 50 lifts the value 5 to
    // 50, although the maximum was 10. The range 10 to 5 still admits 5. SetValue stores 500
    // without looking at the range. A line step of 0 counts as 1, so 50 goes to 49.
    const Case cases[] = {
        {"page forward near the end", 0, 100, 95, [](KuiScaleBar* b) { b->SetPageStep(10), b->PageForward(); }, 100},
        {"a minimum above the value", 0, 10, 5, [](KuiScaleBar* b) { b->SetMinimum(50); }, 50},
        {"a reversed range", 0, 10, 5, [](KuiScaleBar* b) { b->SetRange(10, 5); }, 5},
        {"a stored value unlimited", 0, 100, 0, [](KuiScaleBar* b) { b->SetValue(500); }, 500},
        {"steps below 1", 0, 100, 50, [](KuiScaleBar* b) { b->SetLineStep(0), b->StepBack(); }, 49},
    };
    for (const Case& c : cases) {
        KuiScaleBar bar(0, c.minimum, c.maximum, nullptr);
        bar.AddRef();
        bar.SetPosition(c.start);
        c.change(&bar);
        EXPECT_EQ(bar.GetValue(), c.value) << c.what;
        EXPECT_EQ(std::string(bar.SchemeValue()), std::to_string(c.value)) << c.what;
    }
}

TEST_F(ControlsTest, AProgrammaticMoveToTheSameValueDefersNothing)
{
    auto* action = new FunctionAction;
    auto* bar = Held(new KuiScaleBar(1, 0, 10, action));
    KuiSizeRequest size;
    bar->GetNaturalSize(&size);
    EXPECT_EQ(size.verticalWeight, 1);
    const int slot = RealizeNew(bar);
    // The bar already stands at 0, so there is no change to announce and no timer is started.
    bar->SetValueAndNotify(0);
    EXPECT_EQ(platform.log.CountPrefix("timer.Start"), 0);
    // The widget moves at once, but the action waits for the deferred work.
    bar->SetValueAndNotify(4);
    EXPECT_EQ(static_cast<KtkScrollBar*>(bar->GetWidget(slot))->GetValue(), 4);
    RunDeferred();
    EXPECT_EQ(action->runs, 1);
}

// ---- tabs, tools and status ----

TEST_F(ControlsTest, TabsWrapAroundAndIgnoreIndicesPastTheEnd)
{
    KuiTabControl tabs(nullptr, 0, 2);
    tabs.AddRef();
    for (const char* name : {"one", "two", "three"})
        tabs.AppendTab(name);
    // The first move ends at 0 because it wraps from the last index, 2. One step back from 0 then
    // wraps to 2 again.
    tabs.MoveSelected(1);
    EXPECT_EQ(tabs.GetSelected(), 0);
    tabs.MoveSelected(-1);
    EXPECT_EQ(tabs.GetSelected(), 2);
    // An index past the end renames nothing and answers the number of tabs, 3.
    EXPECT_EQ(tabs.RenameTab(5, "x"), 3);
    tabs.RenameTab(1, "deux");
    EXPECT_STREQ(tabs.TabName(1), "deux");
    EXPECT_EQ(tabs.TabName(3), nullptr);
}

TEST_F(ControlsTest, ToolsAreMadeOnceAndReplaced)
{
    auto* bar = Held(new KuiToolBar(nullptr));
    auto* first = new FunctionAction;
    bar->SetTool(0, 7, first, "Open", nullptr, 1);
    ASSERT_EQ(bar->ToolCount(), 1);
    EXPECT_EQ(bar->Tool(0)->number, 1);
    EXPECT_EQ(first->Target(), bar);
    auto* second = new FunctionAction;
    // The test keeps its own reference to the second action until the end. It took none to the
    // first, so first is not touched once it has been replaced.
    second->AddRef();
    // The same index is used again, so the tool is overwritten in place and the count stays at 1.
    bar->SetTool(0, 8, second, "Save", "S", 0);
    EXPECT_EQ(bar->ToolCount(), 1);
    EXPECT_STREQ(bar->Tool(0)->label.Text(), "Save");
    EXPECT_EQ(bar->GetToolState(0), 0);
    // An index without a tool answers state 0 and is not an error.
    EXPECT_EQ(bar->GetToolState(4), 0);
    second->Release();
}

TEST_F(ControlsTest, PaneWidthsAndAStatusBarInItsWindow)
{
    auto* window = KtkCreateAppWindow("w", nullptr, nullptr, 1);
    auto* status = Held(new KuiStatusBar);
    status->SetText("ready");
    // The realisation is done by hand, because the status bar has to go into this particular
    // window: the slot first, then Realize with the window as parent. Realising it also makes it
    // the window's status bar.
    const int slot = status->NewSlot();
    status->Realize(window, slot);
    auto* widget = static_cast<KtkStatusBar*>(status->GetWidget(slot));
    EXPECT_EQ(static_cast<KtkAppWindow*>(window)->GetStatusBar(), widget);
    EXPECT_STREQ(widget->GetText(), "");   // the text reaches a new widget with the next SetText only

    // Regression: the widgets were told the width 1 whatever the pane's width. The toolkit sizes a pane
    // by its text; a pane of width 0 keeps its text hidden.
    status->SetPane(0, "line 3", 120);
    status->SetPane(1, "INS", 0);
    EXPECT_EQ(status->GetPaneWidth(0), 120);
    EXPECT_EQ(widget->IsPaneEnabled(0), 1);
    EXPECT_EQ(widget->IsPaneEnabled(1), 0);
    // Widening the pane from 0 to 40 enables it again without setting its text anew.
    status->SetPaneWidth(1, 40);
    EXPECT_EQ(widget->IsPaneEnabled(1), 1);
    // A pane that was never set answers width 0.
    EXPECT_EQ(status->GetPaneWidth(7), 0);
    window->DeleteSelf();
}
