// The text field: its input filter by table, line cutting, the committed value, the modification
// callback, activation, and the toolkit events of a realised field on the recording platform.
#include "foundation/k_mb_code_set.h"
#include "toolkit/ktk_text.h"
#include "ui/kui_text_field.h"
#include "ui/tests/kui_test_fixture.h"

namespace {

class TextFieldTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        KMbResetCodeSet(KMbCodeSetSjis);
        StartSession();
    }
    void TearDown() override
    {
        UiTest::TearDown();
        KMbResetCodeSet();
    }
};

std::string Units(KuiTextField& field)
{
    return field.Text();
}

TEST_F(TextFieldTest, InputFilterByType)
{
    struct Case {
        int type;
        const char* text;
        int start, end;
        char c;
        int accepted;
    } cases[] = {
        {KuiTextField::kInteger, "12", 1, 1, '-', 0},
        {KuiTextField::kInteger, "12", 0, 0, '-', 1},
        {KuiTextField::kInteger, "-12", 0, 0, '+', 0},   // a sign is there already
        {KuiTextField::kInteger, "-12", 0, 1, '+', 1},   // the selection covers it
        {KuiTextField::kInteger, "12", 2, 2, '7', 1},
        {KuiTextField::kInteger, "12", 2, 2, 'x', 0},
        {KuiTextField::kReal, "1.5", 3, 3, '.', 0},
        {KuiTextField::kReal, "1.5", 1, 2, '.', 1},
        {KuiTextField::kReal, "1e", 2, 2, '-', 1},
        {KuiTextField::kReal, "15", 1, 1, '-', 0},
        {KuiTextField::kReal, "15", 0, 0, 'e', 0},       // not at position 0
        {KuiTextField::kReal, "1e5", 3, 3, 'E', 0},
        {KuiTextField::kLetters, "", 0, 0, 'Q', 1},
        {KuiTextField::kLetters, "", 0, 0, ' ', 1},
        {KuiTextField::kLetters, "", 0, 0, '3', 0},
        {KuiTextField::kNothing, "", 0, 0, 'a', 0},
        {KuiTextField::kAnyText, "", 0, 0, '#', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " '" << c.text << "' " << c.start << "," << c.end << " " << c.c);
        KuiTextField field(c.text, 10, 0, nullptr, 0, 0, 0, 0);
        field.SetInputType(c.type);
        field.SetSelection(c.start, c.end);
        EXPECT_EQ(field.AcceptChar(static_cast<KuiWChar>(c.c)), c.accepted);
    }
}

TEST_F(TextFieldTest, EditsCommitsAndReverts)
{
    KuiTextField field("old", 10, 0, nullptr, 0, 0, 0, 0);
    field.SetValue("old");
    // A pasted text keeps its first line only.
    EXPECT_EQ(field.ReplaceRange(nullptr, 3, 3, "ab\ncd", 5), 1);
    EXPECT_EQ(Units(field), "oldab");
    EXPECT_TRUE(field.State().Has(kKuiTextModified));
    EXPECT_EQ(field.ValueChanged(), 1);
    field.Revert();
    EXPECT_EQ(Units(field), "old");
    EXPECT_FALSE(field.State().Has(kKuiTextModified));

    // SetText works with the filter off and becomes the committed value.
    field.SetInputType(KuiTextField::kInteger);
    field.SetText("abc");
    EXPECT_EQ(Units(field), "abc");
    EXPECT_STREQ(field.Value(), "abc");
    EXPECT_EQ(field.InputType(), KuiTextField::kInteger);
    EXPECT_EQ(field.ReplaceRange(nullptr, 3, 3, "x", 1), 0);   // the filter is back

    field.SetInputType(KuiTextField::kAnyText);
    field.ReplaceRange(nullptr, 0, 3, "\x82\xa0z", 3);
    EXPECT_EQ(Units(field), "\x82\xa0z");
    field.Commit();
    EXPECT_STREQ(field.Value(), "\x82\xa0z");
    field.SetSelection(1, -1);
    EXPECT_STREQ(field.SelectedText(), "z");
}

TEST_F(TextFieldTest, ModificationCallbackMayRefuse)
{
    struct NoDigits : KuiModificationCallBack {
        int Allow(int, int, const char* text, int length) override
        {
            return std::string(text, length).find_first_of("0123456789") == std::string::npos;
        }
    };
    KuiTextField field("", 10, 0, nullptr, 0, 0, 0, 0);
    auto* callback = new NoDigits;
    field.SetModificationCallback(callback);
    EXPECT_EQ(callback->RefCount(), 1);
    EXPECT_EQ(field.ReplaceRange(nullptr, 0, 0, "a1", 2), 0);
    EXPECT_EQ(field.ReplaceRange(nullptr, 0, 0, "ab", 2), 1);
    EXPECT_EQ(Units(field), "ab");
}

TEST_F(TextFieldTest, RealisedFieldFollowsItsWidget)
{
    FunctionAction* action = new FunctionAction;
    KuiTextField field("start", 8, 0, action, 0, 0, 0, 0);
    EXPECT_EQ(field.Activate("x", 1), 0);   // no widget: nothing but the recorder's answer
    EXPECT_EQ(action->runs, 0);
    const int slot = field.NewSlot();
    field.Realize(nullptr, slot);
    auto* widget = static_cast<KtkTextField*>(field.GetWidget(slot));
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->GetText(), "start");

    // With the base recorder, activating sets the text and performs the action, and no hook runs.
    EXPECT_EQ(field.Activate("typed", 1), 0);
    EXPECT_EQ(action->runs, 1);
    EXPECT_STREQ(widget->GetText(), "typed");

    // A change that the widget announces reaches the buffer; the event's answer is ReplaceRange's.
    KtkEvent change(KtkEv::TextChange);
    change.target = widget;
    change.position = {5, 5};
    change.SetText("!");
    change.value = 1;
    KuiTextFieldCallback(&field, &change);
    EXPECT_EQ(change.result, 1);
    field.FreeSlot(slot, 1);
    delete widget;   // the window tree's job
    EXPECT_EQ(Units(field), "typed!");

    // A commit after the field lost the focus in commit mode 1 does not perform the action again.
    field.Realize(nullptr, field.NewSlot());
    widget = static_cast<KtkTextField*>(field.GetWidget(0));
    KtkEvent lost(KtkEv::FocusOut);
    lost.target = widget;
    KuiTextFieldCallback(&field, &lost);
    KtkEvent commit(KtkEv::TextCommit);
    commit.target = widget;
    KuiTextFieldCallback(&field, &commit);
    EXPECT_EQ(action->runs, 1);
    KuiTextFieldCallback(&field, &commit);
    EXPECT_EQ(action->runs, 2);
    field.FreeSlot(0, 1);
    delete widget;
}

}  // namespace
