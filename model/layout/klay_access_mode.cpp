// The data access mode: see klay_access_mode.h.
#include "model/layout/klay_access_mode.h"

#include "foundation/k_config.h"
#include "foundation/k_path_name.h"
#include "model/layout/klay_text_lines.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// Turns a small text file into one integer mode that the process keeps. KlayReadAccessMode takes
// the first usable path that Candidate builds and passes it to KlayAccessModeOfFile, which scans
// for the key line. Every route that finds no setting ends in 1, so only the exact value "server"
// yields 0.
constexpr std::size_t kMaxLine = 4096;
constexpr const char* kKey = "DataAccessMode:";

// The path of a candidate, or empty when its variable is unset or the file is not usable.
std::string Candidate(const char* variable, std::initializer_list<const char*> components)
{
    const char* root = KGetConfigVar(variable);
    if (!root)
        return {};
    KPathName path(root);
    for (const char* component : components)
        path /= component;
    path.MakeAbsolute();
    path.ToNativeSeparators();
    struct stat status {};
    if (::stat(path.Text(), &status) != 0 || S_ISDIR(status.st_mode) || !KIsValidPathName(path.Text()))
        return {};
    return path.Text();
}

}  // namespace

int KlayAccessModeOfFile(const char* path)
{
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return 1;
    int mode = 1;
    while (const std::optional<std::string> read = KlayReadTextLine(file, kMaxLine)) {
        std::string line = *read;
        if (const std::size_t cr = line.find('\r'); cr != std::string::npos)
            line.erase(cr);
        // Blanks go before the tests below, so an indented "#" still starts a comment, and
        // "DataAccessMode : server" becomes "DataAccessMode:server" and gives 0.
        line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; }),
                   line.end());
        if (line.empty() || line[0] == '#' || line.compare(0, std::strlen(kKey), kKey) != 0)
            continue;
        // The comparison is case-sensitive: "Server" gives 1. The first key line ends the scan,
        // whatever its value.
        mode = line.substr(std::strlen(kKey)) == "server" ? 0 : 1;
        break;
    }
    std::fclose(file);
    return mode;
}

int KlayReadAccessMode()
{
    // The static runs this once, so later changes to the variables or the file have no effect in
    // this process.
    static const int mode = [] {
        for (const std::string& path : {Candidate("HOME", {"mt6400", "ue", "dbconfig.rsc"}),
                                        Candidate("MT6_PROJECT_ROOT", {"kue", "info", "dbconfig.rsc"}),
                                        Candidate("KUEROOT", {"info", "dbconfig.rsc"})}) {
            if (!path.empty())
                return KlayAccessModeOfFile(path.c_str());
        }
        return 1;
    }();
    return mode;
}
