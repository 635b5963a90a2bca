// Reading the numbers of colour cells.
#include "viewer/control/hbv_colour_cell.h"

#include "graphics/kgr_color_resource.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

bool HbvReadTypedColour(const char* text, const KgrColorResource& palette, int* number, HbvRgb* rgb)
{
    const char* start = text ? text : "";
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    const auto after = static_cast<unsigned char>(*end);
    // A control character after the number (the end among them); anything printable refuses it.
    if (!(after < 0x20 || after == 0x7F) || value < 0 || value > INT_MAX || errno == ERANGE)
        return false;
    HbvRgb colour;
    if (!palette.GetRGB(static_cast<int>(value), &colour.red, &colour.green, &colour.blue))
        return false;
    if (number)
        *number = static_cast<int>(value);
    if (rgb)
        *rgb = colour;
    return true;
}

int HbvCellColour(const char* text)
{
    return text && *text ? std::atoi(text) : -1;
}
