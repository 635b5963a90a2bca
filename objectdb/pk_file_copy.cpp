// PkFile::Copy_File: copies a file through a new temporary file beside the target (created with mkstemp,
// never a guessed name) that is renamed over the target only when the whole copy is on disk.
#include "objectdb/pk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

std::string TemporaryBeside(const char* target)
{
    std::string path(target);
    const std::size_t slash = path.rfind('/');
    path.erase(slash == std::string::npos ? 0 : slash + 1);
    return path + ".pkcopyXXXXXX";
}

bool CopyContents(int from, int to)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        for (const char* at = buffer.data(); got > 0;) {
            const ssize_t put = ::write(to, at, static_cast<std::size_t>(got));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            at += put;
            got -= put;
        }
    }
}

// Moves the finished copy to the target; without overwrite an existing target makes it fail with EEXIST.
bool Publish(const std::string& temporary, const char* target, bool overwrite)
{
    if (overwrite)
        return ::rename(temporary.c_str(), target) == 0;
    if (::link(temporary.c_str(), target) != 0)
        return false;
    ::unlink(temporary.c_str());
    return true;
}

}  // namespace

bool PkFile::Copy_File(const char* source, const char* target, bool overwrite)
{
    if (!overwrite && ::access(target, F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    const int from = ::open(source, O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return false;
    struct stat status;
    std::string temporary = TemporaryBeside(target);
    const int to = ::fstat(from, &status) == 0 ? ::mkstemp(temporary.data()) : -1;
    if (to < 0) {
        const int error = errno;
        ::close(from);
        errno = error;
        return false;
    }
    bool done = CopyContents(from, to) && ::fchmod(to, status.st_mode & 07777) == 0 && ::fsync(to) == 0;
    int error = done ? 0 : errno;
    if (::close(to) != 0 && done) {
        done = false;
        error = errno;
    }
    ::close(from);
    if (done && !Publish(temporary, target, overwrite)) {
        done = false;
        error = errno;
    }
    if (!done) {
        ::unlink(temporary.c_str());
        errno = error;
    }
    return done;
}
