// Colour names through the platform palette and the rgb.rsc list.
#include "graphics/kgr_color_names.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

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

// A name with the letters A to Z made lower case, up to its first NUL byte (a name holding one ends there, as a
// C string does). Colour names are ASCII, and their answers must not change with the user's locale, which the
// Qt binding takes from the environment: a locale's folding may turn I into a dotless i (no "WHITE" for
// "white") or fold bytes of other letters.
std::string Folded(const char* name)
{
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// The batches alive on this thread, and the cache's generation when one of them last read the list (0: none
// has; the cache counts its parses from 1).
thread_local int batches = 0;
thread_local std::uint64_t generationRead = 0;

// The colours of the list file last read, by their folded names (the first line of a name wins), kept with
// the file's bytes: a lookup reads the file again, which is cheap, and parses it again only when its bytes
// differ. A window's colour set asks for dozens of names, each of which would otherwise parse every line of
// the list; within a batch the file is read once.
class RgbListCache {
public:
    int Lookup(const char* path, const char* name, int* r, int* g, int* b)
    {
        if (batches > 0 && generationRead != 0) {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (generation_ == generationRead && path == path_)
                return Find(name, r, g, b);
        }
        // Only a regular file is read: a pipe would hold the open until some process wrote to it, and a device
        // such as /dev/zero never ends.
        std::string bytes;
        if (!KioReadWholeFile(path, &bytes))
            return 0;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (path != path_ || bytes != bytes_)
            Parse(path, std::move(bytes));
        if (batches > 0)
            generationRead = generation_;
        return Find(name, r, g, b);
    }

private:
    // Under the lock.
    int Find(const char* name, int* r, int* g, int* b) const
    {
        const auto found = colours_.find(Folded(name));
        if (found == colours_.end())
            return 0;
        *r = found->second[0] * 257;
        *g = found->second[1] * 257;
        *b = found->second[2] * 257;
        return 1;
    }

    // Built aside and then moved in, so that running out of memory half way leaves the list of before, which
    // its own bytes still describe: a part-built list kept with the new bytes would lack names until the file
    // changed again.
    void Parse(const char* path, std::string bytes)
    {
        std::string newPath(path);
        std::unordered_map<std::string, std::array<int, 3>> colours;
        std::string line, lineName;
        int cr = 0, cg = 0, cb = 0;
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t end = bytes.find('\n', at);
            if (end == std::string::npos)
                end = bytes.size();
            line.assign(bytes, at, end - at);
            at = end + 1;
            if (KgrParseRgbLine(line, &cr, &cg, &cb, &lineName))
                colours.emplace(Folded(lineName.c_str()), std::array<int, 3>{cr, cg, cb});
        }
        path_ = std::move(newPath);
        bytes_ = std::move(bytes);
        colours_ = std::move(colours);
        ++generation_;
    }

    std::mutex mutex_;
    std::string path_;
    std::string bytes_;
    std::unordered_map<std::string, std::array<int, 3>> colours_;   // 8-bit components by folded name
    std::uint64_t generation_ = 0;   // counts the parses
};

}  // namespace

KgrColorNameBatch::KgrColorNameBatch()
{
    ++batches;
}

KgrColorNameBatch::~KgrColorNameBatch()
{
    if (--batches == 0)
        generationRead = 0;
}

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
