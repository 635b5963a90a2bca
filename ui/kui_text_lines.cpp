/*
 * Turns a text into an owned copy with uniform line ends and a table of line starts and lengths.
 * SetText frees the old arrays, sizes new ones by CountLines, fills the copy and then scans it for
 * the table that Line reads. LineEndLength serves both count and copy, so they agree on what one
 * line end is.
 */
#include "ui/kui_text_lines.h"

#include <cstring>

namespace {

// The length of the line end at p: 2 for CR LF and LF CR, 1 for a lone CR or LF, 0 for none.
int LineEndLength(const char* p)
{
    if (*p != '\r' && *p != '\n')
        return 0;
    // Two equal characters are two line ends: "\n\n" gives 1 twice.
    return (p[1] == '\r' || p[1] == '\n') && p[1] != p[0] ? 2 : 1;
}

}  // namespace

KuiTextLines::~KuiTextLines()
{
    Free();
}

void KuiTextLines::Clear()
{
    text_ = nullptr;
    starts_ = nullptr;
    lengths_ = nullptr;
    count_ = 0;
}

void KuiTextLines::Free()
{
    delete[] text_;
    delete[] starts_;
    delete[] lengths_;
    Clear();
}

int KuiTextLines::CountLines(const char* text)
{
    int lines = 1;
    for (const char* p = text; p != nullptr && *p != '\0';) {
        const int end = LineEndLength(p);
        lines += end != 0;
        p += end != 0 ? end : 1;
    }
    return lines;
}

void KuiTextLines::SetText(const char* text)
{
    Free();
    const int lines = CountLines(text);
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    // A line end grows by one byte at most. "a\nb" has length 3 and 2 lines: 6 bytes, of which
    // "a\r\nb" and its zero use 5.
    text_ = new char[length + static_cast<std::size_t>(lines) + 1];
    char* out = text_;
    for (const char* p = text; p != nullptr && *p != '\0';) {
        const int end = LineEndLength(p);
        if (end == 0) {
            *out++ = *p++;
            continue;
        }
        *out++ = '\r';
        *out++ = '\n';
        p += end;
    }
    *out = '\0';

    starts_ = new const char*[static_cast<std::size_t>(lines)];
    lengths_ = new std::int32_t[static_cast<std::size_t>(lines)];
    const char* start = text_;
    for (count_ = 0; count_ < lines;) {
        const char* end = start;
        while (*end != '\0' && *end != '\r')
            ++end;
        starts_[count_] = start;
        lengths_[count_] = static_cast<std::int32_t>(end - start);
        ++count_;
        if (*end == '\0')
            break;
        start = end + 2;
    }
}

const char* KuiTextLines::Line(int index, int* length) const
{
    if (text_ == nullptr || index < 0 || index >= count_) {
        *length = -1;
        return nullptr;
    }
    *length = lengths_[index];
    return starts_[index];
}
