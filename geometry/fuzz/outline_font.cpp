// Fuzz target of the outline font reader: the input is the ".vf1" file followed by the ".vf2" file of a
// pair; its first two bytes (big-endian) give the length of the first file's contour streams, which
// follow its 17674 bytes of header and index. Glyphs are asked for across both files in the JIS,
// Shift-JIS and EUC modes and by raw index.
#include <algorithm>
#include <cstdint>

#include "geometry/fuzz/fuzz_temp_dir.h"
#include "geometry/kgeo_outline_font_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzTempDir dir;
    if (size < 2)
        return 0;
    const std::size_t rest = size - 2;
    const std::size_t streams = (std::size_t(data[0]) << 8) | data[1];
    const std::size_t split = std::min<std::size_t>(rest, KgeoOutlineFontData::kStreamBase + streams);
    dir.Write("font.vf1", data + 2, split);
    dir.Write("font.vf2", data + 2 + split, rest - split);
    const std::string base = dir.Path() + "/font";
    unsigned char buffer[KgeoVectorFontData::kGlyphBufferSize];
    for (int mode : {1, 2, 3, -1}) {
        KgeoOutlineFontData font(base.c_str(), 0, mode);
        for (int row = 0x21; row <= 0x7f; ++row) {
            for (int cell : {0x20, 0x21, 0x22, 0x50, 0x7e, 0x7f})
                font.Glyph((row << 8) | cell, buffer);
        }
        for (int code : {0x889f, 0xb0a1, 0xeaa4, 0xf4a6, 0, 1, 4417, 4418, 0xffff})
            font.Glyph(code, buffer);
    }
    return 0;
}
