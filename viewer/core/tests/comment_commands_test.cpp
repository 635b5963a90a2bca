// The comment commands and their undo history: what each command, undo and redo leaves in the store, in
// the file and on the canvas.
#include "viewer/core/cam/kcam_msg_db.h"
#include "viewer/core/khbv_comment_mgr.h"

#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Sends commands to a KhbvCommentMgr and checks three traces of each: the records in its store,
// the texts a separate KcamMsgDB reads back from disk, and the calls the canvas received. The
// fixture opens the manager on a design path in a temporary directory, and comments are numbered
// from 1, so later commands and the expected canvas calls name a comment by that number. Canvas
// calls pile up from command to command, so a test clears the list just before a step whose
// drawing it checks alone.
class RecordingCanvas : public KhbvCommentCanvas {
public:
    void DrawComment(std::int32_t n) override { calls.push_back("draw " + std::to_string(n)); }
    void EraseComment(std::int32_t n) override { calls.push_back("erase " + std::to_string(n)); }
    void DrawAllComments() override { calls.emplace_back("draw all"); }
    void EraseAllComments() override { calls.emplace_back("erase all"); }
    std::vector<std::string> calls;
};

class CommentCommandsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on an open
    // manager.
    void SetUp() override { ASSERT_EQ(manager_.Open(design_.c_str(), &canvas_), 1); }

    // The record carries a text but no number and no point. The number the manager gives it shows
    // in the draw calls.
    int Add(const char* text)
    {
        KcamMsgDBPrim record;
        record.SetText(text);
        return manager_.Execute(KhbvCmdAdd, record);
    }
    // The texts of the comments in the file.
    std::vector<std::string> InFile() const
    {
        // Reading through a store of its own gives what is on disk, whatever manager_ holds in
        // memory.
        KcamMsgDB file;
        file.Read(design_.c_str());
        std::vector<std::string> texts;
        for (KChainIterator it(file.Records()); it.Current() != nullptr; it.Step())
            texts.emplace_back(static_cast<const KcamMsgDBPrim*>(it.Current())->Text());
        return texts;
    }
    std::string FileBytes() const
    {
        std::ifstream file(dir_.File("board.msb"), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // The order counts: design_ is built from dir_, and destruction runs backwards, so manager_
    // goes before the canvas whose address it was given.
    TstTempDir dir_;
    std::string design_ = dir_.File("board.pcb");
    RecordingCanvas canvas_;
    KhbvCommentMgr manager_;
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(CommentCommandsTest, AddUndoRedo)
{
    ASSERT_EQ(Add("first"), 1);
    ASSERT_EQ(Add("second"), 1);
    EXPECT_EQ(canvas_.calls, (Texts{"draw 1", "draw 2"}));
    EXPECT_EQ(manager_.Undo(), 1);
    EXPECT_EQ(InFile(), (Texts{"first"})) << "an undone add is marked deleted and left out of the file";
    EXPECT_EQ(manager_.Undo(), 1);
    EXPECT_EQ(InFile(), (Texts{}));
    EXPECT_EQ(manager_.Undo(), 0) << "nothing left to undo";
    EXPECT_EQ(manager_.Redo(), 1);
    EXPECT_EQ(InFile(), (Texts{"first"})) << "redo after undoing everything starts with the oldest";
    EXPECT_EQ(manager_.Redo(), 1);
    EXPECT_EQ(InFile(), (Texts{"first", "second"}));
    EXPECT_EQ(manager_.Redo(), 0);
}

TEST_F(CommentCommandsTest, ANewCommandDropsTheRedoTail)
{
    ASSERT_EQ(Add("a"), 1);
    ASSERT_EQ(Add("b"), 1);
    ASSERT_EQ(manager_.Undo(), 1);
    ASSERT_EQ(Add("c"), 1);
    // The history held a and b; the undo stepped back over b and adding c took its place, so the
    // count is 2 and not 3.
    EXPECT_EQ(manager_.History().Count(), 2);
    EXPECT_EQ(manager_.Redo(), 0);
    EXPECT_EQ(InFile(), (Texts{"a", "c"}));
}

TEST_F(CommentCommandsTest, ModifyUndoRedoSwapTheValues)
{
    ASSERT_EQ(Add("old"), 1);
    KcamMsgDBPrim edit;
    // The copy brings the number 1 along, which tells Modify which comment to change.
    edit.CopyFrom(*manager_.Store().Find(1));
    edit.SetText("new");
    const KgeoPoint moved{5, 6};
    edit.SetPoint(&moved);
    canvas_.calls.clear();
    ASSERT_EQ(manager_.Execute(KhbvCmdModify, edit), 1);
    EXPECT_EQ(canvas_.calls, (Texts{"erase 1", "draw 1"}));
    EXPECT_EQ(InFile(), (Texts{"new"}));
    ASSERT_EQ(manager_.Undo(), 1);
    EXPECT_EQ(InFile(), (Texts{"old"}));
    // The comment was added without a point, so undo has to bring back its absence as well as the
    // old text.
    EXPECT_EQ(manager_.Store().Find(1)->Position(), nullptr);
    ASSERT_EQ(manager_.Redo(), 1);
    EXPECT_EQ(InFile(), (Texts{"new"}));
    EXPECT_EQ(*manager_.Store().Find(1)->Position(), moved);
}

TEST_F(CommentCommandsTest, DeleteUndoRedo)
{
    ASSERT_EQ(Add("keep"), 1);
    ASSERT_EQ(Add("drop"), 1);
    KcamMsgDBPrim target;
    target.SetNumber(2);
    ASSERT_EQ(manager_.Execute(KhbvCmdDelete, target), 1);
    EXPECT_EQ(InFile(), (Texts{"keep"}));
    EXPECT_EQ(manager_.Store().Records().Count(), 2) << "kept in memory for undo";
    ASSERT_EQ(manager_.Undo(), 1);
    EXPECT_EQ(InFile(), (Texts{"keep", "drop"}));
    canvas_.calls.clear();
    ASSERT_EQ(manager_.Redo(), 1);
    EXPECT_EQ(InFile(), (Texts{"keep"}));
    EXPECT_EQ(canvas_.calls, (Texts{"erase 2"}));
}

// A command on a number the store does not have answers 0 and changes nothing: no file written, nothing
// recorded.
TEST_F(CommentCommandsTest, ACommandOnAMissingNumberDoesNothing)
{
    ASSERT_EQ(Add("only"), 1);
    const std::string before = FileBytes();
    const auto mtime = std::filesystem::last_write_time(dir_.File("board.msb"));
    // The int{} conversions give the list one element type, which the loop needs to deduce beside
    // the plain 9.
    for (const int code : {int{KhbvCmdDelete}, int{KhbvCmdModify}, int{KhbvCmdUndelete}, 9}) {
        KcamMsgDBPrim missing;
        missing.SetNumber(42);
        EXPECT_EQ(manager_.Execute(code, missing), 0) << code;
    }
    EXPECT_EQ(FileBytes(), before);
    // Equal bytes alone would not show a rewrite with the same content; the time stamp does.
    EXPECT_EQ(std::filesystem::last_write_time(dir_.File("board.msb")), mtime);
    EXPECT_EQ(manager_.History().Count(), 1);
}
