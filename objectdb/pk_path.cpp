// Database paths: see pk_path.h.
#include "objectdb/pk_path.h"

#include "objectdb/pk_environment.h"
#include "objectdb/pk_server_repl.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Splits a database path text into the host that serves it and the path that host opens. The
// constructor classifies the text by its colons, then by a leading pair of backslashes, and fills
// servName and pathName to match. Regulate runs last, so a replacement changes the host alone and
// leaves a path already made absolute on this machine as it is.
constexpr std::size_t kHostNameBytes = 256;

std::string LocalHostName()
{
    char name[kHostNameBytes];
    return PkGetHostName(name, sizeof name) == 0 ? std::string(name) : std::string();
}

std::string Absolute(const char* path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? std::string(path) : absolute.string();
}

}  // namespace

int GetPathType(const char* path)
{
    const char* first = std::strchr(path, ':');
    if (!first)
        return 3;
    // The second colon is tested before the drive letter: C:a:b is type 2, C:a is type 0 and ab:c
    // is type 1.
    if (std::strchr(first + 1, ':'))
        return 2;
    if (first == path + 1 && static_cast<unsigned char>(path[0]) < 0x80 && std::isalpha(static_cast<unsigned char>(path[0])))
        return 0;
    return 1;
}

bool MyPathIsUNC(const char* path) { return path[0] == '\\' && path[1] == '\\'; }

PkString ToRealName(const char* header, const char* tail)
{
    std::string text(header);
    // dir and a.db join to dir/a.db; an empty header adds no slash, so a relative tail is not
    // turned into one from the root.
    if (tail[0] != '/' && tail[0] != '\\' && !text.empty() && text.back() != '/')
        text += '/';
    text += tail;
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(text, error);
    return PkString(error ? text.c_str() : real.c_str(), PkMemHeap::GetProcHeap());
}

PkExtPathMake::PkExtPathMake(const char* path)
{
    const std::string text(path);
    const int type = GetPathType(path);
    if (type == 1) {
        servName.AssignText(text.substr(0, text.find(':')).c_str());
        pathName.AssignText(path);
    } else if (type == 2) {
        const std::size_t colon = text.find(':');
        servName.AssignText(text.substr(0, colon).c_str());
        std::string rest = text.substr(colon + 1);
        // Type 0 guarantees a letter at rest[0]. node:c:\x gives C:\x, while the rest of node:ab:c
        // is type 1 and stays as written.
        if (GetPathType(rest.c_str()) == 0)
            rest[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
        pathName.AssignText(rest.c_str());
    } else if (MyPathIsUNC(path)) {
        // The search starts behind the leading pair: \\srv\share gives srv, and without a further
        // backslash the whole remainder is the host.
        const std::size_t end = text.find('\\', 2);
        servName.AssignText(text.substr(2, end == std::string::npos ? std::string::npos : end - 2).c_str());
        pathName.AssignText(path);
    } else {
        servName.AssignText(LocalHostName().c_str());
        pathName = ToRealName("", Absolute(path).c_str());
    }
    Regulate();
}

void PkExtPathMake::Regulate()
{
    std::string host(servName.Text());
    if (PkExtServerRepl().Replace(host))
        servName.AssignText(host.c_str());
}

bool PkLocatorEnabledBy(const char* value) { return !value || std::strcmp(value, "true") == 0; }

bool PkLocatorEnabled()
{
    static const bool enabled = PkLocatorEnabledBy(std::getenv("K_NOLOCATOR"));
    return enabled;
}
