// Event queries from a toolkit record and from the state word of synthesised events.
#include "ui/tests/kapp_fixture.h"

namespace {

TEST(KEventTest, ButtonsAndModifiers)
{
    struct Case {
        const char* label;
        // Also decides which inputs count: state is used only in the -1 rows, toolkitModifiers
        // only in the others.
        int toolkitButton;    // -1: synthesised
        std::uint32_t state;
        int toolkitModifiers;
        // Expected answers. Toolkit buttons 4 and 0 both report 0, and with the state bits of
        // buttons 1 and 3 both set, 1 is reported.
        int button, shift, control, alt;
    } cases[] = {
        {"toolkit left", 1, 0, 0, 1, 0, 0, 0},
        {"toolkit right, shift+alt", 3, 0, KtkModShift | KtkModAlt, 3, 1, 0, 1},
        {"toolkit button 4", 4, 0, 0, 0, 0, 0, 0},
        {"toolkit button 0", 0, 0, KtkModControl, 0, 0, 1, 0},
        {"synthesised middle", -1, kEvStateButton2 | kEvStateControl, 0, 2, 0, 1, 0},
        {"synthesised first wins", -1, kEvStateButton1 | kEvStateButton3, 0, 1, 0, 0, 0},
        {"synthesised right shift", -1, kEvStateButton3 | kEvStateShift, 0, 3, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Input input(c.toolkitButton, c.toolkitModifiers);
        // The event keeps a pointer to the toolkit record, so input is declared first and outlives
        // it.
        KMouseEvent e = c.toolkitButton >= 0 ? KMouseEvent(kEvButtonDown, 1, 2, nullptr, &input.record)
                                             : KMouseEvent(kEvButtonDown, 1, 2, nullptr, c.state, 0u);
        EXPECT_EQ(e.Button(), c.button);
        EXPECT_EQ(e.IsShiftDown(), c.shift);
        EXPECT_EQ(e.IsControlDown(), c.control);
        EXPECT_EQ(e.IsAltDown(), c.alt);
    }
}

TEST(KEventTest, KeyCodes)
{
    Input f5;
    f5.record.key = KtkKey::MakeSpecial(KtkKeyF1 + 4);
    // F1 + 4 is F5, giving 0x8000 + 5. The typed zero matters because a bare 0 would also convert
    // to a pointer.
    EXPECT_EQ(KKeyEvent(std::uint16_t{0}, 0, 0, nullptr, &f5.record).KeyCode(), 0x8005);
    Input shiftA(0, KtkModShift);
    shiftA.record.key = KtkKey('a');
    // Shift adds 0x4000 to the character, 0x61, which stays lower case.
    EXPECT_EQ(KKeyEvent(std::uint16_t{0}, 0, 0, nullptr, &shiftA.record).KeyCode(), 0x4061);
    Input kanji;
    kanji.record.key = KtkKey(0x82, 0xA0);
    // Neither a two-byte character nor, below, the single byte 0xE9 has a key code; both answer 0.
    EXPECT_EQ(KKeyEvent(std::uint16_t{0}, 0, 0, nullptr, &kanji.record).KeyCode(), 0);
    Input high;
    high.record.key = KtkKey(0xE9);
    EXPECT_EQ(KKeyEvent(std::uint16_t{0}, 0, 0, nullptr, &high.record).KeyCode(), 0);

    // A synthesised special key keeps its whole word in the state; the key word field holds the low byte.
    KKeyEvent synthesised(0x8005, 0, 0, nullptr, kEvStateControl);
    EXPECT_EQ(synthesised.keyWord, 0x05);
    // The control bit is added to the whole word, giving 0xA005, so the code cannot come from the
    // truncated keyWord.
    EXPECT_EQ(synthesised.KeyCode(), 0x8005 + 0x2000);
    KKeyEvent empty(std::uint16_t{0}, 0, 0, nullptr, nullptr);
    EXPECT_EQ(empty.keyText, nullptr);
    EXPECT_EQ(empty.KeyCode(), 0);
}

TEST_F(KappTest, DataPointsAndCopies)
{
    MakeContext<KAppContext>(graphics);
    KAppCanvas* canvas = KApp::Instance()->FindCanvasByName("MainCanvas");
    Input input;
    KMouseEvent fromInput(kEvButtonDown, 30, 40, graphics, &input.record);
    KMouseEvent synthesised(kEvButtonDown, 30, 40, graphics, 1u, 0u);
    EXPECT_EQ(fromInput.DataX(), 0);   // not delivered yet: no canvas
    // Set by hand because these events are never sent; dispatch is what normally fills in the
    // canvas.
    fromInput.canvas = synthesised.canvas = canvas;
    EXPECT_EQ(fromInput.DataX(), 30);
    EXPECT_EQ(fromInput.DataY(), 40);
    // Without a toolkit record the data point stays 0, even with a canvas and x at 30.
    EXPECT_EQ(synthesised.DataX(), 0);

    {
        // The copy shares the record and canvas pointers but has its own type; the original is
        // checked after the copy is destroyed.
        KMouseEvent copy(fromInput);
        copy.type = kEvClick;
        EXPECT_EQ(copy.toolkitEvent, &input.record);
        EXPECT_EQ(copy.canvas, canvas);
    }
    EXPECT_EQ(fromInput.type, kEvButtonDown);
    EXPECT_STREQ(KEvent::CanvasTag(), "@canvas");
}

}  // namespace
