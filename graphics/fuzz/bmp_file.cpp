// Fuzz target for .bmp files: the input is the file, decoded as a bitmap image; a bitmap made is read.
#include <cstdint>

#include "graphics/kgr_image.h"
#include "platform/gdi/gdi_surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int bits = 0;
    if (auto surface = KgrBitmap::DecodeBmp(data, size, &bits))
        surface->Pixel(surface->Width() - 1, surface->Height() - 1);
    return 0;
}
