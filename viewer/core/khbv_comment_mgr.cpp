// The comment manager's file side: binding, reloading, saving under the lock, merging. See
// khbv_comment_mgr.h; the comment commands are in khbv_comment_commands.cpp.
#include "viewer/core/khbv_comment_mgr.h"

#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_error_box.h"
#include "foundation/kio_replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int kLockFailedMessage = 32802;
constexpr int kSaveFailedMessage = 32803;

std::string LockPath(const char* commentFile)
{
    return std::string(commentFile) + ".lk";
}

// What tells one comment from another across viewers, whose numbers differ: everything but the number.
std::string IdentityOf(const KcamMsgDBPrim& record)
{
    KcamMsgDBPrim copy;
    copy.CopyFrom(record);
    copy.SetNumber(0);
    KString text;
    copy.Format(text);
    return text.Text();
}

struct Entry {
    std::string identity;
    const KcamMsgDBPrim* record;
};

std::vector<Entry> EntriesOf(const KcamMsgDB& store)
{
    std::vector<Entry> entries;
    for (KChainIterator it(store.Records()); it.Current() != nullptr; it.Step()) {
        const auto* record = static_cast<const KcamMsgDBPrim*>(it.Current());
        if (record->Deleted() != 1)
            entries.push_back({IdentityOf(*record), record});
    }
    return entries;
}

// Removes the first entry of that identity; false when there is none.
bool TakeOut(std::vector<Entry>& entries, const std::string& identity)
{
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->identity == identity) {
            entries.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace

KhbvFileStamp KhbvStampOf(const std::string& path)
{
    KhbvFileStamp stamp;
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
    return stamp;
}

int KhbvCommentMgr::Open(const char* dataPath, KhbvCommentCanvas* canvas)
{
    if (dataPath == nullptr || canvas == nullptr)
        return 0;
    Reset();
    const std::string file = KcamCommentFilePath(dataPath, true);
    if (file.empty())
        return 0;
    commentFile_ = file;
    canvas_ = canvas;
    stamp_ = KhbvStampOf(file);
    KioReadWholeFile(file, &seen_);
    store_.ReadBytes(seen_);
    return 1;
}

int KhbvCommentMgr::Reset()
{
    store_.Clear();
    ClearHistory();
    commentFile_.clear();
    canvas_ = nullptr;
    seen_.clear();
    stamp_ = {};
    return 1;
}

int KhbvCommentMgr::Check()
{
    if (commentFile_.empty() || canvas_ == nullptr)
        return 0;
    const KhbvFileStamp stamp = KhbvStampOf(commentFile_);
    if (stamp == stamp_)
        return 0;
    stamp_ = stamp;
    std::string bytes;
    KioReadWholeFile(commentFile_, &bytes);
    if (bytes == seen_)
        return 0;
    ClearHistory();
    TakeFileBytes(bytes);
    return 1;
}

int KhbvCommentMgr::Save()
{
    merged_ = false;
    if (commentFile_.empty())
        return 0;
    int lock = LockFile(commentFile_.c_str());
    for (int attempt = 1; lock < 0 && attempt < kLockAttempts; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockWaitMs));
        lock = LockFile(commentFile_.c_str());
    }
    if (lock < 0) {
        KhbvShowErrorBox(KcamAppErrorLog().Text(kLockFailedMessage));
        return 0;
    }
    std::string onDisk;
    KioReadWholeFile(commentFile_, &onDisk);
    const bool merging = onDisk != seen_;
    KcamMsgDB toWrite;
    if (merging) {
        toWrite.ReadBytes(Merged(onDisk));
    } else {
        for (KChainIterator it(store_.Records()); it.Current() != nullptr; it.Step())
            toWrite.AddCopy(*static_cast<const KcamMsgDBPrim*>(it.Current()));
    }
    std::string written;
    if (!toWrite.Write(commentFile_.c_str(), &written)) {
        KhbvShowErrorBox(KcamAppErrorLog().Text(kSaveFailedMessage));
        UnlockFile(commentFile_.c_str(), lock);
        return 0;
    }
    // The stamp is taken under the lock, so that it is the stamp of these bytes.
    stamp_ = KhbvStampOf(commentFile_);
    UnlockFile(commentFile_.c_str(), lock);
    if (merging)
        TakeFileBytes(written);
    else
        seen_ = written;
    merged_ = merging;
    return 1;
}

// The file's comments with this viewer's change applied: the comments of the store that were not among
// those last seen are added (a single altered comment in the place of its old version when the file still
// has it), and those last seen that the store no longer has are taken out.
std::string KhbvCommentMgr::Merged(const std::string& fileBytes)
{
    KcamMsgDB seen;
    seen.ReadBytes(seen_);
    KcamMsgDB onDisk;
    onDisk.ReadBytes(fileBytes);
    std::vector<Entry> removed = EntriesOf(seen);
    std::vector<Entry> added;
    for (const Entry& local : EntriesOf(store_)) {
        if (!TakeOut(removed, local.identity))
            added.push_back(local);
    }
    std::vector<Entry> result = EntriesOf(onDisk);
    if (removed.size() == 1 && added.size() == 1) {
        for (Entry& entry : result) {
            if (entry.identity == removed.front().identity) {
                entry = added.front();
                removed.clear();
                added.clear();
                break;
            }
        }
    }
    for (const Entry& gone : removed)
        TakeOut(result, gone.identity);
    result.insert(result.end(), added.begin(), added.end());
    KcamMsgDB merged;
    for (const Entry& entry : result)
        merged.AddCopy(*entry.record);
    return merged.FileBytes();
}

void KhbvCommentMgr::TakeFileBytes(const std::string& bytes)
{
    if (canvas_ != nullptr)
        canvas_->EraseAllComments();
    store_.Clear();
    store_.ReadBytes(bytes);
    seen_ = bytes;
    if (canvas_ != nullptr)
        canvas_->DrawAllComments();
}

void KhbvCommentMgr::Reload()
{
    std::string bytes;
    KioReadWholeFile(commentFile_, &bytes);
    stamp_ = KhbvStampOf(commentFile_);
    TakeFileBytes(bytes);
}

void KhbvCommentMgr::ClearHistory()
{
    history_.DeleteAll();
    current_ = nullptr;
}

int KhbvCommentMgr::LockFile(const char* commentFile)
{
    if (commentFile == nullptr || *commentFile == '\0')
        return -1;
    const std::string path = LockPath(commentFile);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    // A holder that released the lock removed the file: a lock on the removed file guards nothing.
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int KhbvCommentMgr::UnlockFile(const char* commentFile, int lock)
{
    if (commentFile == nullptr || *commentFile == '\0' || lock < 0)
        return 0;
    // Removed while still held, so that no one else takes a lock on a file that is about to go.
    ::unlink(LockPath(commentFile).c_str());
    ::close(lock);
    return 1;
}

std::int64_t KhbvCommentMgr::FileTime(const char* path)
{
    struct stat info {};
    if (path == nullptr || ::stat(path, &info) != 0)
        return 0;
    return info.st_mtim.tv_sec;
}
