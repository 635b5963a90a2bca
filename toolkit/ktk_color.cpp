// KtkColor's arithmetic (packing, shading, rounding) and the palette's forwarding to the platform.
#include "toolkit/ktk_color.h"

#include "foundation/kgeo_round.h"
#include "graphics/kgr_platform_palette.h"

#include <cstdlib>
#include <cstring>

namespace {

// Keeps a colour as three 16-bit components with an optional owned name and a lazily packed form,
// and turns 16-bit colours into the 8-bit ones the platform palette takes. The setters replace
// components and name together and either store the packed form or set it to 0, which GetPacked
// reads as "not computed yet". Names go to the platform for resolving, and palette calls end at
// the one platform palette, so the palette objects hold no state of their own.
char* copyName(const char* name) { return name ? strdup(name) : nullptr; }

}  // namespace

// The one rounding rule of the project, applied to the float value exactly (a sum x + 0.5 formed in single
// precision would carry 0.49999997 up to 1).
int KtkRoundHalfAway(float x) { return KgeoRound(static_cast<double>(x)); }

KtkColor::KtkColor() : name_(copyName("black")) {}

KtkColor::KtkColor(int red, int green, int blue) : red_(red), green_(green), blue_(blue) {}

KtkColor::KtkColor(const char* name) { SetName(name); }

KtkColor::KtkColor(unsigned packedValue) { SetPacked(packedValue); }

KtkColor::KtkColor(const KtkColor& other) { Assign(other); }

// The self check saves a needless copy; Assign itself would survive it, because it duplicates the
// name before freeing the old one.
KtkColor& KtkColor::operator=(const KtkColor& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

KtkColor::~KtkColor() { std::free(name_); }

void KtkColor::GetRGB(int& red, int& green, int& blue) const
{
    red = red_;
    green = green_;
    blue = blue_;
}

// A colour made from numbers has no name, so the old name is freed and the packed form is marked
// for recomputing.
void KtkColor::SetRGB(int red, int green, int blue)
{
    std::free(name_);
    name_ = nullptr;
    red_ = red;
    green_ = green;
    blue_ = blue;
    packed_ = 0;
}

void KtkColor::SetName(const char* name)
{
    // The copy is taken before the old name is freed, so the argument may be this colour's own
    // GetName().
    char* copy = copyName(name);
    std::free(name_);
    name_ = copy;
    if (name_)
        KgrResolveColorName(name_, red_, green_, blue_);
    packed_ = 0;
}

void KtkColor::Assign(const KtkColor& other)
{
    char* copy = copyName(other.name_);
    std::free(name_);
    name_ = copy;
    red_ = other.red_;
    green_ = other.green_;
    blue_ = other.blue_;
    packed_ = other.packed_;
}

void KtkColor::SetPacked(unsigned value)
{
    std::free(name_);
    name_ = nullptr;
    // Multiplying by 257 spreads 8 bits over the full 16-bit range: 0xFF becomes 65535 and 0x40
    // becomes 16448. Red sits in the lowest byte, blue in the third.
    red_ = static_cast<int>(value & 0xFF) * 257;
    green_ = static_cast<int>((value >> 8) & 0xFF) * 257;
    blue_ = static_cast<int>((value >> 16) & 0xFF) * 257;
    packed_ = value;
}

void KtkColor::Shade(float factor)
{
    int* components[3] = {&red_, &green_, &blue_};
    for (int* component : components) {
        // Works on a 0..1 scale. With factor 0.5 a component of 0 becomes 0.5, then 32767.5, which
        // rounds to 32768; with factor -0.5 a component of 65535 gives the same.
        float c = static_cast<float>(*component) / 65535.0f;
        float shaded = factor >= 0 ? c + factor * (1.0f - c) : c * (1.0f + factor);
        *component = KtkRoundHalfAway(shaded * 65535.0f);
    }
}

unsigned KtkColor::GetPacked()
{
    // The marker bit 0x02000000 makes a computed value non-zero even for black, so 0 can serve as
    // the "not computed" mark.
    if (packed_ == 0) {
        packed_ = (static_cast<unsigned>(red_ / 257) & 0xFF) | (static_cast<unsigned>(green_ / 257) & 0xFF) << 8 |
                  (static_cast<unsigned>(blue_ / 257) & 0xFF) << 16 | 0x02000000u;
    }
    return packed_;
}

int KtkPalette::AllocRGB(int r, int g, int b) { return KgrGetPlatformPalette()->AllocRGB(r, g, b); }

// Goes through the virtual AllocRGB, so a subclass that overrides it also receives these calls.
// Dividing by 257 undoes the 16-bit spread: 16448 gives 64.
int KtkPalette::AllocColor(const KtkColor& color)
{
    int r, g, b;
    color.GetRGB(r, g, b);
    return AllocRGB(r / 257, g / 257, b / 257);
}

int KtkPalette::SetEntryRGB(int index, int r, int g, int b)
{
    return KgrGetPlatformPalette()->SetEntryRGB(index, r, g, b);
}

int KtkPalette::SetEntryColor(int index, const KtkColor& color)
{
    int r, g, b;
    color.GetRGB(r, g, b);
    return SetEntryRGB(index, r / 257, g / 257, b / 257);
}

int KtkPalette::FindRGB(int r, int g, int b) { return KgrGetPlatformPalette()->FindRGB(r, g, b); }

int KtkPalette::FindColor(const KtkColor& color)
{
    int r, g, b;
    color.GetRGB(r, g, b);
    return FindRGB(r / 257, g / 257, b / 257);
}

unsigned KtkPalette::IndexToColor(int index) { return KgrGetPlatformPalette()->IndexToColor(index); }

KgrPlatformPalette* KtkPalette::GetPlatformPalette() const { return KgrGetPlatformPalette(); }
