// Comment records and comment files: the record text and its escapes, the file's bytes (numbering, line
// ends, records past a 0xFF byte), the lock against another process, and two viewers sharing one file.
#include "viewer/core/cam/kcam_msg_db.h"
#include "viewer/core/khbv_comment_mgr.h"
#include "viewer/core/khbv_error_box.h"
#include "viewer/core/khbv_messages.h"

#include "platform/res/res_module.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

// Checks the record format on KcamMsgDBPrim and KcamMsgDB directly, then saving, locking and
// merging through KhbvCommentMgr on top of them. Expected file contents are written out as literal
// bytes, and what one store or manager writes is read back by another, so writer and reader are
// tested against each other. The fixture collects error boxes in a static list and sets the
// message module before each test; both settings outlive the fixture object, so TearDown puts the
// old ones back. The environment is declared here because the process that holds the lock in one
// test is spawned with it.
extern char** environ;

namespace {

// Binary mode keeps "\r\n" as it is on disk. A file that cannot be opened gives an empty string,
// so an empty result does not prove that the file exists.
std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The temporary stream is closed at the end of the statement, so the next
// step finds the bytes written; empty bytes still create the file, which the leftover lock test
// uses.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A comment by alice at (100, 200).
std::unique_ptr<KcamMsgDBPrim> Comment(const char* text)
{
    auto record = std::make_unique<KcamMsgDBPrim>();
    const KgeoPoint position{100, 200};
    record->SetText(text);
    record->SetPoint(&position);
    record->SetUser("alice");
    record->SetHost("bench-1");
    return record;
}

// Deleted records can still be in a store, so they are skipped unless withDeleted is set. A record
// without a text is listed as "", since a std::string must not be built from a null pointer.
std::vector<std::string> Texts(const KcamMsgDB& store, bool withDeleted = false)
{
    std::vector<std::string> texts;
    for (KChainIterator it(store.Records()); it.Current() != nullptr; it.Step()) {
        const auto* record = static_cast<const KcamMsgDBPrim*>(it.Current());
        if (withDeleted || record->Deleted() == 0)
            texts.emplace_back(record->Text() != nullptr ? record->Text() : "");
    }
    return texts;
}

// The drawing a comment manager asks of its context, as one line per call.
class RecordingCanvas : public KhbvCommentCanvas {
public:
    void DrawComment(std::int32_t n) override { calls.push_back("draw " + std::to_string(n)); }
    void EraseComment(std::int32_t n) override { calls.push_back("erase " + std::to_string(n)); }
    void DrawAllComments() override { calls.emplace_back("draw all"); }
    void EraseAllComments() override { calls.emplace_back("erase all"); }
    std::vector<std::string> calls;
};

// The handler set in SetUp captures nothing, so its list must be reachable without the fixture.
// The list lives as long as the process, which is why SetUp clears it.
std::vector<std::string>& ErrorBoxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}

class CommentFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxes().clear();
        oldHandler_ = KhbvSetErrorBoxHandler([](const char* text) { ErrorBoxes().emplace_back(text); });
        oldModule_ = ResCurrentModule();
        // The tests compare box texts word for word, so the message module is fixed here and not
        // left to whatever was current.
        ResSetCurrentModule(&KhbvMessageModule(false));
    }
    void TearDown() override
    {
        KhbvSetErrorBoxHandler(oldHandler_);
        ResSetCurrentModule(oldModule_);
    }

    TstTempDir dir_;
    std::string design_ = dir_.File("board.pcb");
    std::string commentFile_ = dir_.File("board.msb");

private:
    KhbvErrorBoxHandler oldHandler_ = nullptr;
    ResModule* oldModule_ = nullptr;
};

}  // namespace

