// KtkMapPalette: the Qt binding's platform palette, one table of 4096 colours shared by the whole toolkit
// and the graphics device, with the resolution of colour names. An entry once handed out is never freed;
// a request within 4 of an entry in each 8-bit component reuses it. Entry 0 is black and entry 1 white
// from the start.
//
// Names: "#rrggbb" (hexadecimal; a shorter text keeps 64 for the components it lacks and is reported),
// a system colour name, or a name of the colour-name table; an unknown name is reported and stays grey
// (64, 64, 64). Every resolved colour is entered into the palette. Reports go to the message stream.
#pragma once

#include "graphics/kgr_platform_palette.h"
#include "toolkit/qt/ktk_map_color_names.h"

#include <array>
#include <cstdint>

class KtkMapPalette : public KgrPlatformPalette {
public:
    static constexpr int kEntryCount = 4096;

    KtkMapPalette();

    bool ResolveColorName(const char* name, int& red, int& green, int& blue) override;
    int AllocRGB(int red, int green, int blue) override;
    int SetEntryRGB(int index, int red, int green, int blue) override;
    int FindRGB(int red, int green, int blue) override;
    // An index outside the table (a full palette's -1 among them) answers black, 0x02000000: it is never
    // used to index the table.
    unsigned IndexToColor(int index) override;

    int GetUsedCount() const { return used_; }
    KtkMapColorNames& GetColorNames() { return names_; }

private:
    // The entry nearest to the colour (smallest sum of squared differences; the first of equals).
    int nearestIndex(int red, int green, int blue) const;
    static bool within4(std::uint32_t entry, int red, int green, int blue);

    std::array<std::uint32_t, kEntryCount> entries_;   // red | green << 8 | blue << 16
    int used_ = 1;
    KtkMapColorNames names_;
};
