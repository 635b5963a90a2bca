// The parser of numeric literals (KschParseNumber, ksch_number.h).
//
// Grammar, in order: up to two prefixes "#" + letter (B O D X radix, E I exactness; case ignored), a sign,
// the integer part (digits below the radix, '#' digits as trailing zeros), then one of: end, a fraction
// after '.' (radix 10), a denominator after '/', or an exponent letter (radix 10: D E F L after the
// integer part, also S after a fraction) with an optional sign and decimal digits. The whole text must be
// used up. The flags below record what was seen; the result's representation follows from them.
//
// Exactness: the runtime has no exact fractions, so "#e" with a point, an exponent or '#' digits gives the
// exact integer that the text denotes when it is integral (#e1.5e1 is 15, #e12# is 120) and no number
// otherwise (#e1.7 is refused); "#e" with a fraction whose quotient is not integral is refused as well.
// Reals are converted with correct rounding from their decimal text.
#include "scheme/ksch_number.h"

#include "scheme/ksch_runtime.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

enum : std::uint32_t {
    kOk = 0x1,
    kReal = 0x2,
    kInexact = 0x4,
    kExact = 0x8,
    kRadixSeen = 0x10,
    kPoint = 0x20,
    kNegative = 0x40,
    kNegativeExponent = 0x80,
    kLong = 0x100,
    kExponentRead = 0x200,
    kHashDigit = 0x400,
    kDigitSeen = 0x800,
    kRational = 0x1000,
};

enum class Stop { End, Point, Slash, Letter, Fail };

// Exact results may not grow past this many decimal digits of scale.
constexpr std::int64_t kMaxExactScale = 20000;

struct Parser {
    Parser(const char* text, int r) : p(text), radix(r) {}

    const char* p;
    int radix;
    std::uint32_t flags = kOk;
    char letter = 0;                // exponent letter, 0 when none
    std::int64_t exponent = 0;
    std::int64_t value = 0;         // the integer part while it fits 32 bits
    KschBigNum big;                 // the long accumulator (flag kLong)
    std::string digits;             // every mantissa digit in order, '#' as '0'
    int fractionDigits = 0;

    bool Prefixes();
    Stop IntegerPart();
    Stop Fraction();
    bool Exponent(bool afterFraction);
    void AddDigit(int digit);
    double RealValue() const;
    KschWord IntegerWord() const;
    KschWord ExactWord() const;
};

bool Parser::Prefixes()
{
    bool radixSeen = false;
    bool exactnessSeen = false;
    for (int i = 0; i < 2 && p[0] == '#'; ++i, p += 2) {
        switch (std::toupper(static_cast<unsigned char>(p[1]))) {
        case 'B': radix = radixSeen ? 0 : 2; radixSeen = true; break;
        case 'O': radix = radixSeen ? 0 : 8; radixSeen = true; break;
        case 'D': radix = radixSeen ? 0 : 10; radixSeen = true; break;
        case 'X': radix = radixSeen ? 0 : 16; radixSeen = true; break;
        case 'E':
        case 'I':
            if (exactnessSeen)
                return false;
            exactnessSeen = true;
            flags |= std::toupper(static_cast<unsigned char>(p[1])) == 'E' ? kExact : kInexact;
            break;
        default:
            return false;
        }
        if (radix == 0)
            return false;
        if (radixSeen)
            flags |= kRadixSeen;
    }
    return true;
}

void Parser::AddDigit(int digit)
{
    if (!(flags & kLong)) {
        const std::int64_t next = value * radix + digit;
        if (next <= INT32_MAX) {
            value = next;
            return;
        }
        big = KschBigOf(KschSmall(0));
        for (std::int64_t v = value; v != 0; v >>= 16)
            big.digits.push_back(std::uint16_t(v & 0xFFFF));
        flags |= kLong;
    }
    KschBigMulAdd(big, std::uint16_t(radix), std::uint32_t(digit));
}

Stop Parser::IntegerPart()
{
    for (;; ++p) {
        const int c = std::toupper(static_cast<unsigned char>(*p));
        int digit;
        if (c == '\0')
            return Stop::End;
        if (c >= '0' && c <= '9') {
            if (flags & kHashDigit)
                return Stop::Fail;
            digit = c - '0';
        } else if ((c >= 'A' && c <= 'F') || c == 'L') {
            if (radix == 10 && (flags & kDigitSeen))
                return Stop::Letter;
            digit = c - 55;
        } else if (c == '#') {
            if (!(flags & kDigitSeen))
                return Stop::Fail;
            flags |= kHashDigit | kReal;
            digits += '0';
            continue;
        } else if (c == '.') {
            if (radix != 10)
                return Stop::Fail;
            flags |= kReal | kPoint;
            ++p;
            return Stop::Point;
        } else if (c == '/') {
            ++p;
            return Stop::Slash;
        } else {
            return Stop::Fail;
        }
        if (digit >= radix)
            return Stop::Fail;
        AddDigit(digit);
        digits += char(c);
        flags |= kDigitSeen;
    }
}

Stop Parser::Fraction()
{
    for (;; ++p) {
        const int c = std::toupper(static_cast<unsigned char>(*p));
        if (c == '\0')
            return Stop::End;
        if (c >= '0' && c <= '9') {
            if (flags & kHashDigit)
                return Stop::Fail;
            digits += char(c);
            flags |= kDigitSeen;
        } else if (c == '#') {
            if (!(flags & kDigitSeen))
                return Stop::Fail;
            flags |= kHashDigit;
            digits += '0';
        } else if (c == 'D' || c == 'E' || c == 'F' || c == 'L' || c == 'S') {
            return Stop::Letter;
        } else {
            return Stop::Fail;
        }
        ++fractionDigits;
    }
}

