// Paths, quoting and safe saving of the plotter set-up files (see kplm_files.h).
#include "plot/manager/kplm_files.h"

#include "foundation/k_config.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Forms the paths of the set-up files below the local root, turns strings and reals into text that
// can be read back, and saves files whole. Content is built in memory, with KplmWriteBanner for
// its head, and KplmSaveText alone writes it to disk; KplmCopyFile goes the same way.
constexpr const char* kNotice1 = "HB-Viewer plotter set-up";
constexpr const char* kNotice2 = "written by the plotter manager";

// Writes all of data to fd, resuming after short writes; false on an error.
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The mode a new file gets: the target's when it exists, else 0666 without the process's umask.
mode_t NewFileMode(const char* path)
{
    struct stat st;
    if (stat(path, &st) == 0)
        return st.st_mode & 07777;
    // umask can be read only by setting it, so it is set to 0 and put back at once. A mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

const char* KplmLocalRoot()
{
    const char* root = KGetConfigVar("KLOCALROOT");
    return root != nullptr && root[0] != '\0' ? root : nullptr;
}

int KplmSysPath(const char* root, const char* sub, const char* name, KString& out)
{
    out = "";
    if (root == nullptr || name == nullptr)
        return 0;
    const std::string path = std::string(root) + "/ksys/" + sub + "/" + name;
    // With the root "/opt/k" and sub "etc" the fixed part takes 16 bytes, so a name of 111 bytes
    // still fits and one of 112 is refused.
    if (path.size() > static_cast<std::size_t>(KplmPathMax))
        return 0;
    out = path.c_str();
    return 1;
}

int KplmFileExists(const char* path)
{
    return path != nullptr && path[0] != '\0' && access(path, F_OK) == 0 ? 1 : 0;
}

int KplmIsValidPostName(const char* name)
{
    if (name == nullptr)
        return 0;
    const std::size_t n = std::strlen(name);
    if (n == 0 || n > 7 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return 0;
    return std::strpbrk(name, "/\\") == nullptr ? 1 : 0;
}

std::string KplmQuoted(const char* text)
{
    std::string out = "\"";
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '"')
            out += '\\';
        out += *p;
    }
    out += '"';
    return out;
}

std::string KplmRealText(double value)
{
    // Large enough for fixed notation at both ends of double: 309 digits for the largest value,
    // about 330 characters for the smallest.
    char text[400];
    std::snprintf(text, sizeof text, "%g", value);
    if (std::strpbrk(text, "eE") != nullptr) {
        // An exponent would read back as a word: the same six significant digits in fixed notation.
        char scientific[32];
        std::snprintf(scientific, sizeof scientific, "%.5e", value);
        const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
        // 0.00005 has exponent -5, so 10 decimals give "0.0000500000", trimmed to "0.00005"; 1e6
        // gets no decimals here and its ".0" further down.
        std::snprintf(text, sizeof text, "%.*f", exponent < 5 ? 5 - exponent : 0, value);
        if (std::strchr(text, '.') != nullptr) {
            char* end = text + std::strlen(text) - 1;
            while (*end == '0' && end[-1] != '.')
                *end-- = '\0';
        }
    }
    std::string out = text;
    // The letters n and i keep "nan" and "inf" from getting a ".0".
    if (out.find_first_of(".ni") == std::string::npos)
        out += ".0";
    return out;
}

void KplmWriteBanner(std::ostream& out, const char* title)
{
    const std::string rule(65, '#');
    out << rule << "\n#\n#   FILE PRODUCT   -   MT6400\n#\n#   " << title << "\n#\n";
    out << "#               " << kNotice1 << "\n#               " << kNotice2 << "\n#\n" << rule << "\n";
}

int KplmSaveText(const char* path, const std::string& text)
{
    if (path == nullptr || path[0] == '\0')
        return 0;
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return 0;
    // mkstemp creates the file with mode 0600, hence the fchmod. The fsync comes before the rename
    // so that the new name never stands for data not yet flushed.
    bool ok = fchmod(fd, NewFileMode(path)) == 0 && WriteAll(fd, text.data(), text.size()) && fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released after a failed step
    // too.
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok ? 1 : 0;
}

int KplmCopyFile(const char* from, const char* to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return 0;
    std::ostringstream content;
    // An empty source sets the fail bit of content only, so an empty file is still copied.
    content << in.rdbuf();
    if (in.bad())
        return 0;
    return KplmSaveText(to, content.str());
}
