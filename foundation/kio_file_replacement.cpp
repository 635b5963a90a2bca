// A file written beside its target and renamed over it: see kio_file_replacement.h.
#include "foundation/kio_file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <system_error>

namespace {

// Tries before giving up on finding a free name: each clash means another file took a random name first.
constexpr int kNameTries = 100;
// The target's name within the new file's name is cut so that the whole stays within a file name's limit.
constexpr std::size_t kNameKept = 200;

// "<folder>/.<name>.hbv-<six random letters>": hidden beside the target, and marked apart from the side
// files a database keeps beside itself (.<name>.lk and the like). Not mkostemp: it makes the file 0600,
// and learning the umask to give a new file its mode would race with other threads.
std::string CandidateName(const std::string& target, std::mt19937_64& random)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string candidate = folder + "." + name.substr(0, kNameKept) + ".hbv-";
    for (int i = 0; i < 6; ++i)
        candidate += kLetters[random() % (sizeof(kLetters) - 1)];
    return candidate;
}

// The reason errno gives, in words.
std::string Reason() { return std::generic_category().message(errno); }

// The folder a target is in, as the user named it.
std::string FolderOf(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
}

}  // namespace

KioFileReplacement::KioFileReplacement(const std::string& target, mode_t newFileMode) : m_target(target)
{
    struct stat existing;
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
    const bool keepsMode = exists && S_ISREG(existing.st_mode);
    // Only a file or a link is replaced: a folder, a device or a pipe at the target's name was never
    // written into (the builders refuse it) and must not be renamed away for a file.
    if (exists && !keepsMode && !S_ISLNK(existing.st_mode)) {
        m_failure = target + " is not a regular file";
        return;
    }
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    for (int i = 0; i < kNameTries; ++i) {
        const std::string candidate = CandidateName(target, random);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, newFileMode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            m_failure = "cannot make a new file in " + FolderOf(target) + ": " + Reason();
            return;
        }
        // The permissions the new file takes at Commit: the old file's, as writing into it would have kept
        // them, or those it was made with (newFileMode less the umask). Until then it is its owner's to
        // write and read, so that a target no one may write, or no one may read, can still be replaced.
        struct stat made;
        const bool kept = ::fstat(fd, &made) == 0 && ::fchmod(fd, 0600) == 0;
        if (::close(fd) != 0 || !kept) {
            m_failure = "cannot make a new file in " + FolderOf(target) + ": " + Reason();
            ::unlink(candidate.c_str());
            return;
        }
        // Read, write and execute bits only: setuid, setgid and sticky are not passed on.
        m_mode = (keepsMode ? existing.st_mode : made.st_mode) & 0777;
        if (keepsMode)
            m_group = existing.st_gid;
        m_newPath = candidate;
        return;
    }
    m_failure = "cannot make a new file in " + FolderOf(target) + ": every name tried was taken";
}

KioFileReplacement::~KioFileReplacement()
{
    if (IsOpen())
        ::unlink(m_newPath.c_str());
}

// The new file's bytes reach the disk before its name replaces the old one's, so that a crash in between
// leaves the old file or the whole new one, never the new name over bytes still on their way. Its
// group and permissions are set last, once nothing more is written into it.
bool KioFileReplacement::Commit()
{
    if (!IsOpen())
        return false;
    const int fd = ::open(m_newPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        m_failure = "cannot write " + m_target + " to the disk: " + Reason();
        return false;
    }
    // The old file's group too, so that a file shared by a group stays shared; a user outside that group
    // may not give it (EPERM), and the new file keeps the user's own.
    const bool grouped = m_group == static_cast<gid_t>(-1) || ::fchown(fd, static_cast<uid_t>(-1), m_group) == 0 ||
                         errno == EPERM;
    const bool ready = ::fsync(fd) == 0 && grouped && ::fchmod(fd, m_mode) == 0;
    if (::close(fd) != 0 || !ready) {
        m_failure = "cannot write " + m_target + " to the disk: " + Reason();
        return false;
    }
    if (std::rename(m_newPath.c_str(), m_target.c_str()) != 0) {
        m_failure = "cannot put the new file in place of " + m_target + ": " + Reason();
        return false;
    }
    m_newPath.clear();
    return true;
}
