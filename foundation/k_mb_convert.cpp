// Shift-JIS / EUC-JP / JIS conversions by row-and-cell arithmetic.
//   JIS:  row byte j1 and cell byte j2, both 0x21-0x7E.
//   EUC:  j1 + 0x80, j2 + 0x80.
//   SJIS: s1 = (j1 - 0x21) / 2 + 0x81, plus 0x40 when that passes 0x9F (rows 63-94 use 0xE0-0xEF);
//         s2 = j2 + 0x1F (+1 from 0x7F on) for odd rows, j2 + 0x7E for even rows.
#include "foundation/k_mb_convert.h"

#include "foundation/k_mb_code_set.h"

#include <cstring>

namespace {

bool inRange(unsigned v, unsigned low, unsigned high)
{
    return v >= low && v <= high;
}

bool isAcceptedSjisPair(unsigned char s1, unsigned char s2)
{
    const unsigned v = s1 * 256u + s2;
    if (v <= 0x813E || v > 0xEAAD)
        return false;
    if (inRange(v, 0x823E, 0x824E) || inRange(v, 0x83DE, 0x843E) || inRange(v, 0x84CE, 0x889E) ||
        inRange(v, 0x987F, 0x989E) || inRange(v, 0x9FFE, 0xE03E))
        return false;
    // Second bytes outside 0x40-0xFC would give JIS cells outside 0x21-0x7E.
    return s2 >= 0x40 && s2 <= 0xFC && s2 != 0x7F;
}

bool sjisToJis(unsigned char s1, unsigned char s2, unsigned char& j1, unsigned char& j2)
{
    if (!isAcceptedSjisPair(s1, s2))
        return false;
    const unsigned lead = s1 >= 0xE0 ? s1 - 0x40u : s1;
    unsigned row = (lead - 0x81u) * 2 + 0x21;
    unsigned cell;
    if (s2 >= 0x9F) {
        ++row;
        cell = s2 - 0x7Eu;
    } else {
        cell = s2 - 0x1Fu - (s2 >= 0x80 ? 1u : 0u);
    }
    j1 = static_cast<unsigned char>(row);
    j2 = static_cast<unsigned char>(cell);
    return true;
}

void jisToSjis(unsigned char j1, unsigned char j2, unsigned char& s1, unsigned char& s2)
{
    unsigned lead = ((j1 - 0x21u) >> 1) + 0x81;
    if (lead > 0x9F)
        lead += 0x40;
    unsigned trail;
    if (j1 & 1) {
        trail = j2 + 0x1Fu;
        if (trail >= 0x7F)
            ++trail;
    } else {
        trail = j2 + 0x7Eu;
    }
    s1 = static_cast<unsigned char>(lead);
    s2 = static_cast<unsigned char>(trail);
}

bool isHalfWidthKana(unsigned char b)
{
    return b >= 161 && b <= 223;
}

// Appends bytes to a bounded output; false when they (and a final NUL) would not fit.
class BoundedOutput {
public:
    BoundedOutput(char* dst, int size) : dst_(dst), size_(size < 0 ? 0 : size) {}
    bool Put(unsigned char a) { return put(&a, 1); }
    bool Put(unsigned char a, unsigned char b)
    {
        const unsigned char pair[2] = {a, b};
        return put(pair, 2);
    }
    // Terminates the output; returns the bytes stored including the NUL.
    int Finish()
    {
        dst_[used_] = '\0';
        return used_ + 1;
    }

private:
    bool put(const unsigned char* bytes, int n)
    {
        if (used_ + n + 1 > size_)
            return false;
        std::memcpy(dst_ + used_, bytes, static_cast<std::size_t>(n));
        used_ += n;
        return true;
    }

