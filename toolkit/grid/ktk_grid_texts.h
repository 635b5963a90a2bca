// Small questions about cell texts that the storage, the model and the drawer all ask: equality with null
// texts, the number of lines and the longest line (line feeds end lines).
#pragma once

#include <cstring>

// Equal texts; a null text equals only another null text.
inline bool KtkGridSameText(const char* a, const char* b) { return a && b ? std::strcmp(a, b) == 0 : a == b; }

// 1 + the number of line feeds; 1 for a null or empty text.
inline int KtkGridLineCount(const char* text)
{
    int lines = 1;
    for (const char* p = text; p && *p; ++p)
        lines += *p == '\n';
    return lines;
}

// The byte count of the longest line among the first length bytes.
inline int KtkGridLongestLine(const char* text, int length)
{
    int longest = 0, run = 0;
    for (int i = 0; i < length; ++i) {
        run = text[i] == '\n' ? 0 : run + 1;
        longest = run > longest ? run : longest;
    }
    return longest;
}
