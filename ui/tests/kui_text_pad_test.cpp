// The text pad without a widget (its buffer alone), the editor and browser, and the shell.
#include "testing/temp_dir.h"
#include "ui/kui_shell.h"
#include "ui/kui_text_editor.h"
#include "ui/tests/kui_test_fixture.h"

#include <fstream>
#include <sstream>

namespace {

class TextPadTest : public UiTest {
protected:
    // The base SetUp has to run first because it opens the window stream. The session can then
    // write its start-up messages there, and they are drained so that later tests can compare the
    // stream with an exact text.
    void SetUp() override
    {
        UiTest::SetUp();
        StartSession();
        TakeMessages();   // the session's complaints about a missing style file
    }
    // Opens in binary mode so that line ends are compared exactly as they were written. A path
    // that cannot be opened gives an empty string and no failure of its own.
    std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    TstTempDir dir;
};

TEST_F(TextPadTest, BufferEditsWithoutAWidget)
{
    KuiTextPad pad(5, 40, 0, 0, 0);
    // Four characters go in and three are counted, because a carriage return with its line feed is
    // stored as one line feed.
    pad.Insert("a\r\nb", 0);
    EXPECT_EQ(pad.Length(), 3);
    EXPECT_STREQ(pad.Text(), "a\nb");
    EXPECT_TRUE(pad.IsModified());
    pad.SetCaret(3);
    pad.InsertAtCaret("\ncd");
    EXPECT_EQ(pad.CaretPosition(), 6);
    EXPECT_EQ(pad.LineOf(5), 2);
    EXPECT_EQ(pad.ColumnOf(5), 1);
    EXPECT_EQ(pad.LastLineNumber(), 2);
    EXPECT_EQ(pad.PositionOf(1, 0), 2);
    pad.SetCaretRowColumn(9, 0);   // a column past the line stops at its end
    EXPECT_EQ(pad.CaretPosition(), 1);
    // An end of -1 stands for the end of the text, so the selection runs from 2 to 6.
    pad.SetSelection(2, -1);
    EXPECT_STREQ(pad.SelectedText(), "b\ncd");
    pad.DeleteSelection();
    EXPECT_STREQ(pad.Text(), "a\n");
    pad.SetRangeText("x\ny", 0, 1);
    EXPECT_STREQ(pad.Text(), "x\ny\n");

    // Clipboard operations need a widget.
    pad.Copy();
    // The comparison is exact, so it also shows that none of the edits above wrote a message.
    EXPECT_EQ(TakeMessages(), "KuiTextPad::Copy: error - clipboard operation on unmapped object\n");
}

TEST_F(TextPadTest, FilesAndMarks)
{
    KuiTextPad pad(5, 40, 0, 0, 0);
    const std::string path = dir.File("long.txt");
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += static_cast<char>('a' + i % 26);
    pad.Insert(text.c_str(), 0);
    EXPECT_EQ(pad.SaveFile(path.c_str(), 0, -1), 1);
    EXPECT_EQ(Read(path), text);
    // The range 2990 to 10 is taken as 10 to 2990, which leaves 2980 characters. They replace the
    // earlier contents of the file.
    EXPECT_EQ(pad.SaveFile(path.c_str(), 2990, 10), 1);   // the ends are ordered
    EXPECT_EQ(Read(path).size(), 2980u);
    // A write that fails part-way (more than the stream's buffer, to a full device) is no save.
    for (int i = 0; i < 4; ++i)
        pad.Insert(text.c_str(), 0);
    // On Linux this device opens normally and fails writes for lack of space. The answer 0
    // therefore has to come from checking the write, not the opening. The pad holds 15,000
    // characters by now.
    EXPECT_EQ(pad.SaveFile("/dev/full", 0, -1), 0);

    std::ofstream(dir.File("crlf.txt"), std::ios::binary) << "one\r\ntwo\r\n";
    EXPECT_EQ(pad.LoadFile(dir.File("crlf.txt").c_str()), 1);
    EXPECT_STREQ(pad.Text(), "one\ntwo\n");
    // Loading replaces the text but leaves the pad unmodified, even though the line ends were
    // converted on the way in.
    EXPECT_FALSE(pad.IsModified());
    EXPECT_EQ(pad.FileName(), dir.File("crlf.txt"));
    EXPECT_EQ(pad.LoadFile(dir.File("missing.txt").c_str()), 0);
    EXPECT_EQ(pad.Length(), 0);   // cleared first
    EXPECT_EQ(pad.SaveFile((dir.File("no/such/dir.txt")).c_str(), 0, -1), 0);
    // The stream holds whatever the failed calls above wrote, so the test looks for the fixed
    // words instead of comparing the whole text.
    EXPECT_NE(TakeMessages().find("Error:: KuiTextPad: Failed to open file "), std::string::npos);

    // The buffer is empty here, yet marks beyond its end are accepted; only the negative start is
    // refused. Removal needs both ends to match, so taking out 5-9 leaves 5-10 alone, and a second
    // attempt finds nothing.
    EXPECT_EQ(pad.AddMarkRange(5, 9), 1);
    EXPECT_EQ(pad.AddMarkRange(5, 10), 1);
    EXPECT_EQ(pad.AddMarkRange(-1, 3), 0);
    EXPECT_EQ(pad.RemoveMarkRange(5, 9), 1);
    EXPECT_EQ(pad.MarkCount(), 1);
    EXPECT_EQ(pad.MarkAt(0).end, 10);
    EXPECT_EQ(pad.RemoveMarkRange(5, 9), 0);
}

TEST_F(TextPadTest, EditorAndBrowser)
{
    KuiTextBrowser browser(5, 40, 0, 0, 1);
    EXPECT_EQ(browser.IsReadOnly(), 1);
    EXPECT_STREQ(browser.TypeName(), "kui-textbrowser");

    KuiTextEditor editor(5, 40, 0, 0, 0);
    EXPECT_EQ(editor.Revert(), 1);   // not modified: the file is not touched
    editor.Insert("text", 0);
    EXPECT_EQ(editor.Save(), 0);     // no file name
    EXPECT_EQ(TakeMessages(), "Error:: KuiTextEditor: File save failed for \n");
    const std::string path = dir.File("saved.txt");
    EXPECT_EQ(editor.SaveAs(path.c_str()), 1);
    EXPECT_FALSE(editor.IsModified());
    EXPECT_EQ(Read(path), "text");
    editor.Insert("more ", 0);
    // SaveAs made the path the editor's file name, so Revert reads that file again and drops the
    // inserted "more ".
    EXPECT_EQ(editor.Revert(), 1);
    EXPECT_STREQ(editor.Text(), "text");
    editor.SetEditable(0);
    EXPECT_EQ(editor.IsReadOnly(), 1);
}

class EchoShell : public KuiShell {
public:
    EchoShell() : KuiShell(10, 40, 0, 0) {}
    std::string Evaluate(const char* input) override
    {
        ++evaluations;
        // The leading line feed ends the typed line, since Return adds none of its own before the
        // answer.
        return std::string("\n=") + input + "\n";
    }
    const char* Prompt() override { return "> "; }
    int evaluations = 0;
};

TEST_F(TextPadTest, ShellEvaluatesBalancedInput)
{
    EXPECT_EQ(KuiParenBalanced("(a (b)"), 0);
    // The parenthesis inside the string literal is not counted, which leaves one opening and one
    // closing.
    EXPECT_EQ(KuiParenBalanced("(a \"(\")"), 1);
    EXPECT_EQ(KuiParenBalanced(""), 1);

    EchoShell shell;
    shell.InsertAtCaret("(+ 1");
    shell.ReturnAction()->Run();
    // Return on unbalanced input neither evaluates nor changes the text, so the closing
    // parenthesis typed next completes the same expression.
    EXPECT_EQ(shell.evaluations, 0);
    shell.InsertAtCaret(")");
    shell.ReturnAction()->Run();
    EXPECT_EQ(shell.evaluations, 1);
    EXPECT_STREQ(shell.Text(), "(+ 1)\n=(+ 1)\n> ");
    // Input starts after the new prompt, which keeps the prompt out of the next expression.
    EXPECT_EQ(shell.InputStart(), shell.Length());

    // Text deleted before the input start moves it back by the deleted length.
    const int start = shell.InputStart();
    shell.ReplaceRange(0, 3, "");
    EXPECT_EQ(shell.InputStart(), start - 3);

    // The shell is a stream: flushed text is appended.
    shell << "abc" << std::flush;
    EXPECT_EQ(std::string(shell.Text()).substr(shell.Length() - 3), "abc");
}

}  // namespace

