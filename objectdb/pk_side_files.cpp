// Side files of a database path: see pk_side_files.h.
#include "objectdb/pk_side_files.h"

#include <unistd.h>

// Cuts a path at its last slash, or at its last backslash when it holds no slash, and builds side
// names from the two pieces: "db/a.dat" with ".lk" gives "db/.a.dat.lk", whose existence makes the
// path count as not free.
PkSplitPathResult PkSplitPath(const char* path)
{
    const std::string text(path);
    std::size_t cut = text.rfind('/');
    if (cut == std::string::npos)
        cut = text.rfind('\\');
    if (cut == std::string::npos)
        return {std::string(), text};
    return {text.substr(0, cut + 1), text.substr(cut + 1)};
}

std::string PkSideFileName(const char* path, const char* suffix)
{
    const PkSplitPathResult parts = PkSplitPath(path);
    return parts.directory + "." + parts.baseName + suffix;
}

bool PkIsPathFree(const char* path, bool refuse)
{
    if (refuse)
        return false;
    return ::access(PkLockFileName(path).c_str(), F_OK) != 0 && ::access(PkSaveFileName(path).c_str(), F_OK) != 0;
}
