// The platform palette's entries and the resolution of colour names into it.
#include "toolkit/qt/ktk_map_palette.h"

#include "toolkit/ktk_message_stream.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Keeps a fixed table of colours packed as R | G << 8 | B << 16 and turns colour names into 16-bit
// components, offering each result to the table. AllocRGB and FindRGB both take the entry from
// nearestIndex and accept it only if within4 agrees, so close colours share an index. The search
// covers unallocated entries too, which count as black while they hold zero.
int clampComponent(int c) { return c < 0 ? 0 : c > 255 ? 255 : c; }

std::uint32_t pack(int red, int green, int blue)
{
    return static_cast<std::uint32_t>(clampComponent(red)) | static_cast<std::uint32_t>(clampComponent(green)) << 8 |
           static_cast<std::uint32_t>(clampComponent(blue)) << 16;
}

}  // namespace

KtkMapPalette::KtkMapPalette()
{
    entries_.fill(0);
    // Black matches a zeroed entry and returns 0 without moving used_; white is the first colour
    // to take a new entry.
    AllocRGB(0, 0, 0);
    AllocRGB(255, 255, 255);
}

bool KtkMapPalette::within4(std::uint32_t entry, int red, int green, int blue)
{
    const int r = static_cast<int>(entry & 0xFF), g = static_cast<int>((entry >> 8) & 0xFF),
              b = static_cast<int>((entry >> 16) & 0xFF);
    return std::abs(r - red) <= 4 && std::abs(g - green) <= 4 && std::abs(b - blue) <= 4;
}

int KtkMapPalette::nearestIndex(int red, int green, int blue) const
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < kEntryCount; ++i) {
        const long dr = static_cast<long>(entries_[i] & 0xFF) - red;
        const long dg = static_cast<long>((entries_[i] >> 8) & 0xFF) - green;
        const long db = static_cast<long>((entries_[i] >> 16) & 0xFF) - blue;
        const long distance = dr * dr + dg * dg + db * db;
        // The strict comparison leaves ties to the lowest index.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

int KtkMapPalette::AllocRGB(int red, int green, int blue)
{
    const int nearest = nearestIndex(red, green, blue);
    // With white in the table, (252, 255, 255) gets white's index, while (250, 255, 255) is 5 away
    // and needs an entry of its own.
    if (within4(entries_[nearest], red, green, blue))
        return nearest;
    if (used_ > kEntryCount - 1) {
        KtkMessageStream << "Ktk Error : Number of palette entry is over." << std::endl;
        return -1;
    }
    entries_[used_] = pack(red, green, blue);
    return used_++;
}

int KtkMapPalette::SetEntryRGB(int index, int red, int green, int blue)
{
    if (index < 0 || index >= kEntryCount)
        return -1;
    // used_ does not move, so an entry written at or above it can be overwritten by a later
    // AllocRGB.
    entries_[index] = pack(red, green, blue);
    return index;
}

int KtkMapPalette::FindRGB(int red, int green, int blue)
{
    const int nearest = nearestIndex(red, green, blue);
    return within4(entries_[nearest], red, green, blue) ? nearest : -1;
}

unsigned KtkMapPalette::IndexToColor(int index)
{
    if (index < 0 || index >= kEntryCount)
        return 0x02000000u;
    // White, 0x00FFFFFF, becomes 0x02FFFFFF; an index out of range gives the same top byte with
    // black.
    return entries_[index] | 0x02000000u;
}

bool KtkMapPalette::ResolveColorName(const char* name, int& red, int& green, int& blue)
{
    if (!name)
        return false;
    int rgb[3] = {64, 64, 64};
    bool known = true;
    if (name[0] == '#') {
        unsigned read[3];
        const int n = std::sscanf(name, "%*c%2x%2x%2x", &read[0], &read[1], &read[2]);
        // Missing components keep the default 64: "#FF80" gives 255, 128, 64, is reported, and
        // still counts as known.
        for (int i = 0; i < n && i < 3; ++i)
            rgb[i] = static_cast<int>(read[i]);
        if (n < 3)     // reported; the components read are kept
            KtkMessageStream << "Error:: KtkMapSession: RGB color \"" << name << "\" invalid format" << std::endl;
    } else if (const int system = KtkMapFindSystemColor(name); system >= 0) {
        const KtkNamedColor c = KtkMapSystemColor(system);
        rgb[0] = c.red, rgb[1] = c.green, rgb[2] = c.blue;
    } else if (const KtkNamedColor* c = names_.Find(name)) {
        rgb[0] = c->red, rgb[1] = c->green, rgb[2] = c->blue;
    } else {
        KtkMessageStream << "Error:: KtkMapSession: Color name \"" << name << "\" not found." << std::endl;
        known = false;
    }
    // The index is ignored, so a full table does not change the answer.
    AllocRGB(rgb[0], rgb[1], rgb[2]);
    // Multiplying by 257 spreads 0..255 over 0..65535: 255 gives 65535 and 64 gives 16448. An
    // unknown name also sets the outputs, to that grey.
    red = rgb[0] * 257;
    green = rgb[1] * 257;
    blue = rgb[2] * 257;
    return known;
}
