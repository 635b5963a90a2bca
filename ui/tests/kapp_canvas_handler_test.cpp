// The canvas handler: each input of a UI canvas becomes one framework event, keeping the input's record
// for the event's queries.
#include "ui/kapp_canvas_handler.h"
#include "ui/tests/kapp_fixture.h"

namespace {

// Logs the decoded fields of the events it overrides. Operations it leaves alone still use
// LogHandler's own type-and-position format, which is why the menu signal is expected as "menu10
// 10 1,2".
class Probe : public LogHandler {
public:
    using LogHandler::LogHandler;
    int OnButtonDown(KEvent* e, std::uint32_t*) override
    {
        Add("down " + std::to_string(e->x) + "," + std::to_string(e->y) + " button " + std::to_string(e->Button()) +
            (e->IsShiftDown() ? " shift" : ""));
        return 1;
    }
    int OnKeyInput(KEvent* e, std::uint32_t*) override
    {
        auto* key = static_cast<KKeyEvent*>(e);
        // A non-null keyText marks text even when it is empty, so KtkKey() logs "text []" and not
        // "key 0".
        Add(key->keyText != nullptr ? "text [" + std::string(key->keyText) + "]" : "key " + std::to_string(key->keyWord));
        return 1;
    }
    int OnWheel(KEvent* e, std::uint32_t*) override
    {
        return Add("wheel " + std::to_string(static_cast<KWheelEvent*>(e)->delta)), 1;
    }
    int OnScroll(KEvent* e, std::uint32_t*) override
    {
        auto* scroll = static_cast<KScrollEvent*>(e);
        return Add("scroll " + std::to_string(scroll->orientation) + " " + std::to_string(scroll->action)), 1;
    }
    int OnExpose(KEvent* e, std::uint32_t*) override
    {
        auto* x = static_cast<KExposeEvent*>(e);
        Add("expose " + std::to_string(x->x1) + " " + std::to_string(x->y1) + " " + std::to_string(x->x2) + " " +
            std::to_string(x->y2));
        return 1;
    }
};

class CanvasHandlerTest : public KappTest {
protected:
    void SetUp() override
    {
        KappTest::SetUp();
        handler = new KAppCanvasHandler;
        handler->AddRef();
        context = MakeContext<KCadContext>(graphics);
        // Sending the handler pushes it onto the context's stack, which logs "push"; the clear
        // that follows leaves the log to the events of the test.
        Send(new Probe(context, &log));
        log.clear();
    }
    void TearDown() override
    {
        // The contexts and canvases go first, while the fixture still holds the handler reference
        // taken in SetUp.
        KappTest::TearDown();
        handler->Release();
    }
    KuiEvent Key(const KtkKey& key, int state = 0) { return KuiEvent(graphics, KuiPoint{1, 2}, 5, key, state); }

    KAppCanvasHandler* handler = nullptr;
    KCadContext* context = nullptr;
};

TEST_F(CanvasHandlerTest, PointerKeysWheelAndScroll)
{
    EXPECT_STREQ(handler->TypeName(), "kae-canvas-handler");
    KuiEvent down(graphics, KuiPoint{3, 4}, 2, 3, KtkModShift);
    handler->OnButtonDown(graphics, &down);
    EXPECT_EQ(handler->LastResult(), 1);

    struct Case {
        KtkKey key;
        int state;
    } keys[] = {
        {KtkKey::MakeSpecial(KtkKeyDelete), 0},
        {KtkKey('a'), KtkModControl},
        {KtkKey(0x82, 0xA0), 0},
        {KtkKey(), 0},                         // no character, no special key: an empty text
        {KtkKey::MakeSpecial(30), 0},          // not a key the framework knows: nothing is sent
    };
    for (const Case& c : keys) {
        KuiEvent key = Key(c.key, c.state);
        handler->OnKeyInput(graphics, &key);
    }
    KuiEvent wheel(graphics, KuiPoint{0, 0}, 0, 4, 0);
    handler->OnWheel(graphics, 0, &wheel);
    handler->OnScroll(graphics, 1, 0);
    handler->OnMenuSignal(graphics);
    // Delete is 0x8000 + 22 = 32790, and control with 'a' is 0x2000 + 0x61 = 8289. Five keys leave
    // four entries because special key 30 adds none. The menu signal is given no event and reports
    // 1,2, the point of the key events, although the wheel event came later at 0,0.
    EXPECT_EQ(log, (std::vector<std::string>{"down 3,4 button 3 shift", "key 32790", "key 8289", "text [\x82\xa0]",
                                             "text []", "wheel -120", "scroll 1 0", "menu10 10 1,2"}));
}

TEST_F(CanvasHandlerTest, ExposeBoxAndBackingStore)
{
    const KuiBox area{0, 0, 200, 200};
    const KuiBox exposed{40, 10, 5, 30};   // top, left, bottom, right
    handler->OnExpose(graphics, &area, &exposed);
    // The box is reordered to left, bottom, right, top: {40, 10, 5, 30} becomes 10 5 30 40.
    EXPECT_EQ(log, std::vector<std::string>{"expose 10 5 30 40"});
    // A window device without plane colours keeps no backing store: the next expose is drawn again.
    handler->OnExpose(graphics, &area, &exposed);
    // The second, identical expose must add its own entry.
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace
