// The command-line scanner and the scan of the program's options.
#include "viewer/container/vc_command_line.h"

#include <filesystem>

#include <strings.h>

namespace {

// Turns a command line, either one string or an argument array, into a list of units and one
// design path. The string form cuts tokens in place: each call of the scanner returns the rest of
// the text, which the loop feeds back until it is null. The argument form applies the same option
// rules to tokens that are already separate. Completing a relative design path is a separate step
// for the caller.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A byte that carries the next one into the token: the lead byte of a double-byte character, or a
// backslash.
bool takesNextByte(char c)
{
    return (static_cast<unsigned char>(c) & 0x80) != 0 || c == '\\';
}

} // namespace

char* ViewerNextToken(char* text, char** token)
{
    *token = nullptr;
    if (!text)
        return nullptr;
    while (isBlank(*text))
        ++text;
    if (*text == '\0')
        return nullptr;
    const bool quoted = *text == '"';
    if (quoted) {
        ++text;
        // A lone quote at the end of the text yields no token, whereas "" yields an empty one.
        if (*text == '\0')
            return nullptr;
    }
    *token = text;
    char* p = text;
    for (;;) {
        if (*p == '\0')
            return nullptr;   // the token runs to the end of the text
        // Only the matching kind of end counts: blanks stay inside a quoted token, and a quote in
        // the middle of an unquoted one is an ordinary character.
        if (quoted ? *p == '"' : isBlank(*p))
            break;
        if (takesNextByte(*p)) {
            // Stepping by two here would jump over the terminating zero; the token keeps this last
            // byte.
            if (p[1] == '\0')
                return nullptr;
            p += 2;
        } else {
            ++p;
        }
    }
    *p = '\0';
    // For "a b" c with the quotes, the token is a b and the rest starts at the blank before c.
    return p[1] == '\0' ? nullptr : p + 1;
}

int ViewerUnitFromName(const char* name)
{
    static const char* const names[] = {"mm", "inch", "mil", "micron"};
    for (int i = 0; i < 4; ++i) {
        if (strcasecmp(name, names[i]) == 0)
            return i + 1;
    }
    return 0;
}

ViewerCommandLine ViewerScanCommandLine(const std::string& line)
{
    ViewerCommandLine result;
    // A private, writable copy: the scanner writes its zero bytes into it.
    std::string copy = line;
    char* rest = copy.data();
    bool haveDesign = false;
    while (rest) {
        char* token = nullptr;
        rest = ViewerNextToken(rest, &token);
        if (!token)
            break;
        // Without any text after it, the option is treated as an ordinary token and can become the
        // design.
        if (rest && strcasecmp(token, "-p:unit") == 0) {
            char* value = nullptr;
            rest = ViewerNextToken(rest, &value);
            // An unknown unit is still consumed, so it is not mistaken for the design.
            if (value) {
                if (const int unit = ViewerUnitFromName(value))
                    result.units.push_back(unit);
            }
            continue;
        }
        if (!haveDesign && *token) {
            // Copies the text, since the token points into the local buffer.
            result.design = token;
            haveDesign = true;
        }
    }
    return result;
}

ViewerCommandLine ViewerScanArguments(int argc, char** argv)
{
    ViewerCommandLine result;
    for (int i = 1; i < argc; ++i) {
        const char* token = argv[i];
        if (i + 1 < argc && strcasecmp(token, "-p:unit") == 0) {
            // The increment takes the value along: with "-p:unit mm a.pcb" the loop goes on at
            // a.pcb.
            if (const int unit = ViewerUnitFromName(argv[++i]))
                result.units.push_back(unit);
            continue;
        }
        if (result.design.empty() && *token)
            result.design = token;
    }
    return result;
}

std::string ViewerFullDesignPath(const std::string& design, const std::string& currentDirectory)
{
    const std::size_t colon = design.find(':');
    // The colon must come before the first slash: "host:/a.pcb" and "host:a.pcb" qualify,
    // "dir/a:b.pcb" is a relative path.
    const bool hostForm = colon != std::string::npos && design.find('/') > colon;
    if (design.empty() || design.front() == '/' || hostForm || currentDirectory.empty())
        return design;
    // Works on the text alone, so the file need not exist: "../a.pcb" in /home/u becomes
    // /home/a.pcb.
    return (std::filesystem::path(currentDirectory) / design).lexically_normal().string();
}
