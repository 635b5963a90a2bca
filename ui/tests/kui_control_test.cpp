// The control base: actions held and targeted, programmatic focus, and the control callback for each kind
// of toolkit event: the widget's new state comes into the control before its action runs, reports go to the
// macro recorder, and an event without an action is passed on.
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_list.h"
#include "ui/kui_button_vals.h"
#include "ui/kui_control.h"
#include "ui/tests/kui_test_fixture.h"

#include <gtest/gtest.h>

namespace {

// A control with items and a value, writing every value hook it receives.
class ListLike : public KuiControl {
public:
    static constexpr char kTypeName[] = "kui-listlike";
    // The items belong to the control through unique_ptr, so a pointer from GetItem is good only
    // while the control lives.
    explicit ListLike(int itemCount)
    {
        for (int i = 0; i < itemCount; ++i)
            items.push_back(std::make_unique<KuiButtonVals>());
    }
    const char* TypeName() const override { return kTypeName; }
    // The first comparison is by address, not by text: it matches when the caller passes this
    // class's kTypeName itself, and any other name is left to the base.
    int IsA(const char* name) const override { return name == kTypeName || KuiControl::IsA(name); }
    void Realize(KtkObjectBase*, int) override {}
    void SetChecked(int state) override { calls.push_back("SetChecked " + std::to_string(state)); }
    void SetSelected(int index, int state) override
    {
        calls.push_back("SetSelected " + std::to_string(index) + " " + std::to_string(state));
    }
    // An index outside the items answers nullptr: with three items, 2 gives the last one, while 3
    // and -1 give nothing.
    KuiButtonVals* GetItem(int index) override
    {
        return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)].get()
                                                                      : nullptr;
    }
    KuiAction* GetDoubleClickAction() override { return doubleClick; }
    void SetValue(int value) override { calls.push_back("SetValue " + std::to_string(value)); }
    // Puts a widget into a new slot, as a concrete control's realisation does.
    int Attach(KtkWidgetBase* widget)
    {
        const int slot = NewSlot();
        widgets_.SetWidget(slot, widget);
        widget->SetCallback(KuiControlCallback, this);
        return slot;
    }

    std::vector<std::unique_ptr<KuiButtonVals>> items;
    std::vector<std::string> calls;
    KuiAction* doubleClick = nullptr;
};

}  // namespace

class ControlTest : public UiTest {
protected:
    // The base set-up comes first, then the session, so each test body starts with a session
    // running.
    void SetUp() override
    {
        UiTest::SetUp();
        StartSession();
    }
    // Sends one event through the dispatcher and returns the result the callback left in it. The
    // event lives on the stack, so everything the test reads from it must be ready when Dispatch
    // returns. The tests read 0 as passed on and 1 as handled.
    int Send(KtkWidgetBase* widget, int kind, int value = 0, int button = 0)
    {
        KtkEvent event(kind);
        event.target = widget;
        event.value = value;
        event.button = button;
        toolkit->GetDispatcher()->Dispatch(&event);
        return event.result;
    }
};

TEST_F(ControlTest, ActionsAreHeldAndTargetedAndSettingOneAgainKeepsIt)
{
    ListLike control(0);
    auto* action = new FunctionAction;
    EXPECT_EQ(control.SetAction(action), action);
    EXPECT_EQ(action->Target(), &control);
    EXPECT_EQ(action->RefCount(), 1);
    // Setting the action already held must keep the count at 1. Releasing the old action before
    // holding the new one would drop its only reference here.
    control.SetAction(action);
    EXPECT_EQ(action->RefCount(), 1);
    // SetAction answers the action it was given, or the control itself for nullptr. The pointer in
    // action is not used from here on, because the control held the only reference.
    EXPECT_EQ(control.SetAction(nullptr), &control);
    EXPECT_EQ(control.HasControl(0), 1);
    EXPECT_EQ(control.IsA(KuiControl::kTypeName), 1);
}

TEST_F(ControlTest, ACheckBoxClickBringsTheStateInBeforeTheAction)
{
    ListLike control(0);
    KtkCheckBox* box = KtkCreateCheckBox("Mono", 0);
    control.Attach(box);
    // This changes the widget alone. The control hears of it with the click, so the log holds one
    // entry afterwards.
    box->SetState(1);
    EXPECT_EQ(Send(box, KtkEv::Click), 0);   // no action: passed on
    EXPECT_EQ(control.calls, (std::vector<std::string>{"SetChecked 1"}));

    // The check inside the action proves the order: had the action run first, the last entry would
    // still be "SetChecked 1".
    auto* action = new FunctionAction([&] { EXPECT_EQ(control.calls.back(), "SetChecked 0"); });
    control.SetAction(action);
    RecordingMacro macro;
    KuiSetMacro(&macro);
    box->SetState(0);
    EXPECT_EQ(Send(box, KtkEv::Click), 1);
    EXPECT_EQ(action->runs, 1);
    EXPECT_EQ(macro.calls, (std::vector<std::string>{"OnCheckBox 0"}));
    box->DeleteSelf();
}

