// KgeoVectorFontData: the stroke font file (".vec") of board text, read into memory or glyph by glyph.
// All numbers are big-endian; offsets count from the start of the file:
//
//   offset  size            field
//   0       16              not interpreted
//   16      4               format flags: low 16 bits the kind (1 single-byte, 2 two-byte), 0x10000 glyph
//                           y measured from the baseline offset, 0x20000 packed directory with advances;
//                           with bit 0x2 set and a kind other than 2, the bits 0xfff8 are the encoding mode
//   20      4               design width (also the fixed advance)
//   24      4               design height
//   28      4               baseline offset in glyph units
//   32      4               directory size in bytes
//   36      4               stroke data size in bytes
//   40      56              read with the header, not interpreted
//   96      64              not read
//   160     directory size  glyph directory: plain 4-byte entries (file offset << 8 | length), indexed by
//                           the character code (kind 1) or the glyph index (kind 2); or, packed, 5-byte
//                           records {offset 3, length 1, advance 1} of code c at directory byte 5c - 1
//   160+ds  stroke size     stroke data: 2-byte points {bit 7 pen down, x 0-6}, {y 0-6}
//
// Every entry is checked against what the file holds: an entry outside the directory or a stroke run that
// leaves the stroke data gives a missing glyph, never a read outside the loaded bytes or the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "foundation/k_ring.h"
#include "foundation/k_string.h"

class KgeoVectorFontData : public KRing {
public:
    static constexpr std::uint32_t kKindMask = 0xffff;
    static constexpr std::uint32_t kSingleByteKind = 1;
    static constexpr std::uint32_t kTwoByteKind = 2;
    static constexpr std::uint32_t kOutlineKind = 3;
    static constexpr std::uint32_t kBaselineFlag = 0x10000;
    static constexpr std::uint32_t kPackedFlag = 0x20000;
    static constexpr int kHeaderSize = 96;
    static constexpr long kDirectoryOffset = 160;
    static constexpr int kGlyphBufferSize = 4096;   // bytes of a glyph buffer

    KgeoVectorFontData() = default;
    KgeoVectorFontData(const char* path, int inMemory, int encoding);
    ~KgeoVectorFontData() override;

    // Answers the format flags, or -1 when the file does not open or is shorter than the header.
    virtual int Load(const char* path);
    virtual void Release() { Close(); }
    // The glyph's stroke bytes into buffer (kGlyphBufferSize bytes); answers the number of points, 0 when
    // the font has no glyph for the code, -1 for an invalid index of a two-byte font.
    virtual int Glyph(int code, unsigned char* buffer);
    // For codes 32..127: the glyph and its advance (the design width without packed records).
    virtual int PackedGlyph(int code, int* advance, unsigned char* buffer);
    // Glyph read in encoding `mode`, the data's own mode (whatever the header set) put back after.
    int GlyphInMode(int code, unsigned char* buffer, int mode);
    virtual void Close();

    void SetEncoding(int mode);          // accepts -1, 0, 1, 2, 3, 8 and 9
    virtual int GlyphIndex(int code) const;   // by the encoding mode; -1 for an unknown mode or bad code
    static int AsciiToJis(int code);

    std::uint32_t FormatFlags() const { return m_flags; }
    std::uint32_t Kind() const { return m_flags & kKindMask; }
    int EncodingMode() const { return m_encoding; }
    std::int32_t DesignWidth() const { return m_designWidth; }
    std::int32_t DesignHeight() const { return m_designHeight; }
    std::int32_t BaselineOffset() const { return m_baseline; }
    const KString& Path() const { return m_path; }
    int referenceCount = 0;              // KgeoFont handles sharing this data

protected:
    // The JIS code of a character by modes 0 to 3; false when the code does not convert.
    bool ToJis(int code, std::uint32_t* jis) const;
    static std::uint32_t ReadBe32(const unsigned char* p);
    std::FILE* OpenRead(const char* path);

    int m_inMemory = 0;
    std::FILE* m_file = nullptr;
    long m_fileSize = 0;
    std::uint32_t m_flags = 0;
    std::int32_t m_directorySize = 0;    // as the header says (a negative size read as 0)
    std::int32_t m_strokeSize = 0;       // as the header says (a negative size read as 0)
    int m_encoding = 1;
    std::int32_t m_designWidth = 0;
    std::int32_t m_designHeight = 0;
    std::int32_t m_baseline = 0;
    KString m_path;

private:
    int CopyStrokes(std::uint32_t offset, std::uint32_t length, unsigned char* buffer);
    long StrokeBase() const { return kDirectoryOffset + m_directorySize; }

    std::vector<unsigned char> m_directory;   // the directory bytes the file holds (may be fewer than said)
    std::vector<unsigned char> m_strokes;     // in-memory mode: the stroke bytes the file holds
};
