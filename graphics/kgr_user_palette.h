// KgrUserPalette: the 24 base colours and the 128 named user colours of a colour resource, with the palette
// file custom.pal from which the user colours are read and the nearest base colour of each user colour.
//
// custom.pal (binary, little-endian):
//   offset 0   16 bytes  "KORAL PalletFile", no terminator
//   then up to 128 records until the end of the file:
//     +0      4 bytes    name length L (unsigned)
//     +4      L bytes    the name in Shift-JIS, no terminator; at most 511 bytes
//     +4+L    3 x 2      red, green, blue (16-bit components)
// A record cut short by the end of the file ends the reading; records past the 128th are not read. A file
// with another header, or a name length beyond 511 bytes (a damaged file: the length would run past any
// name), is refused as a whole and its user colours are not used.
//
// Components are 16-bit. Distances between colours subtract 6425 (25 x 257) from every component first,
// clamping at 0, and add the absolute differences of R, G and B; base colour 0 (black, the background)
// is never chosen as the nearest.
#pragma once

#include <cstdio>
#include <string>

class KgrUserPalette {
public:
    static constexpr int kBaseColors = 24;
    static constexpr int kUserColors = 128;
    static constexpr int kMaxNameBytes = 511;

    // Names "User Color 1" .. "User Color 128", white user colours, and the base colours.
    KgrUserPalette();

    // White user colours with their default names, and no cached nearest colours.
    void ResetUserColors();
    // The 24 defaults, or all white when "$KLOCALROOT/ksys/info/color.rs" is a readable file.
    void SetDefaultBaseColors();
    // The 128 defaults of the user colours (used when no palette file loads).
    void SetDefaultUserColors();
    // 1 when the file was read, else 0 (the user colours are then the reset ones).
    int Load(const char* path);
    // The same for an open palette file, read from its current position.
    int Read(std::FILE* file);
    // Load from "$HOME/mt6400/sys/info/custom.pal", "$MT6_PROJECT_ROOT/local/ksys/info/custom.pal" and
    // "$KLOCALROOT/ksys/info/custom.pal" in this order (a path whose variable is unset is skipped); 1 at the
    // first that loads, else 0.
    int LoadFromSearchPath();
    // The base colour nearest to user colour u (1..23); the result is kept when `useCache` is set.
    int NearestBaseColor(int u, int useCache);

    const int* BaseColor(int i) const { return base_[i]; }
    const int* UserColor(int i) const { return user_[i]; }
    const std::string& UserName(int i) const { return names_[i]; }

private:
    int base_[kBaseColors][3] = {};
    int user_[kUserColors][3] = {};
    std::string names_[kUserColors];
    int nearest_[kUserColors] = {};
};