TEST_F(ControlTest, AChoiceOfEveryItemUpdatesTheItemsThatChanged)
{
    ListLike control(3);
    // The control starts with the selection 0 0 1 and the widget with 1 0 1, so item 0 is the one
    // difference the event can find.
    control.items[2]->selected = 1;
    KtkListBox* list = KtkCreateListBox(0, 0, 0, 1, 0, 0, 0);
    for (const char* item : {"a", "b", "c"})
        list->AppendItem(item, item);
    list->SetSelected(0, 1);   // the user selected a, kept c
    list->SetSelected(2, 1);
    control.Attach(list);
    Send(list, KtkEv::Activate, -1);
    EXPECT_EQ(control.calls, (std::vector<std::string>{"SetSelected 0 1"}));
    // ListLike::SetSelected only writes its log, so this state was stored in the item by the
    // callback and not by the hook.
    EXPECT_EQ(control.items[0]->selected, 1);

    control.calls.clear();
    // Item 1 is unselected on both sides, yet it is reported: a named item is passed on without
    // asking whether it changed.
    Send(list, KtkEv::Activate, 1);   // one item named: only that one
    EXPECT_EQ(control.calls, (std::vector<std::string>{"SetSelected 1 0"}));

    control.calls.clear();
    auto* doubleClick = new FunctionAction;
    // ListLike keeps doubleClick as a plain pointer, so the test holds the reference that keeps
    // the action alive across both events.
    doubleClick->AddRef();
    control.doubleClick = doubleClick;
    Send(list, KtkEv::DoubleClick, 0, 2);   // not the left button: nothing
    EXPECT_EQ(doubleClick->runs, 0);
    Send(list, KtkEv::DoubleClick, 0, 1);
    EXPECT_EQ(doubleClick->runs, 1);
    doubleClick->Release();
    list->DeleteSelf();
}

TEST_F(ControlTest, AnOptionListIsCurrentWhileItsActionRuns)
{
    ListLike control(4);
    KtkOptionList* options = KtkCreateOptionList(0, 0, 0, 0, 0, 0, 0);
    for (const char* item : {"a", "b", "c", "d"})
        options->AppendItem(item, item);
    options->SetSelected(2, 1);
    control.Attach(options);
    KtkWidgetBase* during = nullptr;
    // The action notes which option list is current at the moment it runs. The checks after Send
    // then show that this is undone once the event is over.
    control.SetAction(new FunctionAction([&] { during = KuiCurrentOptionList(); }));
    RecordingMacro macro;
    KuiSetMacro(&macro);
    Send(options, KtkEv::Activate, 2);
    EXPECT_EQ(during, options);
    EXPECT_EQ(KuiCurrentOptionList(), nullptr);
    EXPECT_EQ(control.calls, (std::vector<std::string>{"SetSelected 2 1"}));
    EXPECT_EQ(macro.calls, (std::vector<std::string>{"OnButtonList 1 2"}));

    control.SetFocusOutAction(new FunctionAction([&] { during = KuiCurrentOptionList(); }));
    // Cleared so that the next check cannot pass on the value left by the Activate event.
    during = nullptr;
    Send(options, KtkEv::FocusOut);
    EXPECT_EQ(during, options);
    EXPECT_EQ(KuiCurrentOptionList(), nullptr);
    options->DeleteSelf();
}

TEST_F(ControlTest, ScrollValuesOnlyFromPositionEvents)
{
    ListLike control(0);
    // A plain widget is enough here, because the callback takes the value from the kind of event
    // and not from the type of widget.
    auto* bar = new FixedWidget(10, 10);
    control.Attach(bar);
    Send(bar, KtkEv::ScrollForward, 5);
    EXPECT_TRUE(control.calls.empty());
    // The value reaches the control even though the result is 0: having no action to run does not
    // stop the update.
    EXPECT_EQ(Send(bar, KtkEv::ScrollTo, 40), 0);
    Send(bar, KtkEv::ScrollTrack, 41);
    EXPECT_EQ(control.calls, (std::vector<std::string>{"SetValue 40", "SetValue 41"}));
    EXPECT_EQ(Send(bar, KtkEv::FocusIn), 0);   // no focus-in action: passed on

    // Data that is not a control is ignored.
    FunctionAction notAControl;
    // The result is 1 here, where the same kind of event gave 0 with the control as data.
    bar->SetCallback(KuiControlCallback, &notAControl);
    EXPECT_EQ(Send(bar, KtkEv::ScrollTo, 42), 1);
    bar->DeleteSelf();
}

TEST_F(ControlTest, FocusByProgramDefersTheFocusOutActionAndReports)
{
    ListLike control(0);
    auto* out = new FunctionAction;
    control.SetFocusOutAction(out);
    EXPECT_EQ(control.Focus(1), 0);   // unrealised: nothing to focus; the base recorder does not echo
    EXPECT_EQ(platform.log.CountPrefix("timer.Start"), 1);
    // The action waits for the timer started above, and this test never runs deferred work.
    EXPECT_EQ(out->runs, 0);

    auto* widget = new FixedWidget(10, 10);
    control.Attach(widget);
    RecordingMacro macro;
    KuiSetMacro(&macro);
    EXPECT_EQ(control.Focus(1), 7);
    EXPECT_EQ(control.Focus(0), 7);
    // Both directions ask Played first and then report, 1 as OnActivate and 0 as OnDeactivate.
    EXPECT_EQ(macro.calls, (std::vector<std::string>{"Played 1 0", "OnActivate", "Played 1 0", "OnDeactivate"}));
    widget->DeleteSelf();
}
