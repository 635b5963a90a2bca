// A small dialog built from the layer's objects (a list box, a named one-of whose pages are a table and a
// label, a row of buttons) in an application window: laid out on opening and driven by synthetic toolkit
// events, as a user would (a list choice turns the page, a button steps it, OK closes the window).
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_list.h"
#include "toolkit/ktk_oneof.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_table.h"
#include "toolkit/ktk_window.h"
#include "ui/kui_go_box.h"
#include "ui/kui_layout.h"
#include "ui/kui_label.h"
#include "ui/kui_list_box.h"
#include "ui/kui_one_of.h"
#include "ui/kui_push_button.h"
#include "ui/kui_tab_control.h"
#include "ui/kui_table.h"
#include "ui/kui_window.h"
#include "ui/tests/kui_layout_fixture.h"

#include <gtest/gtest.h>

namespace {

// Builds the whole dialog before each test but leaves it closed. The tests open it, change a
// toolkit widget and send the matching event; the event reaches the control, whose action then
// works on the book or the window. The members are plain pointers into a tree the window holds, so
// they are good only until TearDown releases the window.
class DialogTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        build();
    }
    void TearDown() override
    {
        // A test may have closed the window already. The test's reference goes before the base is
        // taken down, so the tree is let go while the fixture's toolkit is still there.
        if (window->IsShown())
            window->Close();
        window->Release();
        LayoutTest::TearDown();
    }
    // The target is looked up from the object's realised widget, so the window must be open before
    // anything is sent.
    void Send(KuiObject* object, int kind, int value = 0)
    {
        KtkEvent event(kind);
        event.target = object->FindWidget(nullptr);
        event.value = value;
        toolkit->GetDispatcher()->Dispatch(&event);
    }

    KuiAppWindow* window = nullptr;
    KuiListBox* pages = nullptr;
    KuiNamedOneOf* book = nullptr;
    KuiTable* table = nullptr;
    KuiPushButton* next = nullptr;
    KuiPushButton* ok = nullptr;

private:
    void build()
    {
        // The lambda captures this and reads book when it runs, so it does not matter that book is
        // still null here. The index chosen in the list goes straight to Select, so the list's
        // items and the book's pages must be kept in the same order.
        pages = new KuiListBox(new FunctionAction([this] { book->Select(pages->GetSelection(nullptr)); }), 0, 0, 0,
                               1, 0);
        pages->AppendTextItem("Layers", "layers");
        pages->AppendTextItem("Notes", "notes");
        table = new KuiTable(1);
        // Rows and columns are made first so that SetCell finds its cells. The labels read "on"
        // along the diagonal and "off" elsewhere.
        table->AddRows(2);
        table->AddColumns(2);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 2; ++c)
                table->SetCell(r, c, new KuiLabel(r == c ? "on" : "off", 3, 1, 0, 0));
        }
        book = new KuiNamedOneOf(0, 1);
        book->AppendNamed(table, "Layers");
        book->AppendNamed(new KuiLabel("No notes", 8, 1, 0, 0), "Notes");
        next = new KuiPushButton("&Next", new FunctionAction([this] { book->SelectRelative(1); }), 2, 0, 0);
        // The window does not exist yet either; it is read when the button is clicked.
        ok = new KuiPushButton("OK", new FunctionAction([this] { window->Close(); }), 2, 0, 0);
        auto* buttons = new KuiGOBox(0, 2, 0);
        buttons->Append(next);
        buttons->Append(ok);
        buttons->SetUniform(2);
        auto* column = new KuiGOBox(1, 0, 0);
        // The three pointers have different types, so the list's element type is spelled out.
        for (KuiObject* child : std::initializer_list<KuiObject*>{pages, book, buttons})
            column->Append(child);
        window = new KuiAppWindow(column, 3);
        // This reference is the test's own. It keeps the window alive after OK closes it, so its
        // state can still be examined.
        window->AddRef();
        window->SetTitle("Layers and notes");
        window->SetDefaultButton(ok);
    }
};

}  // namespace

TEST_F(DialogTest, OpeningRealisesTheTreeIntoTheWindow)
{
    window->Open();
    KtkWindowBase* frame = window->GetToolkitWindow();
    ASSERT_NE(frame, nullptr);
    auto* column = static_cast<KtkAlignPanel*>(frame->GetContent());
    // The panel found in the toolkit window must be the very widget that the content realised into
    // its slot.
    ASSERT_EQ(column, window->Content()->GetWidget(window->ContentSlot()));
    EXPECT_EQ(column->ChildCount(), 3);
    auto* tagBox = static_cast<KtkTagBox*>(book->FindWidget(nullptr));
    EXPECT_EQ(tagBox->GetParent(), column);
    KString tab;
    int image = 0;
    tagBox->GetPageTab(1, tab, image);
    EXPECT_STREQ(tab.Text(), "Notes");
    auto* grid = static_cast<KtkTablePanel*>(table->FindWidget(nullptr));
    EXPECT_EQ(grid->GetColumnCount(), 2);
    EXPECT_NE(grid->GetCellChild(1, 1), nullptr);
    EXPECT_EQ(static_cast<KtkObjectBase*>(frame->GetDefaultButton()), ok->FindWidget(nullptr));
    // The mnemonic is found through the content; the book's pages hold only fixed-size children.
    EXPECT_EQ(window->Content()->FindKeyTarget(window->ContentSlot(), "n"), next->FindWidget(nullptr));
    EXPECT_EQ(KuiFillCode(book), 3);
}

TEST_F(DialogTest, EventsTurnThePagesAndOkCloses)
{
    window->Open();
    auto* tagBox = static_cast<KtkTagBox*>(book->FindWidget(nullptr));
    auto* list = static_cast<KtkListBase*>(pages->FindWidget(nullptr));
    // This changes the widget only, as the user's click would; the control learns of it from the
    // event that follows.
    list->SetSelected(1, 1);   // the user chooses "Notes"
    Send(pages, KtkEv::Activate, 1);
    EXPECT_EQ(book->Selected(), 1);
    EXPECT_EQ(book->TabControl()->GetSelected(), 1);
    EXPECT_EQ(tagBox->IndexOf(tagBox->GetCurrentPage()), 1);
    // The value is made from the item's key "notes", not from its label "Notes".
    EXPECT_STREQ(pages->SchemeValue(), "(notes)");

    // The book has two pages, so one step on from page 1 is page 0.
    Send(next, KtkEv::Click);   // wraps to the first page
    EXPECT_EQ(book->Selected(), 0);

    // One reference is the test's and the other is the window's hold on itself while shown.
    // Closing gives up the second, which brings the count to 1.
    EXPECT_EQ(window->RefCount(), 2);
    Send(ok, KtkEv::Click);
    EXPECT_EQ(window->IsShown(), 0);
    // The toolkit window can still be reached after closing; it is hidden and not yet gone.
    EXPECT_EQ(window->GetToolkitWindow()->IsVisible(), 0);
    EXPECT_EQ(window->RefCount(), 1);
}