    char* dst_;
    int size_;
    int used_ = 0;
};

int finishEmpty(char* dst, int dstSize)
{
    if (dstSize < 1)
        return -1;
    dst[0] = '\0';
    return 0;
}

int copyBounded(const char* src, char* dst, int dstSize)
{
    const std::size_t length = std::strlen(src);
    if (dstSize < 1 || length + 1 > static_cast<std::size_t>(dstSize))
        return -1;
    std::memcpy(dst, src, length + 1);
    return static_cast<int>(length);
}

int lengthOf(int storedWithNul)
{
    return storedWithNul > 0 ? storedWithNul - 1 : storedWithNul;
}

// One character of a string conversion: converts the character at p into out and returns the bytes of
// the source it used, or 0 for a bad character or when out has no room left.
using CharacterStep = int (*)(const unsigned char* p, BoundedOutput& out);

int sjisToEucStep(const unsigned char* p, BoundedOutput& out)
{
    if (*p < 128)
        return out.Put(*p) ? 1 : 0;
    if (isHalfWidthKana(*p))
        return out.Put(142, *p) ? 1 : 0;
    unsigned char euc[2];
    if (p[1] == 0 || KMbSjisToEuc(p, euc) != 0 || !out.Put(euc[0], euc[1]))
        return 0;
    return 2;
}

int eucToSjisStep(const unsigned char* p, BoundedOutput& out)
{
    if (*p < 128)
        return out.Put(*p) ? 1 : 0;
    if (*p == 142)
        return (p[1] != 0 && out.Put(p[1])) ? 2 : 0;
    unsigned char sjis[2];
    if (p[1] == 0 || KMbEucToSjis(p, sjis) != 0 || !out.Put(sjis[0], sjis[1]))
        return 0;
    return 2;
}

int convertString(const char* src, char* dst, int dstSize, CharacterStep step)
{
    if (!src || !*src)
        return src ? finishEmpty(dst, dstSize) : -1;
    BoundedOutput out(dst, dstSize);
    for (const auto* p = reinterpret_cast<const unsigned char*>(src); *p;) {
        const int used = step(p, out);
        if (used == 0)
            return -1;
        p += used;
    }
    return out.Finish();
}

} // namespace

int KMbSjisToEuc(const unsigned char* src, unsigned char* dst)
{
    unsigned char j1 = 0;
    unsigned char j2 = 0;
    if (!sjisToJis(src[0], src[1], j1, j2))
        return -1;
    dst[0] = static_cast<unsigned char>(j1 | 0x80);
    dst[1] = static_cast<unsigned char>(j2 | 0x80);
    return 0;
}

int KMbEucToSjis(const unsigned char* src, unsigned char* dst)
{
    if (src[0] <= 160 || src[0] == 255 || src[1] <= 160 || src[1] == 255)
        return -1;
    jisToSjis(src[0] & 0x7F, src[1] & 0x7F, dst[0], dst[1]);
    return 0;
}

int KMbSjisToJisSwapped(const std::uint16_t* src, std::uint16_t* dst)
{
    unsigned char j1 = 0;
    unsigned char j2 = 0;
    if (!sjisToJis(static_cast<unsigned char>(*src >> 8), static_cast<unsigned char>(*src & 0xFF), j1, j2))
        return -1;
    *dst = static_cast<std::uint16_t>(j1 << 8 | j2);
    return 0;
}

int KMbEucToJis(const unsigned char* src, unsigned char* dst)
{
    if (src[0] > 160) {
        dst[0] = src[0] & 0x7F;
        dst[1] = src[1] & 0x7F;
    } else if (src[0] == 142) {
        if (!isHalfWidthKana(src[1]))
            return -1;
        dst[0] = src[1];
        dst[1] = 0;
    } else if (src[0] == 143) {
        dst[0] = src[1];
        dst[1] = src[1] ? src[2] : 0;
    } else {
        dst[0] = src[0];
        dst[1] = 0;
    }
    return 0;
}

int KMbSjisToEucString(const char* src, char* dst, int dstSize)
{
    return convertString(src, dst, dstSize, sjisToEucStep);
}

int KMbEucToSjisString(const char* src, char* dst, int dstSize)
{
    return convertString(src, dst, dstSize, eucToSjisStep);
}

int KMbFromSjis(const char* src, char* dst, int dstSize)
{
    if (!src || !dst)
        return -1;
    if (KGetMbCodeSet() == KMbCodeSetEuc)
        return lengthOf(KMbSjisToEucString(src, dst, dstSize));
    return copyBounded(src, dst, dstSize);
}

int KMbToSjis(const char* src, char* dst, int dstSize)
{
    if (!src || !dst)
        return -1;
    if (KGetMbCodeSet() == KMbCodeSetEuc)
        return lengthOf(KMbEucToSjisString(src, dst, dstSize));
    return copyBounded(src, dst, dstSize);
}
