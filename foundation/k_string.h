// KString: the byte string that every subsystem passes around (names, paths, messages, values read from
// resource files and databases). Text is a byte sequence in the process code set: ASCII or Japanese text
// in which a character may take two bytes; every search that returns a position is double-byte aware, so
// a match never starts on the second byte of a two-byte character (byte kinds: foundation/k_mb_code_set.h).
//
// Invariants: `text` is null only after Shrink of an empty string or construction with a negative size;
// otherwise it is NUL-terminated inside a block of `capacity` bytes from the string heap. Blocks grow
// exactly (new length + 1), never by doubling. Allocation failure pushes message 513 (severity 4) on the
// error stack and leaves the string without text; nothing is thrown. An operation given a pointer into the
// string's own text behaves as if that text had been copied first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

class KString {
public:
    KString();                                   // empty text in a fresh 1-byte block
    KString(const char* text);                   // copy; null gives the empty text
    KString(const char* text, int n);            // copy of at most n bytes
    explicit KString(int size);                  // empty text in a block of size bytes (0 asks for 1);
                                                 // negative: no block, null text
    KString(const char* a, const char* b, int na = 0, int nb = 0);  // concatenation; a count of 0 means
                                                                    // the whole text; null counts as empty
    KString(const KString& a, const KString& b);  // concatenation by stored lengths
    KString(const KString& other);
    KString(KString&& other) noexcept;
    ~KString();

    KString& operator=(const KString& other);
    KString& operator=(KString&& other) noexcept;
    KString& operator=(const char* text);

    // Copy at most n bytes of text (stopping at its NUL); null or n <= 0 gives the empty text.
    // Returns 1, or 0 after an allocation failure (the string then has no text).
    int Assign(const char* text, int n);
    int Assign(const char* text);
    int Assign(const KString& other);
    int AssignCStr(const char* text);

    // KString objects made with `new` live in the string heap; a failed allocation gives null.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // The text (null when the string has none), its stored length and the size of its block.
    const char* Text() const { return text_; }
    char* Text() { return text_; }
    int Length() const { return length_; }
    int Capacity() const { return capacity_; }

    // Growth and editing. The Append forms return 1 (0 after an allocation failure); a null text appends
    // nothing.
    int Append(const char* text, int n);
    int Append(const char* text);
    int Append(const KString& other);
    int AppendChar(char c);
    int AppendLong(std::int32_t value);
    int AppendULong(std::uint32_t value);
    int AppendUShort(std::uint32_t value);       // low 16 bits, unsigned
    int AppendDouble(double value);              // "%.10g"
    int AppendFloat(float value);                // widened to double, "%g"
    KString& operator+=(const char* text);
    KString& operator+=(const KString& other);
    KString& operator+=(char c);
    KString& operator+=(std::int32_t value);
    KString& operator+=(std::uint32_t value);
    KString& operator+=(double value);
    KString operator+(const char* text) const;
    KString operator+(const KString& other) const;

    // Replaces count bytes at pos (count clipped to the end) by text. 0 on success, -1 when pos is not a
    // position inside the text (or the block cannot grow).
    int Replace(int pos, int count, const char* text);
    // Room for n bytes of text: 0 when the block already has it (nothing done), 1 after growing.
    int Reserve(int n);
    // length := byte count of the text (0 without text); returns the new length.
    int UpdateLength();
    // Recomputes the length; an empty text gives up its block, any other moves to a block of exactly
    // length + 1 bytes. Returns 1.
    int Shrink();
    // Removes leading and trailing blanks and tabs; 1 when something was removed.
    int Trim();
    // Case change of the single-byte characters (bytes of two-byte characters are left alone); 0 when
    // there is no text, else 1.
    int ToUpper();
    int ToLower();
    // At most n bytes from pos; empty when there is no text, n <= 0 or pos is not inside the text.
    KString Mid(int pos, int n) const;
    // The byte at i when 0 <= i < capacity - 1, else a shared empty text.
    const char* CharAt(int i) const;

    // Searches (byte offsets; double-byte aware).
    // First offset >= pos where sub starts on a byte of kind 0 or 1; -1 when none or sub is null;
    // -2 with message 514 when pos is negative or not below the byte count.
    int Find(const char* sub, int pos = 0) const;
    int FindFrom(const char* sub, int pos) const { return Find(sub, pos); }
    // Last offset where sub lies wholly inside the first (byte count - n) bytes; -1 when none;
    // -2 with message 514 when n is negative or not below the byte count.
    int FindLast(const char* sub, int n = 0) const;
    // First offset >= pos holding byte c as a single-byte character; -1 for a bad pos or when absent.
    int FindChar(char c, int pos = 0) const;
    // Last offset <= (length - n - 1) holding byte c as a single-byte character; -1 when absent.
    int FindLastChar(char c, int n = 0) const;

    // Byte-wise equality and order (bytes unsigned); a null text counts as empty. 1 or 0.
    int IsEqual(const char* text) const;
    int IsEqual(const KString& other) const { return IsEqual(other.text_); }
    int IsLess(const char* text) const;
    // 32-bit hash of the text (the ELF symbol hash with bytes taken as signed); 0 without text.
    std::uint32_t Hash() const;
    // strtol of the text in base into out (saturated to 32 bits); 1, or 0 with message 515 when no digit
    // was read.
    int ToLong(std::int32_t* out, int base = 10) const;

private:
    bool allocateBlock(int size);                // replaces the block; false (513 pushed) on failure
    void releaseBlock();
    void concatenate(const char* a, int lengthA, const char* b, int lengthB);
    void setEmptyText();
    bool ownsPointer(const char* p) const;
    int appendFormatted(const char* format, double value);

    char* text_;
    std::int32_t length_;
    std::int32_t capacity_;
};

// Equality of two strings or of a string and a text (null counts as empty): 1 or 0.
int KStringEquals(const KString& a, const KString& b);
int KStringDiffers(const KString& a, const KString& b);
int KStringEqualsText(const KString& s, const char* text);
int KStringDiffersText(const KString& s, const char* text);
inline bool operator==(const KString& a, const KString& b) { return KStringEquals(a, b) != 0; }
inline bool operator==(const KString& a, const char* b) { return KStringEqualsText(a, b) != 0; }
inline bool operator<(const KString& a, const KString& b) { return a.IsLess(b.Text()) != 0; }

std::ostream& KStringToStream(std::ostream& out, const KString& s);
std::ostream& operator<<(std::ostream& out, const KString& s);

// The text pointer of a string (null for a null string object).
const char* KGetFirstWord(const KString* s);

// Helpers on zero-terminated texts. A null text counts as empty.
// Comparison after upper-casing each byte: negative, 0 or positive. KStrNCaseCmp looks at no more than
// n bytes (at least 1).
int KStrCaseCmp(const char* a, const char* b);
int KStrNCaseCmp(const char* a, const char* b, int n);
void KStrToLower(char* text);                    // in place, single-byte characters only
int KStrTrim(char* text);                        // blanks and tabs at both ends, in place; 1 when changed
const char* KStrFindLast(const char* text, const char* sub);  // last byte-wise occurrence, or null
char* KgrCopyString(char* dst, const char* src);  // copy, or empty dst when src is null; returns dst
int KgrIsEmptyString(const KString* s);           // 1 when s is null or its text is null or empty