TEST(CommentRecord, TextOfTheFileIsByteExact)
{
    const auto recordOwned = Comment("a\nb");
    KcamMsgDBPrim& record = *recordOwned;
    record.SetNumber(4);
    // The x values are given in reverse, 500 before 10. The text below has 10,-20,500,30: the
    // lower corner comes first.
    const KgeoBox area(500, -20, 10, 30);
    record.SetBox(&area);
    KStringArray layers;
    layers.ElementAt(0) = "WIR1";
    layers.ElementAt(1) = "[DOC]SILK";
    record.SetLayerNames(layers);
    KString text;
    record.Format(text);
    // The head is six fields split by commas; position, area, layers and text follow, and each
    // part ends in "\f". The line end inside the text stays a bare "\n" at this level; "\r\n"
    // appears when a store writes its file.
    EXPECT_EQ(std::string(text.Text()), "4,0,OFF,ON,alice,bench-1\f100,200\f10,-20,500,30\fWIR1,[DOC]SILK\fa\nb\f");

    KcamMsgDBPrim bare;
    bare.Format(text);
    // A missing position or area is written as the word NULL, while missing names, layers and text
    // leave their fields empty. The number of separators is therefore the same as in a full
    // record.
    EXPECT_EQ(std::string(text.Text()), "0,0,OFF,ON,,\fNULL\fNULL\f\f\f");
}

