// The table panel peer: scrolling by columns (line, page, ends, thumb) within the table, scroll bars
// following the table's scrolling, and layout when the size does not change.
#include "toolkit/qt/tests/ktk_map_peer_test_support.h"

#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_table.h"
#include "toolkit/qt/ktk_map_table.h"

#include <QScrollBar>

namespace {

using KtkMapTableTest = KtkMapPeerTest;

// Ten columns with a page of four: the first column stays within 0..6.
TEST_F(KtkMapTableTest, ScrollingKeepsTheFirstColumnInRange)
{
    auto* t = KtkCreateTablePanel(nullptr);
    t->AppendColumns(10);
    t->AppendRows(1);
    ShowWith(t);
    auto* peer = dynamic_cast<KtkMapTablePanel*>(KtkMapObjectBase::Of(t));
    ASSERT_NE(peer, nullptr);
    struct Case {
        int first, code, expected;
    };
    for (const Case& c : {Case{0, 7, 6}, Case{5, 3, 6}, Case{0, 0, 0}, Case{3, 2, 0}, Case{2, 1, 3}, Case{0, 6, 0}}) {
        peer->SetScrollInfo(true, 9, 4, c.first);
        t->SetFirstColumn(c.first);
        peer->OnScroll(true, c.code, 0);
        EXPECT_EQ(t->GetFirstColumn(), c.expected) << c.first << " " << c.code;
        EXPECT_EQ(peer->GetScrollBar(true)->value(), c.expected);
    }
    // Dragging the thumb moves the columns, not the bar's own position.
    peer->SetScrollInfo(true, 9, 4, 0);
    t->SetFirstColumn(0);
    peer->OnScroll(true, 5, 4);
    EXPECT_EQ(t->GetFirstColumn(), 4);
    EXPECT_EQ(peer->GetScrollBar(true)->value(), 0);
}

TEST_F(KtkMapTableTest, ScrollBarsFollowTheTable)
{
    auto* t = KtkCreateTablePanel(nullptr);
    t->AppendColumns(2);
    t->AppendRows(2);
    t->PutChild(KtkCreateGraphics(40, 20, 0, 0), 0, 0);
    t->PutChild(KtkCreateGraphics(40, 20, 0, 0), 1, 1);
    ShowWith(t);
    auto* peer = dynamic_cast<KtkMapTablePanel*>(KtkMapObjectBase::Of(t));
    EXPECT_FALSE(peer->GetScrollBar(true)->isVisible());
    t->SetScrollable(1, 1);
    t->ShowScrollBar(1, 1);
    EXPECT_TRUE(peer->GetScrollBar(true)->isVisible());
    t->SetScrollable(1, 0);
    EXPECT_FALSE(peer->GetScrollBar(true)->isVisible());
    EXPECT_GT(peer->GetScrollBarThickness(false), 0);
}

}  // namespace
