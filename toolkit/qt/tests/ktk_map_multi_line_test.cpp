// The multi-line field peer: announced and vetoed typing, insertions with and without a window, find in
// both directions with and without case, the context menu's enabling, commit on leaving.
#include "toolkit/qt/tests/ktk_map_peer_test_support.h"

#include "toolkit/ktk_text.h"
#include "toolkit/qt/ktk_map_common_dialogs.h"
#include "toolkit/qt/ktk_map_multi_line.h"

#include "testing/temp_dir.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>

#include <cstdio>

namespace {

// Drives a multi-line field and its peer with synthetic keys, direct calls and scripted dialogs,
// then compares the stored text, selection, events and menu state with what is expected. The
// fixture adds a session hook that records the text of each TextChange event and, while the veto
// flag is set, answers the event with 0. A test can therefore see what was announced and also stop
// it. Tests that need a window pass the field to ShowWith first; the others work on the field
// alone.
class KtkMapMultiLineTest : public KtkMapPeerTest {
protected:
    void SetUp() override
    {
        KtkMapPeerTest::SetUp();
        // The hook is a static function, so the fixture passes itself as the data pointer to reach
        // its own flag and list.
        KtkGetSession()->AddHook(&KtkMapMultiLineTest::hook, this);
    }
    KtkMultiLineField* Make(const char* text, int editable = 1)
    {
        const KgeoPoint size{20, 5};
        return KtkCreateMultiLineField(text, &size, editable, 0, 1);
    }
    static KtkMapMultiLineField* PeerOf(KtkMultiLineField* field)
    {
        return dynamic_cast<KtkMapMultiLineField*>(KtkMapObjectBase::Of(field));
    }
    bool veto = false;
    std::vector<std::string> texts;

private:
    static void hook(void* data, KtkEvent* e)
    {
        auto* self = static_cast<KtkMapMultiLineTest*>(data);
        if (e->kind != KtkEv::TextChange)
            return;
        // An event without text is stored as an empty string, because a std::string cannot be
        // built from a null pointer.
        self->texts.push_back(e->Text() ? e->Text() : "");
        if (self->veto)
            e->result = 0;
    }
};

TEST_F(KtkMapMultiLineTest, EnterIsAnnouncedAndCanBeVetoed)
{
    KtkMultiLineField* field = Make("ab");
    auto* w = static_cast<QPlainTextEdit*>(ShowWith(field));
    field->SetCaret(1);
    veto = true;
    QTest::keyClick(w, Qt::Key_Return);
    ASSERT_EQ(texts.size(), 1u);
    // Return is announced as a carriage return, although the field stores a line feed once the key
    // is let through.
    EXPECT_EQ(texts[0], "\r");
    EXPECT_STREQ(field->GetText(), "ab");
    veto = false;
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_STREQ(field->GetText(), "a\nb");
    // Delete at the very end announces nothing.
    field->SetCaret(3);
    // Both Return presses were recorded, the vetoed one too, so the list is emptied before Delete
    // is tried.
    texts.clear();
    QTest::keyClick(w, Qt::Key_Delete);
    EXPECT_TRUE(texts.empty());
}

TEST_F(KtkMapMultiLineTest, InsertsWithAndWithoutAWindow)
{
    KtkMultiLineField* field = Make("hello");
    field->InsertAt("XY", 2);     // no window yet: the stored text and caret
    EXPECT_STREQ(field->GetText(), "heXYllo");
    int start = -1, end = -1;
    field->GetSelection(&start, &end);
    // The caret ends up behind the inserted text: position 2 plus two characters gives 4, with
    // nothing selected.
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 4);
    // The end of the range is exclusive: 0 to 2 replaces "he" and leaves "XYllo" in place.
    field->ReplaceRange(0, 2, "J");
    EXPECT_STREQ(field->GetText(), "JXYllo");
    auto* other = Make("one\ntwo\nthree\nfour\nfive");
    ShowWith(other);
    other->InsertLine("new", 2);
    EXPECT_STREQ(other->GetText(), "one\ntwo\nnew\nthree\nfour\nfive");
    other->InsertLine("top", 0);
    EXPECT_STREQ(other->GetText(), "topone\ntwo\nnew\nthree\nfour\nfive");
    delete field;
}

