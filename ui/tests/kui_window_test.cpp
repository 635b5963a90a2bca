// UI windows on the recording platform: stored settings handed over at the first opening, sizes, the
// cursor stack, close requests through the toolkit callback, dropped files, positions and placement, the
// modal popup in a stand-in loop, and the reference an open window holds on itself.
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "ui/kui_cursor.h"
#include "ui/kui_window.h"
#include "ui/tests/kui_layout_fixture.h"

#include <gtest/gtest.h>

namespace {

class WindowTest : public LayoutTest {
protected:
    // An application window with a sized object as content, held by the test.
    KuiAppWindow* MakeWindow(int width = 30, int height = 20)
    {
        auto* window = new KuiAppWindow(new SizedObject(width, height), 5);
        window->AddRef();
        windows_.push_back(window);
        return window;
    }
    int Send(KuiWindow* window, int kind, const char* text = nullptr)
    {
        KtkEvent event(kind);
        event.target = window->GetToolkitWindow();
        event.SetText(text);
        toolkit->GetDispatcher()->Dispatch(&event);
        return event.result;
    }
    static FakeWindowPeer* PeerOf(KuiWindow* window)
    {
        return dynamic_cast<FakeWindowPeer*>(window->GetToolkitWindow()->GetPeer());
    }
    void TearDown() override
    {
        for (KuiWindow* window : windows_) {
            if (window->IsShown())
                window->Close();
            window->Release();
        }
        LayoutTest::TearDown();
    }

private:
    std::vector<KuiWindow*> windows_;
};

// An action that closes the window it belongs to.
class CloseTarget : public KuiAction {
public:
    void Perform() override { static_cast<KuiWindow*>(Target())->Close(); }
};

}  // namespace

TEST_F(WindowTest, APositionIsHandedOverAtTheNextOpening)
{
    KuiAppWindow* unplaced = MakeWindow();
    unplaced->Open();
    EXPECT_EQ(unplaced->GetX(), -1);   // the toolkit places it
    EXPECT_EQ(unplaced->GetY(), -1);

    KuiAppWindow* window = MakeWindow();
    window->SetPosition(10, 20);
    EXPECT_EQ(window->PositionPending(), 1);
    window->SetTitle("Board");
    window->Open();
    EXPECT_EQ(window->GetX(), 10);
    EXPECT_EQ(window->GetY(), 20);
    EXPECT_EQ(window->PositionPending(), 0);
    EXPECT_STREQ(window->GetToolkitWindow()->GetTitle(), "Board");
    EXPECT_EQ(window->GetToolkitWindow()->IsVisible(), 1);
}

TEST_F(WindowTest, ResizeKeepsTheNaturalSizeAndSetSizeDoesNot)
{
    KuiAppWindow* window = MakeWindow();
    window->Open();
    PeerOf(window)->preferred = {40, 25};
    window->Resize(1, 1);
    EXPECT_EQ(window->GetWidth(), 40);
    EXPECT_EQ(window->GetHeight(), 25);
    window->SetSize(1, 1);
    EXPECT_EQ(window->GetWidth(), 1);
    EXPECT_EQ(window->GetHeight(), 1);
}

TEST_F(WindowTest, TheLastCursorStaysAndAShownCursorIsCopied)
{
    KuiAppWindow* window = MakeWindow();
    auto* arrow = Held(new KuiCursorStandard(1));
    window->PushCursor(arrow);
    EXPECT_EQ(window->PopCursor(), arrow);
    EXPECT_EQ(window->CursorCount(), 1);

    KuiAppWindow* showing = MakeWindow();
    showing->Open();
    showing->PushCursor(arrow);   // the open window takes the arrow's toolkit cursor
    KuiAppWindow* other = MakeWindow();
    other->PushCursor(arrow);
    ASSERT_EQ(other->CursorCount(), 1);
    KuiCursor* copy = other->CurrentCursor();
    EXPECT_NE(copy, arrow);
    EXPECT_EQ(copy->RefCount(), 1);   // held by the stack alone, released with it
}

TEST_F(WindowTest, ACloseRequestWithAnActionLeavesTheWindowToIt)
{
    KuiAppWindow* plain = MakeWindow();
    plain->Open();
    EXPECT_EQ(Send(plain, KtkEv::QueryClose), 1);

    KuiAppWindow* asking = MakeWindow();
    auto* close = new CloseTarget;
    asking->SetCloseRequestAction(close);
    asking->Open();
    asking->Close();
    asking->Open();
    EXPECT_EQ(asking->RefCount(), 2);   // the test's and one for being open, however often it opened
    EXPECT_EQ(Send(asking, KtkEv::QueryClose), 0);
    EXPECT_EQ(asking->IsShown(), 0);   // the action closed it
    EXPECT_EQ(asking->RefCount(), 1);
}

