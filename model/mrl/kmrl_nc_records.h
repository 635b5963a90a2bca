// The value records of the NC formats (kmrl_formats.h): how blocks are numbered (KmrlSeqNumber), how
// coordinates are written (KmrlCoordFormat), the codes a program is written with (KmrlCodeTable) and four
// settings (KmrlFormatWords). They are no objects of their own: each lives inside its format, is stored in
// the format's image and, once the format has set itself as the record's owner, marks the format modified
// whenever a setter stores a value. Setters check what they take; a refused value is reported (21220 a
// text that is not printable, 21221 a bad digit pattern, 21224 a bad range) and the member keeps its
// value. Stored forms, big-endian, strings as u16 L counting the zero (0 for none) and L bytes:
//
//   KmrlSeqNumber    prefix, digits (strings); start, step, last (u16); flags a, b (u8); mode (i32)
//   KmrlCoordFormat  mode (i16); flags a, b (u8); digits, x letter, y letter (strings); factor (i32);
//                    resolution (IEEE single); options 1, 2 (i16); option 3 (i32); options 4, 5 (i16)
//   KmrlCodeTable    codes 1-5 (strings); extra codes (u32 count n, n strings); codes 6-17 (strings)
//   KmrlFormatWords  words 1-4 (i16)
//
// Reading a record replaces every member by the stored one (a stored length of 0 gives no string) and the
// extra codes by the stored items. Flags and mode have no meaning here and are kept as stored.
#pragma once

#include "model/layout/klay_string.h"
#include "model/mrl/kmrl_string_array.h"

#include <array>
#include <cstdint>
#include <tuple>

class PkArchive;
class PkObject;

// What the records share: the owner they mark.
class KmrlRecordOwner {
public:
    void SetOwner(PkObject* owner) { m_owner = owner; }
    PkObject* Owner() const { return m_owner; }

protected:
    // Marks the owner modified when there is one.
    void Changed() const;

private:
    PkObject* m_owner = nullptr;
};

// Numbering of NC blocks. A new record: prefix "N", digits "000", start 1, step 1, last 999, flags and
// mode 0.
class KmrlSeqNumber : public KmrlRecordOwner {
public:
    KmrlSeqNumber();

    int SetPrefix(const char* text);        // printable text, else 21220
    int SetDigits(const char* text);        // a digit pattern (KmrlNumberFormatIsValid), else 21221
    int SetStart(std::uint16_t n);          // at most last, else 21224
    int SetStep(std::uint16_t n);           // at most last - start, else 21224
    int SetLast(std::uint16_t n);           // at least start, else 21224
    void SetMode(std::int32_t n);
    // Takes prefix, digits, start, step, last and mode (not the flags) and marks the owner. 1.
    int CopyFrom(const KmrlSeqNumber& other);
    // Frees the characters of prefix and digits.
    void Release();

    const KlayString& Prefix() const { return m_prefix; }
    const KlayString& Digits() const { return m_digits; }
    std::uint16_t Start() const { return m_start; }
    std::uint16_t Step() const { return m_step; }
    std::uint16_t Last() const { return m_last; }
    std::int32_t Mode() const { return m_mode; }

    // The stored listing (kmrl_members.h).
    auto Members() { return std::tie(m_prefix, m_digits, m_start, m_step, m_last, m_flagA, m_flagB, m_mode); }

private:
    KlayString m_prefix;
    KlayString m_digits;
    std::uint16_t m_start = 1;
    std::uint16_t m_step = 1;
    std::uint16_t m_last = 999;
    std::uint8_t m_flagA = 0;
    std::uint8_t m_flagB = 0;
    std::int32_t m_mode = 0;
};

// How coordinates are written. A new record: mode 0, digits "000.000", letters "X" and "Y", factor 1,
// resolution 0.001, options 1, 2, 0, 1, 0, flags 0.
class KmrlCoordFormat : public KmrlRecordOwner {
public:
    KmrlCoordFormat();

    void SetMode(std::int16_t n);
    int SetDigits(const char* text);        // a digit pattern, else 21221
    // Stores a resolution from 0 to 1 and answers 1; anything else (NaN too) answers 0 without a message.
    int SetResolution(float x);
    void SetOption1(std::int16_t n);
    void SetOption2(std::int16_t n);
    void SetOption3(std::int32_t n);
    void SetOption4(std::int16_t n);
    void SetOption5(std::int16_t n);
    // Takes every member but the two flags and marks the owner. 1.
    int CopyFrom(const KmrlCoordFormat& other);
    // Frees the characters of digits and both letters.
    void Release();

    std::int16_t Mode() const { return m_mode; }
    const KlayString& Digits() const { return m_digits; }
    const KlayString& XLetter() const { return m_xLetter; }
    const KlayString& YLetter() const { return m_yLetter; }
    std::int32_t Factor() const { return m_factor; }
    float Resolution() const { return m_resolution; }
    std::int16_t Option1() const { return m_option1; }
    std::int16_t Option2() const { return m_option2; }
    std::int32_t Option3() const { return m_option3; }
    std::int16_t Option4() const { return m_option4; }
    std::int16_t Option5() const { return m_option5; }

    auto Members()
    {
        return std::tie(m_mode, m_flagA, m_flagB, m_digits, m_xLetter, m_yLetter, m_factor, m_resolution, m_option1,
                        m_option2, m_option3, m_option4, m_option5);
    }

private:
    template <class T>
    void Store(T& member, T value);

    std::int16_t m_mode = 0;
    std::uint8_t m_flagA = 0;
    std::uint8_t m_flagB = 0;
    KlayString m_digits;
    KlayString m_xLetter;
    KlayString m_yLetter;
    std::int32_t m_factor = 1;
    float m_resolution = 0.001f;
    std::int16_t m_option1 = 1;
    std::int16_t m_option2 = 2;
    std::int32_t m_option3 = 0;
    std::int16_t m_option4 = 1;
    std::int16_t m_option5 = 0;
};

