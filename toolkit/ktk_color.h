// Colours and the palette of the portable toolkit. A KtkColor holds three 16-bit components, the name it
// was made from (a colour name, a system colour name or "#rrggbb"; null for colours made from numbers) and
// a cached packed palette colour 0x02bbggrr for drawing. Names are resolved by the platform palette
// (graphics/kgr_platform_palette.h), to which KtkPalette forwards. Shade brightens or darkens in single
// precision with the project's half-away rounding, so its results are exact and the same everywhere.
#pragma once

#include <cstdint>

class KgrPlatformPalette;

// Rounds half away from zero: 2.5 gives 3, -2.5 gives -3.
int KtkRoundHalfAway(float x);

class KtkColor {
public:
    KtkColor();                                  // black, named "black"
    KtkColor(int red, int green, int blue);      // no name
    explicit KtkColor(const char* name);         // SetName
    explicit KtkColor(unsigned packedValue);     // SetPacked
    KtkColor(const KtkColor& other);
    KtkColor& operator=(const KtkColor& other);
    ~KtkColor();

    void GetRGB(int& red, int& green, int& blue) const;
    const char* GetName() const { return name_; }
    void SetRGB(int red, int green, int blue);
    // Keeps a copy of the name and has the platform resolve it; a name it cannot resolve gives grey
    // (64, 64, 64) x 257. A null name resolves nothing and leaves the components as they are.
    void SetName(const char* name);
    void Assign(const KtkColor& other);
    // Components from a packed 0x00bbggrr value, which is kept unchanged as the packed colour.
    void SetPacked(unsigned value);
    // factor >= 0 brightens towards white, factor < 0 darkens towards black.
    void Shade(float factor);
    // (r/257) | (g/257) << 8 | (b/257) << 16 | 0x02000000, computed once and cached.
    unsigned GetPacked();

private:
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    char* name_ = nullptr;
    unsigned packed_ = 0;
};

// The portable palette: every instance forwards to the single platform palette. Allocation and search
// answer a palette index, or -1 (a full palette, no platform).
class KtkPalette {
public:
    virtual ~KtkPalette() = default;
    virtual int AllocRGB(int r, int g, int b);                   // 8-bit components
    virtual int AllocColor(const KtkColor& color);               // 16-bit components, divided by 257
    virtual int SetEntryRGB(int index, int r, int g, int b);
    virtual int SetEntryColor(int index, const KtkColor& color);
    virtual int FindRGB(int r, int g, int b);
    virtual int FindColor(const KtkColor& color);
    unsigned IndexToColor(int index);
    // The platform behind every palette (the installed platform session).
    KgrPlatformPalette* GetPlatformPalette() const;
};
