// The macro text of events and messages, exact by table, and read back by the project's Scheme reader
// and, as an outside check of the quoting, by guile's `read`.
#include "foundation/k_mb_code_set.h"
#include "scheme/ksch_port.h"
#include "scheme/ksch_reader.h"
#include "scheme/ksch_runtime.h"
#include "testing/temp_dir.h"
#include "ui/kapp_messages.h"
#include "ui/kui_macro.h"
#include "ui/tests/kapp_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Answering 1 changes the form of event texts: the canvas is then given by its name as a string
// literal, so the button press in EventTexts comes out with "MainCanvas" where the others have
// @canvas1.
struct NamingRecorder : KuiMacro {
    int NamesCanvases() override { return 1; }
};

class MacroTextTest : public KappTest {
protected:
    void SetUp() override
    {
        KappTest::SetUp();
        // The code set must be a double-byte one, because TextsReadBackAsWritten uses the bytes 83
        // 5C, where the second byte is a backslash that belongs to the character and must not be
        // escaped.
        KMbResetCodeSet(KMbCodeSetSjis);
        context = MakeContext<KCadContext>(graphics);
        canvas = KApp::Instance()->FindCanvasByGraphics(graphics);
    }
    void TearDown() override
    {
        // The recorders are locals of the test bodies and are already gone here, so the pointer is
        // cleared before the base teardown can run anything that asks for it.
        KuiSetMacro(nullptr);
        KMbResetCodeSet();
        KappTest::TearDown();
    }

    // Checks the answer of WriteMacro apart from the text, since the two are independent: a menu
    // event answers 1 and writes nothing. The message is taken by non-const reference because
    // writing can change it, as with a command whose text is written once.
    std::string Text(KMessage& m, int expectedAnswer = 1)
    {
        std::ostringstream out;
        EXPECT_EQ(m.WriteMacro(out), expectedAnswer);
        return out.str();
    }
    template <typename E>
    std::string EventText(E& e, int expectedAnswer = 1)
    {
        // The events are built from a graphics alone, while the text names the canvas, so it is
        // filled in here. The scroll event on the other graphics therefore still reads @canvas1.
        e.canvas = canvas;
        return Text(e, expectedAnswer);
    }

    KCadContext* context = nullptr;
    KAppCanvas* canvas = nullptr;
};

TEST_F(MacroTextTest, EventTexts)
{
    Input shift(1, KtkModShift);
    Input rightControlAlt(3, KtkModControl | KtkModAlt);
    Input keyA(0, KtkModShift);
    // One input record serves two events: as a key it gives the character and 'shift, and beside a
    // text it gives only the text.
    keyA.record.key = KtkKey('a');
    Input f5;
    f5.record.key = KtkKey::MakeSpecial(5);

    KMouseEvent down(kEvButtonDown, 10, 20, graphics, &shift.record);
    KMouseEvent up(kEvButtonUp, 5, 6, graphics, &rightControlAlt.record);
    KMouseEvent move(kEvMouseMove, -1, 2, graphics, 0u, 0u);
    KKeyEvent key(std::uint16_t{0}, 0, 0, graphics, &keyA.record);
    KKeyEvent function(std::uint16_t{0}, 1, 1, graphics, &f5.record);
    KKeyEvent text("x\"y", 3, 4, graphics, &keyA.record);
    KKeyEvent deleteKey(0x8016, 0, 0, graphics, 0u);
    KKeyEvent space(' ', 0, 0, graphics, 0u);
    KKeyEvent tab('\t', 0, 0, graphics, 0u);
    KExposeEvent expose(-5, 0, 10, 20, graphics);
    KEnterEvent enter(7, 8, graphics);
    KLeaveEvent leave(9, 10, graphics);
    KuiGraphics* scrolled = MakeCanvas();
    scrolled->SetScrollPosition(1, 42);
    // The event holds only the axis and the code; the 42 in its text is the scroll position that
    // was set on its graphics for axis 1.
    KScrollEvent scroll(1, 4, scrolled, nullptr);
    KScrollEvent page(0, 3, graphics, &shift.record);

    EXPECT_EQ(EventText(up), "(kae-button-up @canvas1 5 6 3 'control 'alt)");
    EXPECT_EQ(EventText(move), "(kae-mouse-move @canvas1 -1 2 0)");
    EXPECT_EQ(EventText(key), "(kae-key-input @canvas1 0 0 #\\a 'shift)");
    EXPECT_EQ(EventText(function), "(kae-key-input @canvas1 1 1 'function-5)");
    EXPECT_EQ(EventText(text), "(kae-key-input @canvas1 3 4 \"x\\\"y\")");   // no modifiers with a text
    EXPECT_EQ(EventText(deleteKey), "(kae-key-input @canvas1 0 0 'delete)");
    EXPECT_EQ(EventText(space), "(kae-key-input @canvas1 0 0 #\\space)");
    // Tab is code 9, written as three octal digits, whereas space has a name of its own.
    EXPECT_EQ(EventText(tab), "(kae-key-input @canvas1 0 0 #\\011)");
    EXPECT_EQ(EventText(expose), "(kae-expose @canvas1 -5 0 10 20)");
    EXPECT_EQ(EventText(enter), "(kae-enter @canvas1 7 8)");
    EXPECT_EQ(EventText(leave), "(kae-leave @canvas1 9 10)");
    EXPECT_EQ(EventText(scroll), "(kae-scroll @canvas1 'tb 'position 42 0)");
    EXPECT_EQ(EventText(page), "(kae-scroll @canvas1 'lr 'page- 0 1 'shift)");

    NamingRecorder naming;
    KuiSetMacro(&naming);
    EXPECT_EQ(EventText(down), "(kui-send-event event:kae-button-down \"MainCanvas\" 10 20 1 'shift)");

    // What writes nothing.
    KMouseEvent click(kEvClick, 0, 0, graphics, 1u, 0u);
    // The click is the one case here that answers 0. The three after it answer 1 with an empty
    // text, so an answer of 1 does not promise that anything was written.
    EXPECT_EQ(EventText(click, 0), "");
    KMenuEvent menu(kEvMenu, 0, 0, graphics, nullptr);
    EXPECT_EQ(EventText(menu), "");
    KWheelEvent wheel(120, graphics, nullptr);
    EXPECT_EQ(EventText(wheel), "");
    KKeyEvent nothing(std::uint16_t{0}, 0, 0, graphics, nullptr);
    EXPECT_EQ(EventText(nothing), "");
}

