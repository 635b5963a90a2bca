// The standard dialogs on Qt's own dialogs, answered by a script as a user would: the file box with one
// and several files, the folder box, the colour and the font dialogs, and cancelling.
#include "toolkit/qt/tests/ktk_map_test_support.h"

#include "testing/temp_dir.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_std_dialogs.h"
#include "toolkit/qt/ktk_map_common_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

#include <fstream>

namespace {

// Shows the toolkit's dialog boxes with nobody at the screen: a script installed with
// KtkMapSetDialogScript gets the Qt dialog, fills it in and accepts or rejects it. A test installs
// the script first, then calls Answer, which shows the box and returns the event kind its callback
// received, and reads the result from the box last. To check cancelling, the same box is shown
// again with a rejecting script, which must clear what was chosen before.
class KtkMapDialogsTest : public KtkMapTest {
protected:
    void SetUp() override
    {
        KtkMapTest::SetUp();
        for (const char* name : {"a.pcb", "b;c.pcb", "d e.pcb"})
            std::ofstream(directory.File(name)) << "x";
    }
    void TearDown() override
    {
        // The script is not part of the fixture and has to be cleared here: the one of the folder
        // test holds this, which would dangle once the test is over.
        KtkMapSetDialogScript(nullptr);
        KtkMapTest::TearDown();
    }
    // The Accept (17) or Cancel (19) answer the popup's handler got.
    static int Answer(KtkObjectBase* box)
    {
        // The callback captures nothing and can reach this variable only because it is static. It
        // is set to 0 on each call, so an earlier answer can't pass for a new one, and Show must
        // have delivered the event by the time it returns.
        static int answer;
        answer = 0;
        box->SetCallback([](void*, KtkEvent* e) { answer = e->kind; }, nullptr);
        box->Show();
        return answer;
    }
    TstTempDir directory;
};

TEST_F(KtkMapDialogsTest, FilterTextsAsTheFileBoxBuildsThem)
{
    const char* names[] = {"Text", "All"};
    const char* patterns[] = {"*.txt", "*.*"};
    // Each name and each pattern is followed by a bar, and one more bar ends the text. With no
    // patterns, a single entry for all files takes their place.
    KtkFileSelectBox two(1, "", "", "", 2, names, patterns, 0);
    EXPECT_EQ(KtkMapFileFilterText(two), "Text|*.txt|All|*.*||");
    KtkFileSelectBox none(1, "", "", "", 0, nullptr, nullptr, 0);
    EXPECT_EQ(KtkMapFileFilterText(none), "All Files (*.*)|*.*||");
}

TEST_F(KtkMapDialogsTest, AMultiSelectionReturnsEveryNameApart)
{
    KtkFileSelectBox box(1, directory.Path().c_str(), "", "", 0, nullptr, nullptr, 1);
    KtkMapSetDialogScript([](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        // The quotes keep the semicolon and the blank inside a name from being taken for
        // separators.
        files->selectFile("\"a.pcb\" \"b;c.pcb\" \"d e.pcb\"");
        // accept is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(files)->accept();
    });
    EXPECT_EQ(Answer(&box), KtkEv::Accept);
    ASSERT_EQ(box.GetResultCount(), 3);
    std::vector<std::string> chosen;
    for (int i = 0; i < box.GetResultCount(); ++i)
        chosen.push_back(box.GetResultAt(i));
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (std::vector<std::string>{directory.File("a.pcb"), directory.File("b;c.pcb"),
                                                directory.File("d e.pcb")}));
    // Cancel clears the result.
    KtkMapSetDialogScript([](QDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(Answer(&box), KtkEv::Cancel);
    EXPECT_EQ(box.GetResult(), nullptr);
}

TEST_F(KtkMapDialogsTest, TheFolderBoxTakesTheChosenFolderOrNothing)
{
    KtkDirSelectBox box("/no/such/folder");
    KtkMapSetDialogScript([this](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle(), "Directory selection");
        files->setDirectory(QString::fromStdString(directory.Path()));
        files->selectFile(QString::fromStdString(directory.Path()));
        static_cast<QDialog*>(files)->accept();
    });
    EXPECT_EQ(Answer(&box), KtkEv::Accept);
    EXPECT_EQ(std::string(box.GetPath()), directory.Path());
    KtkMapSetDialogScript([](QDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(Answer(&box), KtkEv::Cancel);
    // Cancelling leaves an empty string here, where the file box gives null.
    EXPECT_STREQ(box.GetPath(), "");
}

TEST_F(KtkMapDialogsTest, ColourAndFontDialogsKeepWhatWasChosen)
{
    // The toolkit's 16-bit 65535 must reach Qt as 255, and the 255 chosen there must come back as
    // 65535.
    KtkColor blue(0, 0, 65535);
    KtkColorDialog colours(&blue);
    KtkMapSetDialogScript([](QDialog* dialog) {
        auto* colour = qobject_cast<QColorDialog*>(dialog);
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(colour->currentColor(), QColor(0, 0, 255));
        colour->setCurrentColor(QColor(255, 0, 0));
        colour->accept();
    });
    EXPECT_EQ(Answer(&colours), KtkEv::Accept);
    ASSERT_NE(colours.GetResult(), nullptr);
    int r, g, b;
    colours.GetResult()->GetRGB(r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{65535, 0, 0}));
    KtkMapSetDialogScript([](QDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(Answer(&colours), KtkEv::Cancel);
    EXPECT_EQ(colours.GetResult(), nullptr);

    KtkFontDialog fonts("DejaVu Sans", 12);
    KtkMapSetDialogScript([](QDialog* dialog) {
        auto* font = qobject_cast<QFontDialog*>(dialog);
        ASSERT_NE(font, nullptr);
        font->setCurrentFont(QFont("DejaVu Serif", 14));
        font->accept();
    });
    EXPECT_EQ(Answer(&fonts), KtkEv::Accept);
    EXPECT_STREQ(fonts.GetFontName(), "DejaVu Serif");
    EXPECT_EQ(fonts.GetFontSize(), 140);     // tenths of a point
    KtkMapSetDialogScript([](QDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(Answer(&fonts), KtkEv::Cancel);
    EXPECT_STREQ(fonts.GetFontName(), "");
    EXPECT_EQ(fonts.GetFontSize(), 0);
}

}  // namespace
