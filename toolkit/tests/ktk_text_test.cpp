// Text widgets: the input filter in its six modes, pasted text, spin fields, multi-line caret moves,
// search and files, labels; the multibyte counts.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_mb_text.h"
#include "toolkit/ktk_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The fixture adds nothing of its own: `platform`, whose log records the calls that reach the fake
// peers, and `env`, which gives a directory and sets the language, come from ToolkitTest.
class KtkTextTest : public ToolkitTest {};

TEST_F(KtkTextTest, TheInputFilterInEachMode)
{
    // `text` is the content before the edit, and `start` to `end` is the range the character would
    // replace, so equal offsets mean a plain insertion. In "1.5" a point at 1..1 would be a second
    // one and is refused, while 1..2 overwrites the old point and passes. In "1e5" a sign fits at
    // offset 2, right after the exponent mark, but not at 3. The last row takes a mode outside the
    // six, which must refuse the character.
    const struct {
        int mode;
        int code;
        int start;
        int end;
        const char* text;
        int valid;
    } cases[] = {
        {KtkInputFree, 200, 0, 0, "", 1},
        {KtkInputReadOnly, 'a', 0, 0, "", 0},
        {KtkInputSingleByte, 0, 0, 0, "", 1},
        {KtkInputSingleByte, 128, 0, 0, "", 1},
        {KtkInputSingleByte, 129, 0, 0, "", 0},
        {KtkInputSingleByte, 'a', 1, 1, "\x82\xa0", 0},     // the insertion offset is inside a double-byte character
        {KtkInputLetters, 'q', 0, 0, "", 1},
        {KtkInputLetters, ' ', 0, 0, "", 1},
        {KtkInputLetters, '7', 0, 0, "", 0},
        {KtkInputLetters, 10, 0, 0, "", 0},
        {KtkInputInteger, '7', 1, 1, "12", 1},
        {KtkInputInteger, '-', 0, 0, "12", 1},
        {KtkInputInteger, '-', 0, 0, "-12", 0},
        {KtkInputInteger, '-', 0, 1, "-12", 1},              // the replaced range holds the sign
        {KtkInputInteger, '-', 1, 1, "12", 0},
        {KtkInputInteger, '.', 1, 1, "12", 0},
        {KtkInputReal, '+', 2, 2, "1e5", 1},
        {KtkInputReal, '-', 3, 3, "1e5", 0},
        {KtkInputReal, '.', 1, 1, "1.5", 0},
        {KtkInputReal, '.', 1, 2, "1.5", 1},
        {KtkInputReal, 'E', 1, 1, "1e5", 0},
        {KtkInputReal, 'e', 1, 2, "1e5", 1},
        {KtkInputReal, 'e', 0, 0, "5", 0},
        {KtkInputReal, 'x', 0, 0, "5", 0},
        {9, '1', 0, 0, "", 0},
    };
    for (const auto& c : cases) {
        // The field itself stays empty: the verdict has to come from the arguments of the call,
        // not from the field's content or selection.
        KtkTextField field("", 10, c.mode, 0, 1, 1);
        EXPECT_EQ(field.IsValidChar(c.code, c.start, c.end, c.text), c.valid)
            << "mode " << c.mode << " code " << c.code << " at " << c.start << " in " << c.text;
    }
}

TEST_F(KtkTextTest, PastedTextIsCheckedWhereEachByteWouldLand)
{
    KtkTextField* field = KtkCreateTextField("12", 10, KtkInputInteger, 0, 1, 1);
    field->SetSelection(2, 2);
    EXPECT_EQ(field->IsValidText("-5"), 0);      // the sign would land at offset 2
    // Now the sign lands at offset 0 and the result would be "-512". In "5-" the digit takes
    // offset 0, which pushes the sign to offset 1, where it is refused.
    field->SetSelection(0, 0);
    EXPECT_EQ(field->IsValidText("-5"), 1);
    EXPECT_EQ(field->IsValidText("5-"), 0);
    EXPECT_EQ(field->IsValidText(nullptr), 1);
    field->SetInputMode(KtkInputFree);
    EXPECT_EQ(field->IsValidText("anything"), 1);
    field->SetText(nullptr);
    EXPECT_STREQ(field->GetText(), "");
    EXPECT_EQ(field->SetCaretAtStart(1)->IsCaretAtStart(), 1);
    delete field;
}

