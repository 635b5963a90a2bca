// Fuzz target of the stroke font reader: the input is a ".vec" file, read into memory and from the file,
// asked for every single-byte glyph and for two-byte glyphs across the index range in every encoding.
#include <cstdint>

#include "geometry/fuzz/fuzz_temp_dir.h"
#include "geometry/kgeo_vector_font_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzTempDir dir;
    const std::string path = dir.Write("font.vec", data, size);
    unsigned char buffer[KgeoVectorFontData::kGlyphBufferSize];
    for (int inMemory = 0; inMemory <= 1; ++inMemory) {
        KgeoVectorFontData font(path.c_str(), inMemory, 1);
        for (int code = 0; code < 256; ++code) {
            int advance = 0;
            font.Glyph(code, buffer);
            font.PackedGlyph(code, &advance, buffer);
        }
        for (int mode : {-1, 0, 1, 2, 3, 8, 9}) {
            font.SetEncoding(mode);
            for (int code = 0; code < 0x10000; code += 0x0305)
                font.Glyph(code, buffer);
            for (int code : {0x2121, 0x3021, 0x7f7f, 0x889f, 0xb0a1, 0xa1a1, 0xfefe, 0xffff})
                font.Glyph(code, buffer);
        }
    }
    return 0;
}
