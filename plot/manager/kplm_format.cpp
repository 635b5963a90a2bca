// Format and paper codes of the plotter set-up (see kplm_format.h).
#include "plot/manager/kplm_format.h"

#include <cstring>

namespace {

// Translates format codes and paper codes to names and back by searching or indexing two constant
// tables. The other format queries work on the same codes, and nothing here holds changeable
// state. An unknown name gives -1 for a format but 0 for a paper, whose codes start at 1.
struct FormatEntry {
    int code;
    const char* name;
};

// The codes have gaps after 10, so entries are searched by code and not indexed.
constexpr FormatEntry kFormats[] = {
    {1, "HP-GL"}, {2, "HP-GL/2"},   {3, "907HCBS"},     {4, "CHCBS"},   {5, "CHCBS_NS"},
    {6, "DSCAN"}, {7, "drastem"},   {8, "VCGL"},        {9, "LIPS"},    {10, "PostScript"},
    {20, "DISPLAY"}, {30, "GDI"},   {100, "Xwind"},
};

// The position sets the code: index 0, "A0", is code 1 and index 14, "E", is code 15.
constexpr const char* kPapers[KplmPaperCodeCount] = {"A0", "A1", "A2", "A3", "A4", "B1", "B2", "B3",
                                                     "B4", "B5", "A",  "B",  "C",  "D",  "E"};

} // namespace

const char* KplmFormatName(int code)
{
    for (const FormatEntry& f : kFormats) {
        if (f.code == code)
            return f.name;
    }
    return nullptr;
}

int KplmFormatCode(const char* name)
{
    if (name == nullptr)
        return -1;
    for (const FormatEntry& f : kFormats) {
        if (std::strcmp(f.name, name) == 0)
            return f.code;
    }
    return -1;
}

int KplmIsFormatCode(int code)
{
    return KplmFormatName(code) != nullptr ? 1 : 0;
}

int KplmFormatKeepsTableFiles(int code)
{
    return code == KplmFormatHpgl2 || code == KplmFormatDscan || code == KplmFormatPostScript ||
                   code == KplmFormatGdi
               ? 1
               : 0;
}

const char* KplmPaperName(int code)
{
    return code >= 1 && code <= KplmPaperCodeCount ? kPapers[code - 1] : nullptr;
}

int KplmPaperCode(const char* name)
{
    if (name == nullptr)
        return 0;
    for (int i = 0; i < KplmPaperCodeCount; ++i) {
        if (std::strcmp(kPapers[i], name) == 0)
            return i + 1;
    }
    return 0;
}