TEST_F(KtkTextTest, SpinFieldsClampAndShowValueTimesStep)
{
    KtkSpinField* spin = KtkCreateSpinField(10, 0, 3);
    spin->SetValue(5);
    EXPECT_EQ(spin->GetValue(), 10);            // an inverted range ends at the minimum
    spin->SetRange(0, 100);
    spin->SetValue(3);
    EXPECT_TRUE(platform.log.Has("text.SetValue 3"));
    spin->SetStep(0.5);
    EXPECT_STREQ(spin->FormatValue(3).Text(), "1.5");
    // A step of zero is ignored, and the previous 0.5 stays in force.
    spin->SetStep(0);
    EXPECT_EQ(spin->GetStep(), 0.5);
    spin->SetStep(2);
    EXPECT_STREQ(spin->FormatValue(3).Text(), "6");
    spin->SetStep(1.5);
    EXPECT_STREQ(spin->FormatValue(2).Text(), "3");
    spin->SetStep(1e10);                                      // the product leaves the int range
    EXPECT_STREQ(spin->FormatValue(3).Text(), "-2147483648");
    spin->SetFormat(4);
    EXPECT_EQ(spin->GetFormat(), KtkSpinReal);
    spin->SetFormat(KtkSpinReadOnly);
    EXPECT_EQ(spin->GetFormat(), KtkSpinReadOnly);
    // The read-only format does not hold back the program: the value still moves from 3, and 1000
    // is clamped to the maximum 100.
    spin->SetValue(1000);
    EXPECT_EQ(spin->GetValue(), 100);
    delete spin;
}

// `shown` carries the displayed text from one call to the next. Accepted and rewritten input
// replaces it, while Restored leaves the earlier text there, so the order of the calls matters.
TEST_F(KtkTextTest, TypedSpinTextIsParsedBackIntoTheValue)
{
    KtkSpinField spin(0, 10, 3);
    spin.SetFormat(KtkSpinInteger);
    KString shown("0");
    EXPECT_EQ(spin.ParseText("007", shown), KtkSpinParse::Rewritten);
    EXPECT_STREQ(shown.Text(), "7");
    // A number beyond 32 bits reads as the nearest 32-bit value, never as its low bits.
    EXPECT_EQ(spin.ParseText("04294967303", shown), KtkSpinParse::Rewritten);
    // 4294967303 is 2^32 + 7, so its low 32 bits would give 7, which lies within 0..10 and would
    // look like a valid entry. The rewritten text is not held to the range: 2147483647 is shown
    // although the maximum is 10.
    EXPECT_STREQ(shown.Text(), "2147483647");
    EXPECT_EQ(spin.ParseText("-04294967303", shown), KtkSpinParse::Rewritten);
    EXPECT_STREQ(shown.Text(), "-2147483648");
    EXPECT_EQ(spin.ParseText("4294967303", shown), KtkSpinParse::Restored);
    EXPECT_EQ(spin.ParseText("7", shown), KtkSpinParse::Accepted);
    EXPECT_EQ(spin.GetValue(), 7);
    EXPECT_EQ(spin.ParseText("1", shown), KtkSpinParse::Accepted);
    EXPECT_EQ(spin.ParseText("12", shown), KtkSpinParse::Restored);     // above the maximum
    EXPECT_STREQ(shown.Text(), "1");
    EXPECT_EQ(spin.ParseText("3x", shown), KtkSpinParse::Restored);
    EXPECT_EQ(spin.ParseText("-", shown), KtkSpinParse::Restored);      // no negative values here
    spin.SetRange(-10, 10);
    EXPECT_EQ(spin.ParseText("-", shown), KtkSpinParse::Accepted);      // the value stays until a digit follows
    EXPECT_EQ(spin.GetValue(), 1);
    EXPECT_STREQ(shown.Text(), "-");

    KtkSpinField real(0, 100, 3);
    real.SetStep(0.5);
    EXPECT_EQ(real.ParseText("2.4", shown), KtkSpinParse::Accepted);
    EXPECT_EQ(real.GetValue(), 5);                                     // 4.8 rounded half away
    // The typed text stays as it is, although the stored value 5 stands for 5 * 0.5 = 2.5.
    EXPECT_STREQ(shown.Text(), "2.4");
    EXPECT_EQ(real.ParseText(".", shown), KtkSpinParse::Accepted);
    EXPECT_EQ(real.GetValue(), 5);
    real.SetFormat(KtkSpinReadOnly);
    EXPECT_EQ(real.ParseText("9", shown), KtkSpinParse::Ignored);
}

TEST_F(KtkTextTest, MultiLineCaretMovesAndSearch)
{
    KtkMultiLineField* field = KtkCreateMultiLineField("first\nsecond\nthird", nullptr, 1, 0, 1);
    // The fake peer's `start_` shows where the caret went. The lines begin at offsets 0, 6 and 13,
    // the line breaks sit at 5 and 12, and the text ends at 18.
    auto* peer = PeerOf<FakeTextPeer>(field);
    field->SetCaret(12);                // the end of the second line
    field->CaretToLineStart();
    EXPECT_EQ(peer->start_, 6);
    field->CaretToLineEnd();
    EXPECT_EQ(peer->start_, 12);
    field->CaretToEnd();
    EXPECT_EQ(peer->start_, 18);
    field->CaretToStart();
    EXPECT_EQ(field->Find("nothing", 1, 0), 0);
    EXPECT_EQ(peer->start_, 18);        // not found forwards: at the end
    EXPECT_EQ(field->Find("nothing", 0, 0), 0);
    EXPECT_EQ(peer->start_, 0);
    // The failed backward search left the caret at 0, so this forward search has the whole text
    // ahead of it.
    EXPECT_EQ(field->Find("third", 1, 0), 1);
    delete field;
}