// The codes of a code table, in stored order around the extra codes (which follow code 5), with the
// standard codes a new table holds.
enum class KmrlCode : int {
    EndOfBlock,         // "*"
    Code2,              // "%"
    Code3,              // "#"
    Code4,              // " "
    Code5,              // ""
    Draw,               // "D01"
    Move,               // "D02"
    Flash,              // "D03"
    Linear,             // "G01"
    DrillCycle,         // none
    CycleCancel,        // none
    Clockwise,          // "G02"
    CounterClockwise,   // "G03"
    ProgramStop,        // "M00"
    OptionalStop,       // "M01"
    ProgramEnd,         // "M02"
    ProgramEndRewind,   // "M30"
};
inline constexpr int KmrlCodeCount = 17;

// The codes an NC program is written with, and a list of extra codes (eight blanks in a new table).
class KmrlCodeTable : public KmrlRecordOwner {
public:
    static constexpr int kNewExtraCodes = 8;

    KmrlCodeTable();

    // Stores a printable code (null clears it), else 21220.
    int SetCode(KmrlCode code, const char* text);
    // Takes the codes and the extra codes and marks the owner. 1.
    int CopyFrom(const KmrlCodeTable& other);
    // Frees every code and empties the extra codes, giving back their storage.
    void Release();

    const KlayString& Code(KmrlCode code) const { return m_codes[static_cast<std::size_t>(code)]; }
    const KmrlStringArray& ExtraCodes() const { return m_extraCodes; }

    auto Members()
    {
        auto& c = m_codes;
        return std::tie(c[0], c[1], c[2], c[3], c[4], m_extraCodes, c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12],
                        c[13], c[14], c[15], c[16]);
    }

private:
    friend void KmrlReadCodeTable(PkArchive& archive, KmrlCodeTable& record);

    std::array<KlayString, KmrlCodeCount> m_codes;
    KmrlStringArray m_extraCodes;
};

// Four settings of a format. A new record: 0, 0, 256, 0.
class KmrlFormatWords : public KmrlRecordOwner {
public:
    void SetWord1(std::int16_t n);
    void SetWord2(std::int16_t n);
    int SetWord3(std::int16_t n);           // not 0, else 21224
    void SetWord4(std::int16_t n);
    // Takes the four words and marks the owner. 1.
    int CopyFrom(const KmrlFormatWords& other);

    const std::array<std::int16_t, 4>& Words() const { return m_words; }

    auto Members() { return std::tie(m_words[0], m_words[1], m_words[2], m_words[3]); }

private:
    void Store(int k, std::int16_t n);

    std::array<std::int16_t, 4> m_words{0, 0, 256, 0};
};

void KmrlWriteSeqNumber(PkArchive& archive, KmrlSeqNumber& record);
void KmrlReadSeqNumber(PkArchive& archive, KmrlSeqNumber& record);
void KmrlWriteCoordFormat(PkArchive& archive, KmrlCoordFormat& record);
void KmrlReadCoordFormat(PkArchive& archive, KmrlCoordFormat& record);
void KmrlWriteCodeTable(PkArchive& archive, KmrlCodeTable& record);
// Empties the extra codes before it reads the stored ones.
void KmrlReadCodeTable(PkArchive& archive, KmrlCodeTable& record);
void KmrlWriteFormatWords(PkArchive& archive, KmrlFormatWords& record);
void KmrlReadFormatWords(PkArchive& archive, KmrlFormatWords& record);

// The records as members of a format's stored listing (kmrl_members.h).
inline void KmrlReadMember(PkArchive& archive, KmrlSeqNumber& record) { KmrlReadSeqNumber(archive, record); }
inline void KmrlWriteMember(PkArchive& archive, KmrlSeqNumber& record) { KmrlWriteSeqNumber(archive, record); }
inline void KmrlReleaseMember(KmrlSeqNumber& record) { record.Release(); }
inline void KmrlCopyMember(KmrlSeqNumber& to, const KmrlSeqNumber& from) { to.CopyFrom(from); }
inline void KmrlReadMember(PkArchive& archive, KmrlCoordFormat& record) { KmrlReadCoordFormat(archive, record); }
inline void KmrlWriteMember(PkArchive& archive, KmrlCoordFormat& record) { KmrlWriteCoordFormat(archive, record); }
inline void KmrlReleaseMember(KmrlCoordFormat& record) { record.Release(); }
inline void KmrlCopyMember(KmrlCoordFormat& to, const KmrlCoordFormat& from) { to.CopyFrom(from); }
inline void KmrlReadMember(PkArchive& archive, KmrlCodeTable& record) { KmrlReadCodeTable(archive, record); }
inline void KmrlWriteMember(PkArchive& archive, KmrlCodeTable& record) { KmrlWriteCodeTable(archive, record); }
inline void KmrlReleaseMember(KmrlCodeTable& record) { record.Release(); }
inline void KmrlCopyMember(KmrlCodeTable& to, const KmrlCodeTable& from) { to.CopyFrom(from); }
inline void KmrlReadMember(PkArchive& archive, KmrlFormatWords& record) { KmrlReadFormatWords(archive, record); }
inline void KmrlWriteMember(PkArchive& archive, KmrlFormatWords& record) { KmrlWriteFormatWords(archive, record); }
inline void KmrlReleaseMember(KmrlFormatWords&) {}
inline void KmrlCopyMember(KmrlFormatWords& to, const KmrlFormatWords& from) { to.CopyFrom(from); }
