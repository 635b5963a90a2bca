// KgeoOutlineFontData: a two-byte outline font, a pair of files named by the font path with ".vf1" (JIS
// rows 0x21-0x4F) and ".vf2" (rows 0x50-0x7E) appended, whose glyphs are closed contours on a 1024 grid.
// Both files have the same layout, numbers little-endian:
//
//   offset  size         field
//   0       2            header, not interpreted
//   2       4418 x 4     glyph index: offset of each glyph's contour stream from the end of the index,
//                        -1 when absent (47 rows of 94 cells)
//   17674   to the end   contour streams: 10-bit values read most significant bit first from consecutive
//                        little-endian 16-bit words, in pairs (x, y), y measured downward; (1023, 1023)
//                        closes a contour and two of them in a row end the glyph
//
// A glyph is delivered as 32-bit words x << 16 | y, a (1023 << 16) | 1023 word after each contour but the
// last, and a terminating 0 word. Decoding stops at the end of the glyph buffer or of the file.
#pragma once

#include "geometry/kgeo_vector_font_data.h"

class KgeoOutlineFontData : public KgeoVectorFontData {
public:
    static constexpr int kIndexEntries = 4418;          // 47 rows of 94 cells
    static constexpr long kStreamBase = 2 + 4 * kIndexEntries;
    static constexpr std::uint32_t kContourEnd = (1023u << 16) | 1023u;
    static constexpr int kDesignSize = 1024;

    KgeoOutlineFontData(const char* path, int inMemory, int encoding);
    ~KgeoOutlineFontData() override;

    int Load(const char* path) override;    // 3, or -1 (kind 0) when a file is missing or short
    void Close() override;
    // The contour words into buffer (kGlyphBufferSize bytes); answers the number of words before the
    // terminating 0, or 0 when there is no glyph.
    int Glyph(int code, unsigned char* buffer) override;
    // Index into the file of the JIS code (rows of 94 from 0x2121 or 0x5021), truncated to 16 bits; -1 for
    // an unknown mode or a code that does not convert.
    int GlyphIndex(int code) const override;

private:
    struct IndexFile {
        std::FILE* file = nullptr;
        long size = 0;
        std::vector<std::int32_t> index;
    };
    bool OpenIndexFile(const char* path, IndexFile* out);
    void CloseIndexFile(IndexFile* f);
    int Decode(IndexFile& f, std::int32_t entry, unsigned char* buffer);
    bool NextValue(IndexFile& f, std::uint32_t* value);

    IndexFile m_first;    // ".vf1"
    IndexFile m_second;   // ".vf2"
    std::uint32_t m_bitBuffer = 0;
    int m_bitCount = 0;
};
