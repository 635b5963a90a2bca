// Numbers of the runtime: small integers in the word, long integers of 16-bit digits, single floats in
// the cell and doubles (ksch_object.h). This file gives their conversions, the multi-word arithmetic the
// runtime needs (conversion, comparison, multiply-and-add by a small number, division), the division
// used for rational literals, the parser of numeric literals and the formatting of numbers as text.
// General arithmetic is not part of the runtime; primitives supply it.
#pragma once

#include "scheme/ksch_object.h"

#include <cstdint>
#include <string>
#include <vector>

// A long integer taken out of its cell: sign 0 or 1, digits least significant first. A count of 0 is
// the value 0 with sign 0.
struct KschBigNum {
    int sign = 0;
    std::vector<std::uint16_t> digits;

    std::uint32_t Count() const { return std::uint32_t(digits.size()); }
    void Trim();   // drops zero top digits; a count that reaches 0 clears the sign
};

inline constexpr std::uint32_t kKschMaxBigDigits = 0x7FFFFF;   // the header's count field

// A view of a small or long integer.
KschBigNum KschBigOf(KschWord integer);
// Normalised word of a view: 0 for no digits, a small integer when the value fits the small range,
// else a long-integer cell (false after an allocation failure).
KschWord KschMakeBig(const KschBigNum& big);
// A two-digit long integer of a 32-bit value (header 0x23E or 0x8000023E).
KschWord KschMakeLong32(std::int32_t n);

// 1, 0 or -1: more digits is larger, else digit by digit from the top.
int KschBigCompareMagnitude(const KschBigNum& a, const KschBigNum& b);
// a = a * m + add, growing by one digit when a carry remains.
void KschBigMulAdd(KschBigNum& a, std::uint16_t m, std::uint32_t add);
// a = a / d in place; answers the remainder; drops a zero top digit.
std::uint32_t KschBigDivSmall(KschBigNum& a, std::uint16_t d);
void KschBigShiftLeft(KschBigNum& a, int bits);    // bits 0..15
void KschBigShiftRight(KschBigNum& a, int bits);   // bits 0..15
// Long division of magnitudes (b not 0): the quotient's sign is set when the signs differ, the
// remainder takes the dividend's sign.
void KschBigDivide(const KschBigNum& a, const KschBigNum& b, KschBigNum& quotient, KschBigNum& remainder);
// Division by an unsigned 32-bit value (not 0): digit by digit below 65536, else by long division.
void KschBigDivide32(const KschBigNum& a, std::uint32_t d, KschBigNum& quotient, std::uint32_t& remainder);
// Division by a signed 32-bit value (not 0) with a signed remainder; the quotient's zero top digits
// are trimmed.
std::int32_t KschBigDivideSigned(const KschBigNum& a, std::int32_t d, KschBigNum& quotient);

// Sign and magnitude comparison of two long integers: 0 when they are equal.
int KschCompareLong(KschWord a, KschWord b);

// Small integers, and long integers of fewer than two digits or of two with the top digit's bit 15 clear.
bool KschFits32(KschWord integer);
// An integer's value as 32 bits (truncating reals); 0 for other words.
std::int32_t KschToInt32(KschWord number);
// Long integers from their top four digits, the rest as a power of 65536.
double KschToDouble(KschWord number);
// Small: negated (may become long); long: sign flipped; float and double: negated (false when not finite).
KschWord KschNegate(KschWord number);
// The division of two numbers that rational literals use; false when the divisor is 0.
KschWord KschNumberDivide(KschWord a, KschWord b);

// The number that a whole text denotes, or false.
KschWord KschParseNumber(const char* text, int radix);
// The text of a number (radix for integers) in the shared text buffer, NUL-terminated.
const char* KschNumberToText(KschWord number, int radix);
// The same text into a string of the caller's (for texts longer than the shared buffer).
void KschNumberText(KschWord number, int radix, std::string& out);
// The real format: sign always written, mantissa digits up to `precision`, letter and exponent.
void KschFormatReal(double x, char letter, int precision, std::string& out);

// Significant digits of formatted reals: floor(24 log10 2) = 7 and floor(53 log10 2) = 15.
int KschFloatPrecision();
int KschDoublePrecision();
