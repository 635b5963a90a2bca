// Message, query and prompt boxes: contents, ready-made texts in English and Japanese (Shift-JIS), the
// answers of their buttons, and the standard dialogs' settings.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_message_box.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_std_dialogs.h"
#include "toolkit/ktk_text.h"

#include <gtest/gtest.h>

namespace {

// Runs message, query and prompt boxes from opening to answer without a real window. A test stores
// an action that the fake platform calls when a window is shown; the action looks into the open
// box, clicks its buttons through the session's dispatcher and returns, after which Show returns
// and the test reads the answer. Anything taken from the box's contents has to be read inside that
// action, because the contents are gone once the box has closed. The remaining tests check
// ready-made texts and the settings of the standard dialogs, which need no shown window.
class KtkMessageBoxTest : public ToolkitTest {
protected:
    // The answer buttons of a shown box, in the row that holds them.
    static std::vector<KtkMessageButton*> Buttons(KtkWindowBase* box)
    {
        std::vector<KtkMessageButton*> buttons;
        KtkElement* row = box->GetContent()->GetLastChild();
        // A box with one answer has its button directly as the last child of the contents. With
        // more answers that child is a row, and the loop below collects its buttons in order, so
        // front() is the first answer and back() the last.
        if (auto* single = dynamic_cast<KtkMessageButton*>(row->AsObject()))
            return {single};
        for (KtkElement* e = row->GetFirstChild(); e; e = e->GetNext()) {
            if (auto* b = dynamic_cast<KtkMessageButton*>(e->AsObject()))
                buttons.push_back(b);
        }
        return buttons;
    }
    static void Click(KtkButton* button, int mouseButton = 1)
    {
        // The click goes through the dispatcher as an event aimed at the button, so the box's own
        // handling runs just as it would for a user.
        KtkEvent click(KtkEv::Click);
        click.target = button;
        click.button = mouseButton;
        KtkGetSession()->GetDispatcher()->Dispatch(&click);
    }
    // What the user does while the modal box is shown.
    void WhileShown(KtkMessageBoxBase* box, std::function<void(KtkMessageBoxBase*)> action)
    {
        // The action is copied into the hook, but whatever it captures by reference must live
        // until Show returns. The hook stays set for later windows until it is replaced.
        platform.onWindowShow = [box, action] { action(box); };
    }
    void TearDown() override
    {
        // The hook may still hold pointers to the finished test's local variables, so it is
        // dropped before the base fixture tears down.
        platform.onWindowShow = nullptr;
        ToolkitTest::TearDown();
    }
};

TEST_F(KtkMessageBoxTest, DefaultTitlesByLanguage)
{
    KString title;
    KtkGetMessageTitle(KtkMessageQuestion, &title);
    EXPECT_STREQ(title.Text(), "Question");
    KtkGetMessageTitle(KtkMessageFatal, &title);
    EXPECT_STREQ(title.Text(), "Fatal Error");
    KtkGetMessageTitle(9, &title);
    EXPECT_STREQ(title.Text(), "Fatal Error");       // other kinds leave it alone
    // Capitals here and small letters in the next test select the same texts, so the case of the
    // language name does not matter.
    env.SetLanguage("JAPANESE");
    KtkGetMessageTitle(KtkMessageQuestion, &title);
    EXPECT_STREQ(title.Text(), "\x8e\xbf\x96\xe2");
    KtkGetMessageTitle(KtkMessageError, &title);
    EXPECT_STREQ(title.Text(), "\x83\x47\x83\x89\x81\x5b");
}

TEST_F(KtkMessageBoxTest, ButtonTextsByLanguageAndButtonCount)
{
    KtkQueryBox two("t", "m", 1, 0, nullptr, nullptr, nullptr, 0);
    EXPECT_STREQ(two.GetYesText(), " OK ");
    // With two buttons the No text is empty and Yes reads OK; the third button brings in the Yes
    // and No wording.
    EXPECT_STREQ(two.GetNoText(), "");
    EXPECT_STREQ(two.GetCancelText(), "  Cancel  ");
    KtkQueryBox three("t", "m", 1, 1, nullptr, nullptr, nullptr, 0);
    EXPECT_STREQ(three.GetYesText(), "    Yes   ");
    EXPECT_STREQ(three.GetNoText(), "    No    ");
    env.SetLanguage("japanese");
    KtkQueryBox japanese("t", "m", 1, 1, nullptr, nullptr, nullptr, 0);
    EXPECT_STREQ(japanese.GetYesText(), "    \x82\xcd\x82\xa2    ");
    EXPECT_STREQ(japanese.GetNoText(), "   \x82\xa2\x82\xa2\x82\xa6   ");
    EXPECT_STREQ(japanese.GetCancelText(), " \x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b ");
    KtkPromptBox named("t", "m", "abc", -1, 0, 0, "Go", nullptr, nullptr, 0);
    EXPECT_STREQ(named.GetYesText(), "Go");
    // A width of -1 is replaced by the length of the initial text, 3 for "abc".
    EXPECT_EQ(named.GetWidth(), 3);
}

TEST_F(KtkMessageBoxTest, AMessageBoxShowsItsIconTextAndButton)
{
    // The label's text is copied out while the box is open, since the label no longer exists after
    // Show.
    std::string labelText;
    KtkMessageBox box("title", "Disk full", KtkMessageQuestion, nullptr);
    box.SetDetail("no room left");
    WhileShown(&box,
        [&](KtkMessageBoxBase* b) {
            // The first child of the contents is the row with icon and message, and the text label
            // is the last element in that row.
            auto* row = b->GetContent()->GetFirstChild();
            auto* label = row->GetLastChild()->AsObject();
            labelText = PeerOf<FakeTextPeer>(label)->GetText();
            Click(Buttons(b).front());
        });
    box.Show();
    // Message and detail share one label, with an empty line between them.
    EXPECT_EQ(labelText, "Disk full\n\nno room left");
    EXPECT_TRUE(platform.log.Has("image.SetStandardIcon 3"));     // the question icon
    EXPECT_EQ(box.GetAnswer(), KtkAnswerAccept);
    EXPECT_EQ(box.GetContent(), nullptr);      // the contents go when the box closes
    EXPECT_EQ(box.GetDefaultButton(), nullptr);
}

TEST_F(KtkMessageBoxTest, QueryAnswersAndAVetoingHandler)
{
    // The meaning of a position depends on the button count: position 1 is cancel in a box with
    // two buttons but decline in one with three, where cancel moves to 2.
    const struct {
        int three;
        int button;          // which answer button is clicked
        int answer;
    } cases[] = {{0, 0, KtkAnswerAccept}, {0, 1, KtkAnswerCancel}, {1, 1, KtkAnswerDecline}, {1, 2, KtkAnswerCancel}};
    for (const auto& c : cases) {
            KtkQueryBox box("t", "m", KtkMessageWarning, c.three, nullptr, nullptr, nullptr, 0);
            WhileShown(&box, [&](KtkMessageBoxBase* b) { Click(Buttons(b)[static_cast<std::size_t>(c.button)]); });
        box.Show();
        EXPECT_EQ(box.GetAnswer(), c.answer) << c.three << " " << c.button;
    }

    // A handler that sets another result keeps the box open and its answer 0.
    KtkQueryBox box("t", "m", KtkMessageInfo, 0, nullptr, nullptr, nullptr, 0);
    box.SetCallback([](void*, KtkEvent* e) { if (e->kind == KtkEv::Accept) e->result = 0; }, nullptr);
    // Starting from a value that is no expected answer, the check at the end also shows that the
    // action really ran.
    int answerWhileOpen = -1;
    int hides = 0;
    WhileShown(&box,
        [&](KtkMessageBoxBase* b) {
            // The count is taken just before and after the click, so a hide that comes later, when
            // Show ends, does not spoil the result.
            const int before = platform.log.Count("window.Hide");
            Click(Buttons(b)[0]);
            hides = platform.log.Count("window.Hide") - before;
            answerWhileOpen = b->GetAnswer();
            Click(Buttons(b)[0], 3);      // only the left button counts
        });
    box.Show();
    EXPECT_EQ(hides, 0);
    EXPECT_EQ(answerWhileOpen, KtkAnswerNone);
}

// Regression: the prompt box's cancel button answered like decline, and a box closed by its
// frame kept the answer of the previous Show.
TEST_F(KtkMessageBoxTest, PromptCancelIsCancelAndEachShowStartsUnanswered)
{
    KtkPromptBox box("t", "Name?", "old", 20, KtkInputFree, 0, nullptr, nullptr, nullptr, 0);
    WhileShown(&box,
        [&](KtkMessageBoxBase* b) {
            // The input field is the second child of the contents, between the message and the
            // answer buttons.
            auto* field = dynamic_cast<KtkTextField*>(b->GetContent()->ChildAt(1)->AsObject());
            field->SetText("typed");
            EXPECT_STREQ(static_cast<KtkPromptBox*>(b)->GetText(), "typed");
            Click(Buttons(b).back());
        });
    box.Show();
    EXPECT_EQ(box.GetAnswer(), KtkAnswerCancel);
    // The typed text outlives the field: the box still returns it after closing, even though the
    // answer was cancel.
    EXPECT_STREQ(box.GetText(), "typed");

    WhileShown(&box, [&](KtkMessageBoxBase* b) { Click(Buttons(b).front()); });
    box.Show();
    EXPECT_EQ(box.GetAnswer(), KtkAnswerAccept);
    // The previous Show ended with accept, so only a reset at the start of this one can give no
    // answer here.
    WhileShown(&box, [](KtkMessageBoxBase*) {});     // closed by the frame: no button
    box.Show();
    EXPECT_EQ(box.GetAnswer(), KtkAnswerNone);
    box.ClearText();
    EXPECT_STREQ(box.GetText(), "");
}

TEST_F(KtkMessageBoxTest, OpeningFocusesTheChosenButton)
{
    KtkQueryBox box("t", "m", 1, 1, nullptr, nullptr, nullptr, 1);
    std::vector<std::string> focus;
    WhileShown(&box,
        [&](KtkMessageBoxBase* b) {
            // Clearing the log first and copying it before the click leaves just the calls caused
            // by the opened event.
            platform.log.Clear();
            KtkEvent opened(KtkEv::Opened);
            opened.target = b;
            KtkGetSession()->GetDispatcher()->Dispatch(&opened);
            focus = platform.log.calls;
            Click(Buttons(b).front());
        });
    box.Show();
    // The whole log is compared, so exactly one focus call is allowed. It does not tell which
    // button received it.
    EXPECT_EQ(focus, std::vector<std::string>{"button.SetFocus"});
}

TEST_F(KtkMessageBoxTest, ShowMessageAndShowQueryRunAndDeleteTheirBox)
{
    KtkDialog* owner = KtkCreateDialog("owner", nullptr, nullptr, 0);
    std::string title;
    // The functions under test create and delete their box themselves, so the action can reach it
    // only through the owner's children. The same hook serves both calls below.
    platform.onWindowShow = [&] {
        // The box shown is the owner's child: answer it with its first button.
        auto* box = dynamic_cast<KtkMessageBoxBase*>(owner->GetLastChild()->AsObject());
        title = box->GetTitle();
        Click(Buttons(box).front());
    };
    KtkShowMessage(owner, nullptr, "hello", "detail", KtkMessageError, nullptr);
    // The null title was replaced by the default title for the error kind.
    EXPECT_EQ(title, "Error");
    // An owner without children shows that the box was deleted and did not stay attached.
    EXPECT_EQ(owner->ChildCount(), 0);
    EXPECT_EQ(KtkShowQuery(owner, "Sure?", "sure?", nullptr, KtkMessageQuestion, 1, nullptr, nullptr, nullptr, 0),
              KtkAnswerAccept);
    EXPECT_EQ(title, "Sure?");
    EXPECT_EQ(owner->ChildCount(), 0);
    delete owner;
}

TEST_F(KtkMessageBoxTest, StandardDialogsKeepTheirSettingsAndResults)
{
    const char* names[] = {"Boards", "All"};
    const char* patterns[] = {"*.pcb", "*.*"};
    KtkFileSelectBox* files = KtkCreateFileSelectBox(1, nullptr, "a.pcb", "pcb", 2, names, patterns, 0);
    EXPECT_EQ(files->GetFilterCount(), 2);
    EXPECT_STREQ(files->GetFilterPattern(1), "*.*");
    // Two filters use indices 0 and 1; one past the last gives null and not an empty text.
    EXPECT_EQ(files->GetFilterName(2), nullptr);
    // A directory passed as null reads back as an empty string, whereas a result not yet set stays
    // null, so callers can tell that nothing was chosen.
    EXPECT_STREQ(files->GetDirectory(), "");
    EXPECT_EQ(files->GetResult(), nullptr);
    files->SetResult("/tmp/a.pcb");
    EXPECT_STREQ(files->GetResult(), "/tmp/a.pcb");
    files->SetResult(nullptr);
    EXPECT_EQ(files->GetResult(), nullptr);
    KtkFileSelectBox* unfiltered = KtkCreateFileSelectBox(0, "/", nullptr, nullptr, 0, nullptr, nullptr, 1);
    EXPECT_EQ(unfiltered->GetFilterCount(), 0);
    KtkColor initial(1, 2, 3);
    KtkColorDialog* colours = KtkCreateColorDialog(&initial);
    // The initial colour does not count as a result; there is none until one is set.
    EXPECT_EQ(colours->GetResult(), nullptr);
    colours->SetResultRGB(100, 200, 300);
    int r, g, b;
    colours->GetResult()->GetRGB(r, g, b);
    // The value 300 comes back as given, so colour parts are not cut to 255.
    EXPECT_EQ(b, 300);
    colours->ClearResult();
    EXPECT_EQ(colours->GetResult(), nullptr);
    KtkFontDialog* fonts = KtkCreateFontDialog("Mono", 100);
    EXPECT_EQ(fonts->GetFontSize(), 100);
    KtkDirSelectBox* folders = KtkCreateDirSelectBox("/home");
    EXPECT_STREQ(folders->GetPath(), "/home");
    EXPECT_EQ(folders->GetKind(), KtkKind::Popup);
    // The dialogs have no owner, so the test deletes them. The list names its element type because
    // the five pointers do not share one.
    for (KtkObjectBase* o : std::initializer_list<KtkObjectBase*>{files, unfiltered, colours, fonts, folders})
        delete o;
}

}  // namespace
