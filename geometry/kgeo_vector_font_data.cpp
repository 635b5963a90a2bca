// Reading stroke fonts: the header, the directory (kept as the file's bytes), the stroke data in memory
// or from the open file, and the mapping of character codes to glyph indices.
#include "geometry/kgeo_vector_font_data.h"

#include <algorithm>
#include <cstring>

#include "foundation/k_mb_convert.h"

namespace {

// Loads a stroke font and copies out the strokes of single characters. Load reads the big-endian
// header, then the directory, and either reads the strokes into memory and closes the file or
// leaves it open for later reads. Glyph turns a code into a directory entry, directly for
// single-byte fonts and through GlyphIndex for two-byte ones, and CopyStrokes fetches the bytes
// that the entry points to. The encoding mode is shared state that steers GlyphIndex; a font's
// header may replace the one the caller gave.
constexpr int kFlagsOffset = 16;
constexpr int kDesignWidthOffset = 20;
constexpr int kDesignHeightOffset = 24;
constexpr int kBaselineOffsetOffset = 28;
constexpr int kDirectorySizeOffset = 32;
constexpr int kStrokeSizeOffset = 36;
constexpr std::uint32_t kEncodingOverrideBit = 0x2;
constexpr std::uint32_t kEncodingBits = 0xfff8;
constexpr int kJisRowLength = 100;      // JIS fonts: rows of 100 entries from 0x2121
constexpr int kJisBase = 0x2121 / 256 * kJisRowLength + 0x21;   // 3333
constexpr int kRow96Base = 0x3d00;      // Korean and Chinese fonts: rows of 96 from 0xA1A1 at index 1
constexpr int kPackedRecordSize = 5;

// Printable ASCII symbols to their JIS X 0208 codes (digits and letters are code + 0x2300).
std::uint32_t asciiSymbolToJis(int code)
{
    static constexpr struct {
        unsigned char ascii;
        std::uint16_t jis;
    } kSymbols[] = {
        {0x21, 0x212a}, {0x22, 0x216d}, {0x23, 0x2174}, {0x24, 0x2170}, {0x25, 0x2173}, {0x26, 0x2175},
        {0x27, 0x2147}, {0x28, 0x214a}, {0x29, 0x214b}, {0x2a, 0x2176}, {0x2b, 0x215c}, {0x2c, 0x2124},
        {0x2d, 0x215d}, {0x2e, 0x2125}, {0x2f, 0x213f}, {0x3a, 0x2127}, {0x3b, 0x2128}, {0x3c, 0x2163},
        {0x3d, 0x2161}, {0x3e, 0x2164}, {0x3f, 0x2129}, {0x40, 0x2177}, {0x5b, 0x214e}, {0x5c, 0x216f},
        {0x5d, 0x214f}, {0x5e, 0x2130}, {0x5f, 0x2132}, {0x60, 0x212e}, {0x7b, 0x2150}, {0x7c, 0x2143},
        {0x7d, 0x2151}, {0x7e, 0x2141},
    };
    for (const auto& s : kSymbols) {
        if (s.ascii == code)
            return s.jis;
    }
    // Of the codes AsciiToJis passes on, only the space has no table entry; it becomes 0x2121,
    // which is glyph index 0.
    return 0x2121;
}

}  // namespace

KgeoVectorFontData::KgeoVectorFontData(const char* path, int inMemory, int encoding)
    : m_inMemory(inMemory), m_encoding(encoding)
{
    Load(path);
}

KgeoVectorFontData::~KgeoVectorFontData()
{
    // The qualified name binds the call to this class's own Close.
    KgeoVectorFontData::Close();
}

std::uint32_t KgeoVectorFontData::ReadBe32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::FILE* KgeoVectorFontData::OpenRead(const char* path)
{
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    m_fileSize = 0;
    // When the size cannot be found it stays 0, and Load then takes the directory as empty instead
    // of relying on the header's sizes.
    if (file && std::fseek(file, 0, SEEK_END) == 0) {
        m_fileSize = std::max(0L, std::ftell(file));
        std::rewind(file);
    }
    return file;
}

void KgeoVectorFontData::Close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_fileSize = 0;
    m_directory.clear();
    m_directory.shrink_to_fit();
    m_strokes.clear();
    m_strokes.shrink_to_fit();
    m_inMemory = 0;
    m_flags = 0;
    m_directorySize = m_strokeSize = 0;
    m_designWidth = m_designHeight = m_baseline = 0;
    m_encoding = -1;
}

