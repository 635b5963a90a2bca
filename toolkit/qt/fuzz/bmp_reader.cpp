// Fuzz target: bitmap files for the toolkit's pictures (ktk_map_bmp_reader.h). Any bytes give a picture
// or a refusal, never a read outside them.
#include "toolkit/qt/ktk_map_bmp_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    KtkMapBmpPicture picture;
    std::string error;
    KtkMapReadBmp(data, size, picture, &error);
    return 0;
}
