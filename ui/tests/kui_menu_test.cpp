// UI menus and menu bars: realisations as a popup and as a submenu of a bar, changes reaching every
// realisation, radio and check state, accelerators, the chosen-item callback, programmatic activation,
// the help menu, and positions outside the items.
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_menu.h"
#include "ui/kui_menu.h"
#include "ui/tests/kui_test_fixture.h"

#include <gtest/gtest.h>

class MenuTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        StartSession();
    }
    // Realises an object in a new slot; answers the slot.
    static int RealizeIn(KuiObject* object)
    {
        const int slot = object->NewSlot();
        object->Realize(nullptr, slot);
        return slot;
    }
    static std::string Labels(const KtkMenu* menu)
    {
        std::string all;
        for (int i = 0; i < menu->GetItemCount(); ++i)
            all += std::string(menu->GetItemLabel(i) ? menu->GetItemLabel(i) : "-") + " ";
        return all;
    }
    void Choose(KtkMenu* menu, int position)
    {
        KtkEvent event(KtkEv::MenuCommand);
        event.target = menu;
        event.value = position;
        toolkit->GetDispatcher()->Dispatch(&event);
    }
};

TEST_F(MenuTest, APopupAndASubmenuOfABarAreTwoToolkitMenusWithTheSameItems)
{
    auto* menu = new KuiMenu;
    menu->AppendLabel("Fit");
    menu->AppendSeparator();
    menu->AppendActionItem("Grid", new FunctionAction, 1, nullptr);
    menu->SetPopup(1);
    const int popupSlot = RealizeIn(menu);
    auto* popup = static_cast<KtkMenu*>(menu->GetWidget(popupSlot));
    menu->SetPopup(0);

    auto* bar = new KuiMenuBar;
    bar->AddRef();
    bar->AppendMenu("View", menu);
    const int barSlot = RealizeIn(bar);
    auto* toolkitBar = static_cast<KtkMenuBar*>(bar->GetWidget(barSlot));
    ASSERT_EQ(toolkitBar->GetMenuCount(), 1);
    KtkMenu* pullDown = toolkitBar->MenuAt(0);
    EXPECT_TRUE(popup->IsKindOf(KtkKind::PopupMenu));
    EXPECT_FALSE(pullDown->IsKindOf(KtkKind::PopupMenu));
    EXPECT_EQ(Labels(popup), "Fit - Grid ");
    EXPECT_EQ(Labels(pullDown), Labels(popup));
    EXPECT_STREQ(pullDown->GetTitle(), "View");

    // An item inserted at 0 shifts the items of both; its settings wait for their setters.
    auto* zoom = new FunctionAction;
    menu->InsertActionItem("Zoom", zoom, 0, 2, "extra");
    EXPECT_EQ(Labels(popup), "Zoom Fit - Grid ");
    EXPECT_EQ(Labels(pullDown), "Zoom Fit - Grid ");
    EXPECT_EQ(zoom->Target(), menu->GetItem(0));
    EXPECT_STREQ(menu->ItemExtraText(0), "extra");
    EXPECT_EQ(popup->ItemAt(0)->GetAcceleratorKey(), nullptr);
    EXPECT_EQ(menu->SetItemAccelerator(0, "Alt+Home"), 1);
    EXPECT_EQ(menu->SetItemAccelerator(1, "Ctrl+F"), 0);   // an item without action
    for (KtkMenu* m : {popup, pullDown}) {
        EXPECT_EQ(m->ItemAt(0)->GetAcceleratorModifiers(), 2);
        EXPECT_EQ(*m->ItemAt(0)->GetAcceleratorKey(), KtkKey('H'));
    }
    menu->SetItemEnabled(1, 0);
    EXPECT_EQ(popup->IsItemEnabled(1), 0);
    EXPECT_EQ(pullDown->IsItemEnabled(1), 0);

    menu->RemoveItem(1);
    EXPECT_EQ(Labels(pullDown), "Zoom - Grid ");
    menu->FreeSlot(popupSlot, 1);
    popup->DeleteSelf();   // the canvas that held it would delete it
    bar->FreeSlot(barSlot, 1);
    toolkitBar->DeleteSelf();
    bar->Release();
}

