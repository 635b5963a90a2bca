// Colour names through the platform palette and the rgb.rsc list.
#include "graphics/kgr_color_names.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/k_config.h"
#include "foundation/kio_replace_file.h"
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

namespace {

// Whether two names are the same but for the case of the letters A to Z. Colour names are ASCII, and their
// answers must not change with the user's locale, which the Qt binding takes from the environment: a
// locale's folding may turn I into a dotless i (no "WHITE" for "white") or fold bytes of other letters.
bool SameNameInAnyCase(const char* a, const char* b)
{
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (;; ++a, ++b) {
        if (fold(*a) != fold(*b))
            return false;
        if (*a == '\0')
            return true;
    }
}

// The colours of the list file last read, in the order of its lines, kept with the file's bytes: a lookup
// reads the file again, which is cheap, and parses it again only when its bytes differ. A window's colour set
// asks for dozens of names, each of which would otherwise parse every line of the list.
class RgbListCache {
public:
    int Lookup(const char* path, const char* name, int* r, int* g, int* b)
    {
        // Only a regular file is read: a pipe would hold the open until some process wrote to it, and a device
        // such as /dev/zero never ends.
        std::string bytes;
        if (!KioReadWholeFile(path, &bytes))
            return 0;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (path != path_ || bytes != bytes_)
            Parse(path, std::move(bytes));
        for (const Entry& entry : entries_) {
            // c_str: a name holding a NUL byte ends there, as a C string does
            if (SameNameInAnyCase(entry.name.c_str(), name)) {
                *r = entry.rgb[0] * 257;
                *g = entry.rgb[1] * 257;
                *b = entry.rgb[2] * 257;
                return 1;
            }
        }
        return 0;
    }

private:
    struct Entry {
        std::string name;
        std::array<int, 3> rgb;   // 8-bit components
    };

    void Parse(const char* path, std::string bytes)
    {
        path_ = path;
        bytes_ = std::move(bytes);
        entries_.clear();
        std::string line, lineName;
        int cr = 0, cg = 0, cb = 0;
        for (std::size_t at = 0; at < bytes_.size();) {
            std::size_t end = bytes_.find('\n', at);
            if (end == std::string::npos)
                end = bytes_.size();
            line.assign(bytes_, at, end - at);
            at = end + 1;
            if (KgrParseRgbLine(line, &cr, &cg, &cb, &lineName))
                entries_.push_back({lineName, {cr, cg, cb}});
        }
    }

    std::mutex mutex_;
    std::string path_;
    std::string bytes_;
    std::vector<Entry> entries_;   // the list's colours, first line first
};

}  // namespace

int KgrLookupRgbFile(const char* path, const char* name, int* r, int* g, int* b)
{
    *r = *g = *b = 0;
    if (path == nullptr || name == nullptr)
        return 0;
    static RgbListCache* cache = new RgbListCache;   // outlives every thread and static destructor
    return cache->Lookup(path, name, r, g, b);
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
