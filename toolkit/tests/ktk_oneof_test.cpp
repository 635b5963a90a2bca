// One-of panels, tag boxes, floating frames and docking.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_oneof.h"

#include <gtest/gtest.h>

namespace {

class KtkOneOfTest : public ToolkitTest {
protected:
    // Builds a column holding one fixed widget. With no margin set, the page's preferred size is
    // just the widget's, w by h. The caller owns the page until it is added somewhere. The name is
    // what docking goes by, so pages without one suit the tests that don't dock.
    KtkAlignPanel* Page(int w, int h, const char* name = nullptr)
    {
        KtkAlignPanel* page = KtkCreateAlignPanel(0, 4, name);
        page->Add(new FixedWidget(w, h));
        return page;
    }
};

// With a, b, c in order, removing b moves on to c. Removing c, the last, wraps round to a, and
// removing a leaves no current page, which reads as null.
TEST_F(KtkOneOfTest, RemovingTheCurrentPageMovesToTheNextAndWraps)
{
    KtkOneOfPanel* oneOf = KtkCreateOneOfPanel(nullptr);
    KtkAlignPanel* a = Page(1, 1);
    KtkAlignPanel* b = Page(1, 1);
    KtkAlignPanel* c = Page(1, 1);
    oneOf->Add(a);
    oneOf->Add(b);
    oneOf->Add(c);
    EXPECT_EQ(oneOf->GetCurrentPage(), a);     // the first page added stays current
    oneOf->SelectPage(b);
    EXPECT_EQ(oneOf->Remove(b), 1);
    EXPECT_EQ(oneOf->GetCurrentPage(), c);
    EXPECT_EQ(oneOf->Remove(c), 1);
    EXPECT_EQ(oneOf->GetCurrentPage(), a);
    EXPECT_EQ(oneOf->Remove(a), 1);
    EXPECT_EQ(oneOf->GetCurrentPage(), nullptr);
    EXPECT_EQ(oneOf->Remove(a), 0);
    // Remove only unlinks a page, so the three pages are deleted here and not by the one-of panel.
    for (KtkAlignPanel* page : {a, b, c})
        delete page;
    delete oneOf;
}

TEST_F(KtkOneOfTest, SelectNextAndPreviousWrapAndPassFloatingPages)
{
    KtkOneOfPanel* oneOf = KtkCreateOneOfPanel(nullptr);
    KtkAlignPanel* a = Page(1, 1);
    KtkAlignPanel* b = Page(1, 1);
    KtkAlignPanel* c = Page(1, 1);
    for (KtkAlignPanel* page : {a, b, c})
        oneOf->Add(page);
    oneOf->SelectPage(c);
    oneOf->SelectNext();
    EXPECT_EQ(oneOf->GetCurrentPage(), a);
    oneOf->SelectPrevious();
    EXPECT_EQ(oneOf->GetCurrentPage(), c);
    auto* frame = new KtkFloatingFrame(b);      // b floats: its frame stands in its place
    oneOf->SelectPage(a);
    oneOf->SelectNext();
    EXPECT_EQ(oneOf->GetCurrentPage(), c);
    // The order is now a, frame, c. The frame keeps index 1, so c stays at 2, and SelectNext from
    // a passes over the frame to reach c.
    EXPECT_EQ(oneOf->IndexOf(frame), 1);
    EXPECT_EQ(oneOf->IndexOf(b), -1);
    // Unfloat must come before the delete: while b floats it is the frame's child, and unfloating
    // puts it back at index 1, where the next selection finds it.
    frame->Unfloat();
    delete frame;
    oneOf->SelectPageByIndex(1);
    EXPECT_EQ(oneOf->GetCurrentPage(), b);
    EXPECT_TRUE(platform.log.Has("panel.ShowPage"));
    delete oneOf;
}

// The target is a widget inside page b, yet the whole page goes and not just the widget. Because b
// was current and last, the selection wraps to a. Unlike after Remove, b must not be used or
// deleted afterwards.
TEST_F(KtkOneOfTest, RemoveDescendantDeletesTheWholePage)
{
    KtkOneOfPanel* oneOf = KtkCreateOneOfPanel(nullptr);
    KtkAlignPanel* a = Page(1, 1);
    KtkAlignPanel* b = Page(1, 1);
    oneOf->Add(a);
    oneOf->Add(b);
    oneOf->SelectPage(b);
    KtkElement* deep = b->GetFirstChild();
    EXPECT_EQ(oneOf->RemoveDescendant(deep), 1);
    EXPECT_EQ(oneOf->ChildCount(), 1);
    EXPECT_EQ(oneOf->GetCurrentPage(), a);
    FixedWidget stranger(1, 1);
    EXPECT_EQ(oneOf->RemoveDescendant(&stranger), 0);
    delete oneOf;
}

TEST_F(KtkOneOfTest, PreferredSizeIsTheLargestPagePlusMargins)
{
    KtkTagBox* tags = KtkCreateTagBox(nullptr);
    tags->SetMargin(3);
    tags->Add(Page(40, 10));
    tags->Add(Page(20, 30));
    PeerOf<FakePanelPeer>(tags)->grow = {4, 24};     // the tab strip and the frame
    KgeoPoint size{0, 0};
    tags->AdjustSize(size);
    // The width comes from the first page and the height from the second, each taken as the
    // largest. Two margins of 3 add 6, and the peer adds its own extra, giving 50 by 60.
    EXPECT_EQ(size, (KgeoPoint{40 + 6 + 4, 30 + 6 + 24}));
    delete tags;
}

TEST_F(KtkOneOfTest, TagBoxTabsAndImages)
{
    KtkTagBox* tags = KtkCreateTagBox(nullptr);
    auto* icon = new FixedWidget(16, 16);
    EXPECT_EQ(tags->AddImage(icon), 0);
    EXPECT_EQ(tags->AddImage(icon), 0);       // already there: its index, nothing added
    EXPECT_EQ(tags->AddImage(nullptr), -1);
    EXPECT_EQ(tags->GetImageCount(), 1);
    KtkPanel* first = KtkCreatePanel("one", nullptr);
    KtkPanel* second = KtkCreatePanel("two", nullptr);
    tags->AddWithImage(first, 0);
    // With one image in the box, 0 is the only valid index, so 1 is stored as -1, meaning no
    // image.
    tags->AddWithImage(second, 1);             // at or past the image count: no image
    EXPECT_EQ(first->GetTabValue(), 0);
    EXPECT_EQ(second->GetTabValue(), -1);
    tags->SetPageTab(1, "zwei", 0);
    KString text;
    // A value that no call here gives back, so that a GetPageTab which fails to write its result
    // would show.
    int image = 9;
    tags->GetPageTab(1, text, image);
    EXPECT_STREQ(text.Text(), "zwei");
    EXPECT_EQ(image, 0);
    // A page index out of range clears both results, so values from the call before can't be taken
    // for an answer.
    tags->GetPageTab(5, text, image);
    EXPECT_STREQ(text.Text(), "");
    EXPECT_EQ(image, -1);
    EXPECT_TRUE(platform.log.Has("panel.UpdateTab 1 zwei 0"));
    EXPECT_EQ(tags->Remove(first), 1);
    EXPECT_TRUE(platform.log.Has("panel.RemoveTab"));
    EXPECT_EQ(tags->GetCurrentPage(), second);
    // The removed page belongs to the test again, while second still goes with the tag box.
    delete first;
    delete tags;
}

// The panel has a docking name, so it is not the lack of one that makes it refuse SetDockable.
// AcceptsPanel is asked of the panel that would dock, with the site as its argument, so the page
// may go back into the panel that holds it.
TEST_F(KtkOneOfTest, AOneOfPanelNeverFloatsAndItsPagesAreNoDockSites)
{
    KtkOneOfPanel* oneOf = KtkCreateOneOfPanel("pages");
    oneOf->SetDockable(1);
    EXPECT_EQ(oneOf->IsDockable(), 0);
    KtkAlignPanel* page = Page(1, 1, "page");
    oneOf->Add(page);
    EXPECT_EQ(page->IsDockSite(), 0);
    EXPECT_EQ(oneOf->IsDockSite(), 1);
    EXPECT_EQ(page->AcceptsPanel(oneOf), 1);
    delete oneOf;
}

// Regression: docking used to send the Dock event although nothing moved without the
// placement store. The panel is now moved, and the event is sent only when it was.
TEST_F(KtkOneOfTest, DockPanelMovesThePanelThenSendsTheDockEvent)
{
    KtkAlignPanel* home = KtkCreateAlignPanel(1, 4, "home");
    KtkAlignPanel* site = KtkCreateAlignPanel(1, 4, "site");
    KtkAlignPanel* tool = Page(5, 5, "tool");
    site->Add(new FixedWidget(1, 1));
    home->AddWithSpan(tool, KtkSpanHeight);
    // The tool starts out floating, so its parent is the frame, and the frame holds its place in
    // home. Docking must clear that place and its size record too, as the home checks below show.
    auto* frame = new KtkFloatingFrame(tool);
    struct Seen {
        int docks = 0;
        void* item = nullptr;
    } seen;
    // The hook gets its data back as a plain pointer, so seen must stay alive for as long as
    // events can reach it. Other kinds of event pass through uncounted.
    session->AddHook(
        [](void* data, KtkEvent* e) {
            if (e->kind == KtkEv::Dock) {
                ++static_cast<Seen*>(data)->docks;
                static_cast<Seen*>(data)->item = e->item;
            }
        },
        &seen);
    EXPECT_EQ(KtkDockPanel(tool, site, 0), 1);
    EXPECT_EQ(tool->GetParent(), site);
    EXPECT_EQ(site->ChildAt(0), tool);
    EXPECT_EQ(site->GetChildSpan(tool), KtkSpanHeight);     // the span travels with it
    EXPECT_EQ(home->ChildCount(), 0);
    EXPECT_EQ(home->FirstSizeRecord(), nullptr);
    EXPECT_EQ(seen.docks, 1);
    // The event names the site that received the panel, not the panel that moved.
    EXPECT_EQ(seen.item, site);
    EXPECT_EQ(KtkDockPanel(tool, nullptr, 0), 0);
    EXPECT_EQ(KtkDockPanel(site, tool, 0), 0);       // not into its own descendant
    // The two refused calls, a null site and a site inside the moved panel, must send no event, so
    // the count stays at 1.
    EXPECT_EQ(seen.docks, 1);
    // Docking takes the tool out of the frame but leaves the frame alive, so it is deleted on its
    // own. The tool now goes with site.
    delete frame;
    delete home;
    delete site;
}

}  // namespace
