// The user palette and its palette file.
#include "graphics/kgr_user_palette.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "foundation/k_config.h"
#include "foundation/k_mb_convert.h"

namespace {

// Compared as 16 raw bytes with memcmp. The array holds no terminating zero, so string functions
// must not be used on it.
constexpr char kHeader[16] = {'K', 'O', 'R', 'A', 'L', ' ', 'P', 'a', 'l', 'l', 'e', 't', 'F', 'i', 'l', 'e'};
constexpr int kDistanceFloor = 6425;   // 25 x 257: darker components count as black

// 8-bit R, G, B of the default base colours.
constexpr unsigned char kBase[KgrUserPalette::kBaseColors][3] = {
    {0, 0, 0},       {255, 255, 255}, {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {255, 255, 0},
    {255, 0, 255},   {0, 255, 255},   {255, 181, 197}, {255, 20, 147},  {197, 72, 155},  {156, 62, 206},
    {171, 130, 255}, {114, 159, 255}, {176, 226, 255}, {240, 255, 240}, {84, 255, 159},  {0, 175, 20},
    {173, 255, 47},  {255, 250, 205}, {239, 223, 132}, {218, 170, 0},   {255, 140, 0},   {255, 106, 106}};

// 8-bit R, G, B of the default user colours.
constexpr unsigned char kUser[KgrUserPalette::kUserColors][3] = {
    {255, 128, 128}, {255, 255, 128}, {128, 255, 128}, {0, 255, 128},   {128, 255, 255}, {0, 128, 255},
    {255, 128, 192}, {255, 128, 255}, {128, 0, 0},     {255, 128, 0},   {0, 128, 0},     {0, 128, 128},
    {0, 0, 255},     {0, 0, 160},     {128, 0, 128},   {128, 0, 255},   {128, 128, 0},   {128, 128, 128},
    {64, 128, 128},  {192, 192, 192}, {0, 128, 192},   {255, 0, 128},   {128, 128, 255}, {128, 128, 192},
    {235, 227, 214}, {223, 210, 187}, {211, 194, 163}, {202, 181, 142}, {190, 164, 118}, {176, 143, 89},
    {148, 119, 71},  {129, 104, 63},  {245, 224, 226}, {237, 197, 200}, {230, 172, 176}, {223, 149, 154},
    {217, 128, 134}, {209, 101, 109}, {179, 53, 66},   {147, 43, 45},   {245, 224, 241}, {235, 192, 225},
    {228, 169, 214}, {220, 141, 201}, {210, 111, 186}, {196, 62, 163},  {168, 51, 139},  {140, 43, 116},
    {199, 225, 228}, {172, 211, 217}, {146, 198, 205}, {102, 174, 185}, {79, 160, 172},  {66, 135, 145},
    {57, 117, 125},  {50, 101, 109},  {209, 239, 230}, {169, 226, 207}, {141, 218, 193}, {119, 210, 181},
    {86, 199, 163},  {58, 175, 137},  {51, 151, 118},  {39, 114, 89},   {255, 223, 185}, {255, 206, 147},
    {255, 184, 113}, {255, 160, 66},  {255, 147, 38},  {255, 129, 2},   {217, 108, 0},   {196, 98, 0},
    {255, 176, 176}, {255, 128, 128}, {255, 80, 80},   {255, 0, 0},     {224, 0, 0},     {192, 0, 0},
    {160, 0, 0},     {128, 0, 0},     {176, 176, 255}, {128, 128, 255}, {80, 80, 255},   {0, 0, 255},
    {0, 0, 224},     {0, 0, 192},     {0, 0, 160},     {0, 0, 128},     {176, 255, 176}, {128, 255, 128},
    {80, 255, 80},   {0, 255, 0},     {0, 224, 0},     {0, 192, 0},     {0, 160, 0},     {0, 128, 0},
    {255, 255, 176}, {255, 255, 128}, {255, 255, 0},   {224, 224, 0},   {192, 192, 0},   {160, 160, 0},
    {128, 128, 0},   {96, 96, 0},     {176, 255, 255}, {128, 255, 255}, {0, 255, 255},   {0, 224, 224},
    {0, 192, 192},   {0, 160, 160},   {0, 128, 128},   {0, 96, 96},     {255, 176, 255}, {255, 128, 255},
    {255, 0, 255},   {224, 0, 224},   {192, 0, 192},   {160, 0, 160},   {128, 0, 128},   {96, 0, 96},
    {255, 255, 255}, {224, 224, 224}, {192, 192, 192}, {160, 160, 160}, {128, 128, 128}, {96, 96, 96},
    {64, 64, 64},    {32, 32, 32}};

// Lets unique_ptr close the file on every return from Load. unique_ptr calls its deleter only for
// a non-null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Puts the bytes together by value, so the result does not depend on the host's byte order: 2C 01
// 00 00 gives 300. Widening before the shift keeps a high top byte out of the sign bit of an int.
std::uint32_t Le32(const unsigned char* p)
{
    return p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// "$NAME/rest" with the configuration variable NAME; empty when it is unset.
std::string ExpandLeading(const char* path)
{
    // The path must start with one character to skip ('$') and contain a '/', since the name is
    // what lies between them. For "$HOME/mt6400/x" the name is HOME, and slash still points at
    // "/mt6400/x", which brings its own separator to the result.
    const char* slash = std::strchr(path, '/');
    const std::string name(path + 1, slash);
    const char* value = KGetConfigVar(name.c_str());
    return value != nullptr ? std::string(value) + slash : std::string();
}

}  // namespace

KgrUserPalette::KgrUserPalette()
{
    ResetUserColors();
    SetDefaultBaseColors();
}

void KgrUserPalette::ResetUserColors()
{
    for (int i = 0; i < kUserColors; ++i) {
        names_[i] = "User Color " + std::to_string(i + 1);
        user_[i][0] = user_[i][1] = user_[i][2] = 65535;
        // -1 marks "not computed". The member initializer leaves 0 here, which NearestBaseColor
        // would take for a cached answer.
        nearest_[i] = -1;
    }
}

void KgrUserPalette::SetDefaultBaseColors()
{
    const std::string marker = ExpandLeading("$KLOCALROOT/ksys/info/color.rs");
    // With the variable unset the marker is empty, no file is looked for, and the coloured
    // defaults apply.
    const bool white = !marker.empty() && access(marker.c_str(), R_OK) == 0;
    // Multiplying by 257 repeats the byte in both halves of the 16-bit component, so the full
    // range is reached: 255 becomes 65535 and 128 becomes 32896 (0x8080).
    for (int i = 0; i < kBaseColors; ++i)
        for (int c = 0; c < 3; ++c)
            base_[i][c] = white ? 65535 : kBase[i][c] * 257;
}

void KgrUserPalette::SetDefaultUserColors()
{
    for (int i = 0; i < kUserColors; ++i) {
        for (int c = 0; c < 3; ++c)
            user_[i][c] = kUser[i][c] * 257;
        // The colour has changed, so a nearest base colour found for the old one no longer holds.
        // Names are left as they are.
        nearest_[i] = -1;
    }
}

int KgrUserPalette::Load(const char* path)
{
    // A null path or a file that cannot be opened returns 0 before Read, leaving the current
    // colours and names untouched.
    if (path == nullptr)
        return 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    return file != nullptr ? Read(file.get()) : 0;
}

int KgrUserPalette::Read(std::FILE* file)
{
    char header[16];
    // Checked before anything is reset, so a file with another header changes nothing.
    if (std::fread(header, 1, 16, file) != 16 || std::memcmp(header, kHeader, 16) != 0)
        return 0;
    // Records the file does not hold keep these default names and white, and cached nearest
    // colours of the previous palette are dropped.
    ResetUserColors();
    char name[kMaxNameBytes + 1];
    char converted[2 * kMaxNameBytes + 2];
    for (int i = 0; i < kUserColors; ++i) {
        unsigned char length[4];
        // The normal end of a file with fewer than 128 records, which still counts as loaded.
        if (std::fread(length, 1, 4, file) != 4)
            break;
        const std::uint32_t n = Le32(length);
        // Must come before the name is read: n is the byte count given to fread, and 511 is the
        // most that leaves room for the terminator.
        if (n > kMaxNameBytes) {   // no name is this long: the file is damaged
            // Undoes the records already stored, so that no part of a damaged file remains.
            ResetUserColors();
            return 0;
        }
        unsigned char rgb[6];
        // Nothing is stored until name and colour are both complete, so a record cut short keeps
        // its defaults. A length of 0 passes and gives an empty name.
        if (std::fread(name, 1, n, file) != n || std::fread(rgb, 1, 6, file) != 6)
            break;
        name[n] = 0;
        // When the conversion fails, the bytes are kept as read. They always fit, as the buffer
        // has 1024 bytes and the name at most 512 with its terminator.
        if (KMbFromSjis(name, converted, sizeof converted) < 0)
            std::strcpy(converted, name);
        names_[i] = converted;
        // Low byte first: the bytes 34 12 give 0x1234.
        for (int c = 0; c < 3; ++c)
            user_[i][c] = rgb[2 * c] | rgb[2 * c + 1] << 8;
    }
    return 1;
}

int KgrUserPalette::LoadFromSearchPath()
{
    for (const char* path : {"$HOME/mt6400/sys/info/custom.pal", "$MT6_PROJECT_ROOT/local/ksys/info/custom.pal",
                             "$KLOCALROOT/ksys/info/custom.pal"}) {
        // An empty result means the variable is unset. A file that Load refuses does not end the
        // search either; the next path is tried.
        const std::string expanded = ExpandLeading(path);
        if (!expanded.empty() && Load(expanded.c_str()))
            return 1;
    }
    return 0;
}

int KgrUserPalette::NearestBaseColor(int u, int useCache)
{
    if (u < 0 || u >= kUserColors)
        return -1;
    // The flag governs only whether a stored answer is used; the search below stores its result in
    // either case.
    if (useCache && nearest_[u] != -1)
        return nearest_[u];
    // Makes all dark components equal: 6000 and 0 both become 0, while 65535 becomes 59110.
    auto floorOf = [](int c) { return std::max(c - kDistanceFloor, 0); };
    int best = 1;
    long bestDistance = -1;
    // For user colour (65535, 32896, 32896), default base 8 is 0 + 13621 + 17733 = 31354 away and
    // base 23 only 0 + 5654 + 5654 = 11308, so 23 replaces 8.
    for (int i = 1; i < kBaseColors; ++i) {
        long distance = 0;
        for (int c = 0; c < 3; ++c)
            distance += std::labs(long{floorOf(base_[i][c])} - floorOf(user_[u][c]));
        // No later colour can be nearer, so the search ends here. This answer is not stored and is
        // found again on the next call.
        if (distance == 0)
            return i;
        // The negative start value lets the first candidate in. The strict comparison keeps the
        // lower index when two base colours are equally near.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    nearest_[u] = best;
    return best;
}
