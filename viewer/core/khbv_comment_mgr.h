// The comment manager of a viewer context: the comments of the open board or panel in memory (a comment
// store), their comment file beside the design, the lock that keeps the viewers of one design from
// writing it at the same time, and the undo history of the comment commands.
//
// States: unbound (no data: comment file "", no canvas) and bound (Open with a design path and the canvas
// that draws the comments). Reset and the next Open unbind. While bound every change is one command
// (Execute, Undo, Redo) that ends in Save, and the context's timer calls Check.
//
// Sharing a comment file. Viewers write the whole file under the lock "<comment file>.lk" (flock, held
// only while a save reads and writes) and replace it at once (kio_replace_file.h), so a reader never sees
// half a file. Save reads the file under the lock first: when another viewer changed it since this
// manager last read or wrote it, the change this viewer made since then (the comments it added, removed
// or altered against what it last saw) is applied to the file's comments instead of writing its own
// store over them; the store then becomes the merged comments and the undo history starts again, as
// after a reload. Check reloads when the file is not the one this manager last saw (its size, inode and
// modification time to the nanosecond), so a change within the same second is not missed.
//
// Undo history: a chain of commands, oldest first, and the current command (the one Undo reverts next;
// null when everything is undone). A command that succeeds drops the entries newer than the current one.
#pragma once

#include "foundation/k_ring.h"
#include "foundation/k_string.h"
#include "viewer/core/cam/kcam_msg_db.h"

#include <sys/types.h>

#include <cstdint>
#include <string>

// What the manager needs of its viewer context: drawing and erasing comments on the main canvas.
class KhbvCommentCanvas {
public:
    virtual ~KhbvCommentCanvas() = default;
    virtual void DrawComment(std::int32_t number) = 0;
    virtual void EraseComment(std::int32_t number) = 0;
    virtual void DrawAllComments() = 0;
    virtual void EraseAllComments() = 0;
};

// Codes of the comment commands.
enum KhbvCommentCode : int { KhbvCmdAdd = 1, KhbvCmdDelete = 2, KhbvCmdModify = 3, KhbvCmdUndelete = 4 };

// One entry of the undo history: the command and the comment it concerns (for a modification, the values
// the other side of the swap holds).
class KhbvCommentCmd : public KRing {
public:
    KRing* NewElement() const override { return new KhbvCommentCmd; }
    int code = 0;
    KcamMsgDBPrim record;
};

// What identifies one version of a file: a change of any field means another version.
struct KhbvFileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    bool operator==(const KhbvFileStamp&) const = default;
};
KhbvFileStamp KhbvStampOf(const std::string& path);

class KhbvCommentMgr {
public:
    static constexpr int kLockAttempts = 5;
    static constexpr int kLockWaitMs = 100;

    KhbvCommentMgr() = default;
    KhbvCommentMgr(const KhbvCommentMgr&) = delete;
    KhbvCommentMgr& operator=(const KhbvCommentMgr&) = delete;

    // Binds to the comment file of a design path and reads it; 1, also when the file does not exist yet;
    // 0 for a null path or canvas and for a footprint library (which has no comments: the manager stays
    // unbound).
    int Open(const char* dataPath, KhbvCommentCanvas* canvas);
    // Unbinds: store and history emptied; 1.
    int Reset();
    // Reloads when the comment file changed since this manager last read or wrote it; 1 when it did.
    int Check();
    // Writes the store under the lock, merging what another viewer wrote meanwhile; 1 when written. A lock
    // that cannot be taken (message 32802) or a file that cannot be written (32803) is told in an error
    // box and nothing is written.
    int Save();

    // The comment commands (codes above): 1 when done and saved. A command whose comment number is not in
    // the store changes nothing, saves nothing and answers 0; a failed save reloads the file.
    int Execute(int code, const KcamMsgDBPrim& record);
    int Undo();
    int Redo();

    // The lock of a comment file, taken without waiting: a descriptor, or -1 when another process holds
    // it (or the lock file cannot be made).
    static int LockFile(const char* commentFile);
    // Removes the lock file and releases the lock; 1, or 0 for an empty path or -1.
    static int UnlockFile(const char* commentFile, int lock);
    // Modification time in seconds; 0 for null or a file that cannot be examined.
    static std::int64_t FileTime(const char* path);

    KcamMsgDB& Store() { return store_; }
    const std::string& CommentFile() const { return commentFile_; }
    KhbvCommentCanvas* Canvas() const { return canvas_; }
    const KChain& History() const { return history_; }
    const KhbvCommentCmd* CurrentCommand() const { return current_; }

private:
    void ClearHistory();
    // Erase all, read the file again, draw all; the history is kept.
    void Reload();
    // The store replaced by a comment file's bytes (erased and drawn again); those bytes become the ones
    // last seen.
    void TakeFileBytes(const std::string& bytes);
    // After a command's own save: when the save merged, the history starts again; 1.
    int Recorded();
    // Replays a recorded command, forward for redo and backward for undo, and saves; false (the file
    // reloaded when the save failed) when the store cannot take it.
    bool Replay(KhbvCommentCmd& command, bool forward);
    // Swaps the values of the comment of that number with `values` (erased and drawn again); false when the
    // store has no such comment.
    bool Swap(KcamMsgDBPrim& values);
    std::string Merged(const std::string& fileBytes);

    KcamMsgDB store_;
    KhbvCommentCmd* current_ = nullptr;
    KChain history_;
    std::string commentFile_;
    KhbvFileStamp stamp_;
    std::string seen_;          // the file's bytes when this manager last read or wrote it
    KhbvCommentCanvas* canvas_ = nullptr;
    bool merged_ = false;       // the last save merged another viewer's comments
};
