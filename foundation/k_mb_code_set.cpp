// The process code set, byte kinds, character lengths and character counting of multibyte text.
//
// Byte-kind scan (forward, from the start of the text), keeping a mark:
//   byte < 128                                   -> mark 0, one byte
//   code set 512 and 161..223 (half-width kana)  -> mark 3, one byte
//   code set 513, 142 followed by 161..223       -> mark 3, one byte (the EUC katakana prefix)
//   code set 513, byte >= 128 after mark 3       -> mark 4, one byte (the katakana byte itself)
//   any other byte >= 128                        -> mark 2, two bytes (a two-byte character)
// The kind at pos is 1 when a two-byte step starts at pos, otherwise the mark.
#include "foundation/k_mb_code_set.h"

#include "foundation/k_config.h"
#include "foundation/k_string.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>

namespace {

int cachedCodeSet = 0;                 // 0 until computed
unsigned char charLengths[256];
bool charLengthsFilled = false;

struct ScanStep {
    int mark;
    int size;
};

ScanStep scanStep(const unsigned char* p, int mark, int codeSet)
{
    const unsigned char b = *p;
    if (b < 128)
        return {KMbKindSingle, 1};
    if (codeSet == KMbCodeSetSjis && b >= 161 && b <= 223)
        return {KMbKindKana, 1};
    if (codeSet == KMbCodeSetEuc && b == 142 && p[1] >= 161 && p[1] <= 223)
        return {KMbKindKana, 1};
    if (codeSet == KMbCodeSetEuc && mark == KMbKindKana)
        return {KMbKindEucKana, 1};
    return {KMbKindTrail, 2};
}

bool isPossibleSjisLead(unsigned char b)
{
    return (b >= 128 && b <= 159) || (b >= 224 && b <= 238);
}

} // namespace

int KMbCodeSetFor(const char* klang)
{
    if (!klang)
        return KMbCodeSetPlain;
    // KLANG qualifies when it contains "japan" in any mix of case.
    for (const char* p = klang; *p; ++p) {
        if (KStrNCaseCmp(p, "japan", 5) == 0)
            return KMbCodeSetSjis;
    }
    return KMbCodeSetPlain;
}

int KGetMbCodeSet()
{
    if (cachedCodeSet == 0) {
        cachedCodeSet = KMbCodeSetFor(KGetConfigVar("KLANG"));
        if (cachedCodeSet == KMbCodeSetSjis)
            std::setlocale(LC_CTYPE, "");
        std::setlocale(LC_NUMERIC, "C");
    }
    return cachedCodeSet;
}

void KMbResetCodeSet(int codeSet)
{
    cachedCodeSet = codeSet;
    charLengthsFilled = false;
}

int KMbCharKind(const char* text, int pos)
{
    if (!text || pos < 0)
        return KMbKindSingle;
    const int codeSet = KGetMbCodeSet();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int mark = KMbKindSingle;
    int offset = 0;
    while (offset <= pos) {
        if (bytes[offset] == 0)
            return KMbKindSingle;   // at or past the end of the text: nothing beyond the NUL is read
        const ScanStep step = scanStep(bytes + offset, mark, codeSet);
        if (step.size == 2 && offset == pos)
            return KMbKindLead;
        mark = step.mark;
        if (step.size == 2 && bytes[offset + 1] == 0)
            return offset + 1 == pos ? KMbKindTrail : KMbKindSingle;  // a first byte cut off by the NUL
        offset += step.size;
    }
    return mark;
}

int KMbCharKindBackward(const char* text, int pos)
{
    if (pos < 0)
        return -2;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (bytes[pos] >= 239)
        return -1;
    int start = pos;
    while (start > 0 && isPossibleSjisLead(bytes[start - 1]))
        --start;
    return KMbCharKind(text + start, pos - start);
}

void KMbMapSingleBytes(char* text, int (*map)(int))
{
    const int codeSet = KGetMbCodeSet();
    auto* bytes = reinterpret_cast<unsigned char*>(text);
    int mark = KMbKindSingle;
    for (int offset = 0; bytes[offset] != 0;) {
        const ScanStep step = scanStep(bytes + offset, mark, codeSet);
        if (step.mark == KMbKindSingle)
            bytes[offset] = static_cast<unsigned char>(map(bytes[offset]));
        mark = step.mark;
        if (step.size == 2 && bytes[offset + 1] == 0)
            break;
        offset += step.size;
    }
}

int KMbStrLen(const char* text)
{
    if (!text)
        return 0;
    const int codeSet = KGetMbCodeSet();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int mark = KMbKindSingle;
    int characters = 0;
    for (int offset = 0; bytes[offset] != 0; ++characters) {
        const ScanStep step = scanStep(bytes + offset, mark, codeSet);
        // The 142 prefix and the katakana byte after it make one EUC character.
        if (step.mark == KMbKindEucKana)
            --characters;
        mark = step.mark;
        if (step.size == 2 && bytes[offset + 1] == 0)
            break;
        offset += step.size;
    }
    return characters;
}

void KMbInitCharLengths()
{
    const bool japanese = KGetMbCodeSet() == KMbCodeSetSjis;
    for (int b = 0; b < 256; ++b) {
        if (b <= 126)
            charLengths[b] = 1;
        else if (b == 127 || b == 255)
            charLengths[b] = 0;
        else if (japanese && b >= 161 && b <= 223)
            charLengths[b] = 1;
        else
            charLengths[b] = 2;
    }
    charLengthsFilled = true;
}

int KMbCharLength(unsigned char firstByte)
{
    if (!charLengthsFilled)
        KMbInitCharLengths();
    return charLengths[firstByte];
}

int KMbChar::Read(std::istream& in)
{
    count = 0;
    const int c = in.get();
    if (c == std::char_traits<char>::eof() || !in)
        return 0;
    first = static_cast<unsigned char>(c);
    count = KMbCharLength(first);
    if (count == 2) {
        const int d = in.get();
        if (d == std::char_traits<char>::eof() || !in)
            count = 0;
        else
            second = static_cast<unsigned char>(d);
    }
    return count;
}

void KMbChar::Write(std::ostream& out) const
{
    if (count >= 1)
        out.put(static_cast<char>(first));
    if (count == 2)
        out.put(static_cast<char>(second));
}

int KGetSystemLanguage()
{
    const char* lang = KGetConfigVar("LANG");
    if (!lang)
        return 0;   // no system default language to fall back on here
    for (const char* name : {"japanese", "ja", "Japan"}) {
        if (KStrCaseCmp(lang, name) == 0)
            return 1;
    }
    if (KStrNCaseCmp(lang, "Ja_JP", 5) == 0)
        return 1;
    if (KStrCaseCmp(lang, "korean") == 0 || KStrCaseCmp(lang, "ko_KR") == 0)
        return 2;
    if (KStrCaseCmp(lang, "chinese") == 0 || KStrCaseCmp(lang, "zh_CN") == 0)
        return 3;
    return 0;
}
