// Bars, buttons, bitmaps, cursors and windows.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_menu.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_window.h"

#include <gtest/gtest.h>

namespace {

// The log shows what the widgets passed on to their peers; where exact calls are compared, it is
// cleared first so that the setup does not count.
class KtkWidgetTest : public ToolkitTest {};

TEST_F(KtkWidgetTest, ScrollBarValuesStayInRange)
{
    KtkScrollBar* bar = KtkCreateScrollBar(1, 0, 100, 0);
    EXPECT_EQ(bar->GetValue(), 0);
    bar->SetPageSize(500);
    EXPECT_EQ(bar->GetPageSize(), 100);
    bar->SetPageSize(0);
    EXPECT_EQ(bar->GetPageSize(), 1);
    bar->SetLineStep(0);
    EXPECT_EQ(bar->GetLineStep(), 1);
    // The limits for steps follow the range: under 0..10 a line step of 1000 becomes 10, just as
    // the page size 500 became 100 under 0..100.
    bar->SetRange(0, 10);
    bar->SetLineStep(1000);
    EXPECT_EQ(bar->GetLineStep(), 10);
    platform.log.Clear();
    bar->StepBack();      // at the minimum: stays, the peer still hears the value
    EXPECT_EQ(bar->GetValue(), 0);
    EXPECT_EQ(platform.log.calls, std::vector<std::string>{"bar.SetPosition 0"});
    bar->SetValue(99);
    bar->SetValue(99);     // scroll range 0..99: the maximum holds
    bar->SetRange(0, 99);
    bar->ToMaximum();
    EXPECT_EQ(bar->GetValue(), 99);
    // An inverted range raises the maximum to the minimum, leaving 10..10, and pulls the value
    // down from 99 to 10.
    bar->SetRange(10, 5);
    EXPECT_EQ(bar->GetMinimum(), 10);
    EXPECT_EQ(bar->GetMaximum(), 10);
    EXPECT_EQ(bar->GetValue(), 10);
    delete bar;

    KtkSliderBar* slider = KtkCreateSliderBar(0, 0, 100, 0);
    // Unlike the scroll bar, the slider reports a line step of 1 here, although 7 would fit into
    // 0..100.
    slider->SetLineStep(7);
    EXPECT_EQ(slider->GetLineStep(), 1);
    slider->SetRange(10, 5);      // kept as given; the minimum wins the clamp
    EXPECT_EQ(slider->GetMaximum(), 5);
    EXPECT_EQ(slider->GetValue(), 10);
    slider->SetPageStep(30);
    EXPECT_EQ(slider->GetPageStep(), 1);    // limited to the (empty) range
    delete slider;
}

TEST_F(KtkWidgetTest, StatusBarPanesAppendWhateverTheIndex)
{
    KtkStatusBar* bar = KtkCreateStatusBar();
    bar->SetPane(0, "a", 1);
    bar->SetPane(1, "b", 0);
    // Index 7 lies beyond the two existing panes, so the pane is appended and becomes the third,
    // while the peer still receives the caller's index 7.
    bar->SetPane(7, "c", 1);
    EXPECT_EQ(bar->GetPaneCount(), 3);
    EXPECT_TRUE(platform.log.Has("bar.SetPane 7 c 1"));
    bar->SetPane(1, "B", 1);
    EXPECT_STREQ(bar->PaneAt(1)->text.Text(), "B");
    EXPECT_EQ(bar->IsPaneEnabled(1), 1);
    EXPECT_EQ(bar->SetPaneEnabled(9, 1), 0);
    EXPECT_EQ(bar->IsPaneEnabled(-1), 0);
    // The result tells that the pane exists, not whether it is enabled now; index 9 above gives 0
    // for lack of a pane.
    EXPECT_EQ(bar->SetPaneEnabled(0, 0), 1);
    EXPECT_EQ(bar->IsPaneEnabled(0), 0);
    delete bar;
}

TEST_F(KtkWidgetTest, ProgressCountsStepsOfRunningWork)
{
    KtkProgressBar* bar = KtkCreateProgressBar(200);
    bar->SetCaption("idle");
    bar->Start(0);
    EXPECT_EQ(bar->IsRunning(), 0);
    bar->Start(200);
    for (int i = 0; i < 66; ++i)
        bar->Step("working");
    EXPECT_EQ(bar->GetCurrent(), 66);
    EXPECT_EQ(bar->GetTotal(), 200);
    EXPECT_EQ(bar->IsPainted(), 0);
    bar->SetPainted();
    EXPECT_EQ(bar->IsPainted(), 1);
    // One start and 66 steps make 67, so the refused Start(0), the caption and SetPainted must not
    // add repaints.
    EXPECT_EQ(platform.log.Count("bar.Repaint"), 67);     // each start and step repaints at once
    for (int i = 0; i < 200; ++i)
        bar->Step("more");
    EXPECT_EQ(bar->GetCurrent(), 200);
    bar->Finish();
    // After Finish a step changes neither the count nor the text, so "more" remains.
    bar->Step("after");
    EXPECT_EQ(bar->GetCurrent(), 200);
    EXPECT_STREQ(bar->GetStepText(), "more");
    delete bar;
}

TEST_F(KtkWidgetTest, ButtonsLatchAndToggle)
{
    KtkButton* push = KtkCreateButton(nullptr, 4);
    EXPECT_EQ(push->GetMarginX(), 5);
    push->SetLatched(1);
    EXPECT_EQ(push->GetState(), 1);
    EXPECT_EQ(push->IsLatched(), 1);
    KtkCheckBox* check = KtkCreateCheckBox("c", 0);
    // Creating the widgets may have logged calls; the log has to be empty here to show that
    // SetToggle adds none.
    platform.log.Clear();
    check->SetToggle(1);      // check boxes are always toggles: nothing
    EXPECT_TRUE(platform.log.calls.empty());
    EXPECT_EQ(check->GetMarginX(), 0);
    KtkRadioButton* radio = KtkCreateRadioButton("r");
    EXPECT_EQ(radio->GetAlignment(), 4);
    EXPECT_EQ(radio->IsKindOf(KtkKind::Button), 1);
    EXPECT_EQ(radio->GetKind(), KtkKind::RadioButton);
    // The casts give the braced list a single element type, without which the loop would not
    // compile. Deletion goes through KtkButton pointers and so relies on a virtual destructor in
    // the base.
    for (KtkButton* b : {push, static_cast<KtkButton*>(check), static_cast<KtkButton*>(radio)})
        delete b;
}

TEST_F(KtkWidgetTest, BitmapsWithLabelsAndFailedLoads)
{
    KtkBitmap* bitmap = KtkCreateBitmap();
    KgeoPoint size{9, 9};
    bitmap->AdjustSize(size);
    EXPECT_EQ(size, (KgeoPoint{0, 0}));
    // A failed load returns 0 but leaves the bitmap usable: a standard icon stands in for the
    // picture and gives it a size of 32 by 32.
    EXPECT_EQ(bitmap->Load("/no/such.bmp", 0, 0, nullptr, nullptr), 0);
    bitmap->AdjustSize(size);
    EXPECT_EQ(size, (KgeoPoint{32, 32}));     // the question icon
    EXPECT_TRUE(platform.log.Has("image.SetStandardIcon 3"));

    // The pointer is still read after SetForeground below, so setting another colour must not
    // destroy this one.
    KtkColor* foreground = bitmap->GetForeground();
    bitmap->SetLabel("abc", -10, 20, nullptr);      // the foreground of this moment
    KtkColor red("red");
    bitmap->SetForeground(&red);
    int r, g, b;
    bitmap->GetLabelColor()->GetRGB(r, g, b);
    int fr, fg, fb;
    foreground->GetRGB(fr, fg, fb);
    EXPECT_EQ(r, fr);
    bitmap->AdjustSize(size);
    // The label stands 10 pixels left of the picture and rises 4 pixels above it.
    EXPECT_EQ(size, (KgeoPoint{32 + 10, 32 + 4}));
    bitmap->SetBackground(&red);
    EXPECT_EQ(bitmap->HasNoBackground(), 0);
    bitmap->SetBackground(nullptr);
    EXPECT_EQ(bitmap->HasNoBackground(), 1);
    delete bitmap;
}

TEST_F(KtkWidgetTest, CursorsOwnTheirBitmapsOnce)
{
    KtkBitmap* shared = KtkCreateBitmap();
    KtkCursor* cursor = KtkCreateCursor(KtkCursorUser, shared, shared);
    EXPECT_EQ(cursor->GetImage(), shared);
    delete cursor;      // deletes the shared bitmap once (the sanitizer would see a second time)
    KtkCursor* none = KtkCreateCursor(KtkCursorUser, nullptr, nullptr);
    none->Realize();
    EXPECT_TRUE(platform.log.Has("image.Realize"));
    delete none;
}

TEST_F(KtkWidgetTest, ButtonsDeletedWithTheOldContentAreNoLongerTheWindowsButtons)
{
    KtkAppWindow* window = KtkCreateAppWindow("main", nullptr, nullptr, 1);
    KtkAlignPanel* first = KtkCreateAlignPanel(1, 4, nullptr);
    KtkButton* ok = KtkCreateButton("ok", 4);
    KtkButton* cancel = KtkCreateButton("cancel", 4);
    first->Add(ok);
    first->Add(cancel);
    window->SetContent(first);
    window->SetDefaultButton(ok);
    window->SetCancelButton(cancel);
    // The window lives on after its old content and both buttons are gone, so its default and
    // cancel buttons must become null along with them.
    window->SetContent(KtkCreateAlignPanel(1, 4, nullptr));     // deletes both buttons
    EXPECT_EQ(window->GetDefaultButton(), nullptr);
    EXPECT_EQ(window->GetCancelButton(), nullptr);
    window->Show();                                              // focuses no freed button

    // Content taken into another panel is no longer the window's, nor are the buttons in it.
    KtkAlignPanel* moved = KtkCreateAlignPanel(1, 4, nullptr);
    KtkButton* inside = KtkCreateButton("ok", 4);
    moved->Add(inside);
    window->SetContent(moved);
    window->SetDefaultButton(inside);
    KtkAlignPanel* elsewhere = KtkCreateAlignPanel(0, 4, nullptr);
    elsewhere->Add(moved);
    EXPECT_EQ(window->GetContent(), nullptr);
    EXPECT_EQ(window->GetDefaultButton(), nullptr);
    // `elsewhere` owns `moved` and, through it, `inside`, so all three go here. The window has
    // given up that content, and its own deletion below must not free it again.
    delete elsewhere;
    window->Show();
    delete window;
}

TEST_F(KtkWidgetTest, WindowsWithContentCursorsAndButtons)
{
    KtkAppWindow* window = KtkCreateAppWindow("main", nullptr, nullptr, 1);
    EXPECT_EQ(*window->GetPosition(), (KgeoPoint{-1, -1}));
    window->Show();                  // no content: nothing
    EXPECT_FALSE(platform.log.Has("window.Show"));
    KtkAlignPanel* first = KtkCreateAlignPanel(0, 4, "content");
    window->SetContent(first);
    EXPECT_EQ(first->IsDockable(), 0);
    window->SetContent(first);       // the same content: nothing
    EXPECT_EQ(window->GetContent(), first);
    // From here on `first` points to freed memory and must not be used.
    window->SetContent(KtkCreateAlignPanel(0, 4, nullptr));     // the old content is deleted
    EXPECT_EQ(window->ChildCount(), 1);

    EXPECT_EQ(window->PopCursor(), nullptr);     // the standard cursor stays
    KtkCursor* cross = KtkCreateCursor(KtkCursorCross, nullptr, nullptr);
    window->PushCursor(cross);
    EXPECT_EQ(window->GetCursorTop(), cross);
    // Popping hands the cursor back to the caller, which therefore deletes it; a cursor still on
    // the stack goes with the window.
    EXPECT_EQ(window->PopCursor(), cross);
    delete cross;

    KtkCheckBox* check = KtkCreateCheckBox("c", 0);
    KtkButton* push = KtkCreateButton("ok", 4);
    // A check box is a KtkButton too, but it is refused as the default button, which stays null.
    window->SetDefaultButton(check);
    EXPECT_EQ(window->GetDefaultButton(), nullptr);
    window->SetDefaultButton(push);
    EXPECT_EQ(window->GetDefaultButton(), push);
    window->AddChild(push);
    window->AddChild(push);          // already a descendant: not moved again
    EXPECT_EQ(window->ChildCount(), 2);

    platform.log.Clear();
    window->Show();
    // The default button gets the focus only after the window is shown, and comparing the whole
    // list proves that nothing else is logged.
    EXPECT_EQ(platform.log.calls, (std::vector<std::string>{"window.Show", "button.SetFocus"}));
    platform.log.Clear();
    // Show picks its peer call by the window's state: the first call showed it, a minimized window
    // is restored, and one already visible is raised.
    PeerOf<FakeWindowPeer>(window)->minimized = 1;
    window->Show();
    EXPECT_EQ(platform.log.calls.front(), "window.Restore");
    PeerOf<FakeWindowPeer>(window)->minimized = 0;
    platform.log.Clear();
    window->Show();
    EXPECT_EQ(platform.log.calls.front(), "window.Raise");

    KtkToolBar* tools = KtkCreateToolBar(2, "tools");
    window->AddToolBar(tools);
    window->AddToolBar(tools);
    EXPECT_EQ(platform.log.Count("window.AddToolBar"), 1);
    EXPECT_EQ(window->GetFirstToolBar(), tools);
    KtkMenuBar* bar = KtkCreateMenuBar();
    // Both calls give null: at first there is no earlier bar, and setting the same bar again
    // replaces nothing.
    EXPECT_EQ(window->SetMenuBar(bar), nullptr);
    EXPECT_EQ(window->SetMenuBar(bar), nullptr);
    // The check box was never added to the window, so the test deletes it; `push` was added with
    // AddChild and goes with the window.
    delete check;
    delete window;      // deletes content, menu bar, tool bars and cursors
}

}  // namespace
