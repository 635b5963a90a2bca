// The grid adapter: one grid per adapter whatever the number of slots, a new grid after its widget's slot
// is freed, the makers and their values, and a maker that gives no grid.
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "ui/kui_grid_adapter.h"
#include "ui/tests/kui_layout_fixture.h"

#include <gtest/gtest.h>

namespace {

// The makers are passed as plain functions and cannot carry state, so they report through these
// two variables. SetUp clears both before each test.
int gMade = 0;
std::int32_t gData = 0;

// The call is counted first and then handed to the default maker, so the adapter still gets a real
// grid.
KtkGrid* CountingMaker(int width, int height, int columns, int rows, int headerColumns, int headerRows)
{
    ++gMade;
    return KuiDefaultGridMaker(width, height, columns, rows, headerColumns, headerRows);
}

KtkGrid* DataMaker(int width, int height, int columns, int rows, int headerColumns, int headerRows,
                   std::int32_t data)
{
    gData = data;
    return KuiDefaultGridMaker(width, height, columns, rows, headerColumns, headerRows);
}

KtkGrid* NoGrid(int, int, int, int, int, int) { return nullptr; }

class GridAdapterTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        gMade = 0;
        gData = 0;
    }
    // Reserves a slot and realises the adapter there without a parent. Unlike RealizeNew of the
    // base fixture, it does not list the widget for deletion at TearDown, so a test can free the
    // slot or delete the widget itself.
    static int Realized(KuiObject* adapter)
    {
        const int slot = adapter->NewSlot();
        adapter->Realize(nullptr, slot);
        return slot;
    }
};

} // namespace

TEST_F(GridAdapterTest, EverySlotHoldsTheOneGridUntilItsSlotIsFreed)
{
    auto* adapter = Held(new KuiGridAdapter(200, 100, 4, 3, 1, 1, CountingMaker));
    // No grid is made at construction; the first Realize calls the maker, and the second slot
    // reuses the result, so gMade stays 1.
    EXPECT_EQ(adapter->Grid(), nullptr);
    const int first = Realized(adapter);
    const int second = Realized(adapter);
    ASSERT_NE(adapter->Grid(), nullptr);
    EXPECT_EQ(gMade, 1);
    EXPECT_EQ(adapter->Grid()->ColumnCount(), 4);
    KtkObjectBase* widget = adapter->GetWidget(first);
    EXPECT_EQ(widget, adapter->Grid()->Widget());
    EXPECT_EQ(adapter->GetWidget(second), widget);

    // The widget owns the grid: freeing its slot only makes the adapter forget it.
    adapter->FreeSlot(first, 1);
    EXPECT_EQ(adapter->Grid(), nullptr);
    const int third = Realized(adapter);
    EXPECT_EQ(gMade, 2);
    EXPECT_NE(adapter->GetWidget(third), widget);
    // The old widget is deleted only after the comparison. While it lives, the new widget cannot
    // get the same address.
    widget->DeleteSelf();
}

TEST_F(GridAdapterTest, TheSevenValueMakerGetsItsDataAndANullMakerIsTheDefault)
{
    auto* withData = Held(new KuiGridAdapter(50, 50, 2, 2, 0, 0, DataMaker, 77));
    Realized(withData);
    EXPECT_EQ(gData, 77);
    ASSERT_NE(withData->Grid(), nullptr);

    // The cast selects the constructor that takes a six-value maker, since a bare nullptr does not
    // say which pointer type is meant.
    auto* byDefault =
        Held(new KuiGridAdapter(50, 50, 3, 5, 0, 0, static_cast<KuiGridAdapter::SixValueMaker>(nullptr)));
    Realized(byDefault);
    ASSERT_NE(byDefault->Grid(), nullptr);
    EXPECT_EQ(byDefault->Grid()->ColumnCount(), 3);
}

TEST_F(GridAdapterTest, WithoutAGridTheSlotStaysReserved)
{
    // Realize gets no grid from this maker, and the slot then answers with a null widget. An
    // adapter built on a null grid behaves the same way.
    auto* adapter = Held(new KuiGridAdapter(50, 50, 2, 2, 0, 0, NoGrid));
    const int slot = Realized(adapter);
    EXPECT_EQ(adapter->GetWidget(slot), nullptr);

    auto* empty = Held(new KuiGridAdapter(static_cast<KtkGrid*>(nullptr)));
    EXPECT_EQ(empty->GetWidget(Realized(empty)), nullptr);
}

TEST_F(GridAdapterTest, ADisabledAdapterDisablesTheWidgetItStores)
{
    KtkGrid* grid = KuiDefaultGridMaker(50, 50, 2, 2, 0, 0);
    auto* adapter = Held(new KuiGridAdapter(grid));
    // The adapter is disabled before any slot holds the widget, so the state has to be applied
    // when Realize stores it.
    adapter->SetEnabled(0);
    const int slot = Realized(adapter);
    ASSERT_EQ(adapter->GetWidget(slot), grid->Widget());
    EXPECT_FALSE(grid->Widget()->IsEnabledFlag());
}