int KgeoVectorFontData::Load(const char* path)
{
    m_path.Assign(path);
    if (m_file || !m_strokes.empty()) {
        // Close clears the in-memory flag (a reload reads in file mode); the encoding mode is kept.
        const int encoding = m_encoding;
        Close();
        m_encoding = encoding;
    }
    m_file = OpenRead(path);
    if (!m_file)
        return -1;
    unsigned char header[kHeaderSize];
    if (std::fread(header, 1, kHeaderSize, m_file) != kHeaderSize) {
        std::fclose(m_file);
        m_file = nullptr;
        return -1;
    }
    m_flags = ReadBe32(header + kFlagsOffset);
    m_designWidth = static_cast<std::int32_t>(ReadBe32(header + kDesignWidthOffset));
    m_designHeight = static_cast<std::int32_t>(ReadBe32(header + kDesignHeightOffset));
    m_baseline = static_cast<std::int32_t>(ReadBe32(header + kBaselineOffsetOffset));
    m_directorySize = static_cast<std::int32_t>(ReadBe32(header + kDirectorySizeOffset));
    m_strokeSize = static_cast<std::int32_t>(ReadBe32(header + kStrokeSizeOffset));
    // The font brings its own encoding in bits 3 to 15: low flag bits 0x0a, for instance, give
    // encoding 8. These bits are then cleared, so the flags that Load returns no longer hold them.
    if ((m_flags & kEncodingOverrideBit) && (m_flags & kKindMask) != kTwoByteKind) {
        m_encoding = static_cast<int>(m_flags & kEncodingBits);
        m_flags &= ~kEncodingBits;
    }
    // Sizes from the file are trusted only as far as the file reaches; a negative size is an empty part.
    m_directorySize = std::max(0, m_directorySize);
    m_strokeSize = std::max(0, m_strokeSize);
    const long available = std::max(0L, m_fileSize - kDirectoryOffset);
    // Only the buffer is cut to what the file holds; m_directorySize keeps the header's figure.
    // That is why Glyph tests an index against both.
    const long directoryBytes = std::min<long>(m_directorySize, available);
    m_directory.resize(static_cast<std::size_t>(directoryBytes));
    if (std::fseek(m_file, kDirectoryOffset, SEEK_SET) != 0
        || std::fread(m_directory.data(), 1, m_directory.size(), m_file) != m_directory.size())
        m_directory.clear();
    // With the strokes in memory the file is not needed again, so a null m_file is normal here and
    // does not mean a failed load.
    if (m_inMemory) {
        const long strokeBytes = std::min<long>(m_strokeSize, std::max(0L, m_fileSize - StrokeBase()));
        m_strokes.resize(static_cast<std::size_t>(strokeBytes));
        if (std::fseek(m_file, StrokeBase(), SEEK_SET) != 0
            || std::fread(m_strokes.data(), 1, m_strokes.size(), m_file) != m_strokes.size())
            m_strokes.clear();
        std::fclose(m_file);
        m_file = nullptr;
    }
    return static_cast<int>(m_flags);
}

// Looks up one glyph under another encoding and then puts the font's own back. The mode does not
// pass through SetEncoding's check; one that GlyphIndex cannot handle makes a two-byte font answer
// -1.
int KgeoVectorFontData::GlyphInMode(int code, unsigned char* buffer, int mode)
{
    const int own = m_encoding;
    m_encoding = mode;
    const int count = Glyph(code, buffer);
    m_encoding = own;
    return count;
}

// Any other mode is ignored and the present one stays in force.
void KgeoVectorFontData::SetEncoding(int mode)
{
    if (mode == -1 || (mode >= 0 && mode <= 3) || mode == 8 || mode == 9)
        m_encoding = mode;
}

int KgeoVectorFontData::AsciiToJis(int code)
{
    if (code < 32 || code > 126)
        return 0xffff;
    // Digits and letters keep their order in JIS row 0x23, so a fixed offset is enough: 'A' (0x41)
    // becomes 0x2341.
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
        return code + 0x2300;
    return static_cast<int>(asciiSymbolToJis(code));
}

bool KgeoVectorFontData::ToJis(int code, std::uint32_t* jis) const
{
    const std::uint32_t code16 = static_cast<std::uint32_t>(code) & 0xffff;
    switch (m_encoding) {
    case 0:
        *jis = static_cast<std::uint32_t>(AsciiToJis(static_cast<int>(code16)));
        return true;
    case 1:
        *jis = code16;
        return true;
    case 2: {
        const std::uint16_t sjis = static_cast<std::uint16_t>(code16);
        std::uint16_t out = 0;
        if (KMbSjisToJisSwapped(&sjis, &out) != 0)
            return false;
        *jis = out;
        return true;
    }
    case 3: {
        // The code is split high byte first and closed with a zero byte; the two result bytes are
        // joined again in the same order.
        const unsigned char euc[3] = {static_cast<unsigned char>(code16 >> 8), static_cast<unsigned char>(code16), 0};
        unsigned char out[2] = {0, 0};
        if (KMbEucToJis(euc, out) != 0)
            return false;
        *jis = (std::uint32_t(out[0]) << 8) | out[1];
        return true;
    }
    // Modes -1, 8 and 9 never get here from GlyphIndex, which answers them before it calls ToJis.
    default:
        return false;
    }
}