TEST_F(MenuTest, CheckAndRadioStateFromTheUserAndFromTheProgram)
{
    auto* menu = new KuiMenu;
    menu->AddRef();
    auto* check = new FunctionAction;
    menu->AppendActionItem("Grid", check, 1, nullptr);
    menu->AppendActionItem("mm", new FunctionAction, 2, nullptr);
    menu->AppendActionItem("inch", new FunctionAction, 2, nullptr);
    menu->AppendActionItem("mil", new FunctionAction, 2, nullptr);
    const int slot = RealizeIn(menu);
    auto* toolkitMenu = static_cast<KtkMenu*>(menu->GetWidget(slot));

    // The user checks Grid: the toolkit's state comes into the item, then the action runs.
    toolkitMenu->SetItemChecked(0, 1);
    Choose(toolkitMenu, 0);
    EXPECT_STREQ(menu->GetItem(0)->SchemeValue(), "#t");
    EXPECT_EQ(check->runs, 1);
    Choose(toolkitMenu, 2);   // a radio item chosen by the user
    EXPECT_EQ(menu->GetItem(2)->State(), 1);

    menu->SetItemState(3, 1);
    EXPECT_EQ(menu->GetItem(1)->State(), 0);
    EXPECT_EQ(menu->GetItem(2)->State(), 0);
    EXPECT_EQ(menu->GetItem(3)->State(), 1);
    EXPECT_EQ(toolkitMenu->IsItemChecked(3), 1);
    EXPECT_EQ(toolkitMenu->IsItemChecked(2), 0);   // the toolkit keeps one radio item too

    // The program chooses Grid: the toolkit's check is inverted and the action runs later.
    RecordingMacro macro;
    KuiSetMacro(&macro);
    EXPECT_EQ(menu->ActivateItem(0), 7);
    EXPECT_EQ(toolkitMenu->IsItemChecked(0), 0);
    EXPECT_EQ(menu->GetItem(0)->State(), 1);
    EXPECT_EQ(check->runs, 1);
    EXPECT_EQ(macro.calls, (std::vector<std::string>{"Played 1 0", "OnMenu 0"}));
    int id = 0, ms = -1;
    ASSERT_EQ(std::sscanf(platform.log.calls.back().c_str(), "timer.Start %d %d", &id, &ms), 2);
    FireTimer(id);
    EXPECT_EQ(check->runs, 2);

    auto* opening = new FunctionAction;
    menu->SetOpenAction(opening);
    KtkEvent open(KtkEv::PopupOpening);
    open.target = toolkitMenu;
    open.result = 0;
    toolkit->GetDispatcher()->Dispatch(&open);
    EXPECT_EQ(opening->runs, 1);
    EXPECT_EQ(open.result, 1);

    menu->FreeSlot(slot, 1);
    toolkitMenu->DeleteSelf();
    menu->Release();
}

TEST_F(MenuTest, TheHelpMenuCountsLastAndIsRemovedByItsPosition)
{
    auto* bar = new KuiMenuBar;
    bar->AddRef();
    auto* file = new KuiMenu;
    auto* view = new KuiMenu;
    auto* help = new KuiMenu;
    file->AppendLabel("Open");
    help->AppendLabel("About");
    bar->AppendMenu("File", file);
    bar->SetHelpMenu("Help", help);
    const int slot = RealizeIn(bar);
    bar->InsertMenu("View", view, 1);   // reaches the realised bar, ahead of the help menu
    auto* toolkitBar = static_cast<KtkMenuBar*>(bar->GetWidget(slot));
    EXPECT_EQ(bar->MenuCount(), 3);
    EXPECT_EQ(bar->GetMenu(2), help);
    EXPECT_EQ(bar->GetMenu(1), view);
    ASSERT_EQ(toolkitBar->GetMenuCount(), 3);
    EXPECT_STREQ(toolkitBar->MenuAt(1)->GetTitle(), "View");
    EXPECT_STREQ(toolkitBar->MenuAt(2)->GetTitle(), "Help");

    bar->SetMenuEnabled(2, 0);
    EXPECT_EQ(toolkitBar->MenuAt(2)->IsEnabledFlag(), 0);
    bar->RemoveMenu(2);
    EXPECT_EQ(bar->MenuCount(), 2);
    EXPECT_EQ(toolkitBar->GetMenuCount(), 2);
    EXPECT_EQ(toolkitBar->GetHelpMenu(), nullptr);
    bar->RemoveMenu(0);
    EXPECT_STREQ(toolkitBar->MenuAt(0)->GetTitle(), "View");

    bar->FreeSlot(slot, 1);
    toolkitBar->DeleteSelf();
    bar->Release();
}

// Regression: a position outside the items stopped the process; it is reported and ignored.
TEST_F(MenuTest, PositionsOutsideTheItemsAreReportedAndChangeNothing)
{
    auto* menu = new KuiMenu;
    menu->AddRef();
    menu->AppendLabel("Only");
    auto* bar = new KuiMenuBar;
    bar->AddRef();
    testing::internal::CaptureStderr();
    menu->RemoveItem(3);
    menu->SetItemState(-1, 1);
    EXPECT_EQ(menu->ItemText(1), nullptr);
    EXPECT_EQ(menu->GetItem(5), nullptr);
    bar->RemoveMenu(0);
    EXPECT_EQ(bar->GetMenu(4), nullptr);
    const std::string reports = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reports, "internal error: list index 3 out of range\n"
                       "internal error: list index -1 out of range\n"
                       "internal error: list index 1 out of range\n"
                       "internal error: list index 5 out of range\n"
                       "internal error: list index 0 out of range\n"
                       "internal error: list index 4 out of range\n");
    EXPECT_EQ(menu->ItemCount(), 1);
    menu->InsertLabel("Last", 9);   // past the end: appended
    EXPECT_STREQ(menu->ItemText(1), "Last");
    menu->Release();
    bar->Release();
}
