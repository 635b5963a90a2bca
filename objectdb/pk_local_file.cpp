// Local database files through the POSIX file calls: see pk_local_file.h.
#include "objectdb/pk_local_file.h"

#include "objectdb/pk_error.h"
#include "objectdb/pk_swap.h"
#include "objectdb/pk_trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

namespace {

// Wraps one POSIX descriptor as a PkFile, with m_open telling whether m_fd may be used. The read
// and write calls that take a position seek first and then transfer, so they share the
// descriptor's single position with the calls that take none. ReadFromStart instead reads large
// spans with pread on several threads and sets the position afterwards. Rename, Replace and Copy
// work on names: they close the open file and go back through Open with the flags it was opened
// with, which have to be saved first because Close resets them.
constexpr std::uint32_t kMagic = 0x008FC390;
constexpr std::uint32_t kOldMagic = 0x008FC38F;
constexpr std::size_t kPreReadPiece = 1048576;
// Pieces start on a huge page of the buffer, so that no two threads fault in the same page.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Negative, so it cannot be mistaken for an errno value, which is positive, or for the 0 of
// success.
constexpr int kShortRead = -1;

// Reads exactly [position, position + n) whatever the file's position, as a piece of a larger read: 0, the
// errno of a failed read, or kShortRead when the file ends before.
int ReadPieceAt(int fd, char* at, std::size_t n, std::int64_t position)
{
    // pread may deliver fewer bytes than asked, so the loop goes on from where the last call
    // stopped. It leaves the descriptor's position alone, which lets several threads read through
    // one descriptor.
    while (n > 0) {
        const ssize_t got = ::pread(fd, at, n, static_cast<off_t>(position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return kShortRead;
        at += got;
        n -= static_cast<std::size_t>(got);
        position += got;
    }
    return 0;
}

// Without kPkOpenReadWrite the access is read-only, whatever other bits are set.
int PosixFlags(std::uint32_t flags)
{
    int result = (flags & kPkOpenReadWrite) ? O_RDWR : O_RDONLY;
    if (flags & kPkOpenCreate)
        result |= O_CREAT;
    if (flags & kPkOpenTruncate)
        result |= O_TRUNC;
    if (flags & kPkOpenExclusive)
        result |= O_EXCL;
    // Close-on-exec keeps the descriptor from leaking into programs this process starts.
    return result | O_CLOEXEC;
}

// KPOS_DREAD, read once per process: pre-read every read-only file so the system caches it.
bool PreReadWanted()
{
    // Only the presence of the variable counts, so an empty value turns pre-reading on too. Later
    // changes to the environment have no effect.
    static const bool wanted = std::getenv("KPOS_DREAD") != nullptr;
    return wanted;
}

// Reads [0, n) in pieces of `piece` bytes (at most PkLocalFile::kReadPieces of them): the first on the
// calling thread, each other on a thread of its own, or here after the others when its thread cannot be
// made. The first failing piece's ReadPieceAt answer, else 0.
int ReadPiecesSideBySide(int fd, char* bytes, std::size_t n, std::size_t piece)
{
    // Rounded up, so a shorter last piece counts: 16 MB in pieces of 6 MB makes 3 pieces of 6, 6
    // and 4 MB. More than kReadPieces would overrun the arrays below.
    const std::size_t pieceCount = (n + piece - 1) / piece;
    int results[PkLocalFile::kReadPieces] = {};
    auto read = [&](std::size_t i) {
        const std::size_t start = i * piece;
        results[i] = ReadPieceAt(fd, bytes + start, std::min(piece, n - start), std::int64_t(start));
    };
    std::thread helpers[PkLocalFile::kReadPieces - 1];   // helpers[i - 1] reads piece i: nothing to allocate
    std::size_t started = 1;                             // pieces [1, started) have a thread
    try {
        // `started` advances only after its thread exists, so when a start throws it names the
        // first piece left without one.
        for (; started < pieceCount; ++started)
            helpers[started - 1] = std::thread(read, started);
    } catch (const std::exception&) {
        // The system would start no more threads (std::system_error), or the thread's state found no
        // memory (std::bad_alloc): nothing may leave here while the threads started run.
    }
    // The calling thread reads its own piece before joining, so that it works alongside the
    // helpers.
    read(0);
    // The helpers write into `results` and use the lambda on this stack frame, so they must finish
    // before it goes. Destroying a thread that was not joined would also end the process.
    for (std::size_t i = 1; i < started; ++i)
        helpers[i - 1].join();
    for (std::size_t i = started; i < pieceCount; ++i)
        read(i);
    // Looks in piece order, so the failure nearest the start of the file is reported, whichever
    // thread failed first.
    const auto failed = std::find_if(results, results + pieceCount, [](int result) { return result != 0; });
    return failed != results + pieceCount ? *failed : 0;
}

}  // namespace

PkLocalFile::~PkLocalFile() { Close(); }

bool PkLocalFile::Open(const char* name, std::uint32_t flags, std::uint32_t)
{
    PK_TRACE(kPkTraceEntry, "(ENTERING) PkLocalFile::Open %s %u", name, flags);
    // The object holds one descriptor, so an earlier file is closed first. If the open below
    // fails, the object stays closed.
    Close();
    // The mode matters only when the call creates the file, and the process's umask can narrow it
    // further.
    const int fd = ::open(name, PosixFlags(flags), 0600);
    if (fd < 0) {
        // Copied at once, because the calls that follow may change errno.
        const int error = errno;
        PkSystemError(&m_lastError);
        if (error == ENOENT)
            PK_TRACE(kPkTraceMissingFile, "FAILED: PkLocalFile::Open %s: no such file", name);
        else
            PK_TRACE(kPkTraceFailure, "FAILED: PkLocalFile::Open %s: error %d", name, error);
        return false;
    }
    PK_TRACE(kPkTraceEntry, "(EXITING) PkLocalFile::Open %s: descriptor %d", name, fd);
    m_fd = fd;
    m_flags = flags;
    m_open = true;
    m_name = name;
    if (!(flags & kPkOpenReadWrite) && PreReadWanted())
        PreRead();
    return true;
}

// Reads to the end and throws the bytes away. A read error merely ends the loop, since only the
// system's cache is being filled, and the position goes back to 0 for the first real read.
void PkLocalFile::PreRead()
{
    std::vector<char> piece(kPreReadPiece);
    while (::read(m_fd, piece.data(), piece.size()) > 0) {
    }
    ::lseek(m_fd, 0, SEEK_SET);
}

bool PkLocalFile::Close()
{
    // Closing a file that is not open answers false but records no error.
    if (!m_open)
        return false;
    const bool closed = ::close(m_fd) == 0;
    if (!closed) {
        PkSystemError(&m_lastError);
        PK_TRACE(kPkTraceFailure, "FAILED: PkLocalFile::Close %s: error %d", m_name.c_str(), errno);
    }
    // Reset even when close failed: on Linux the descriptor is released anyway, and its number may
    // soon belong to another file.
    m_fd = -1;
    m_open = false;
    m_flags = 0;
    return closed;
}

std::int64_t PkLocalFile::GetPos()
{
    return m_open ? ::lseek(m_fd, 0, SEEK_CUR) : -1;
}

bool PkLocalFile::SetPos(std::int64_t position)
{
    if (!m_open || ::lseek(m_fd, position, SEEK_SET) < 0) {
        PkSystemError(&m_lastError);
        return false;
    }
    return true;
}

// Needs an open file; the callers check that. On failure the bytes read so far stay in the buffer
// and the position stays after them.
bool PkLocalFile::ReadAll(void* buffer, std::size_t n)
{
    auto* at = static_cast<char*>(buffer);
    while (n > 0) {
        const ssize_t got = ::read(m_fd, at, n);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended early. There is no errno for that, so m_lastError keeps its
        // value and only the trace tells of it.
        if (got <= 0) {
            if (got < 0)
                PkSystemError(&m_lastError);
            PK_TRACE(kPkTraceFailure, "FAILED: PkLocalFile::Read %s: %zu bytes missing", m_name.c_str(), n);
            return false;
        }
        at += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// A write may take only part of the bytes, for instance on a nearly full disk, and the loop offers
// the rest again. Bytes written before a failure stay in the file.
bool PkLocalFile::WriteAll(const void* buffer, std::size_t n)
{
    auto* at = static_cast<const char*>(buffer);
    while (n > 0) {
        const ssize_t put = ::write(m_fd, at, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            PkSystemError(&m_lastError);
            PK_TRACE(kPkTraceFailure, "FAILED: PkLocalFile::Write %s: %zu bytes not written", m_name.c_str(), n);
            return false;
        }
        at += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

// Seek and read are two system calls on a shared position, so two threads must not use this on one
// object at once.
bool PkLocalFile::Read(std::int64_t position, void* buffer, std::size_t n)
{
    return SetPos(position) && ReadAll(buffer, n);
}

bool PkLocalFile::Read(void* buffer, std::size_t n) { return m_open && ReadAll(buffer, n); }

bool PkLocalFile::ReadFromStart(void* buffer, std::size_t n)
{
    if (!m_open || n < kPieceReadMin)
        return Read(0, buffer, n);
    // For 16 MB the share is 5592406 bytes, which rounds up to three huge pages, 6 MB. Rounding up
    // keeps the number of pieces within kReadPieces.
    const std::size_t share = (n + kReadPieces - 1) / kReadPieces;
    const int result = ReadPiecesSideBySide(m_fd, static_cast<char*>(buffer), n,
                                            (share + kHugePage - 1) / kHugePage * kHugePage);
    if (result != 0) {
        if (result != kShortRead) {
            // errno belongs to a thread and the failure may have come from a helper, so it is set
            // again here before the error is recorded.
            errno = result;
            PkSystemError(&m_lastError);
        }
        PK_TRACE(kPkTraceFailure, "FAILED: PkLocalFile::Read %s: %zu bytes from 0 not read", m_name.c_str(), n);
        return false;
    }
    // pread did not move the position, so it is set to where an ordinary read would have left it.
    return SetPos(std::int64_t(n));
}

bool PkLocalFile::Write(std::int64_t position, const void* buffer, std::size_t n)
{
    return SetPos(position) && WriteAll(buffer, n);
}

bool PkLocalFile::Write(const void* buffer, std::size_t n) { return m_open && WriteAll(buffer, n); }

bool PkLocalFile::Flush()
{
    if (!m_open)
        return false;
    if (::fsync(m_fd) != 0) {
        PkSystemError(&m_lastError);
        return false;
    }
    return true;
}

// Asks the system on each call, so growth made through other descriptors is seen. The answer is -1
// when the file is closed or the call fails.
std::int64_t PkLocalFile::GetSize()
{
    if (!m_open)
        return -1;
    struct stat status;
    if (::fstat(m_fd, &status) != 0) {
        PkSystemError(&m_lastError);
        return -1;
    }
    return status.st_size;
}

namespace {

// An inode number is unique only within its device, so both are needed.
PkFileIdentity IdentityOf(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

// Asks the descriptor, so the answer still holds after the name was removed or given to another
// file. Comparing it with IdentityAt shows such a change; a file opened through a symbolic link
// also differs from its own path.
bool PkLocalFile::Identity(PkFileIdentity* identity) const
{
    struct stat status;
    if (!m_open || ::fstat(m_fd, &status) != 0)
        return false;
    *identity = IdentityOf(status);
    return true;
}

bool PkLocalFile::IdentityAt(const std::string& path, PkFileIdentity* identity)
{
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0)
        return false;
    *identity = IdentityOf(status);
    return true;
}

bool PkLocalFile::SetSize(std::int64_t size)
{
    if (!m_open || ::ftruncate(m_fd, size) != 0) {
        PkSystemError(&m_lastError);
        return false;
    }
    return true;
}

int PkLocalFile::Access(const char* path, int mode) { return ::access(path, mode); }

int PkLocalFile::Chmod(const char* path, unsigned mode) { return ::chmod(path, mode); }

bool PkLocalFile::Unlink(const char* path)
{
    if (::unlink(path) != 0) {
        PkSystemError(&m_lastError);
        return false;
    }
    return true;
}

bool PkLocalFile::Rename(const char* source, const char* target)
{
    // Both are read before Close, which clears them.
    const bool wasOpen = m_open;
    const std::uint32_t flags = m_flags;
    if (wasOpen)
        Close();
    if (::rename(source, target) != 0) {
        PkSystemError(&m_lastError);
        return false;
    }
    return wasOpen ? Open(target, flags, 0) : true;
}

bool PkLocalFile::Replace(const char* target)
{
    const std::uint32_t flags = m_flags;
    Close();
    return Open(target, flags, 0);
}

bool PkLocalFile::Copy(const char* source, const char* target, bool overwrite)
{
    const bool wasOpen = m_open;
    std::uint32_t flags = m_flags;
    if (wasOpen)
        Close();
    const bool copied = PkFile::Copy_File(source, target, overwrite);
    if (!copied)
        PkSystemError(&m_lastError);
    if (!wasOpen)
        return copied;
    // With its creation flags the reopen could empty the source or fail because it exists, so a
    // plain read-write open takes their place.
    if (flags & kPkOpenCreate)
        flags = kPkOpenReadWrite;
    // Open stands first so that the file is reopened even when the copy failed.
    return Open(source, flags, 0) && copied;
}

bool PkLocalFile::BkupCopy(const char* source, const char* target, bool overwrite)
{
    PkStatRecord status;
    if (Stat(source, &status) != 0) {
        PkSystemError(&m_lastError);
        return false;
    }
    return Copy(source, target, overwrite);
}

// Unlike BkupCopy, leaves this object's open file open during the copy.
bool PkLocalFile::BkupCopy2(const char* source, const char* target, bool overwrite)
{
    if (!PkFile::Copy_File(source, target, overwrite)) {
        PkSystemError(&m_lastError);
        return false;
    }
    return true;
}

bool PkLocalFile::IsDB(const char* name)
{
    // When a file is already open, that file is probed, `name` is not used, and the position
    // moves. Only a file opened here is closed again.
    const bool opened = !m_open;
    if (opened && !Open(name, kPkOpenProbe, 0))
        return false;
    std::uint8_t word[4];
    const bool read = Read(0, word, sizeof word);
    // The word is stored big-endian: bytes 00 8F C3 90 give kMagic. A file shorter than four bytes
    // gives 0, which matches neither word.
    const std::uint32_t magic = read ? PkReadBe32(word) : 0;
    const bool isDb = magic == kMagic || magic == kOldMagic;
    if (!isDb)
        m_lastError = kPkErrNotDatabase;
    if (opened)
        Close();
    return isDb;
}