int KgeoVectorFontData::GlyphIndex(int code) const
{
    const std::uint32_t code16 = static_cast<std::uint32_t>(code) & 0xffff;
    if (m_encoding == -1)
        return static_cast<int>(code16);
    // For example 0xA1A1 gives 161 * 96 + 161 - 15616 = 1, and the next row's 0xA2A1 gives 97.
    if (m_encoding == 8 || m_encoding == 9)
        return static_cast<int>(((code16 >> 8) * 96 + (code16 & 0xff) - kRow96Base) & 0xffff);
    std::uint32_t jis = 0;
    if (!ToJis(code, &jis))
        return -1;
    // For example 0x3021 gives 48 * 100 + 33 - 3333 = 1500. A code below 0x2121 wraps round to a
    // large 16-bit index, which Glyph refuses if the directory has fewer entries.
    return static_cast<int>(((jis >> 8) * kJisRowLength + (jis & 0xff) - kJisBase) & 0xffff);
}

int KgeoVectorFontData::CopyStrokes(std::uint32_t offset, std::uint32_t length, unsigned char* buffer)
{
    // The run must lie inside the stroke data and inside what the file holds.
    const long start = static_cast<long>(offset);
    // Directory entries supply at most a 24-bit offset and an 8-bit length, so this sum fits even
    // a 32-bit long.
    const long end = start + static_cast<long>(length);
    if (start < StrokeBase() || end > StrokeBase() + m_strokeSize)
        return 0;
    if (length == 0)
        return 0;   // an empty glyph (the strokes of a font may be empty, with no storage to copy from)
    if (m_inMemory) {
        // The buffer can be shorter than m_strokeSize when the file ends early, so the first range
        // test alone is not enough.
        if (end - StrokeBase() > static_cast<long>(m_strokes.size()))
            return 0;
        std::memcpy(buffer, m_strokes.data() + (start - StrokeBase()), length);
        return static_cast<int>(length / 2);
    }
    if (!m_file || end > m_fileSize || std::fseek(m_file, start, SEEK_SET) != 0
        || std::fread(buffer, 1, length, m_file) != length)
        return 0;
    return static_cast<int>(length / 2);
}

// Answers half the number of stroke bytes copied, 0 when there is nothing to draw, and -1 when a
// code has no glyph index or a two-byte index lies outside the directory. The buffer must have
// room for 255 bytes, the longest run an entry can state.
int KgeoVectorFontData::Glyph(int code, unsigned char* buffer)
{
    std::size_t entryIndex = 0;
    if (Kind() == kSingleByteKind) {
        if (code < 32 || code > 127)
            return 0;
        if (m_flags & kPackedFlag) {
            int advance = 0;
            return PackedGlyph(code, &advance, buffer);
        }
        entryIndex = static_cast<std::size_t>(code);
    } else {
        const int index = GlyphIndex(code);
        if (index == -1)
            return -1;
        if (Kind() != kTwoByteKind)
            return 0;
        if (index < 0 || index >= m_directorySize / 4)
            return -1;
        entryIndex = static_cast<std::size_t>(index);
    }
    if (4 * entryIndex + 4 > m_directory.size())
        return 0;   // the file ends inside the directory
    const std::uint32_t entry = ReadBe32(m_directory.data() + 4 * entryIndex);
    // The upper 24 bits are an offset from the start of the file and the low 8 bits a length in
    // bytes: entry 0x00100010 means 16 bytes at 0x1000, so the answer is 8.
    return CopyStrokes(entry >> 8, entry & 0xff, buffer);
}

int KgeoVectorFontData::PackedGlyph(int code, int* advance, unsigned char* buffer)
{
    *advance = 0;
    if (code < 32 || code > 127)
        return 0;
    // Glyph hands over to this method only when the packed flag is set, and this method calls
    // Glyph only when it is clear, so the two cannot call each other endlessly.
    if (!(m_flags & kPackedFlag)) {
        *advance = m_designWidth;
        return Glyph(code, buffer);
    }
    // Records are indexed by the code itself and start one byte early: code 65 has bytes 324 to
    // 328, holding a 3-byte offset, the length and the advance.
    const std::size_t at = static_cast<std::size_t>(kPackedRecordSize * code - 1);
    if (at + kPackedRecordSize > m_directory.size())
        return 0;
    const unsigned char* record = m_directory.data() + at;
    const std::uint32_t offset = (std::uint32_t(record[0]) << 16) | (std::uint32_t(record[1]) << 8) | record[2];
    *advance = record[4];
    return CopyStrokes(offset, record[3], buffer);
}
