// Colour names resolved through the toolkit, and shading.
#include "ui/kui_color.h"

#include "foundation/kgeo_round.h"
#include "toolkit/ktk_color.h"

#include <initializer_list>

KuiColor::KuiColor(int red, int green, int blue) : red_(red), green_(green), blue_(blue) {}

void KuiColor::SetName(const char* name)
{
    name_.Assign(name);
    KtkColor resolved(name);
    int r = 0, g = 0, b = 0;
    resolved.GetRGB(r, g, b);
    SetComponents(r, g, b);
}

void KuiColor::SetRGB(int red, int green, int blue)
{
    SetComponents(red, green, blue);
    name_.Assign("");
}

void KuiColor::SetComponents(int red, int green, int blue)
{
    red_ = red;
    green_ = green;
    blue_ = blue;
}

void KuiColor::GetRGB(int& red, int& green, int& blue) const
{
    red = red_;
    green = green_;
    blue = blue_;
}

void KuiColor::Shade(float factor)
{
    const double f = factor;
    for (std::int32_t* component : {&red_, &green_, &blue_}) {
        const double x = *component / 65535.0;
        const double shaded = f < 0 ? x * (1 + f) : x + f * (1 - x);
        *component = KgeoRound(shaded * 65535.0);
    }
}
