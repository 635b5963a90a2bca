// What the two resource compilers share (res_tool_text.h).
#include "platform/res/tools/res_tool_text.h"

#include <cctype>
#include <cstdio>
#include <iconv.h>

const char* codeSetFor(const std::string& language)
{
    return language == "japanese" ? "CP932" : "CP1252";
}

std::string convert(const std::string& utf8, const char* codeSet)
{
    iconv_t cd = iconv_open(codeSet, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw TableError(std::string("iconv cannot convert to ") + codeSet);
    std::string in = utf8;
    // Twice the input plus one is room enough, and never zero bytes even for an empty text.
    std::string out(in.size() * 2 + 1, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    // A result of -1 means malformed UTF-8 or a character the code set lacks. The descriptor is
    // closed before that is tested, so the throw does not leak it.
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1))
        throw TableError(std::string("text cannot be written in ") + codeSet);
    // outLeft counts the unused bytes: in CP1252 the two bytes of "é" get a buffer of 5, leave 4
    // and are cut to 1.
    out.resize(out.size() - outLeft);
    return out;
}

std::string cLiteral(const std::string& bytes)
{
    std::string literal = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // '?' is escaped too, so that two in a row cannot start a trigraph.
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\' && c != '?') {
            literal += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", b);
            literal += escape;
        }
    }
    return literal + "\"";
}

// Works byte by byte: "my-app" becomes "my_app". A leading digit stays, so the caller has to put a
// prefix before it.
std::string identifierFor(const std::string& name)
{
    std::string id;
    for (const char c : name)
        id += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return id;
}