TEST_F(MacroTextTest, MessageTexts)
{
    KHandlerMessage pair(context, "DRAW_RULER");
    pair.SetIntPair(1, -2);
    // The value ends in a backslash and holds two quotes. Each of these gets a backslash in front,
    // so its last two characters, a backslash and a quote, become four.
    KContextMessage quoted(context, "clientMessage.say", "he said \"hi\\\"");
    KHandlerMessage flag(context, "CLOSED");
    flag.SetBool(1);
    KHandlerMessage none(context, "CHANGED_NORMAL");
    KPopCommand pop(context);
    EXPECT_EQ(Text(pair), "(kae-handler-msg @context \"DRAW_RULER\" '(1,-2))");
    EXPECT_EQ(Text(quoted), "(kae-context-msg @context \"clientMessage.say\" \"he said \\\"hi\\\\\\\"\")");
    EXPECT_EQ(Text(flag), "(kae-handler-msg @context \"CLOSED\" #t)");
    // Without a value the blank after the name stays, directly before the closing parenthesis.
    EXPECT_EQ(Text(none), "(kae-handler-msg @context \"CHANGED_NORMAL\" )");
    EXPECT_EQ(Text(pop), "(kae-eventhandler-force-quit @context)");
    // CanWriteMacro is a separate question from WriteMacro, which has just written a full text for
    // this same command.
    EXPECT_EQ(pop.CanWriteMacro(), 0);

    KAppCommand command(context, "open", 0, KMessage::kCommand);
    EXPECT_EQ(command.CanWriteMacro(), 0);
    command.SetMacroText("(open)");
    EXPECT_EQ(command.CanWriteMacro(), 1);
    EXPECT_EQ(Text(command), "(open)");
    EXPECT_EQ(command.CanWriteMacro(), 0);   // written once
}

