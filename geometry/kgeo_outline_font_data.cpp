// Reading outline fonts: both index tables at load, one contour stream per glyph request.
#include "geometry/kgeo_outline_font_data.h"

#include <cstring>

namespace {

constexpr std::uint32_t kSecondFileRow = 0x5000;   // JIS codes from here live in the ".vf2" file
constexpr int kRowLength = 94;
// Linear number of the first cell of a file, so subtracting it makes that cell index 0: row 0x21
// times 94 plus cell 0x21 is 3102 + 33 = 3135.
constexpr int kFirstFileBase = 0x21 * kRowLength + 0x21;    // 3135
constexpr int kSecondFileBase = 0x50 * kRowLength + 0x21;   // 7553
constexpr std::uint32_t kEndValue = 1023;
constexpr int kValueBits = 10;
constexpr int kMaxWords = KgeoVectorFontData::kGlyphBufferSize / 4;

// Copies with memcpy because the byte buffer need not be aligned for 32-bit access; words land in
// the byte order of the host.
void storeWord(unsigned char* buffer, int i, std::uint32_t word)
{
    std::memcpy(buffer + 4 * i, &word, 4);
}

}  // namespace

// m_encoding has to be set before any glyph lookup. The result of Load is dropped here, so a
// failed open shows only in the kind.
KgeoOutlineFontData::KgeoOutlineFontData(const char* path, int inMemory, int encoding)
{
    m_inMemory = inMemory;
    m_encoding = encoding;
    Load(path);
}

KgeoOutlineFontData::~KgeoOutlineFontData()
{
    KgeoOutlineFontData::Close();
}

// Resetting the whole record nulls the file pointer, which makes a second close harmless, and
// drops the index table.
void KgeoOutlineFontData::CloseIndexFile(IndexFile* f)
{
    if (f->file)
        std::fclose(f->file);
    *f = IndexFile();
}

void KgeoOutlineFontData::Close()
{
    CloseIndexFile(&m_first);
    CloseIndexFile(&m_second);
    KgeoVectorFontData::Close();
}

bool KgeoOutlineFontData::OpenIndexFile(const char* path, IndexFile* out)
{
    // m_fileSize is one member shared by both opens, so the size is copied before the other file
    // is opened. On failure the file may stay open in out; Load closes it.
    out->file = OpenRead(path);
    out->size = m_fileSize;
    if (!out->file)
        return false;
    unsigned char bytes[4 * kIndexEntries];
    // The two header bytes go into the same array and are overwritten by the table that follows
    // them.
    if (std::fread(bytes, 1, 2, out->file) != 2 || std::fread(bytes, 1, sizeof bytes, out->file) != sizeof bytes)
        return false;
    out->index.resize(kIndexEntries);
    for (int i = 0; i < kIndexEntries; ++i) {
        const unsigned char* p = bytes + 4 * i;
        // Put together byte by byte, so the result does not depend on the host's byte order. FF FF
        // FF FF becomes -1, which Decode rejects as absent.
        out->index[i] = static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8)
                                                  | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24));
    }
    return true;
}

int KgeoOutlineFontData::Load(const char* path)
{
    m_path.Assign(path);
    if (m_first.file || m_second.file) {
        const int encoding = m_encoding;   // a reload keeps the mode the font was opened with
        Close();
        m_encoding = encoding;
    }
    const KString first(path, ".vf1");
    const KString second(path, ".vf2");
    // Both files or neither: if the second fails, the first is closed as well.
    if (!OpenIndexFile(first.Text(), &m_first) || !OpenIndexFile(second.Text(), &m_second)) {
        // A font that does not load stays of kind 0, so that no caller takes it for an outline font.
        CloseIndexFile(&m_first);
        CloseIndexFile(&m_second);
        return -1;
    }
    m_flags = kOutlineKind;
    m_designWidth = m_designHeight = kDesignSize;
    m_baseline = 0;
    m_directorySize = kIndexEntries;
    return static_cast<int>(kOutlineKind);
}

int KgeoOutlineFontData::GlyphIndex(int code) const
{
    // In mode -1 the code already is the index and no JIS conversion takes place.
    if (m_encoding == -1)
        return static_cast<int>(static_cast<std::uint32_t>(code) & 0xffff);
    std::uint32_t jis = 0;
    if (!ToJis(code, &jis))
        return -1;
    // JIS 0x3021 gives 48 * 94 + 33 = 4545; less 3135 that is index 1410, the start of the 16th
    // row of the first file.
    const int d = static_cast<int>((jis >> 8) * kRowLength + (jis & 0xff));
    return (d - (jis >= kSecondFileRow ? kSecondFileBase : kFirstFileBase)) & 0xffff;
}

bool KgeoOutlineFontData::NextValue(IndexFile& f, std::uint32_t* value)
{
    // Fewer than 10 bits are left here, so one 16-bit word is always enough and the buffer never
    // holds more than 25 bits. From empty: 16 bits in, 10 out, 6 left; the next call refills to 22
    // and leaves 12; the third needs no read.
    if (m_bitCount < kValueBits) {
        unsigned char word[2];
        if (std::fread(word, 1, 2, f.file) != 2)
            return false;
        m_bitBuffer = (m_bitBuffer << 16) | word[0] | (std::uint32_t(word[1]) << 8);
        m_bitCount += 16;
    }
    m_bitCount -= kValueBits;
    *value = (m_bitBuffer >> m_bitCount) & 0x3ff;
    m_bitBuffer &= (1u << m_bitCount) - 1;
    return true;
}

int KgeoOutlineFontData::Decode(IndexFile& f, std::int32_t entry, unsigned char* buffer)
{
    if (entry < 0 || kStreamBase + entry >= f.size || std::fseek(f.file, kStreamBase + entry, SEEK_SET) != 0)
        return 0;
    // The bit state lives in members, so leftovers of the previous glyph must be cleared before
    // the first value is read.
    m_bitBuffer = 0;
    m_bitCount = 0;
    int count = 0;
    bool previousWasEnd = false;
    std::uint32_t x = 0, y = 0;
    // One word is kept free for the terminating 0.
    while (count < kMaxWords - 1 && NextValue(f, &x) && NextValue(f, &y)) {
        const bool isEnd = x == kEndValue && y == kEndValue;
        // The second of two end pairs stops the loop before it is stored; the first stays in the
        // buffer. A stream A, B, end, end gives A, B, end, 0 and the count 3.
        if (isEnd && previousWasEnd)
            break;
        storeWord(buffer, count++, (x << 16) | y);
        previousWasEnd = isEnd;
    }
    storeWord(buffer, count, 0);
    return count;
}

int KgeoOutlineFontData::Glyph(int code, unsigned char* buffer)
{
    const int index = GlyphIndex(code);
    // The masked index can reach 65535 while the table has 4418 entries, so this test must come
    // before f.index is read.
    if (index <= 0 || index >= kIndexEntries)
        return 0;
    std::uint32_t jis = 0;
    // Converted again because the index alone does not tell the file: both files number their
    // cells from 0. In mode -1 the first file is used.
    if (m_encoding != -1 && !ToJis(code, &jis))
        return 0;
    IndexFile& f = (m_encoding != -1 && jis >= kSecondFileRow) ? m_second : m_first;
    if (!f.file)
        return 0;
    return Decode(f, f.index[index], buffer);
}