// Fields are written with the escapes the reader undoes, so a backslash at the end of a field or a
// separator inside one neither merges fields nor forges records.
TEST(CommentRecord, EveryValueSurvivesARoundTrip)
{
    struct Case {
        const char* label;
        const char* user;
        const char* host;
        const char* layer;
        const char* text;
    };
    // A hex escape takes every hex digit after it, so the literals are split between \x1c and a
    // digit: "\x1c3" would be a single escape. In the last case 0x5C is the second byte of a
    // character but also the code of the backslash, so it meets the same escaping as a real one.
    const Case cases[] = {
        {"plain", "alice", "bench-1", "WIR1", "check the via"},
        {"separators in names", "smith,john", "host\fname", "A,B", "commas, are fine"},
        {"backslashes at the ends", "dom\\", "\\\\server\\", "L\\", "ends in \\"},
        {"escape look-alikes", "a\\,b", "x\\\\y", "\\,", "1\\\f2\\\x1c" "3"},
        {"a forged record", "u", "h", "L", "x\f\f\f\f\x1c" "9,0,OFF,ON,evil,host\fNULL\fNULL\f\fforged\f"},
        {"a two-byte character ending in 0x5C", "\x95\x5c", "h", "\x83\x5c", "\x95\x5c,\x83\x5c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto recordOwned = Comment(c.text);
    KcamMsgDBPrim& record = *recordOwned;
        record.SetNumber(1);   // numbered records keep their author
        record.SetUser(c.user);
        record.SetHost(c.host);
        KStringArray layers;
        layers.ElementAt(0) = c.layer;
        // A second name after the tested one shows that a layer ending in a backslash does not
        // swallow the separator: "L\" and "last" must come back as two names, not one.
        layers.ElementAt(1) = "last";
        record.SetLayerNames(layers);
        KcamMsgDB store;
        store.AddCopy(record);
        KcamMsgDB read;
        // FileBytes and ReadBytes cover both directions of the file format without touching the
        // disk.
        read.ReadBytes(store.FileBytes());
        // The forged text holds field ends, a record end and the start of a record numbered 9. Had
        // the \x1c gone out unescaped, the reader would find more than this one record.
        ASSERT_EQ(read.Records().Count(), 1);
        const auto* back = static_cast<const KcamMsgDBPrim*>(read.Records().First());
        EXPECT_STREQ(back->User(), c.user);
        EXPECT_STREQ(back->Host(), c.host);
        EXPECT_STREQ(back->Text(), c.text);
        ASSERT_EQ(back->LayerNames().Count(), 2);
        EXPECT_STREQ(back->LayerNames()[0].Text(), c.layer);
        ASSERT_NE(back->Position(), nullptr);
        EXPECT_EQ(*back->Position(), (KgeoPoint{100, 200}));
    }
}

TEST(CommentRecord, FilesOfOlderViewersReadAsMeant)
{
    // Unescaped texts: a backslash before an ordinary byte is itself, "\," splits no field.
    KcamMsgDB store;
    // \x0c ends a part and \x1c ends a record. The literal is split because a following A, C or
    // digit would otherwise be read into the hex escape.
    store.ReadBytes("1,0,OFF,ON,bob,pc\x0c" "NULL\x0c" "NULL\x0c" "A\\,B,C\x0c" "C:\\temp\\plan\x0c\x1c"
                    "2,5,OFF,OFF\x0c" "7,8\x0c" "1,2,3\x0c\x0c" "no host\x0c\x1c"
                    "trailing bytes without FS");
    // There are three runs of bytes but two records: the last run has no \x1c to end it and is
    // dropped.
    ASSERT_EQ(store.Records().Count(), 2);
    const auto* first = static_cast<const KcamMsgDBPrim*>(store.Records().First());
    EXPECT_STREQ(first->Text(), "C:\\temp\\plan");
    ASSERT_EQ(first->LayerNames().Count(), 2);
    EXPECT_STREQ(first->LayerNames()[0].Text(), "A,B");
    const auto* second = static_cast<const KcamMsgDBPrim*>(first->Next());
    EXPECT_EQ(second->Kind(), 5);
    EXPECT_EQ(second->Shown(), 0);
    // The head of this record stops after four fields, so the user is null and not an empty
    // string.
    EXPECT_EQ(second->User(), nullptr);
    ASSERT_NE(second->Position(), nullptr);
    EXPECT_EQ(second->Area(), nullptr) << "three numbers make no area";
    // The records read carry the numbers 1 and 2, so the next free one is 3.
    EXPECT_EQ(store.NextNumber(), 3);
}

// Guards against state carried from one record to the next while reading: the first has 100,200,
// and the second, written as NULL, must not inherit it.
TEST(CommentRecord, PositionNullAfterARecordWithOne)
{
    KcamMsgDB store;
    store.AddCopy(*Comment("with"));
    const auto withoutOwned = Comment("without");
    KcamMsgDBPrim& without = *withoutOwned;
    without.SetPoint(nullptr);
    store.AddCopy(without);
    KcamMsgDB read;
    read.ReadBytes(store.FileBytes());
    const auto* second = static_cast<const KcamMsgDBPrim*>(read.Records().Last());
    EXPECT_EQ(second->Position(), nullptr);
}

TEST(CommentFile, NamesBesideTheDesign)
{
    // The endings .pcb and .pnl are replaced by .msb and .msl, and .msb stays. Other names get
    // .msb appended: BOARD.PCB shows that the match is case-sensitive, and /d.v2/data that a dot
    // in a folder name is no ending, with either kind of slash. For .ftp the answer depends on
    // forOpen: an empty path when true, the appended name when false.
    const struct {
        const char* path;
        bool forOpen;
        const char* file;
    } cases[] = {
        {"/d/board.pcb", true, "/d/board.msb"},   {"/d/panel.pnl", true, "/d/panel.msl"},
        {"/d/x.msb", true, "/d/x.msb"},           {"/d/BOARD.PCB", true, "/d/BOARD.PCB.msb"},
        {"/d/data", true, "/d/data.msb"},         {"/d.v2/data", true, "/d.v2/data.msb"},
        {"C:\\d.x\\data", true, "C:\\d.x\\data.msb"}, {"/d/lib.ftp", true, ""},
        {"/d/lib.ftp", false, "/d/lib.ftp.msb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KcamCommentFilePath(c.path, c.forOpen), c.file) << c.path;
}

TEST_F(CommentFileTest, WrittenRecordsAreNumberedAndDeletedOnesLeftOut)
{
    KcamMsgDB store;
    // The numbers in the file count the records written, whatever they were in memory: 3 becomes
    // 1, the deleted 7 is left out, and 9 becomes 2.
    for (const std::int32_t number : {3, 7, 9}) {
        const auto recordOwned = Comment(number == 9 ? "a\nb" : "x");
    KcamMsgDBPrim& record = *recordOwned;
        record.SetNumber(number);
        record.SetDeleted(number == 7);
        store.AddCopy(record);
    }
    ASSERT_EQ(store.Write(design_.c_str()), 1);
    const std::string bytes = ReadBytes(commentFile_);
    // The "\n" of the second text is "\r\n" on disk, and the read below turns it back into "\n".
    EXPECT_EQ(bytes, "1,0,OFF,ON,alice,bench-1\f100,200\fNULL\f\fx\f\x1c"
                     "2,0,OFF,ON,alice,bench-1\f100,200\fNULL\f\fa\r\nb\f\x1c");
    KcamMsgDB read;
    ASSERT_EQ(read.Read(design_.c_str()), 1);
    EXPECT_EQ(Texts(read), (std::vector<std::string>{"x", "a\nb"}));
}

// A byte 0xFF does not end the reading, else the next save would drop every later comment.
TEST_F(CommentFileTest, ReadingGoesOnPastAByte0xFF)
{
    KcamMsgDB store;
    // Held in a signed char, 0xFF equals -1, the usual value of EOF, so a loop that tests such a
    // char for the end would stop here and miss "later".
    store.AddCopy(*Comment("price \xff" "100"));
    store.AddCopy(*Comment("later"));
    ASSERT_EQ(store.Write(design_.c_str()), 1);
    KcamMsgDB read;
    ASSERT_EQ(read.Read(design_.c_str()), 1);
    EXPECT_EQ(Texts(read), (std::vector<std::string>{"price \xff" "100", "later"}));
}

TEST_F(CommentFileTest, ALeftoverLockFileIsUsedAndRemoved)
{
    RecordingCanvas canvas;
    KhbvCommentMgr manager;
    ASSERT_EQ(manager.Open(design_.c_str(), &canvas), 1);
    // The file is there but no process holds a lock on it. Its presence alone must not count as
    // locked, or a viewer that died would block later saves.
    WriteBytes(commentFile_ + ".lk", "");
    EXPECT_EQ(manager.Execute(KhbvCmdAdd, *Comment("one")), 1);
    EXPECT_FALSE(std::filesystem::exists(commentFile_ + ".lk"));
    EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(CommentFileTest, ALockHeldByAnotherProcessIsRespected)
{
    RecordingCanvas canvas;
    KhbvCommentMgr manager;
    ASSERT_EQ(manager.Open(design_.c_str(), &canvas), 1);
    ASSERT_EQ(manager.Execute(KhbvCmdAdd, *Comment("before")), 1);
    const std::string before = ReadBytes(commentFile_);

    // flock(1) holds the lock in a process group of its own until the group is ended.
    const std::string ready = dir_.File("ready");
    // flock runs the script once it has the lock, so the file "ready" appears only after the lock
    // is taken. The sleep keeps it held, for 30 seconds at most if the test ends early.
    const std::string script = "touch '" + ready + "'; exec sleep 30";
    const std::string lock = commentFile_ + ".lk";
    const char* argv[] = {"flock", lock.c_str(), "-c", script.c_str(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child the leader of a new group whose id is its own pid, so kill(-holder)
    // below reaches it and what it started, but not the test itself.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t holder = 0;
    ASSERT_EQ(posix_spawnp(&holder, "flock", nullptr, &attributes, const_cast<char**>(argv), environ), 0);
    posix_spawnattr_destroy(&attributes);
    // Waits up to 500 times 10 ms, 5 seconds in all. Without the wait the command below could run
    // before the lock is taken and succeed.
    for (int i = 0; i < 500 && !std::filesystem::exists(ready); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    EXPECT_EQ(manager.Execute(KhbvCmdAdd, *Comment("while locked")), 0);
    EXPECT_EQ(ReadBytes(commentFile_), before) << "nothing is written without the lock";
    EXPECT_EQ(ErrorBoxes(), (std::vector<std::string>{"Failed to lock a comment file."}));
    EXPECT_EQ(Texts(manager.Store()), (std::vector<std::string>{"before"})) << "the store is read again";

    // The commands flock starts inherit the locked descriptor, so ending flock alone would leave
    // the sleep holding the lock. The minus sign sends the signal to the whole group.
    kill(-holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(manager.Execute(KhbvCmdAdd, *Comment("after")), 1);
    EXPECT_EQ(Texts(manager.Store()), (std::vector<std::string>{"before", "after"}));
}

TEST_F(CommentFileTest, AnUnwritableFileIsToldAndTheStoreReloaded)
{
    RecordingCanvas canvas;
    KhbvCommentMgr manager;
    const std::string folder = dir_.File("ro");
    std::filesystem::create_directory(folder);
    const std::string design = folder + "/b.pcb";
    ASSERT_EQ(manager.Open(design.c_str(), &canvas), 1);
    // Made after Open, so that opening succeeds and the save is what fails. A folder in the way
    // stops the save even for a user whom file permissions would not hold back.
    std::filesystem::create_directory(folder + "/b.msb");   // a folder where the file should be
    EXPECT_EQ(manager.Execute(KhbvCmdAdd, *Comment("lost")), 0);
    EXPECT_EQ(ErrorBoxes(), (std::vector<std::string>{"Failed to save comment data."}));
    EXPECT_TRUE(Texts(manager.Store()).empty());
    // The lock file has to go on the failing path as well as after a good save.
    EXPECT_FALSE(std::filesystem::exists(folder + "/b.msb.lk"));
}

// A save keeps what another viewer has written since the last read.
TEST_F(CommentFileTest, TwoViewersOfOneFileLoseNothing)
{
    RecordingCanvas canvasA, canvasB;
    KhbvCommentMgr a, b;
    ASSERT_EQ(a.Open(design_.c_str(), &canvasA), 1);
    ASSERT_EQ(a.Execute(KhbvCmdAdd, *Comment("shared 1")), 1);
    ASSERT_EQ(a.Execute(KhbvCmdAdd, *Comment("shared 2")), 1);
    ASSERT_EQ(b.Open(design_.c_str(), &canvasB), 1);

    // Each changes the file before seeing the other's change (no Check in between).
    ASSERT_EQ(a.Execute(KhbvCmdAdd, *Comment("from A")), 1);
    // b last read two comments, while the file now has three. Its save must take in "from A" and
    // add its own after it, giving four.
    ASSERT_EQ(b.Execute(KhbvCmdAdd, *Comment("from B")), 1);
    const auto editOwned = Comment("shared 2, edited by A");
    KcamMsgDBPrim& edit = *editOwned;
    edit.SetNumber(2);
    ASSERT_EQ(a.Execute(KhbvCmdModify, edit), 1);
    KcamMsgDBPrim gone;
    gone.SetNumber(1);
    // Number 1 is still "shared 1" for b, since nothing has been deleted so far and new comments
    // go to the end. The save must also keep the edit of number 2, which b has not seen.
    ASSERT_EQ(b.Execute(KhbvCmdDelete, gone), 1);

    const std::vector<std::string> expected{"shared 2, edited by A", "from A", "from B"};
    KcamMsgDB file;
    ASSERT_EQ(file.Read(design_.c_str()), 1);
    EXPECT_EQ(Texts(file), expected);
    EXPECT_EQ(Texts(b.Store()), expected);
    EXPECT_EQ(b.History().Count(), 0) << "after a merge the numbers of the history mean nothing";
    // The file has changed through b since a last saved, so the first Check reloads and answers 1;
    // the second finds nothing new and answers 0.
    EXPECT_EQ(a.Check(), 1);
    EXPECT_EQ(Texts(a.Store()), expected);
    EXPECT_EQ(a.Check(), 0);
}

// The re-check sees any change of the file since the last read, even one within the same second: the
// time to the nanosecond, the size and the inode all count.
TEST_F(CommentFileTest, ACheckSeesAChangeWithinTheSameSecond)
{
    RecordingCanvas canvas;
    KhbvCommentMgr viewer;
    ASSERT_EQ(viewer.Open(design_.c_str(), &canvas), 1);
    EXPECT_EQ(viewer.Check(), 0) << "no file yet";
    KcamMsgDB other;
    other.AddCopy(*Comment("written elsewhere"));
    ASSERT_EQ(other.Write(design_.c_str()), 1);
    // This stamp is put back on the file after the second write, so that the time cannot give that
    // change away.
    const auto mtime = std::filesystem::last_write_time(commentFile_);
    canvas.calls.clear();
    EXPECT_EQ(viewer.Check(), 1);
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"erase all", "draw all"}));
    EXPECT_EQ(Texts(viewer.Store()), (std::vector<std::string>{"written elsewhere"}));

    other.AddCopy(*Comment("second"));
    ASSERT_EQ(other.Write(design_.c_str()), 1);
    std::filesystem::last_write_time(commentFile_, mtime);   // same time stamp: size and inode differ
    EXPECT_EQ(viewer.Check(), 1);
    EXPECT_EQ(Texts(viewer.Store()).size(), 2u);
}

TEST_F(CommentFileTest, FootprintLibrariesHaveNoComments)
{
    RecordingCanvas canvas;
    KhbvCommentMgr manager;
    // A refused Open leaves the manager usable but without a file: Check and Execute answer 0, and
    // no file appears under the name KcamCommentFilePath gives when forOpen is false.
    EXPECT_EQ(manager.Open(dir_.File("lib.ftp").c_str(), &canvas), 0);
    EXPECT_EQ(manager.Check(), 0);
    EXPECT_EQ(manager.Execute(KhbvCmdAdd, *Comment("x")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("lib.ftp.msb")));
}
