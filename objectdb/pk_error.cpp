// The store's error word: see pk_error.h.
#include "objectdb/pk_error.h"

#include <cerrno>

namespace {

// The low 24 bits hold the code, the top 8 the info.
std::uint32_t g_errorWord = 0;

}  // namespace

// Replaces the whole word and so clears the info: set the code first, then the info.
void PkSetLastError(std::int32_t code) { g_errorWord = static_cast<std::uint32_t>(code); }

std::int32_t PkGetLastError() { return static_cast<std::int32_t>(g_errorWord & 0xFFFFFFu); }

// ORs into the top byte, so info 1 followed by 2 reads 3 unless a code is set between.
void PkSetLastInfo(std::int32_t info) { g_errorWord |= static_cast<std::uint32_t>(info) << 24; }

std::int32_t PkGetLastInfo() { return static_cast<std::int32_t>(g_errorWord >> 24); }

std::int32_t PkErrnoToCode(int error)
{
    switch (error) {
    case ENOENT: return kPkErrNotFound;
    case EACCES: return kPkErrPermission;
    case EEXIST: return kPkErrExists;
    case ENOTDIR: return kPkErrNotDirectory;
    case EINVAL: return kPkErrInvalid;
    case EMFILE: return kPkErrTooManyFiles;
    case ENOSPC: return kPkErrDiskFull;
    default: return kPkErrSystem;
    }
}

void PkSystemError(std::int32_t* target)
{
    // errno must be read before another call can change it.
    const std::int32_t code = PkErrnoToCode(errno);
    if (target)
        *target = code;
    else
        PkSetLastError(code);
}
