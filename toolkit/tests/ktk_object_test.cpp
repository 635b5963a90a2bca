// The object tree (links, containment, deletion), the object base's state-then-peer rule, kinds, top
// windows, spacers and separators.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_font.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_list.h"
#include "toolkit/ktk_menu.h"
#include "toolkit/ktk_oneof.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_spacer.h"
#include "toolkit/ktk_table.h"
#include "toolkit/ktk_window.h"

#include <gtest/gtest.h>

namespace {

// The tests run against the fixture's fake platform and read two of its members: platform.log, the
// record of calls made on peers, and session, which holds the default colours and font.
class KtkObjectTree : public ToolkitTest {};

// Walks only the first-child and next links, so a matching list says nothing about the backward
// links. Tests that change the order check GetPrevious and GetLastChild as well.
std::vector<KtkElement*> Children(const KtkElement& parent)
{
    std::vector<KtkElement*> out;
    for (KtkElement* e = parent.GetFirstChild(); e; e = e->GetNext())
        out.push_back(e);
    return out;
}

// The order builds up as a b, then c a b, then c a b d. Nothing is deleted here: the elements are
// left to the parent that holds them at the end.
TEST_F(KtkObjectTree, InsertAndAppendKeepTheLinksInStep)
{
    KtkElement root;
    auto* a = new KtkElement;
    auto* b = new KtkElement;
    auto* c = new KtkElement;
    auto* d = new KtkElement;
    root.AppendChild(a);
    root.AppendChild(b);
    root.InsertChild(c, 0);        // becomes the first child
    root.InsertChild(d, 9);        // past the end: appended
    EXPECT_EQ(Children(root), (std::vector<KtkElement*>{c, a, b, d}));
    EXPECT_EQ(root.GetLastChild(), d);
    EXPECT_EQ(a->GetPrevious(), c);

    KtkElement other;
    other.AppendChild(a);          // moves: it leaves root first
    EXPECT_EQ(Children(root), (std::vector<KtkElement*>{c, b, d}));
    EXPECT_EQ(a->GetParent(), &other);
    // Taking a out from between c and b must join its two neighbours, so b's backward link now
    // skips to c.
    EXPECT_EQ(b->GetPrevious(), c);

    root.InsertChild(a, -1);       // negative: appended
    EXPECT_EQ(root.GetLastChild(), a);
    EXPECT_EQ(other.GetFirstChild(), nullptr);
}

// Only the root is asked, and the target sits two levels down, so both calls have to search below
// the direct children. An element outside the tree and a null pointer both answer 0.
TEST_F(KtkObjectTree, ContainsAndRemoveDescendantReachDeeperLevels)
{
    KtkElement root;
    auto* child = new KtkElement;
    auto* grandchild = new KtkElement;
    root.AppendChild(child);
    child->AppendChild(grandchild);
    KtkElement stranger;
    EXPECT_EQ(root.Contains(grandchild), 1);
    EXPECT_EQ(root.Contains(&stranger), 0);
    EXPECT_EQ(root.RemoveDescendant(&stranger), 0);
    EXPECT_EQ(root.RemoveDescendant(nullptr), 0);
    EXPECT_EQ(root.RemoveDescendant(grandchild), 1);
    EXPECT_EQ(child->GetFirstChild(), nullptr);
}

TEST_F(KtkObjectTree, ObjectOperationsChangeStateThenTellThePeer)
{
    KtkSeparator* withPeer = KtkCreateSeparator(0, 1);
    withPeer->MoveTo({5, 7});
    withPeer->Resize({-10, 4});       // a negative width leaves an ordered box
    // This is a reference to the separator's own box and not a copy, so it may be read only while
    // the separator lives, that is before DeleteSelf.
    const KgeoBox& box = *withPeer->GetGeometryBox();
    // The left edge stays at 5 and a width of -10 puts the other edge at -5. The two are then
    // swapped to give -5 to 5, while y2 is 7 + 4 = 11.
    EXPECT_EQ(box.x1, -5);
    EXPECT_EQ(box.x2, 5);
    EXPECT_EQ(box.y2, 11);
    withPeer->Disable();
    withPeer->Show();                 // the peer shows it, then gets the enabled state again
    // The whole log is compared, so MoveTo and Resize must have added no entry. The enabled state
    // is sent a second time after Show because the object holds it and the peer has to be brought
    // back in line.
    EXPECT_EQ(platform.log.calls, (std::vector<std::string>{"plain.SetEnabled 0", "plain.Show", "plain.SetEnabled 0"}));
    EXPECT_EQ(withPeer->IsVisible(), 1);
    withPeer->DeleteSelf();
    EXPECT_TRUE(platform.log.Has("plain.Destroy"));

    FixedWidget bare(3, 4);
    EXPECT_EQ(bare.IsVisible(), 1);   // without a peer an object counts as visible
    EXPECT_EQ(bare.HasWindow(), 0);
    EXPECT_EQ(bare.SetParent(nullptr), 0);
}

// The flag has to pass through a nested panel to reach the leaf, which is why the test needs three
// levels. Deleting the outer panel takes the inner one and the leaf with it.
TEST_F(KtkObjectTree, SetEnabledTreeReachesEveryChild)
{
    auto* panel = KtkCreateAlignPanel(1, 4, nullptr);
    auto* inner = KtkCreateAlignPanel(0, 4, nullptr);
    auto* leaf = new FixedWidget(1, 1);
    panel->Add(inner);
    inner->Add(leaf);
    panel->SetEnabledTree(0);
    EXPECT_EQ(leaf->IsEnabledFlag(), 0);
    EXPECT_EQ(inner->IsEnabledFlag(), 0);
    EXPECT_EQ(panel->IsEnabledFlag(), 0);
    delete panel;
}

TEST_F(KtkObjectTree, KindTestsAnswerForTheClassAndItsBases)
{
    auto* radio = KtkCreateRadioList(0, 4, 0);
    EXPECT_EQ(radio->GetKind(), KtkKind::RadioList);
    // The loop runs through the gaps and past both ends of the kinds used, so a wrong yes fails
    // just as a missing one does. The list must answer for exactly four numbers, its own kind and
    // its bases.
    for (int kind = -1; kind <= 80; ++kind) {
        const bool expected = kind == 39 || kind == 40 || kind == 36 || kind == 16;
        EXPECT_EQ(radio->IsKindOf(kind), expected ? 1 : 0) << kind;
    }
    EXPECT_STREQ(KtkGuiClassName(radio->GetKind()), "radiolist");
    delete radio;
    auto* popup = KtkCreatePopupMenu();
    EXPECT_EQ(popup->GetKind(), KtkKind::PopupMenu);
    EXPECT_EQ(popup->IsKindOf(KtkKind::Menu), 1);
    EXPECT_STREQ(KtkGuiClassName(popup->GetKind()), "menu");
    delete popup;
    // The plain object base claims no kind, not even 0.
    KtkObjectBase bare;
    EXPECT_EQ(bare.IsKindOf(0), 0);
}

// The name depends on the kind number alone, so this test needs no fixture, platform or session.
// Names are not unique: 3 and 5 both give "popup", and 58 and 59 both give "scalebar", so a name
// can't be turned back into a kind. Numbers without a name, -1 among them, give "unknown" and not
// a null pointer.
TEST(KtkGuiNames, FollowTheKindTable)
{
    const std::pair<int, const char*> table[] = {
        {0, "unknown"},   {1, "unknown"},     {2, "appwindow"},   {3, "popup"},       {4, "menu"},
        {5, "popup"},     {6, "tile"},        {7, "unknown"},     {8, "gobox"},       {9, "table"},
        {10, "pane"},     {11, "oneof"},      {12, "named-oneof"}, {13, "float-frame"}, {14, "unknown"},
        {17, "pushbutton"}, {18, "checkbox"}, {19, "radiolist"},  {21, "field"},      {22, "texteditor"},
        {23, "label"},    {24, "field"},      {26, "spacer"},     {27, "separator"},  {31, "bitmap"},
        {32, "cursor"},   {36, "unknown"},    {37, "optionlist"}, {38, "listbox"},    {40, "checklist"},
        {51, "menu"},     {52, "menubar"},    {53, "unknown"},    {57, "statusbar"},  {58, "scalebar"},
        {59, "scalebar"}, {60, "counter"},    {61, "unknown"},    {70, "grpahics"},   {71, "treebox"},
        {72, "unknown"},  {73, "gridcontrol"}, {74, "unknown"},   {-1, "unknown"}};
    for (const auto& [kind, name] : table)
        EXPECT_STREQ(KtkGuiClassName(kind), name) << kind;
}

// The search climbs the parent links from the widget, passes the align panel, which is no frame,
// and stops at the dialog. A widget without a parent gets null, so callers must allow for that.
TEST_F(KtkObjectTree, TopWindowIsTheNearestFrame)
{
    auto* dialog = KtkCreateDialog("d", nullptr, nullptr, 1);
    auto* panel = KtkCreateAlignPanel(0, 4, nullptr);
    auto* widget = new FixedWidget(1, 1);
    dialog->SetContent(panel);
    panel->Add(widget);
    EXPECT_EQ(widget->GetTopWindow(), dialog);

    // A tool bar counts as a top window for what it holds.
    KtkToolBar bar(2, "bar");
    auto* onBar = new FixedWidget(1, 1);
    bar.AddWidget(onBar);
    EXPECT_EQ(onBar->GetTopWindow(), &bar);
    FixedWidget alone(1, 1);
    EXPECT_EQ(alone.GetTopWindow(), nullptr);
    delete dialog;
}

TEST_F(KtkObjectTree, SpacersTakeTheirSizeFromTheirSources)
{
    FixedWidget wide(40, 3);
    FixedWidget tall(2, 30);
    KtkSpacer* square = KtkCreateSpacer(6);
    KtkSpacer* matching = KtkCreateMatchingSpacer(&wide);
    // The first source gives the width and the second the height: 40 from wide and 30 from tall.
    // The spacers read these widgets when they are sized, so the widgets must outlive them.
    KtkSpacer* mixed = KtkCreateMatchingSpacerEx(&wide, &tall);
    KtkSpacer* copy = KtkCreateSpacerCopy(mixed);
    KgeoPoint size;
    square->GetSize(size);
    EXPECT_EQ(size, (KgeoPoint{6, 6}));
    matching->GetSize(size);
    EXPECT_EQ(size, (KgeoPoint{40, 3}));
    mixed->GetSize(size);
    EXPECT_EQ(size, (KgeoPoint{40, 30}));
    copy->GetSize(size);
    // The variable still held 40 by 30 from the call before, so the zeros show that GetSize wrote
    // the copy's own, still empty size. AdjustSize then works it out from the sources taken over
    // from mixed.
    EXPECT_EQ(size, (KgeoPoint{0, 0}));     // the size is not copied
    copy->AdjustSize(size);
    EXPECT_EQ(size, (KgeoPoint{40, 30}));
    for (KtkSpacer* s : {square, matching, mixed, copy})
        delete s;
}

TEST_F(KtkObjectTree, SeparatorsLayThemselvesOutByTheirParent)
{
    auto* column = KtkCreateAlignPanel(0, 4, nullptr);
    column->SetMargin(2);
    column->Resize({50, 80});
    KtkSeparator* line = KtkCreateSeparator(0, 0);
    column->Add(line);
    line->SetGeometry(KgeoBox(10, 20, 13, 30));
    EXPECT_EQ(line->IsHorizontal(), 1);
    // Across, the line ignores the 10 to 13 it was given and runs from the margin, 2, to 50 - 2 =
    // 48. Down, it starts at the middle of 20 to 30, which is 25, and is 3 thick.
    EXPECT_EQ(*line->GetGeometryBox(), KgeoBox(2, 25, 48, 28));

    // In a tool bar docked on side 2 it is a vertical line from 3 to the bar's height less 9.
    KtkToolBar bar(2, "bar");
    KtkSeparator* barLine = KtkCreateSeparator(0, 1);
    bar.AddWidget(barLine);
    auto* barPeer = PeerOf<FakeBarPeer>(&bar);
    // This stops the test on failure, since the next line writes through the pointer.
    ASSERT_NE(barPeer, nullptr);
    // The bar was never resized, so its height comes from the peer's preferred size. It must be
    // set before SetGeometry, which reads it: 40 - 9 = 31 is the lower end of the line.
    barPeer->preferred = {200, 40};
    barLine->SetGeometry(KgeoBox(17, 0, 20, 3));
    EXPECT_EQ(barLine->IsHorizontal(), 0);
    EXPECT_EQ(*barLine->GetGeometryBox(), KgeoBox(17, 3, 20, 31));
    KgeoPoint size;
    barLine->AdjustSize(size);
    // The length comes from the parent at placing time, so the line asks for no more than its
    // thickness both ways.
    EXPECT_EQ(size, (KgeoPoint{3, 3}));
    delete column;
}

TEST_F(KtkObjectTree, ColourGettersFallBackToTheSessionDefaults)
{
    FixedWidget widget(1, 1);
    EXPECT_EQ(widget.GetMark(), session->GetDefaultColor("DefaultFocus"));
    // The mark colour falls back to the focus default. This line proves that the two defaults
    // differ, for otherwise the check above could not tell them apart.
    EXPECT_NE(widget.GetMark(), session->GetDefaultColor("DefaultMark"));
    EXPECT_EQ(widget.GetForeground(), session->GetDefaultColor("DefaultForeground"));
    EXPECT_EQ(widget.GetBright(), session->GetDefaultColor("DefaultTopShadow"));
    // Without a font of its own the widget answers with the session's font object itself, so the
    // pointers match.
    EXPECT_EQ(widget.GetFont(), session->GetDefaultFont());
    EXPECT_STREQ(session->GetDefaultFont()->GetSpec(), "System/10/Normal");
    widget.SetFontSpec("Mono/9/Bold");
    EXPECT_STREQ(widget.GetFont()->GetSpec(), "Mono/9/Bold");
}

TEST_F(KtkObjectTree, UnlinkHidesTheObjectAndDetachesItsWindow)
{
    auto* panel = KtkCreateAlignPanel(0, 4, nullptr);
    KtkSeparator* line = KtkCreateSeparator(0, 1);
    panel->Add(line);
    // Clearing the log after the Add leaves only the calls made by Remove. Their order counts: the
    // peer is hidden while it still has its parent, and detached after that.
    platform.log.Clear();
    EXPECT_EQ(panel->Remove(line), 1);
    EXPECT_EQ(platform.log.calls, (std::vector<std::string>{"plain.Hide", "plain.SetParent null"}));
    EXPECT_EQ(panel->Remove(line), 0);
    // Remove hands the object back without deleting it, so the test must delete the line itself.
    // The second Remove answers 0 because the line is no longer a child.
    delete line;
    delete panel;
}

TEST_F(KtkObjectTree, AChildDeletedDirectlyLeavesNoRecordInItsContainers)
{
    // Each container keeps a record of its child beside the element links: a size record (align
    // panel), a cell (table), the default button (window). Deleting the child itself, by delete or by
    // DeleteSelf, must drop each record before the next layout or lookup reads it.
    for (bool selfDelete : {false, true}) {
        auto* row = KtkCreateAlignPanel(1, 4, nullptr);
        auto* first = new FixedWidget(10, 5);
        auto* second = new FixedWidget(20, 8);
        row->Add(first);
        row->Add(second);
        selfDelete ? first->DeleteSelf() : delete first;
        // Sizing and layout walk the row's size records, so a record left behind for the deleted
        // child would be read here.
        row->Resize({100, 20});
        row->Layout();
        EXPECT_EQ(row->ChildCount(), 1);
        EXPECT_EQ(row->GetGeometryBox()->x2, 100);

        auto* table = KtkCreateTablePanel(nullptr);
        table->AppendColumns(2);
        table->AppendRows(1);
        auto* cell = new FixedWidget(30, 20);
        table->PutChild(cell, 0, 0);
        table->PutChild(new FixedWidget(40, 10), 1, 0);
        selfDelete ? cell->DeleteSelf() : delete cell;
        KgeoPoint size{0, 0};
        table->AdjustSize(size);
        // Only the second widget counts now. A cell that still held the first one would add its
        // width of 30 and raise the height to 20.
        EXPECT_EQ(size, (KgeoPoint{40, 10}));

        KtkDialog* dialog = KtkCreateDialog("d", nullptr, nullptr, 0);
        auto* panel = KtkCreateAlignPanel(0, 4, nullptr);
        dialog->SetContent(panel);
        KtkButton* ok = KtkCreateButton("OK", 0);
        panel->Add(ok);
        dialog->SetDefaultButton(ok);
        selfDelete ? ok->DeleteSelf() : delete ok;
        // The button sat in a panel inside the dialog, so the dialog has to drop its pointer
        // although it was not the button's direct parent.
        EXPECT_EQ(dialog->GetDefaultButton(), nullptr);
        delete dialog;
        delete table;
        delete row;
    }
}

}  // namespace
