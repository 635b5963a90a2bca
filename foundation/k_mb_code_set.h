// The process code set and the classification of bytes in multibyte text.
// Texts are bytes in the code set of the design system: 512 for Japanese text in Shift-JIS (chosen when
// KLANG contains "japan" in any case), 256 for text without Japanese rules. 513 (Japanese in EUC) is
// honoured by the classification and conversions but never chosen. In every code set a byte of 128 or more
// that is not half-width katakana starts a two-byte character.
#pragma once

#include <cstdint>
#include <iosfwd>

enum : int {
    KMbCodeSetPlain = 256,
    KMbCodeSetSjis = 512,
    KMbCodeSetEuc = 513,
};

// Byte kinds: what the byte at a position is.
enum : int {
    KMbKindSingle = 0,      // a single-byte character (below 128)
    KMbKindLead = 1,        // the first byte of a two-byte character
    KMbKindTrail = 2,       // the second byte of a two-byte character
    KMbKindKana = 3,        // half-width katakana (Shift-JIS 161-223), or the 142 prefix of EUC katakana
    KMbKindEucKana = 4,     // EUC only: the katakana byte after a 142 prefix
};

// The cached process code set; computed from KLANG on the first call (which also sets LC_CTYPE to the
// user's locale for Japanese and LC_NUMERIC to "C").
int KGetMbCodeSet();
// The code set a KLANG value selects (null: unset).
int KMbCodeSetFor(const char* klang);
// Sets the cached code set; 0 forgets it, so that the next KGetMbCodeSet looks at KLANG again. For tests,
// which also use it to reach the EUC code set 513 that KLANG never selects.
void KMbResetCodeSet(int codeSet = 0);

// Kind of the byte at pos, by scanning text from its start. Positions at or beyond the terminating NUL
// are never read past: the NUL and what follows count as kind 0 (unless a lead byte just before the NUL
// makes it a second byte).
int KMbCharKind(const char* text, int pos);
inline int KMbGetCharKind(const char* text, int pos) { return KMbCharKind(text, pos); }
// The same answer for Shift-JIS text, found by stepping back from pos over possible first bytes; -1 when
// the byte at pos is 239 or more, -2 for a negative pos.
int KMbCharKindBackward(const char* text, int pos);

// Applies map (toupper, tolower) to every single-byte character of text in place, in one pass; bytes of
// two-byte characters and katakana are left alone.
void KMbMapSingleBytes(char* text, int (*map)(int));

// Number of characters of a text by the byte kinds of the process code set (a two-byte character counts
// once); 0 for null.
int KMbStrLen(const char* text);

// Bytes per character by first byte: 1 for 0-126, 0 for 127 and 255, 2 for 128-254 except half-width
// katakana (161-223) in code set 512, which are 1. KMbInitCharLengths fills the table for the current code
// set; KMbCharLength fills it on first use when nobody has.
void KMbInitCharLengths();
int KMbCharLength(unsigned char firstByte);

// One character read from or written to a byte stream by the length table.
struct KMbChar {
    int count = 0;              // 0 (nothing read), 1 or 2
    unsigned char first = 0;
    unsigned char second = 0;

    int Read(std::istream& in);     // returns count; 0 at end of stream or on a failed read
    void Write(std::ostream& out) const;
};

// 1 Japanese, 2 Korean, 3 Chinese, 0 other, from the configuration variable LANG.
int KGetSystemLanguage();
