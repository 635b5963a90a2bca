// KgrPlatformPalette: the window system's one palette of drawing colours and its resolution of colour names
// ("#rrggbb", the system colour names, the colour-name table). The toolkit's platform binding installs it;
// the toolkit's colours and palette and the graphics device's colour names both go through it, which is why
// it lives here, below the toolkit. Without an installed palette a neutral one answers: no name resolves
// and no entry can be had.
#pragma once

class KgrPlatformPalette {
public:
    virtual ~KgrPlatformPalette() = default;
    // The 16-bit components of a colour name; false when the name is unknown (components untouched).
    // Resolving also makes sure the palette holds an entry for the colour.
    virtual bool ResolveColorName(const char* name, int& red, int& green, int& blue) = 0;
    // The index of an entry within 4 of the 8-bit components in each, a new entry otherwise; -1 when
    // the palette is full.
    virtual int AllocRGB(int red, int green, int blue) = 0;
    // Overwrites an entry; -1 for an index outside the palette.
    virtual int SetEntryRGB(int index, int red, int green, int blue) = 0;
    // The index of an entry within 4 in each component, or -1.
    virtual int FindRGB(int red, int green, int blue) = 0;
    // The packed palette colour of an entry: red | green << 8 | blue << 16 | 0x02000000.
    virtual unsigned IndexToColor(int index) = 0;
};

class KgrNeutralPalette : public KgrPlatformPalette {
public:
    bool ResolveColorName(const char*, int&, int&, int&) override { return false; }
    int AllocRGB(int, int, int) override { return -1; }
    int SetEntryRGB(int, int, int, int) override { return -1; }
    int FindRGB(int, int, int) override { return -1; }
    unsigned IndexToColor(int index) override { return 0x01000000u | static_cast<unsigned>(index & 0xFFFF); }
};

// The installed palette, or the neutral one. Installing null restores the neutral one.
KgrPlatformPalette* KgrGetPlatformPalette();
void KgrSetPlatformPalette(KgrPlatformPalette* palette);

// The 16-bit component every channel of a colour name takes when no one can resolve the name: grey.
constexpr int kKgrUnresolvedComponent = 64 * 257;

// Resolves a colour name through the installed palette; a name it does not know gives the grey above.
// False for such a name.
bool KgrResolveColorName(const char* name, int& red, int& green, int& blue);
