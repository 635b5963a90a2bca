// A host that lets the control go from inside one of its events, on the real viewer core: its sink
// releases the host's last reference at the first event of one kind, for each kind the control fires
// while it opens the demo board and while it handles an expose of or a click on its canvas. The control and its viewer
// context are then gone once the event's work returns, and nothing reaches the control or the sink
// afterwards (ASan sees any call into the freed control).
#include "viewer/control/tests/hbv_test_support.h"

#include "platform/com/com_object.h"
#include "platform/com/com_string.h"
#include "platform/com/com_variant.h"
#include "testing/temp_dir.h"
#include "toolkit/ktk_event.h"
#include "graphics/kgr_device.h"
#include "toolkit/ktk_graphics.h"
#include "ui/kapp_app.h"
#include "ui/kui_graphics.h"
#include "ui/kui_statics.h"
#include "ui/tests/kui_test_fixture.h"
#include "viewer/control/hbv_ids.h"
#include "viewer/control/tests/hbv_dispatch_calls.h"
#include "viewer/core/khbv_comp_table.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_display_db.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {


// A host's sink: records the events it gets and, at the first event of the armed kind, drops the host's
// reference to the control.
class ReleasingSink final : public ComObject<ReleasingSink, ComSinkDispatch> {
public:
    ComResult Invoke(ComDispId member, const ComGuid&, ComLcid, std::uint16_t, ComDispParams*, ComVariant*,
                     ComExcepInfo*, std::uint32_t*) override
    {
        events.push_back(std::to_string(member));
        if (member == releaseOn && host != nullptr) {
            std::exchange(host, nullptr)->Release();
            events.emplace_back("released");
        }
        return kComOk;
    }
    static constexpr const ComGuid* kInterfaces[] = {&kIidDispatch};

    ComDispId releaseOn = 0;
    HbvControl* host = nullptr;
    std::vector<std::string> events;
};

class ControlDestroyTest : public UiTest {
public:
    void SetUp() override
    {
        KuiStatics::Reset();
        UiTest::SetUp();
        StartSession();
        TakeMessages();
        board_ = dir_.File("board.pcb");
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board_);
    }
    void TearDown() override
    {
        KApp::Instance()->RemoveAllContexts();
        UiTest::TearDown();
    }

    // A control on the real core with its window, the sink connected; the host holds one reference.
    HbvControl* MakeControl(ReleasingSink& sink)
    {
        auto* control = new HbvControl(
            HbvDirectCore(), [](HbvControl& c) { return std::make_unique<TestPlatform>(c); }, &RecordingDialogs);
        control->CreateControlWindow(nullptr, 0, 0, 400, 250);
        ComConnectionPoint* point = nullptr;
        EXPECT_EQ(control->FindConnectionPoint(kHbvEventsIid, &point), kComOk);
        std::uint32_t cookie = 0;
        EXPECT_EQ(point->Advise(static_cast<ComDispatch*>(&sink), &cookie), kComOk);
        point->Release();
        return control;
    }
    // DBOpen as a host calls it, through the dispatch interface; its answer.
    bool Open(HbvControl* control)
    {
        return HbvOpenDesign(control, board_);
    }
    // The canvas window is exposed, as the window system reports it.
    static void ExposeCanvas()
    {
        auto* context = dynamic_cast<KhbvContext*>(KApp::Instance()->FirstContext());
        ASSERT_NE(context, nullptr);
        KtkEvent event(KtkEv::Expose);
        event.targetBox = event.area = {0, 0, 600, 400};
        event.target = context->MainCanvas()->graphics->Widget();
        KtkGetSession()->GetDispatcher()->Dispatch(&event);
    }
    // A left click on pin 1 of U1 in the canvas window, as the window system reports it.
    static void ClickPin()
    {
        auto* context = dynamic_cast<KhbvContext*>(KApp::Instance()->FirstContext());
        ASSERT_NE(context, nullptr);
        const KhbvCompRecord* u1 = context->DisplayDatabase().Components().FindByReference("U1");
        const KhbvPinRecord* pin = u1 != nullptr ? u1->FindPinByName("1") : nullptr;
        ASSERT_NE(pin, nullptr);
        KgeoPoint pixel;
        context->MainCanvas()->device->TransformPoint(&pixel, pin->position);
        KtkGraphics* window = context->MainCanvas()->graphics->Widget();
        ASSERT_NE(window, nullptr);
        for (const int kind : {KtkEv::ButtonPress, KtkEv::ButtonRelease}) {
            KtkEvent event(kind);
            event.button = 1;
            event.position = pixel;
            event.target = window;
            KtkGetSession()->GetDispatcher()->Dispatch(&event);
            if (KApp::Instance()->FirstContext() == nullptr)
                return;   // gone with the control: the window is no more
        }
    }
    // The kinds of event a work fires at a control that stays, in the order first fired.
    std::vector<ComDispId> KindsFired(bool openFirst, void (*work)(ControlDestroyTest&, HbvControl*))
    {
        ReleasingSink sink;
        sink.AddRef();
        HbvControl* control = MakeControl(sink);
        if (openFirst) {
            EXPECT_TRUE(Open(control));
        }
        sink.events.clear();
        work(*this, control);
        control->Release();
        std::vector<ComDispId> kinds;
        std::set<std::string> seen;
        for (const std::string& event : sink.events) {
            if (seen.insert(event).second)
                kinds.push_back(std::stoi(event));
        }
        return kinds;
    }
    // For each kind of event the work fires: a host whose sink lets the control go at that event.
    void ReleaseInsideEachEvent(bool openFirst, void (*work)(ControlDestroyTest&, HbvControl*))
    {
        const std::vector<ComDispId> kinds = KindsFired(openFirst, work);
        ASSERT_FALSE(kinds.empty());
        for (const ComDispId kind : kinds) {
            SCOPED_TRACE("released inside event " + std::to_string(kind));
            ReleasingSink sink;
            sink.AddRef();   // the test's own reference: the sink outlives the control
            const std::uint32_t objectsBefore = ComModuleObjectCount();
            HbvControl* control = MakeControl(sink);
            if (openFirst) {
                ASSERT_TRUE(Open(control));
            }
            sink.events.clear();
            sink.releaseOn = kind;
            sink.host = control;
            work(*this, control);
            ASSERT_EQ(sink.host, nullptr) << "the event came";
            EXPECT_EQ(sink.events.back(), "released") << "nothing fired after the control went";
            EXPECT_EQ(KApp::Instance()->FirstContext(), nullptr) << "the viewer context went with the control";
            EXPECT_EQ(ComModuleObjectCount(), objectsBefore) << "the control was deleted";
        }
    }

private:
    TstTempDir dir_;
    std::string board_;
};

}  // namespace

TEST_F(ControlDestroyTest, ReleasedInsideAnEventOfAnOpen)
{
    ReleaseInsideEachEvent(false, [](ControlDestroyTest& test, HbvControl* control) { test.Open(control); });
}

TEST_F(ControlDestroyTest, ReleasedInsideAnEventOfAnExposeOfTheCanvas)
{
    ReleaseInsideEachEvent(true, [](ControlDestroyTest&, HbvControl*) { ExposeCanvas(); });
}

TEST_F(ControlDestroyTest, ReleasedInsideAnEventOfAClickOnTheCanvas)
{
    ReleaseInsideEachEvent(true, [](ControlDestroyTest&, HbvControl*) { ClickPin(); });
}
