// The docking layout in the registry stand-in: what an application window with two tool bars saves, the
// row breaks, loading a summary with a missing record, applying a layout by name, and removing one bar.
#include "toolkit/qt/tests/ktk_map_test_support.h"

#include "platform/registry/reg_key.h"
#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_app_window.h"
#include "toolkit/qt/ktk_map_dock_state.h"

namespace {

class KtkMapDockTest : public KtkMapTest {
protected:
    void SetUp() override
    {
        KtkMapTest::SetUp();
        KgeoPoint size{400, 300};
        window = KtkCreateAppWindow("docks", nullptr, &size, 1);
        window->SetContent(KtkCreatePanel(nullptr, nullptr));
        window->SetRegistryKey("HB", "Viewer");
        a = new KtkToolBar(2, "A");
        b = new KtkToolBar(2, "B");
        window->AddToolBar(a);
        window->AddToolBar(b);
        window->Show();
        peer = dynamic_cast<KtkMapAppWindow*>(window->GetPeer());
    }
    void TearDown() override
    {
        delete window;
        KtkMapTest::TearDown();
    }
    std::optional<RegValue> Value(const std::string& key, const std::string& name)
    {
        auto k = RegKey::Open(RegHive::CurrentUser, "Software\\HB\\Viewer\\" + key);
        return k ? k->QueryValue(name) : std::nullopt;
    }
    std::string Text(const std::string& key, const std::string& name)
    {
        auto v = Value(key, name);
        return v ? v->text : "(none)";
    }

    KtkAppWindow* window = nullptr;
    KtkToolBar* a = nullptr;
    KtkToolBar* b = nullptr;
    KtkMapAppWindow* peer = nullptr;
};

TEST_F(KtkMapDockTest, TwoBarsInOneRowAreSavedWithTheirNames)
{
    ASSERT_NE(peer, nullptr);
    EXPECT_NE(peer->GetToolBarId(a), 0u);
    window->SaveBarState();
    ASSERT_TRUE(Value("CTRLBAR-Summary", "Bars"));
    // A, B, and the top dock bar (the other dock bars hold nothing and are not stored).
    EXPECT_EQ(Value("CTRLBAR-Summary", "Bars")->dword, 3u);
    EXPECT_EQ(Text("CTRLBAR-Bar0", "BarName"), "A");
    EXPECT_EQ(Text("CTRLBAR-Bar1", "BarName"), "B");
    EXPECT_EQ(Value("CTRLBAR-Bar2", "BarID")->dword, KtkMapDockBarId(2));
    EXPECT_EQ(Text("CTRLBAR-Bar2", "BarName#0"), "(none)");     // position 0 holds 0
    EXPECT_EQ(Text("CTRLBAR-Bar2", "BarName#1"), "A");
    EXPECT_EQ(Text("CTRLBAR-Bar2", "BarName#2"), "B");
}

TEST_F(KtkMapDockTest, ALayoutIsAppliedByNameAndOneBarCanBeForgotten)
{
    b->SetSide(0);
    window->SaveBarState();
    a->SetSide(3);
    b->SetSide(3);
    window->LoadBarState();
    EXPECT_EQ(a->GetSide(), 2);
    EXPECT_EQ(b->GetSide(), 0);

    KtkMapRemoveBarState("nobody", "HB", "Viewer", nullptr);     // no saved record: nothing changes
    EXPECT_EQ(Value("CTRLBAR-Summary", "Bars")->dword, 4u);
    KtkMapRemoveBarState("A", "HB", "Viewer", nullptr);
    // B and the left dock bar: the top dock bar held A alone, and an empty dock bar is not stored.
    EXPECT_EQ(Value("CTRLBAR-Summary", "Bars")->dword, 2u);
    EXPECT_EQ(Text("CTRLBAR-Bar0", "BarName"), "B");
    KtkMapDockState state;
    state.Load(KtkMapDockState::BasePath("HB", "Viewer"), "CTRLBAR");
    ASSERT_EQ(state.GetRecordCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(state.GetRecord(i).barName, "A");
    EXPECT_TRUE(KtkMapDeleteBarState("HB", "Viewer"));
    EXPECT_FALSE(Value("CTRLBAR-Summary", "Bars"));
    EXPECT_FALSE(KtkMapDeleteBarState("HB", "Viewer"));
}

TEST_F(KtkMapDockTest, RowBreaksAreDroppedAndMissingRecordsKeepTheirDefaults)
{
    KtkMapDockState state;
    KtkMapBarInfo top;
    top.barId = KtkMapDockBarId(2);
    top.bars = {0, 101, 0, 102, 0};
    state.AddRecord(top);
    const std::string base = KtkMapDockState::BasePath("HB", "Rows");
    state.Save(base, "CTRLBAR", [](std::uint32_t id) -> const char* { return id == 101 ? "A" : id == 102 ? "B" : nullptr; });
    KtkMapDockState loaded;
    loaded.Load(base, "CTRLBAR");
    ASSERT_EQ(loaded.GetRecordCount(), 1);
    EXPECT_EQ(loaded.GetRecord(0).bars, (std::vector<std::uint32_t>{0, 101, 102, 0}));
    EXPECT_EQ(loaded.GetRecord(0).barNames, (std::vector<std::string>{"", "A", "B", ""}));
    // A summary that promises three records where two exist: the third keeps the defaults.
    RegSetValue(RegHive::CurrentUser, base + "\\CTRLBAR-Summary", "Bars", RegValue::Dword(3));
    loaded.Load(base, "CTRLBAR");
    ASSERT_EQ(loaded.GetRecordCount(), 3);
    EXPECT_EQ(loaded.GetRecord(2).barId, 0u);
    EXPECT_EQ(loaded.GetRecord(2).mruWidth, 32767);
}

}  // namespace