// A search without case runs in the direction asked, like one with case.
TEST_F(KtkMapMultiLineTest, FindRunsBothWaysWithAndWithoutCase)
{
    KtkMultiLineField* field = Make("Alpha beta ALPHA gamma alpha");
    ShowWith(field);
    struct Case {
        int caret;
        int forward, matchCase;
        int found, start;
    };
    // The matches start at 0, 11 and 23, and only the last is all lower case. From caret 1
    // forward, ignoring case finds 11 and matching case finds 23; backward from 22 with case there
    // is nothing.
    const Case cases[] = {
        {0, 1, 0, 1, 0}, {1, 1, 0, 1, 11}, {1, 1, 1, 1, 23}, {28, 0, 0, 1, 23}, {22, 0, 0, 1, 11}, {22, 0, 1, 0, -1},
    };
    for (const Case& c : cases) {
        field->SetCaret(c.caret);
        EXPECT_EQ(field->Find("alpha", c.forward, c.matchCase), c.found) << c.caret << c.forward << c.matchCase;
        int start = -1, end = -1;
        field->GetSelection(&start, &end);
        if (c.found) {
            EXPECT_EQ(start, c.start) << c.caret << c.forward << c.matchCase;
        }
    }
}

TEST_F(KtkMapMultiLineTest, ContextMenuEnablesByState)
{
    KtkMultiLineField* empty = Make("");
    KtkMultiLineField* readOnly = Make("some text", 0);
    ShowWith(empty);
    ShowWith(readOnly);
    QMenu* menu = PeerOf(empty)->PrepareContextMenu();
    ASSERT_NE(menu, nullptr);
    // Checking this label ties the fixed action positions used below to the menu's real order.
    EXPECT_EQ(menu->actions().at(7)->text(), "Select &All");
    EXPECT_FALSE(menu->actions().at(7)->isEnabled());
    EXPECT_TRUE(menu->actions().at(4)->isEnabled());     // paste
    // With text selected, only the read-only state can be what disables cut and delete, while copy
    // stays available.
    readOnly->SelectAll();
    menu = PeerOf(readOnly)->PrepareContextMenu();
    EXPECT_FALSE(menu->actions().at(2)->isEnabled());    // cut
    EXPECT_TRUE(menu->actions().at(3)->isEnabled());     // copy
    EXPECT_FALSE(menu->actions().at(4)->isEnabled());
    EXPECT_FALSE(menu->actions().at(5)->isEnabled());    // delete
}

TEST_F(KtkMapMultiLineTest, LeavingAChangedFieldCommits)
{
    KtkMultiLineField* field = Make("x");
    auto* w = static_cast<QPlainTextEdit*>(ShowWith(field));
    field->SetCaret(1);
    QTest::keyClicks(w, "y");
    EXPECT_EQ(field->IsChanged(), 1);
    // The event is sent straight to the widget and handled before sendEvent returns, so the commit
    // can be counted without settling.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w, &out);
    EXPECT_EQ(Count(KtkEv::TextCommit), 1);
    EXPECT_EQ(field->IsChanged(), 0);
}

// Printing to a PDF file chosen in the print dialog: "finished" is told once the pages are out, and not
// when the printer refused the job (a file that cannot be made).
TEST_F(KtkMapMultiLineTest, PrintTellsFinishedOnlyWhenThePagesWentOut)
{
    KtkMultiLineField* field = Make("first line\nsecond line");
    ShowWith(field);
    TstTempDir directory;
    struct Case {
        std::string pdf;
        bool finished;
    };
    // The second path lies in a subdirectory that is never created, so the printer cannot open its
    // output file.
    const Case cases[] = {{directory.File("field.pdf"), true}, {directory.File("missing/field.pdf"), false}};
    for (const Case& c : cases) {
        std::vector<QString> told;
        KtkMapSetDialogScript([&](QDialog* dialog) {
            if (auto* printDialog = qobject_cast<QPrintDialog*>(dialog)) {
                printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                printDialog->printer()->setOutputFileName(QString::fromStdString(c.pdf));
                printDialog->done(QDialog::Accepted);     // keeps the printer as set here
            } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                told.push_back(box->text());
                box->done(QMessageBox::Ok);
            }
        });
        PeerOf(field)->Print();
        // The script captures locals of this pass by reference, so it is removed before they go
        // out of scope.
        KtkMapSetDialogScript(nullptr);
        EXPECT_EQ(told, c.finished ? std::vector<QString>{"Printing was finished."} : std::vector<QString>{}) << c.pdf;
        if (c.finished) {
            std::string text;
            // The trailing dash makes pdftotext write to standard output; if it yields nothing,
            // the text stays empty and the check below fails.
            if (std::FILE* pipe = popen(("pdftotext '" + c.pdf + "' -").c_str(), "r")) {
                for (int ch; (ch = std::fgetc(pipe)) != EOF;)
                    text += static_cast<char>(ch);
                pclose(pipe);
            }
            EXPECT_NE(text.find("second line"), std::string::npos) << text;
        }
    }
}

}  // namespace
