// The cell editor's key, character, change and message rules on a recording edit window.
#include "ui/kui_cell_field.h"
#include "ui/kui_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The log of the running test. The edit windows come from a factory without arguments, so they
// find the log through this pointer, and SetUp must set it before an editor is made.
std::vector<std::string>* g_calls = nullptr;
bool g_pointerInside = true;

// Stands in for the edit window. Text is held in text_, and setting it or typing into it is not
// logged, so the expected lists show only the other calls.
class FakeEdit : public KuiCellEditPeer {
public:
    bool Create(KtkWidgetBase*, int rightAligned) override { return add("create " + std::to_string(rightAligned)); }
    bool HasWindow() const override { return true; }
    void SetText(const char* text) override { text_ = text; }
    KString Text() const override { return KString(text_.c_str()); }
    void SetFocus() override { add("focus"); }
    void CaretToEnd() override { add("caret end"); }
    void Show() override { add("show"); }
    void Hide() override { add("hide"); }
    void Move(const KuiBox&) override {}
    void SetFont(const char* face, int height, bool shiftJis) override
    {
        add(std::string("font ") + face + " " + std::to_string(height) + (shiftJis ? " sjis" : ""));
    }
    void SetLimit(int n) override { add("limit " + std::to_string(n)); }
    void SendChar(int c) override { text_ += static_cast<char>(c); }
    void Paste() override {}
    // The caret is taken to stand behind the last character.
    int CharAtCaret() const override { return static_cast<int>(text_.size()); }
    void SendKeyToParent(KuiCellKey) override { add("parent key"); }
    // Messages are logged relative to 0x400, so 0x400 + 2106 appears as "post 2106".
    void PostToParent(int message) override { add("post " + std::to_string(message - 0x400)); }
    bool PointerInsideParent() const override { return g_pointerInside; }
    void MapToParent(int*, int*) const override {}
    std::string text_;

private:
    bool add(const std::string& call) const
    {
        g_calls->push_back(call);
        return true;
    }
};

class Editor : public KuiCellField {
public:
    Editor() : KuiCellField(nullptr, 1, "12") {}
    // Logs the call, then answers returnAnswer. With 0, as in these tests, the Return key is
    // swallowed.
    int OnReturn() override { return g_calls->push_back("return"), returnAnswer; }
    int AcceptChar(int c) override { return c >= '0' && c <= '9'; }
    // The nested call leads back here, so without the edit's guard against re-entry it would
    // recurse without end.
    void OnChange() override
    {
        g_calls->push_back("change");
        Edit()->OnChange();   // a change made from inside the report is not reported again
    }
    int returnAnswer = 0;
};

class CellFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls = &calls;
        // One test moves the pointer outside, so the flag is set afresh for each.
        g_pointerInside = true;
        KuiSetCellEditFactory([]() -> KuiCellEditPeer* { return new FakeEdit; });
    }
    void TearDown() override { KuiSetCellEditFactory(nullptr); }
    std::vector<std::string> calls;
};

TEST_F(CellFieldTest, KeysCharactersAndChanges)
{
    Editor editor;
    EXPECT_EQ(calls, std::vector<std::string>{"create 1"});
    EXPECT_STREQ(editor.GetText(0), "12");
    calls.clear();

    KuiMapCellField* edit = editor.Edit();
    EXPECT_FALSE(edit->OnKeyDown(KuiCellKey::Return));   // swallowed: nothing modified
    EXPECT_EQ(editor.IsModified(), 0);
    EXPECT_FALSE(edit->OnKeyDown(KuiCellKey::PageDown));  // to the parent, not the caret
    EXPECT_EQ(editor.IsModified(), 0);
    EXPECT_FALSE(edit->OnChar('x'));
    // OnChar only judges the character and marks the field modified. It puts nothing into the
    // text, which is why the '5' sent later gives "125" and not "1275".
    EXPECT_TRUE(edit->OnChar('7'));
    EXPECT_EQ(editor.IsModified(), 1);
    EXPECT_TRUE(edit->OnKeyDown(KuiCellKey::Left));
    edit->OnChange();
    // A return request takes the same way as the Return key and accounts for the second "return"
    // in the list.
    EXPECT_FALSE(edit->WindowProc(KuiCellMessage::ReturnRequest));
    EXPECT_TRUE(edit->WindowProc(KuiCellMessage::Paste));
    // OnChange was called once from outside and once from within the report, yet "change" stands
    // here once.
    EXPECT_EQ(calls, (std::vector<std::string>{"return", "parent key", "change", "return"}));

    editor.SendChar('5');
    EXPECT_STREQ(editor.GetText(1), "125");
    editor.ClearText();
    EXPECT_STREQ(editor.GetText(1), "");
}

TEST_F(CellFieldTest, LeavingTellsTheParent)
{
    {
        // The inner scope ends the editor's life before the list is compared, because "post 2105"
        // comes from its destruction. "post 2106" comes from showing it with the pointer outside.
        Editor editor;
        g_pointerInside = false;
        editor.Show();
        editor.SetLimit(8);
        editor.SetFont("Gothic", 12);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"create 1", "show", "post 2106", "limit 8", "font Gothic 12", "post 2105"}));
}

TEST_F(CellFieldTest, WithoutAWindowTheTextIsKept)
{
    // Without a factory there is no edit window, so the field must keep its text itself, and Focus
    // and CharAtCaret must cope.
    KuiSetCellEditFactory(nullptr);
    Editor editor;
    editor.SetText("abc");
    EXPECT_STREQ(editor.GetText(1), "abc");
    editor.Focus();
    EXPECT_EQ(editor.CharAtCaret(), 0);
}

}  // namespace
