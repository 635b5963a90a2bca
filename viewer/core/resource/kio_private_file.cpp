// Private files of the viewer core: see kio_private_file.h.
#include "viewer/core/resource/kio_private_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Creates and reopens temporary files, handing each to the caller as a stdio stream that owns the
// descriptor; on failure the descriptor is closed here.
std::FILE* KioCreatePrivateFile(const char* prefix, std::string* path)
{
    path->clear();
    const char* directory = std::getenv("TMPDIR");
    std::string name = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") + "/" +
                       (prefix != nullptr ? prefix : "") + "XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "w+b");
    if (file == nullptr) {
        close(fd);
        unlink(name.c_str());
        return nullptr;
    }
    *path = name;
    return file;
}

std::FILE* KioOpenPrivateFile(const char* path, bool truncate)
{
    if (path == nullptr || *path == '\0')
        return nullptr;
    // O_TRUNC is left out so that nothing is emptied before the checks below pass.
    const int fd = open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // The checks use the open descriptor, not the path, so the file examined is the very one that
    // ftruncate empties.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
        (truncate && ftruncate(fd, 0) != 0)) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "r+b");
    if (file == nullptr)
        close(fd);
    return file;
}