TEST_F(WindowTest, AnOpenWindowHoldsItselfUntilClosed)
{
    auto* window = new KuiAppWindow(new SizedObject(5, 5), 0);
    window->AddRef();
    window->Open();
    window->Release();   // the holder lets go; the open window lives on in the application list
    ASSERT_EQ(KuiAppWindowList().Count(), 1);
    EXPECT_EQ(KuiAppWindowList().At(0), window);
    window->Close();
    EXPECT_EQ(KuiAppWindowList().Count(), 0);
}

TEST_F(WindowTest, DroppedNamesArriveAsAnEscapedSchemeList)
{
    KuiAppWindow* window = MakeWindow();
    std::string seen;
    auto* action = new FunctionAction;
    window->SetDropAction(action);
    window->Open();
    struct ReadDrop : KuiAction {
        explicit ReadDrop(std::string& out) : out_(out) {}
        void Perform() override { out_ = static_cast<KuiWindow*>(Target())->SchemeValue(); }
        std::string& out_;
    };
    window->SetDropAction(new ReadDrop(seen));
    EXPECT_EQ(Send(window, KtkEv::FilesDropped, "C:\\a;C:\\b"), 1);
    EXPECT_EQ(seen, "(\"C:\\\\a\" \"C:\\\\b\")");
    EXPECT_STREQ(window->SchemeValue(), "#f");

    // Regression: a double quote in a name ended the string literal early.
    Send(window, KtkEv::FilesDropped, "/tmp/say \"hi\".pcb");
    EXPECT_EQ(seen, "(\"/tmp/say \\\"hi\\\".pcb\")");
}

TEST_F(WindowTest, PopupsTakeNoDroppedFiles)
{
    auto* popup = Held(new KuiPopup(nullptr, new SizedObject(5, 5)));
    auto* action = Held(new FunctionAction);
    popup->SetDropAction(action);
    EXPECT_EQ(popup->DropAction(), nullptr);
    EXPECT_EQ(action->RefCount(), 1);
}

TEST_F(WindowTest, CornersByAlignmentCodesInEitherOrder)
{
    KuiAppWindow* window = MakeWindow();
    window->SetPosition(10, 20);
    window->Open();
    PeerOf(window)->preferred = {40, 25};
    window->SetSize(40, 25);
    int x = 0, y = 0;
    window->GetPosition(1, 3, &x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 20);
    window->GetPosition(4, 0, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 45);
    x = y = 99;
    window->GetPosition(0, 0, &x, &y);
    EXPECT_EQ(x, 99);
    EXPECT_EQ(TakeMessages(), "Invalid alignments passed to GetPosition\n");
}

TEST_F(WindowTest, PlacementFractionsBecomeToolkitCodes)
{
    const struct {
        int horizontal, vertical, toolkitH, toolkitV;
    } cases[] = {{3, 4, 1, 3}, {0, 1, 0, 2}, {2, 2, 4, 4}};
    for (const auto& c : cases) {
        KuiAppWindow* window = MakeWindow();
        window->SetPlacement(c.horizontal, c.vertical);
        window->Open();
        EXPECT_EQ(window->GetToolkitWindow()->GetHorizontalPlacement(), c.toolkitH) << c.horizontal;
        EXPECT_EQ(window->GetToolkitWindow()->GetVerticalPlacement(), c.toolkitV) << c.vertical;
    }
}

TEST_F(WindowTest, AModalPopupLivesOnlyWhileItRuns)
{
    KuiAppWindow* parent = MakeWindow();
    parent->Open();
    auto* popup = Held(new KuiPopup(parent, new SizedObject(8, 8)));
    EXPECT_EQ(parent->ChildCount(), 1);
    int runs = 0;
    KtkWindowBase* during = nullptr;
    platform.onWindowShow = [&] {   // the stand-in for the dialog's message loop
        if (!popup->GetToolkitWindow() || popup->GetToolkitWindow() == during)
            return;
        ++runs;
        during = popup->GetToolkitWindow();
        EXPECT_EQ(during->GetParent(), parent->GetToolkitWindow());
        EXPECT_EQ(popup->RefCount(), 2);   // the popup holds itself while it runs
        popup->Close();
    };
    for (int i = 0; i < 2; ++i) {
        popup->Open();
        EXPECT_EQ(popup->GetToolkitWindow(), nullptr) << i;
        EXPECT_EQ(popup->Content()->SlotState(popup->ContentSlot()), KuiSlotState::Reserved) << i;
        during = nullptr;
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(popup->RefCount(), 1);
    platform.onWindowShow = nullptr;
}
