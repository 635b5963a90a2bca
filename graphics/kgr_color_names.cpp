// Colour names through the platform palette and the rgb.rsc list.
#include "graphics/kgr_color_names.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <strings.h>

#include "foundation/k_config.h"
#include "graphics/kgr_platform_palette.h"

namespace {

constexpr std::size_t kLineLimit = 255;

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

// A decimal value 0..255 at pos, skipping separators before it.
bool ReadComponent(const std::string& line, std::size_t& pos, int* value)
{
    while (pos < line.size() && IsSeparator(line[pos]))
        ++pos;
    const std::size_t start = pos;
    int v = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && pos - start < 4)
        v = v * 10 + (line[pos++] - '0');
    if (pos == start || v > 255 || (pos < line.size() && !IsSeparator(line[pos])))
        return false;
    *value = v;
    return true;
}

}  // namespace

bool KgrParseRgbLine(const std::string& line, int* r, int* g, int* b, std::string* name)
{
    if (line.size() > kLineLimit)
        return false;
    std::size_t pos = 0;
    if (!ReadComponent(line, pos, r) || !ReadComponent(line, pos, g) || !ReadComponent(line, pos, b))
        return false;
    while (pos < line.size() && IsSeparator(line[pos]))
        ++pos;
    std::size_t end = line.find(',', pos);
    if (end == std::string::npos)
        end = line.size();
    auto trimmable = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\r' || c == '\n'; };
    while (pos < end && trimmable(line[pos]))
        ++pos;
    while (end > pos && trimmable(line[end - 1]))
        --end;
    if (pos == end)
        return false;
    *name = line.substr(pos, end - pos);
    return true;
}

int KgrLookupRgbFile(const char* path, const char* name, int* r, int* g, int* b)
{
    *r = *g = *b = 0;
    std::ifstream in(path);
    if (!in || name == nullptr)
        return 0;
    std::string line, lineName;
    int cr = 0, cg = 0, cb = 0;
    while (std::getline(in, line)) {
        if (KgrParseRgbLine(line, &cr, &cg, &cb, &lineName) && strcasecmp(lineName.c_str(), name) == 0) {
            *r = cr * 257;
            *g = cg * 257;
            *b = cb * 257;
            return 1;
        }
    }
    return 0;
}

int KgrLookupColorName(const char* name, int* r, int* g, int* b)
{
    *r = *g = *b = 0;
    if (name == nullptr)
        return 0;
    // The platform's resolution enters the colour into its palette; only a colour the palette then
    // holds counts as found there (a full palette sends the name on to rgb.rsc).
    int cr, cg, cb;
    KgrResolveColorName(name, cr, cg, cb);
    if (KgrGetPlatformPalette()->FindRGB(cr / 257, cg / 257, cb / 257) >= 0) {
        *r = cr;
        *g = cg;
        *b = cb;
        return 1;
    }
    const char* root = KGetConfigVar("KLOCALROOT");
    if (root == nullptr)
        return 0;
    return KgrLookupRgbFile((std::string(root) + "/ksys/info/rgb.rsc").c_str(), name, r, g, b);
}
