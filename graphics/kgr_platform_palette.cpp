// The process-wide platform palette and the neutral one used when none is installed.
#include "graphics/kgr_platform_palette.h"

namespace {

KgrNeutralPalette neutralPalette;
KgrPlatformPalette* installedPalette = &neutralPalette;

}  // namespace

KgrPlatformPalette* KgrGetPlatformPalette() { return installedPalette; }

void KgrSetPlatformPalette(KgrPlatformPalette* palette) { installedPalette = palette ? palette : &neutralPalette; }

bool KgrResolveColorName(const char* name, int& red, int& green, int& blue)
{
    if (name && installedPalette->ResolveColorName(name, red, green, blue))
        return true;
    red = green = blue = kKgrUnresolvedComponent;
    return false;
}