// Both readers list the strings and characters of each datum, one per line ("S:" text or "C:" code),
// with "--" after each datum.
std::string OwnReader(const std::string& all)
{
    // Collects what the runtime reports, so that a complaint fails the test even when the data
    // read look right. The stream must outlive the runtime, which is given its address.
    std::ostringstream errors;
    KschRuntimeOptions options;
    options.errorStream = &errors;
    EXPECT_EQ(KschInitRuntime(options), 1);
    std::istringstream input(all);
    const KschWord port = KschMakeInPort(nullptr);
    // The port is rooted before the loop because reading creates new data while only a local
    // variable refers to it.
    KschRootPush(port);
    KschAttachStream(KschInPortOf(port), &input, kKschCinStream);
    std::string out;
    for (;;) {
        std::uint32_t status = 0;
        KschWord datum = KschRead(port, &status);
        // A failed read ends the loop just as the end of input does. A datum that cannot be read
        // therefore shows up as a shortened list in the comparison, not as an endless loop.
        if (!(status & kKschReadOk) || (status & kKschReadEnd))
            break;
        // Walks the top level of the datum only. Symbols and numbers are passed over, so
        // (kui-send-event ... "Main" 0 0 #\() would list one string and the code 40.
        for (; KschIsPair(datum); datum = KschCdr(datum)) {
            const KschWord x = KschCar(datum);
            if (KschIsString(x))
                out += std::string("S:") + KschStringText(x) + "\n";
            else if (KschIsChar(x))
                out += "C:" + std::to_string(KschCharCount(x) == 2 ? KschCharFirst(x) * 256 + KschCharSecond(x)
                                                                   : KschCharFirst(x)) + "\n";
        }
        out += "--\n";
    }
    EXPECT_EQ(errors.str(), "");
    KschShutdownRuntime();
    return out;
}

std::string GuileReader(const std::string& all)
{
    TstTempDir dir;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // guile opens it. Binary mode keeps the bytes as they were written.
    std::ofstream(dir.File("macros.scm"), std::ios::binary) << all;
    // The script is put between single quotes on the shell command line, so it must not contain
    // one itself. Both ports get the code page, so that double-byte characters are read as one and
    // displayed as the same bytes.
    const std::string script =
        "(set-port-encoding! (current-input-port) \"CP932\")"
        "(set-port-encoding! (current-output-port) \"CP932\")"
        "(let loop ((d (read)))"
        "  (unless (eof-object? d)"
        "    (for-each (lambda (x) (cond ((string? x) (display \"S:\") (display x) (newline))"
        "                                ((char? x) (display \"C:\") (display (char->integer x)) (newline))))"
        "              d)"
        "    (display \"--\") (newline) (loop (read))))";
    // Error output is joined to the normal output, so a complaint from guile appears in the
    // compared text.
    const std::string command = "guile -c '" + script + "' < " + dir.File("macros.scm") + " 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

TEST_F(MacroTextTest, TextsReadBackAsWritten)
{
    // A canvas name and key texts with quotes, backslashes, and a double-byte character whose second
    // byte is a backslash; characters that a reader cannot take raw.
    canvas->name.Assign("Main \"Canvas\" \\ 1");
    NamingRecorder naming;
    KuiSetMacro(&naming);
    std::vector<std::string> texts;
    // The entries follow the order in which the texts are collected below. The six events give the
    // canvas name and then their key, and the message at the end gives its name and its value.
    const std::string expected =
        "S:Main \"Canvas\" \\ 1\nS:a\\\"b\n--\n"
        "S:Main \"Canvas\" \\ 1\nS:\x83\x5c\x82\xa0\n--\n"
        "S:Main \"Canvas\" \\ 1\nC:127\n--\n"
        "S:Main \"Canvas\" \\ 1\nC:40\n--\n"
        "S:Main \"Canvas\" \\ 1\nC:92\n--\n"
        "S:Main \"Canvas\" \\ 1\nC:10\n--\n"
        "S:back\\slash\nS:q\"uote\n--\n";
    KKeyEvent slashQuote("a\\\"b", 0, 0, graphics);
    KKeyEvent kana("\x83\x5c\x82\xa0", 0, 0, graphics);
    KKeyEvent del(127, 0, 0, graphics, 0u);
    KKeyEvent paren('(', 0, 0, graphics, 0u);
    KKeyEvent backslash('\\', 0, 0, graphics, 0u);
    KKeyEvent newline('\n', 0, 0, graphics, 0u);
    // Going through KEvent pointers also shows that the text comes from the actual event type, not
    // from the type of the reference.
    for (KEvent* e : std::initializer_list<KEvent*>{&slashQuote, &kana, &del, &paren, &backslash, &newline})
        texts.push_back(EventText(*e));
    KHandlerMessage message(context, "back\\slash", "q\"uote");
    texts.push_back(Text(message));
    std::string all;
    for (const std::string& t : texts)
        all += t + "\n";

    EXPECT_EQ(OwnReader(all), expected) << all;
    // The project's own reader has been compared by now, so a machine without guile still runs
    // that half of the test.
    if (std::system("command -v guile > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "guile is not installed";
    EXPECT_EQ(GuileReader(all), expected) << all;
}

}  // namespace
