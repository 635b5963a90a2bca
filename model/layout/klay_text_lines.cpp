// Line reader of small text files: see klay_text_lines.h.
#include "model/layout/klay_text_lines.h"

// Reads byte by byte until a newline or the end of the file; an empty line gives an empty string,
// not nullopt.
std::optional<std::string> KlayReadTextLine(std::FILE* file, std::size_t maxLength)
{
    int c = std::fgetc(file);
    if (c == EOF)
        return std::nullopt;
    std::string line;
    for (; c != EOF && c != '\n'; c = std::fgetc(file)) {
        if (line.size() < maxLength)
            line.push_back(static_cast<char>(c));
    }
    return line;
}