bool Parser::Exponent(bool afterFraction)
{
    const char c = char(std::toupper(static_cast<unsigned char>(*p)));
    if (c != 'D' && c != 'E' && c != 'F' && c != 'L' && !(afterFraction && c == 'S'))
        return false;
    letter = c;
    ++p;
    if (*p == '-' || *p == '+') {
        if (*p == '-')
            flags |= kNegativeExponent;
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        if (exponent < 1000000)   // far beyond any finite double; keeps the sum from overflowing
            exponent = exponent * 10 + (*p - '0');
    }
    if (flags & kNegativeExponent)
        exponent = -exponent;
    flags |= kExponentRead | kReal | kPoint;
    return true;
}

double Parser::RealValue() const
{
    if (radix == 10) {
        std::string text = digits.empty() ? std::string("0") : digits;
        text += "e" + std::to_string(exponent - fractionDigits);
        return std::strtod(text.c_str(), nullptr);
    }
    double d = 0;
    for (char c : digits)
        d = d * radix + (c <= '9' ? c - '0' : c - 55);
    return d;
}

KschWord Parser::IntegerWord() const
{
    return (flags & kLong) ? KschMakeBig(big) : KschMakeInteger(std::int32_t(value));
}

// The integer that digits x radix^(exponent - fractionDigits) denotes, or false when it is not integral.
KschWord Parser::ExactWord() const
{
    std::int64_t scale = exponent - fractionDigits;
    std::string mantissa = digits;
    while (scale < 0 && !mantissa.empty() && mantissa.back() == '0') {
        mantissa.pop_back();
        ++scale;
    }
    if (scale < 0) {
        bool zero = mantissa.find_first_not_of('0') == std::string::npos;
        if (!zero)
            return kKschFalse;
        scale = 0;
    }
    if (scale > kMaxExactScale)
        return kKschFalse;
    KschBigNum n;
    for (char c : mantissa)
        KschBigMulAdd(n, std::uint16_t(radix), std::uint32_t(c <= '9' ? c - '0' : c - 55));
    for (std::int64_t i = 0; i < scale; ++i)
        KschBigMulAdd(n, std::uint16_t(radix), 0);
    n.Trim();
    return KschMakeBig(n);
}

// The value of a rational literal: numerator / denominator, both parsed as integer parts.
KschWord ParseRational(Parser& s)
{
    const KschWord numerator = (s.flags & kReal) ? KschMakeReal(s.RealValue(), 0) : s.IntegerWord();
    Parser denominator(s.p, s.radix);
    if (denominator.IntegerPart() != Stop::End || !(denominator.flags & kDigitSeen))
        return kKschFalse;
    if (!KschRootPush(numerator))
        return kKschFalse;
    const KschWord divisor = (denominator.flags & kReal) ? KschMakeReal(denominator.RealValue(), 0)
                                                         : denominator.IntegerWord();
    KschWord quotient = KschIsFalse(divisor) ? kKschFalse : KschNumberDivide(numerator, divisor);
    KschRootPop();
    s.flags |= kRational;
    if (KschIsFalse(quotient))
        return quotient;
    const int kind = KschNumberKind(quotient);
    if ((s.flags & kExact) && kind >= kKschNumFloat)
        return kKschFalse;   // not integral: no exact fraction to give
    if ((s.flags & kInexact) && kind <= kKschNumLong)
        quotient = KschMakeReal(KschToDouble(quotient), 1);
    return quotient;
}

// A real by its exponent letter: none or E a single float when it fits, D and L a double, F and S a
// single float or nothing.
KschWord RealByLetter(double d, char letter)
{
    if (letter == 'D' || letter == 'L')
        return KschMakeReal(d, 0);
    if (letter == 'F' || letter == 'S')
        return std::fabs(d) < double(FLT_MAX) ? KschMakeFloat(float(d)) : kKschFalse;
    return KschMakeReal(d, 1);
}

KschWord Parse(Parser& s)
{
    if (!s.Prefixes())
        return kKschFalse;
    if (*s.p == '-') {
        s.flags |= kNegative;
        ++s.p;
    } else if (*s.p == '+') {
        ++s.p;
    }
    Stop stop = s.IntegerPart();
    if (stop == Stop::Slash)
        return (s.flags & kDigitSeen) ? ParseRational(s) : kKschFalse;
    if (stop == Stop::Point)
        stop = s.Fraction();
    if (stop == Stop::Letter && !s.Exponent(s.flags & kPoint))
        return kKschFalse;
    if (stop == Stop::Fail || *s.p != '\0' || !(s.flags & kDigitSeen))
        return kKschFalse;
    if (s.flags & kExact)
        return (s.flags & kReal) ? s.ExactWord() : s.IntegerWord();
    if (s.flags & kReal)
        return RealByLetter(s.RealValue(), s.letter);
    if (s.flags & kInexact)
        return KschMakeReal(s.RealValue(), 1);
    return s.IntegerWord();
}

} // namespace

KschWord KschParseNumber(const char* text, int radix)
{
    if (text == nullptr)
        return kKschFalse;
    Parser s(text, radix);
    const KschWord result = Parse(s);
    if (KschIsFalse(result) || !(s.flags & kNegative))
        return result;
    return KschNegate(result);   // reads the value before it allocates
}
