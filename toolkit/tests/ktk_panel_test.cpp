// Layout panels: margins and borders, the preferred sizes and layouts of align and pane panels, uniform
// sizes, references, titles, floating children and docking names.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_oneof.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_spacer.h"
#include "toolkit/ktk_table.h"

#include <gtest/gtest.h>

namespace {

// Panels in owned are deleted when the fixture goes, before the base fixture's own members. Put
// only panels without a parent there: a child is deleted by its panel, and listing it as well
// would delete it twice.
class KtkPanelTest : public ToolkitTest {
protected:
    // A row (or column) of fixed widgets with the given spans, margin m.
    KtkAlignPanel* Line(int direction, int alignment, int m, std::vector<std::tuple<int, int, int>> children)
    {
        // The new panel goes into owned, so the pointer returned is only borrowed. Each call adds
        // to the end of the list, which matters to a test that uses pop_back.
        KtkAlignPanel* panel = KtkCreateAlignPanel(direction, alignment, nullptr);
        panel->SetMargin(m);
        for (auto [w, h, span] : children)
            panel->AddWithSpan(new FixedWidget(w, h), span);
        owned.emplace_back(panel);
        return panel;
    }
    // The call is not a plain read: AdjustSize works out the size if it is stale and leaves the
    // panel marked as up to date. Some tests call it for that effect alone.
    static KgeoPoint Preferred(KtkObjectBase* o)
    {
        KgeoPoint size{0, 0};
        o->AdjustSize(size);
        return size;
    }
    // Returns a copy, so a box taken earlier does not change with the next layout.
    static KgeoBox BoxOf(KtkPanelBase* panel, int i) { return *panel->ChildAt(i)->AsObject()->GetGeometryBox(); }
    std::vector<std::unique_ptr<KtkObjectBase>> owned;
};

// The border's room is kept inside the stored margin. Sunken turns 5 into 5 + 2 = 7, and going
// back to no border must take the same 2 off again, or the margin would grow with each change of
// style.
TEST_F(KtkPanelTest, MarginsFollowTheBorder)
{
    KtkPanel* panel = KtkCreatePanel("t", nullptr);
    owned.emplace_back(panel);
    panel->SetBorderStyle(KtkBorderSunken);
    panel->SetMargin(5);
    EXPECT_EQ(panel->GetMargin(), 6);     // 7 stored, one less answered
    panel->SetBorderStyle(KtkBorderNone);
    EXPECT_EQ(panel->GetMargin(), 5);
    KtkPanel* small = KtkCreatePanel(nullptr, nullptr);
    owned.emplace_back(small);
    small->SetBorderStyle(KtkBorderEtched);
    EXPECT_EQ(small->GetMargin(), 1);     // 0 + 2, less one
    small->SetBorderStyle(KtkBorderNone);
    EXPECT_EQ(small->GetMargin(), 0);
    EXPECT_EQ(panel->GetTabValue(), -1);
    EXPECT_STREQ(panel->GetTitle(), "t");
    EXPECT_TRUE(platform.log.Has("panel.SetText t"));
}

TEST_F(KtkPanelTest, ARowIsItsChildrenOnePixelApartWithMarginsAtBothEnds)
{
    KtkAlignPanel* row = Line(1, 4, 2, {{10, 5, 0}, {20, 8, 3}, {30, 6, 3}});
    // The width is the opening margin 2, then 11 + 21 + 31 for the children with a pixel after
    // each, then the closing margin less one: 2 + 63 + 1 = 66. The height is the tallest child and
    // two margins, 8 + 4 = 12.
    EXPECT_EQ(Preferred(row), (KgeoPoint{66, 12}));
    // The 30 extra pixels go to the child with span 0, which becomes 40 wide and fills the height
    // as well. The children with span 3 keep their size, and the last one ends at 94, the margin's
    // 2 short of 96.
    row->Resize({96, 12});
    row->Layout();
    // The only stretchable child takes all 30 extra pixels.
    EXPECT_EQ(BoxOf(row, 0), KgeoBox(2, 2, 42, 10));
    EXPECT_EQ(BoxOf(row, 1).x1, 43);
    EXPECT_EQ(BoxOf(row, 2).x1, 64);
    EXPECT_EQ(BoxOf(row, 1), KgeoBox(43, 2, 63, 10));    // centred: 12/2 - 8/2
    EXPECT_EQ(BoxOf(row, 2), KgeoBox(64, 3, 94, 9));
}

TEST_F(KtkPanelTest, ColumnsAlignAcrossAndShareExtraHeight)
{
    const struct {
        int alignment;
        // The expected left edge for each alignment: 0 puts a child at the margin, 1 puts it
        // against the far margin (100 - 3 - 20 = 77), and 4 centres it (50 - 10 = 40).
        int x;
    } cases[] = {{0, 3}, {1, 100 - 3 - 20}, {4, 50 - 10}};
    for (const auto& c : cases) {
        KtkAlignPanel* column = Line(0, c.alignment, 3, {{20, 10, 2}, {30, 10, 2}, {40, 10, 3}});
        EXPECT_EQ(Preferred(column), (KgeoPoint{46, 3 + 11 + 11 + 11 + 2}));
        // The preferred height is 38, so 24 pixels are left over. The first child then runs from 3
        // to 3 + 22 = 25, the second from 26 to 48, and the third, which does not stretch, starts
        // at 49.
        column->Resize({100, 62});
        column->Layout();
        // 24 extra pixels for two stretchable children: 12 each.
        EXPECT_EQ(BoxOf(column, 0), KgeoBox(c.x, 3, c.x + 20, 25)) << c.alignment;
        EXPECT_EQ(BoxOf(column, 1).y1, 26);
        EXPECT_EQ(BoxOf(column, 2).y1, 49);
    }
}

TEST_F(KtkPanelTest, UniformWidthsRememberTheWidestChildEverSeen)
{
    KtkAlignPanel* row = Line(1, 4, 0, {{10, 5, 3}, {25, 5, 3}});
    row->SetUniformMode(0);
    // Both children count as 25 wide, the widest, with a pixel after each. The last pixel is taken
    // off because the margin is 0, which gives 51.
    EXPECT_EQ(Preferred(row), (KgeoPoint{2 * 26 - 1, 5}));
    auto* wide = static_cast<FixedWidget*>(row->ChildAt(1)->AsObject());
    row->Remove(wide);
    delete wide;
    row->Add(new FixedWidget(4, 5));
    row->Add(KtkCreateSpacer(3));     // spacers keep their own width
    // The widget of 25 is gone, but its width still holds for the children of 10 and 4. The spacer
    // adds 3 + 1, so the sum is 52 + 4 - 1 = 55.
    EXPECT_EQ(Preferred(row), (KgeoPoint{2 * 26 + 4 - 1, 5}));
    row->Resize({55, 5});
    row->Layout();
    EXPECT_EQ(BoxOf(row, 1).x2 - BoxOf(row, 1).x1, 25);
    EXPECT_EQ(BoxOf(row, 2).x2 - BoxOf(row, 2).x1, 3);
}

TEST_F(KtkPanelTest, AReferenceLendsItsChildrensSizes)
{
    KtkAlignPanel* labels = Line(0, 4, 0, {{40, 7, 3}, {25, 9, 3}});
    KtkAlignPanel* values = Line(0, 4, 0, {{5, 5, 3}, {5, 5, 3}});
    values->SetAlignReference(labels, 1);
    EXPECT_EQ(values->GetReference(), labels);
    // Only the heights are borrowed. The children of values become 7 and 9 high, while the width
    // stays 5 and does not grow to the 40 of labels.
    EXPECT_EQ(Preferred(values), (KgeoPoint{5, 7 + 1 + 9 + 1 - 1}));
    FixedWidget plain(1, 1);
    values->SetAlignReference(&plain, 0);     // not a kind that can lend sizes
    EXPECT_EQ(values->GetReference(), labels);
    // Null does what an unsuitable object does not: it clears the reference, and the uniform mode
    // then reads 3.
    values->SetAlignReference(nullptr, 0);
    EXPECT_EQ(values->GetReference(), nullptr);
    EXPECT_EQ(values->GetUniformMode(), 3);
}

TEST_F(KtkPanelTest, TheTitleBorderPushesAColumnDown)
{
    KtkAlignPanel* column = Line(0, 4, 2, {{10, 10, 3}});
    column->SetTitleHeight(14);
    column->SetBorderStyle(KtkBorderTitled);
    auto* peer = PeerOf<FakePanelPeer>(column);
    peer->grow = {0, 14};
    // The extra room was set straight on the fake peer, which the panel can't notice, so the size
    // has to be marked stale by hand.
    column->MarkLayoutDirty();
    // The border raises the margin from 2 to 4, so the width is 10 + 8 = 18. The height is 4 for
    // the opening margin, 11 for the child and its pixel, 3 for the closing margin less one, and
    // 14 for the title: 32.
    EXPECT_EQ(Preferred(column), (KgeoPoint{10 + 2 * 4, 4 + 11 + 3 + 14}));
    column->Resize({18, 32});
    column->Layout();
    EXPECT_EQ(BoxOf(column, 0).y1, 4 + 14);
}

TEST_F(KtkPanelTest, PlainPanelsKeepChildPositionsAndAddTheMarginOnce)
{
    KtkPanel* panel = KtkCreatePanel(nullptr, nullptr);
    owned.emplace_back(panel);
    panel->SetMargin(4);
    auto* a = new FixedWidget(10, 10);
    auto* b = new FixedWidget(5, 30);
    a->MoveTo({20, 5});
    b->MoveTo({0, 2});
    panel->Add(a);
    panel->Add(b);
    // The far edges are 20 + 10 = 30 across, from a, and 2 + 30 = 32 down, from b. The margin is
    // added once, on the far side, since the children's positions already include whatever room
    // they leave at the near side.
    EXPECT_EQ(Preferred(panel), (KgeoPoint{34, 36}));
    EXPECT_EQ(panel->IsLayoutDirty(), 0);
    a->SetPreferred(100, 1);
    EXPECT_EQ(Preferred(panel), (KgeoPoint{34, 36}));     // cached until marked
    // The child does not tell its panel about a new preferred size, so the panel must be told. The
    // width then becomes 20 + 100 + 4 = 124, and the height still follows b.
    panel->UpdateChildSize(a);
    EXPECT_EQ(Preferred(panel), (KgeoPoint{124, 36}));
}

TEST_F(KtkPanelTest, ChangesMarkEveryPanelAboveStale)
{
    KtkAlignPanel* outer = Line(0, 4, 0, {});
    KtkAlignPanel* inner = KtkCreateAlignPanel(1, 4, nullptr);
    outer->AddDocking(inner);
    // Called only to clear the stale mark, so that the next change can be seen to set it again.
    Preferred(outer);
    EXPECT_EQ(outer->IsLayoutDirty(), 0);
    inner->Add(new FixedWidget(3, 3));
    EXPECT_EQ(outer->IsLayoutDirty(), 1);
    EXPECT_EQ(Preferred(outer), (KgeoPoint{3, 3}));
    EXPECT_EQ(outer->GetChildSpan(inner), KtkSpanBoth);
    FixedWidget stranger(1, 1);
    // An object that is not a child answers with the span for no stretching, so the answer alone
    // does not prove that the object is in the panel.
    EXPECT_EQ(outer->GetChildSpan(&stranger), KtkSpanNone);
    outer->SetChildSpan(inner, KtkSpanHeight);
    EXPECT_EQ(outer->GetChildSpan(inner), KtkSpanHeight);
}

TEST_F(KtkPanelTest, PanePanelsOverflowToTheFarEdge)
{
    KtkPanePanel* panes = KtkCreatePanePanel(1, 4, nullptr);
    owned.emplace_back(panes);
    for (int w : {30, 30, 30})
        panes->AddWithSpan(new FixedWidget(w, 10), KtkSpanBoth);
    // Each pane takes its width and one pixel, less one at the end, plus 6 pixels of splitter room
    // for each of the three: 93 - 1 + 18 = 110.
    EXPECT_EQ(Preferred(panes), (KgeoPoint{3 * 31 - 1 + 18, 10}));
    // The first pane ends at 30, and a pixel and 6 of splitter room put the second at 37. It would
    // reach 67 but is cut to 60 - 6 = 54. The third would start at 61, past the edge, so it
    // collapses to nothing at 60.
    panes->Resize({60, 20});
    panes->Layout();
    EXPECT_EQ(BoxOf(panes, 0), KgeoBox(0, 0, 30, 20));
    EXPECT_EQ(BoxOf(panes, 1), KgeoBox(37, 0, 54, 20));   // kept 6 pixels from the edge, not stretched
    EXPECT_EQ(BoxOf(panes, 2), KgeoBox(60, 0, 60, 20));   // past the edge: an empty box there

    panes->Resize({200, 20});
    panes->Layout();
    // The first pane takes the extra room; the panes need one pixel more than their preferred size (each
    // pane's gap and splitter room against one closing margin), so the last one no longer fits whole and
    // keeps room for its splitter instead of reaching the far margin.
    EXPECT_EQ(BoxOf(panes, 0), KgeoBox(0, 0, 30 + 90, 20));
    // The second pane runs from 127 to 157, so the third starts at 157 + 7 = 164 and ends at 200 -
    // 6 = 194.
    EXPECT_EQ(BoxOf(panes, 2), KgeoBox(164, 0, 194, 20));
}

TEST_F(KtkPanelTest, ASplitterDeltaNeverMakesANegativePane)
{
    KtkPanePanel* panes = KtkCreatePanePanel(1, 4, nullptr);
    owned.emplace_back(panes);
    panes->AddWithSpan(new FixedWidget(30, 10), KtkSpanBoth);
    panes->AddWithSpan(new FixedWidget(20, 10), KtkSpanBoth);
    panes->AddWithSpan(new FixedWidget(20, 10), KtkSpanBoth);
    // The size records follow the order of the children, so the one after the first belongs to the
    // second pane. The delta is written directly, as no splitter is dragged here. A width of 20
    // less 50 would be -30, and the layout must stop at 0.
    static_cast<KtkSpanElement*>(panes->FirstSizeRecord()->GetNext())->delta = -50;
    panes->Resize({200, 20});
    panes->Layout();
    EXPECT_EQ(BoxOf(panes, 1).x2 - BoxOf(panes, 1).x1, 0);
}

TEST_F(KtkPanelTest, AFloatingChildTakesNoRoomAndItsFrameIsNotPlaced)
{
    KtkAlignPanel* row = Line(1, 4, 0, {{10, 10, 3}});
    KtkAlignPanel* tool = KtkCreateAlignPanel(0, 4, "tool");
    tool->Add(new FixedWidget(40, 40));
    row->AddDocking(tool);
    // The tool counts like any other child while docked: 10 + 1 + 40 + 1 - 1 = 51 wide, and 40
    // high.
    EXPECT_EQ(Preferred(row), (KgeoPoint{51, 40}));
    EXPECT_EQ(row->IsDockSite(), 1);
    EXPECT_EQ(tool->AcceptsPanel(row), 0);     // the row has no docking name

    auto* frame = new KtkFloatingFrame(tool);
    frame->Resize({44, 44});
    EXPECT_EQ(row->ChildAt(1), frame);
    EXPECT_EQ(tool->GetParent(), frame);
    row->MarkLayoutDirty();
    EXPECT_EQ(Preferred(row), (KgeoPoint{10, 10}));
    row->Resize({100, 10});
    row->Layout();
    // The frame stands at index 1 among the row's children, but the layout passes over it, so it
    // keeps the size it was given above.
    EXPECT_EQ(*frame->GetGeometryBox(), KgeoBox(0, 0, 44, 44));

    frame->Unfloat();
    EXPECT_EQ(row->ChildAt(1), tool);
    EXPECT_EQ(tool->GetParent(), row);
    // By now the tool is the row's child again, at its old index, so deleting the empty frame does
    // not take the tool along.
    delete frame;
}

TEST_F(KtkPanelTest, DockingNamesDecideWhatMayDockWhere)
{
    KtkAlignPanel* site = KtkCreateAlignPanel(1, 4, "site");
    KtkAlignPanel* tool = KtkCreateAlignPanel(0, 4, "tool");
    KtkAlignPanel* unnamed = KtkCreateAlignPanel(0, 4, nullptr);
    owned.emplace_back(site);
    owned.emplace_back(unnamed);
    // Adding the tool this way also lets it dock in the site again, which RemoveDockTarget takes
    // back while the tool remains a child. That is why the tool is not put in owned: the site
    // deletes it.
    site->AddDocking(tool);
    EXPECT_EQ(tool->AcceptsPanel(site), 1);
    EXPECT_EQ(tool->AcceptsPanel(unnamed), 0);
    tool->RemoveDockTarget(site);
    EXPECT_EQ(tool->AcceptsPanel(site), 0);
    // Giving the site's name is enough. The unnamed panel may dock there although it was never its
    // child, and although it has no name of its own.
    unnamed->AddDockingId("site");
    EXPECT_EQ(unnamed->AcceptsPanel(site), 1);
    unnamed->SetDockable(1);
    EXPECT_EQ(unnamed->IsDockable(), 0);     // no docking name: never dockable
}

TEST_F(KtkPanelTest, RelayoutRedrawsOnceFromTheOutermostPanel)
{
    KtkAlignPanel* outer = Line(0, 4, 0, {});
    KtkAlignPanel* inner = KtkCreateAlignPanel(1, 4, nullptr);
    inner->Add(new FixedWidget(5, 5));
    outer->AddDocking(inner);
    // Drops the calls made while the panels were built, so that the count covers only Relayout.
    // Two nested panels must still give a single redraw.
    platform.log.Clear();
    outer->Relayout();
    EXPECT_EQ(platform.log.Count("panel.Redraw"), 1);
}

TEST_F(KtkPanelTest, AChildAddedToAnotherPanelLeavesTheFirstOnesLayout)
{
    KtkAlignPanel* first = Line(1, 4, 0, {{10, 5, 3}});
    KtkAlignPanel* second = Line(1, 4, 0, {});
    auto* moved = first->ChildAt(0)->AsObject();
    // There is no Remove beforehand: adding the child elsewhere has to make the first panel drop
    // its size record by itself.
    second->Add(moved);
    EXPECT_EQ(first->FirstSizeRecord(), nullptr);
    EXPECT_EQ(Preferred(second), (KgeoPoint{10, 5}));
    first->SetMargin(1);
    // The size of the empty row at margin 1, kept to compare with after the child has been freed.
    const KgeoPoint alone = Preferred(first);
    // This relies on second being the last panel made by Line, since pop_back takes the newest
    // entry.
    owned.pop_back();     // deletes the second panel and the moved child with it
    // Changing the margin and changing it back makes the row work out its size again instead of
    // answering with the stored one.
    first->SetMargin(2);  // a fresh layout reads no record of the freed child
    first->SetMargin(1);
    EXPECT_EQ(Preferred(first), alone);

    // The same for a one-of panel's current page and a table cell.
    KtkOneOfPanel* pages = KtkCreateOneOfPanel(nullptr);
    owned.emplace_back(pages);
    KtkAlignPanel* page = KtkCreateAlignPanel(0, 4, nullptr);
    KtkAlignPanel* other = KtkCreateAlignPanel(0, 4, nullptr);
    pages->Add(page);
    pages->Add(other);
    KtkTablePanel* table = KtkCreateTablePanel(nullptr);
    owned.emplace_back(table);
    table->AppendColumns(1);
    table->AppendRows(1);
    auto* cell = new FixedWidget(30, 20);
    table->PutChild(cell, 0, 0);
    KtkAlignPanel* third = Line(0, 4, 0, {});
    third->Add(page);
    third->Add(cell);
    // The page was current because it was added first. Once it moves away, the other page must
    // take its place, just as after a Remove.
    EXPECT_EQ(pages->GetCurrentPage(), other);
    EXPECT_EQ(table->GetCellChild(0, 0), nullptr);
    // The column was as wide as its only cell child, 30, and must fall to 0 as soon as the child
    // leaves.
    EXPECT_EQ(table->GetColumnWidth(0), 0);
    owned.pop_back();     // deletes the third panel, the page and the cell child
    // Working out the size now must not touch the freed page. Only the other page is left to set
    // the width.
    EXPECT_EQ(Preferred(pages).x, Preferred(other).x);
    EXPECT_EQ(table->GetCellChild(0, 0), nullptr);
}

}  // namespace
