// Search along directory lists, path-variable expansion and temporary files.
#include "foundation/k_path_search.h"

#include "foundation/k_config.h"
#include "foundation/k_mb_code_set.h"
#include "foundation/k_path_name.h"
#include "foundation/k_text_fields.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Walks ";" lists for the first directory that holds a name, expands one variable in a path, and
// creates numbered temporary files. Both KFindFile functions go through KSearchPathList, which
// gets the directory from KFindDirInPathList and then tests the joined path. Expansion and
// temporary naming return static buffers, so a caller must copy a result it needs past the next
// call. Temporary naming also carries its counter and last prefix length from call to call.
constexpr int kPathBufferSize = 1024;
constexpr int kFirstTempNumber = 2;
constexpr int kTempNumberLimit = 600000;

// Temporary names: the next number to try and the prefix length of the previous call.
int tempCounter = kFirstTempNumber;
std::size_t lastPrefixLength = 0;

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

int KFileAccessible(const char* path, int mode)
{
    return (path && access(path, mode) == 0) ? 1 : 0;
}

int KFindDirInPathList(const char* name, const char* list, KString& out)
{
    out.Assign("");
    if (!name || !list)
        return 0;
    // The callback returns false to stop at a hit, and the walk then yields false, so the negation
    // means found.
    const bool found = !KForEachField(list, ";", [&](std::string_view field) {
        const std::string directory(field);
        // An empty entry is passed over before joining, since "" + "/" + name would test the root
        // directory.
        if (directory.empty() || !KFileAccessible((directory + "/" + name).c_str(), F_OK))
            return true;
        out.Assign(directory.c_str());
        return false;
    });
    return found ? 1 : 0;
}

void KSearchPathList(const char* name, KString& result, const char* list, int mode, bool wantDirectory)
{
    // A local string takes the directory, so result keeps its old text during the search, even
    // where name or list points into it.
    KString directory;
    if (!KFindDirInPathList(name, list, directory)) {
        result.Assign("");
        return;
    }
    const KPathName path(directory.Text(), name);
    // Only the first directory holding the name counts: if the path there fails mode, later
    // directories are not tried.
    if (mode != 0 && !KFileAccessible(path.Text(), mode))
        result.Assign("");
    else
        result.Assign(wantDirectory ? directory.Text() : path.Text());
}

void KFindFileInPath(KString& result, const char* list, const char* name)
{
    KSearchPathList(name, result, list, 0, false);
}

void KFindFileInPathMode(KString& result, const char* list, const char* name, int mode)
{
    KSearchPathList(name, result, list, mode, false);
}

// Steps: find the first "$" that is a single-byte character; the name runs to the next single-byte
// separator or the end; the result is the text before, the variable's value, and the rest.
const char* KExpandPathVariable(const char* text)
{
    static char buffer[kPathBufferSize];
    if (!text)
        return nullptr;
    const int length = static_cast<int>(std::strlen(text));
    int dollar = -1;
    // A text of just "$" is left as it is. In "$DIR/x" dollar is 0 and nameEnd stops at 4, so the
    // name is "DIR" and "/x" is kept.
    for (int i = 0; length > 1 && i < length && dollar < 0; ++i) {
        if (text[i] == '$' && KMbCharKind(text, i) == KMbKindSingle)
            dollar = i;
    }
    // Built apart from buffer, so text may be the pointer an earlier call returned.
    std::string result(text);
    if (dollar >= 0) {
        int nameEnd = dollar + 1;
        while (nameEnd < length && !(isSeparator(text[nameEnd]) && KMbCharKind(text, nameEnd) == KMbKindSingle))
            ++nameEnd;
        const std::string name(text + dollar + 1, text + nameEnd);
        const char* value = KGetConfigVar(name.c_str());
        result = std::string(text, text + dollar) + (value ? value : "") + (text + nameEnd);
    }
    // A result of 1023 bytes still fits with its NUL; 1024 does not.
    if (result.size() >= static_cast<std::size_t>(kPathBufferSize))
        return nullptr;
    std::memcpy(buffer, result.c_str(), result.size() + 1);
    return buffer;
}

const char* KMakeTempFileName(const char* directory, const char* prefix)
{
    static char name[kPathBufferSize];
    const char* tmpdir = std::getenv("TMPDIR");
    const char* tmp = std::getenv("TMP");
    const char* chosen = tmpdir ? tmpdir : directory ? directory : tmp ? tmp : ".";
    const std::size_t prefixLength = prefix ? std::strlen(prefix) : 0;
    // A 3-byte prefix after a 1-byte one restarts at 2; an equal or shorter one goes on from the
    // counter.
    if (prefixLength > lastPrefixLength)
        tempCounter = kFirstTempNumber;
    lastPrefixLength = prefixLength;

    const std::string base = std::string(chosen) + "/" + (prefix ? prefix : "");
    if (base.size() + 7 > static_cast<std::size_t>(kPathBufferSize))   // room for six digits and the NUL
        return nullptr;
    for (int number = tempCounter < kFirstTempNumber ? kFirstTempNumber : tempCounter; number < kTempNumberLimit;
         ++number) {
        std::snprintf(name, sizeof name, "%s%d", base.c_str(), number);
        // O_EXCL makes the test and the creation one step, so two processes cannot both take the
        // same number.
        const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            tempCounter = number + 1;
            return name;
        }
        if (errno != EEXIST)
            return nullptr;   // the directory is missing or not writable: no other number will do
    }
    return nullptr;
}