namespace {

TEST_F(TextPadTest, WidgetChangesReachTheBufferAndTheRecorder)
{
    struct PadRecorder : KuiMacro {
        int IsRecording() override { return 1; }
        int OnPadText(KuiTextPad*, const char* text, int start, int end) override
        {
            texts.push_back(std::string(text) + "@" + std::to_string(start) + "-" + std::to_string(end));
            return 0;
        }
        std::vector<std::string> texts;
    } recorder;
    KuiSetMacro(&recorder);
    KuiTextPad pad(5, 40, 0, 0, 0);
    auto* enter = new FunctionAction;
    pad.SetReturnAction(enter);
    pad.Insert("ab", 0);
    pad.Realize(nullptr, pad.NewSlot());
    KtkMultiLineField* widget = pad.FirstWidget();
    ASSERT_NE(widget, nullptr);

    // The Return key types a lone carriage return: the buffer takes a line feed.
    KtkEvent typed(KtkEv::TextChange);
    typed.target = widget;
    typed.position = {2, 2};
    typed.SetText("\r");
    typed.value = 1;
    KuiTextPadCallback(&pad, &typed);
    KtkEvent pasted(KtkEv::TextChange);
    pasted.target = widget;
    pasted.position = {0, 1};
    pasted.SetText("x\r\ny");
    // The value is the length of the text as sent, carriage return included: 4 here, although the
    // buffer takes only three characters.
    pasted.value = 4;
    KuiTextPadCallback(&pad, &pasted);
    // The recorder sees the converted text with the range it replaced. The earlier Insert is
    // absent because only changes coming from the widget are recorded.
    EXPECT_EQ(recorder.texts, (std::vector<std::string>{"\n@2-2", "x\ny@0-1"}));
    pad.FreeSlot(0, 1);
    // "ab" became "ab\n", then "x\ny" replaced the "a". The final line feed opens an empty line,
    // so the last line number is 2.
    EXPECT_STREQ(pad.Text(), "x\nyb\n");
    EXPECT_EQ(pad.LastLineNumber(), 2);

    // A committed text replaces the buffer and performs the Return action.
    const int slot = pad.NewSlot();
    pad.Realize(nullptr, slot);
    KtkEvent commit(KtkEv::TextCommit);
    commit.target = pad.FirstWidget();
    commit.SetText("done");
    KuiTextPadCallback(&pad, &commit);
    EXPECT_EQ(enter->runs, 1);
    EXPECT_EQ(commit.result, 1);
    // The pointer is fetched before the slot is freed, while the pad can still reach the widget.
    // Freeing a slot does not delete its widget, so the test deletes both at the end.
    KtkMultiLineField* second = pad.FirstWidget();
    pad.FreeSlot(slot, 1);
    EXPECT_STREQ(pad.Text(), "done");
    delete widget;
    delete second;
}

}  // namespace
