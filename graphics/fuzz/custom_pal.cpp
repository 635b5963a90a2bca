// Fuzz target for the palette file custom.pal: the input is the file, read through the user palette; any
// palette read is asked for its names and the nearest base colour of every user colour.
#include <cstdint>
#include <cstdio>

#include "graphics/kgr_user_palette.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    KgrUserPalette palette;
    if (palette.Read(file) == 1) {
        std::size_t total = 0;
        for (int i = 0; i < KgrUserPalette::kUserColors; ++i)
            total += static_cast<std::size_t>(palette.NearestBaseColor(i, 1)) + palette.UserName(i).size();
        if (total == 0)
            std::fputs("", stderr);   // keeps the reads
    }
    std::fclose(file);
    return 0;
}
