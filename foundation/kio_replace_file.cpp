// Replacing a file whole: see kio_replace_file.h.
#include "foundation/kio_replace_file.h"

#include "foundation/kio_file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// The file a path names after symbolic links; the path itself when it does not exist yet.
std::string Target(const std::string& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

// The bytes into the new file, which KioFileReplacement made (so never through a link).
bool WriteInto(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::close(fd) == 0 && bytes.empty();
}

}  // namespace

int KioReplaceFile(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        return 0;
    return KioReplaceFileThrough(Target(path), 0666, [bytes](const std::string& file) {
        return WriteInto(file, bytes);
    }) ? 1 : 0;
}

int KioReadWholeFile(const std::string& path, std::string* bytes)
{
    bytes->clear();
    // Opened without waiting: a pipe's open would wait for a writer before it could be refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return 0;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bytes->clear();
            ::close(fd);
            return 0;
        }
        if (n == 0)
            break;
        bytes->append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return 1;
}