TEST_F(KtkTextTest, FilesAreLoadedInsertedAndSavedByteForByte)
{
    const std::string in = env.Directory() + "/in.txt";
    const std::string out = env.Directory() + "/out.txt";
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // LoadFile opens it. Binary mode keeps each line end as its two bytes.
    std::ofstream(in, std::ios::binary) << "line one\r\nline two\r\n";
    KtkMultiLineField* field = KtkCreateMultiLineField("old", nullptr, 1, 0, 0);
    EXPECT_EQ(field->LoadFile(in.c_str()), 1);
    EXPECT_STREQ(field->GetText(), "line one\r\nline two\r\n");
    EXPECT_EQ(field->SaveFile(out.c_str(), 0, -1), 1);
    std::stringstream saved;
    saved << std::ifstream(out, std::ios::binary).rdbuf();
    EXPECT_EQ(saved.str(), "line one\r\nline two\r\n");
    // The end offset is exclusive: bytes 5, 6 and 7 are "one". The file must hold nothing else
    // afterwards, so the longer content saved before has to be cut off.
    EXPECT_EQ(field->SaveFile(out.c_str(), 5, 8), 1);
    saved.str("");
    saved << std::ifstream(out, std::ios::binary).rdbuf();
    EXPECT_EQ(saved.str(), "one");
    // Offsets 0 to 4 cover "line". The insertion goes in at offset 4 and keeps the selected text,
    // hence "line" followed by "line o".
    field->SetSelection(0, 4);
    EXPECT_EQ(field->InsertFile(in.c_str()), 1);     // at the end of the selection
    EXPECT_EQ(std::string(field->GetText()).substr(0, 10), "lineline o");
    EXPECT_EQ(field->LoadFile("/no/such/file"), 0);
    EXPECT_EQ(field->LoadFile(""), 0);
    EXPECT_EQ(field->SaveFile(nullptr, 0, -1), 0);
    EXPECT_EQ(field->SaveFile(out.c_str(), 4, 2), 0);
    EXPECT_EQ(field->SaveFile((env.Directory() + "/no/dir/x").c_str(), 0, -1), 0);
    EXPECT_STREQ(std::string(field->GetText()).substr(0, 4).c_str(), "line");
    delete field;
}

TEST_F(KtkTextTest, ADirectoryIsNoTextFile)
{
    // A directory opens for reading on this system but gives no bytes, and its end offset is not a size.
    KtkMultiLineField* field = KtkCreateMultiLineField("kept", nullptr, 1, 0, 0);
    EXPECT_EQ(field->LoadFile(env.Directory().c_str()), 0);
    EXPECT_EQ(field->InsertFile(env.Directory().c_str()), 0);
    // Fails if either call clears or changes the field before it knows that the file can be read.
    EXPECT_STREQ(field->GetText(), "kept");
    delete field;
}

TEST_F(KtkTextTest, LabelsPreferTheirOwnColours)
{
    KtkTextLabel* label = KtkCreateTextLabel("text", 4, 10, 0);
    // Without a colour of its own the label answers with this one; once null has taken the own
    // colour away, the same pointer has to come back.
    KtkColor* style = label->GetForeground();
    KtkColor blue("blue");
    EXPECT_EQ(label->SetForeground(&blue), label);
    int r, g, b;
    label->GetForeground()->GetRGB(r, g, b);
    EXPECT_EQ(b, 65535);
    label->SetForeground(nullptr);
    EXPECT_EQ(label->GetForeground(), style);
    label->SetText("new");
    EXPECT_TRUE(platform.log.Has("text.SetText new"));
    delete label;
}

TEST_F(KtkTextTest, MultibyteCountsOfShiftJisText)
{
    // Character boundaries depend on the language, so it is set before the counts. The text holds
    // two double-byte characters and an x: three characters in five bytes.
    env.SetLanguage("japanese");
    // The last escape ends before the x because x is no hexadecimal digit; a letter from a to f
    // there would be read as part of it.
    const auto* text = reinterpret_cast<const unsigned char*>("\x82\xa0\x82\xa2x");
    EXPECT_EQ(KtkMbByteLength(text, 2), 4);
    EXPECT_EQ(KtkMbByteLength(text, 9), 5);
    EXPECT_EQ(KtkMbByteLength(text, -1), 5);
    EXPECT_EQ(KtkMbByteLength(nullptr, 2), 0);
    EXPECT_EQ(KtkMbCharCount(text, 5), 3);
    EXPECT_EQ(KtkMbCharCount(text, 3), 2);      // a character that starts inside the range counts whole
    EXPECT_EQ(KtkMbCharCount(text, 0), 0);
    EXPECT_EQ(KtkMbCharCount(text, -1), 3);     // the whole text, counted in characters, not bytes
    EXPECT_EQ(KtkStrChr(nullptr, 'a'), nullptr);
}

}  // namespace
