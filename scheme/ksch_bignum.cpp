// Multi-word routines of long integers (ksch_number.h): digits are 16 bits, least significant first;
// intermediate products and sums fit 32 bits, the division's partial remainders 64.
#include "scheme/ksch_number.h"

#include "scheme/ksch_heap.h"
#include "scheme/ksch_runtime.h"

#include <cstring>

// Converts integers between their word form and KschBigNum, and compares, scales, shifts and
// divides them there. KschBigOf unpacks a word, the routines work mostly on magnitudes and set
// signs afterwards, and KschMakeBig packs the result into the smallest form that fits. They rely
// on the form Trim restores: no zero digit at the top, and zero as no digits with sign 0. Without
// it, comparing digit counts would give wrong answers.
void KschBigNum::Trim()
{
    while (!digits.empty() && digits.back() == 0)
        digits.pop_back();
    if (digits.empty())
        sign = 0;
}

KschBigNum KschBigOf(KschWord integer)
{
    KschBigNum big;
    if (KschIsSmallInt(integer)) {
        const std::int64_t v = KschSmallValue(integer);
        big.sign = v < 0 ? 1 : 0;
        std::uint64_t magnitude = std::uint64_t(v < 0 ? -v : v);
        // Peels off 16 bits at a time: -65538 has magnitude 0x10002 and becomes sign 1 with digits
        // 2, 1. Zero yields no digits.
        while (magnitude != 0) {
            big.digits.push_back(std::uint16_t(magnitude & 0xFFFF));
            magnitude >>= 16;
        }
        return big;
    }
    const std::uint32_t header = std::uint32_t(KschCellOf(integer)->first);
    const std::uint32_t count = (header >> 8) & kKschMaxBigDigits;
    const auto* digits = reinterpret_cast<const std::uint16_t*>(KschCellOf(integer)->second);
    big.digits.assign(digits, digits + count);
    big.sign = (header & kKschBignumSign) ? 1 : 0;
    // Needed because KschMakeLong32 stores two digits even for small magnitudes; 5 is stored as 5,
    // 0 and becomes the single digit 5.
    big.Trim();
    return big;
}

// Expects a trimmed number, as it takes a count of 0 to mean zero. On failure it returns false
// instead of an integer.
KschWord KschMakeBig(const KschBigNum& big)
{
    const std::uint32_t count = big.Count();
    if (count == 0)
        return KschSmall(0);
    // Leaves out magnitudes of 2^31 and up, so v fits the 32-bit cast below. Digits 0, 0x8000 go
    // straight to the heap form, whatever the sign.
    if (count <= 2 && !(count == 2 && (big.digits[1] & 0x8000))) {
        std::int64_t v = big.digits[0];
        if (count == 2)
            v |= std::int64_t(big.digits[1]) << 16;
        if (big.sign)
            v = -v;
        if (KschFitsSmall(v))
            return KschSmall(std::int32_t(v));
    }
    // The cell header has room for a limited count, which KschBigOf masks with the same constant.
    if (count > kKschMaxBigDigits) {
        KschNoteOutOfMemory();
        return kKschFalse;
    }
    KschCell* cell = g_ksch.heap->Allocate(count * sizeof(std::uint16_t));
    if (cell == nullptr)
        return kKschFalse;
    std::memcpy(reinterpret_cast<void*>(cell->second), big.digits.data(), count * sizeof(std::uint16_t));
    cell->first = KschWord(count) * 256 + kKschBignum + (big.sign ? kKschBignumSign : 0);
    return KschWordOf(cell);
}

// Builds a heap integer even when n would fit a small one.
KschWord KschMakeLong32(std::int32_t n)
{
    // Subtracting as unsigned handles the lowest value, whose negation does not fit 32 signed
    // bits: -2^31 gives 0x80000000.
    const std::uint32_t magnitude = n < 0 ? 0u - std::uint32_t(n) : std::uint32_t(n);
    KschCell* cell = g_ksch.heap->Allocate(2 * sizeof(std::uint16_t));
    if (cell == nullptr)
        return kKschFalse;
    auto* digits = reinterpret_cast<std::uint16_t*>(cell->second);
    digits[0] = std::uint16_t(magnitude & 0xFFFF);
    digits[1] = std::uint16_t(magnitude >> 16);
    // 0x23E carries the digit count 2 from bit 8 up, where KschBigOf reads it.
    cell->first = 0x23E + (n < 0 ? kKschBignumSign : 0);
    return KschWordOf(cell);
}

int KschBigCompareMagnitude(const KschBigNum& a, const KschBigNum& b)
{
    if (a.Count() != b.Count())
        return a.Count() > b.Count() ? 1 : -1;
    for (std::uint32_t i = a.Count(); i > 0; --i) {
        if (a.digits[i - 1] != b.digits[i - 1])
            return a.digits[i - 1] > b.digits[i - 1] ? 1 : -1;
    }
    return 0;
}

// Replaces the magnitude of a by a * m + add, leaving the sign alone. For digit 0xFFFF, m = 10 and
// add = 9 the sum is 0x9FFFF, giving digits 0xFFFF, 9.
void KschBigMulAdd(KschBigNum& a, std::uint16_t m, std::uint32_t add)
{
    std::uint64_t carry = add;
    for (auto& digit : a.digits) {
        const std::uint64_t t = std::uint64_t(digit) * m + carry;
        digit = std::uint16_t(t & 0xFFFF);
        carry = t >> 16;
    }
    // May append two digits: an empty number with add = 0x12345 becomes 0x2345, 1.
    while (carry != 0) {
        a.digits.push_back(std::uint16_t(carry & 0xFFFF));
        carry >>= 16;
    }
}

// Divides the magnitude in place and returns the remainder; d must not be 0. The running remainder
// stays below d, so each quotient digit fits 16 bits.
std::uint32_t KschBigDivSmall(KschBigNum& a, std::uint16_t d)
{
    std::uint32_t remainder = 0;
    for (std::uint32_t i = a.Count(); i > 0; --i) {
        const std::uint32_t t = (remainder << 16) | a.digits[i - 1];
        a.digits[i - 1] = std::uint16_t(t / d);
        remainder = t % d;
    }
    // One pop is enough for a trimmed number: if the top digit is below d, it becomes a nonzero
    // remainder and makes the next quotient digit at least 1.
    if (!a.digits.empty() && a.digits.back() == 0)
        a.digits.pop_back();
    if (a.digits.empty())
        a.sign = 0;
    return remainder;
}

void KschBigShiftLeft(KschBigNum& a, int bits)
{
    if (bits == 0)
        return;
    std::uint32_t carry = 0;
    for (auto& digit : a.digits) {
        const std::uint32_t t = (std::uint32_t(digit) << bits) | carry;
        digit = std::uint16_t(t & 0xFFFF);
        carry = t >> 16;
    }
    if (carry != 0)
        a.digits.push_back(std::uint16_t(carry));
}

void KschBigShiftRight(KschBigNum& a, int bits)
{
    // This exit also skips Trim, so DivideMagnitudes can hand back a remainder with zero top
    // digits, which KschBigDivide trims.
    if (bits == 0)
        return;
    std::uint32_t carry = 0;
    for (std::uint32_t i = a.Count(); i > 0; --i) {
        const std::uint32_t digit = a.digits[i - 1];
        a.digits[i - 1] = std::uint16_t((digit >> bits) | (carry << (16 - bits)));
        carry = digit & ((1u << bits) - 1);
    }
    a.Trim();
}

namespace {

int LeadingZeros16(std::uint16_t d)
{
    int n = 0;
    while (n < 16 && !(d & (0x8000 >> n)))
        ++n;
    return n;
}

// Knuth's algorithm D on magnitudes; u >= v, v with at least two digits.
void DivideMagnitudes(const KschBigNum& u, const KschBigNum& v, KschBigNum& q, KschBigNum& r)
{
    const std::uint32_t n = v.Count();
    const std::uint32_t m = u.Count() - n;
    // Scales both numbers so that the divisor's top digit is at least 0x8000, which keeps the
    // quotient estimates close. A top digit of 3 has 14 leading zeros and becomes 0xC000.
    const int shift = LeadingZeros16(v.digits[n - 1]);
    KschBigNum vn = v;
    KschBigNum un = u;
    KschBigShiftLeft(vn, shift);
    KschBigShiftLeft(un, shift);
    // The first step reads digit m + n, which exists only if the shift carried out; otherwise a
    // zero is added.
    un.digits.resize(u.Count() + 1, 0);
    q.digits.assign(m + 1, 0);
    const std::uint64_t top = vn.digits[n - 1];
    const std::uint64_t second = vn.digits[n - 2];
    for (std::uint32_t j = m + 1; j-- > 0;) {
        const std::uint64_t numerator = (std::uint64_t(un.digits[j + n]) << 16) | un.digits[j + n - 1];
        std::uint64_t qhat = numerator / top;
        std::uint64_t rhat = numerator % top;
        // Lowers the estimate using the divisor's second digit. With top 0x8000, second 1 and
        // leading digits 0x8000, 0, qhat starts at 0x10000 with rhat 0; one step gives 0xFFFF and
        // 0x8000, and the test then fails.
        while (qhat >= 0x10000 || qhat * second > ((rhat << 16) | un.digits[j + n - 2])) {
            --qhat;
            rhat += top;
            if (rhat >= 0x10000)
                break;
        }
        std::int64_t borrow = 0;
        std::uint64_t carry = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint64_t p = qhat * vn.digits[i] + carry;
            carry = p >> 16;
            const std::int64_t t = std::int64_t(un.digits[i + j]) - std::int64_t(p & 0xFFFF) - borrow;
            un.digits[i + j] = std::uint16_t(t & 0xFFFF);
            borrow = t < 0 ? 1 : 0;
        }
        const std::int64_t t = std::int64_t(un.digits[j + n]) - std::int64_t(carry) - borrow;
        un.digits[j + n] = std::uint16_t(t & 0xFFFF);
        if (t < 0) {   // qhat was one too large: add the divisor back
            --qhat;
            std::uint32_t c = 0;
            for (std::uint32_t i = 0; i < n; ++i) {
                const std::uint32_t s = std::uint32_t(un.digits[i + j]) + vn.digits[i] + c;
                un.digits[i + j] = std::uint16_t(s & 0xFFFF);
                c = s >> 16;
            }
            // The carry out of this digit is dropped on purpose: it cancels the borrow that made t
            // negative.
            un.digits[j + n] = std::uint16_t(un.digits[j + n] + c);
        }
        q.digits[j] = std::uint16_t(qhat);
    }
    // What is left in the low n digits is the remainder, still scaled by the shift, which the next
    // line undoes.
    un.digits.resize(n);
    KschBigShiftRight(un, shift);
    r.digits = un.digits;
}

} // namespace

// Truncates toward zero, the remainder taking the sign of a: -7 by 2 gives -3 and -1. b must not
// be zero, and the outputs must be separate objects from a and b because they are cleared first.
void KschBigDivide(const KschBigNum& a, const KschBigNum& b, KschBigNum& quotient, KschBigNum& remainder)
{
    quotient = KschBigNum();
    remainder = KschBigNum();
    if (KschBigCompareMagnitude(a, b) < 0) {
        remainder = a;
    } else if (b.Count() == 1) {
        quotient = a;
        const std::uint32_t rest = KschBigDivSmall(quotient, b.digits[0]);
        if (rest != 0)
            remainder.digits.push_back(std::uint16_t(rest));
    } else {
        DivideMagnitudes(a, b, quotient, remainder);
    }
    quotient.sign = a.sign != b.sign ? 1 : 0;
    remainder.sign = a.sign;
    // Also clears the sign of a zero result, as for -1 by 2, where the quotient has no digits but
    // was just given sign 1.
    quotient.Trim();
    remainder.Trim();
}

void KschBigDivide32(const KschBigNum& a, std::uint32_t d, KschBigNum& quotient, std::uint32_t& remainder)
{
    KschBigNum divisor;
    divisor.digits = {std::uint16_t(d & 0xFFFF), std::uint16_t(d >> 16)};
    // A divisor below 0x10000 shrinks to one digit, which selects the KschBigDivSmall path.
    divisor.Trim();
    KschBigNum rest;
    KschBigDivide(a, divisor, quotient, rest);
    remainder = 0;
    // The remainder is smaller than d, so it has at most two digits and fits 32 bits. Its sign is
    // not passed on.
    for (std::uint32_t i = rest.Count(); i > 0; --i)
        remainder = (remainder << 16) | rest.digits[i - 1];
}

// Divides magnitudes, then sets the signs: -7 by -2 gives quotient 3 and returns -1. The remainder
// is below |d|, at most 2^31, so the signed result cannot overflow.
std::int32_t KschBigDivideSigned(const KschBigNum& a, std::int32_t d, KschBigNum& quotient)
{
    const std::uint32_t magnitude = d < 0 ? 0u - std::uint32_t(d) : std::uint32_t(d);
    std::uint32_t remainder = 0;
    KschBigNum positive = a;
    positive.sign = 0;
    KschBigDivide32(positive, magnitude, quotient, remainder);
    quotient.sign = (a.sign != (d < 0 ? 1 : 0)) ? 1 : 0;
    quotient.Trim();
    return a.sign ? -std::int32_t(remainder) : std::int32_t(remainder);
}

int KschCompareLong(KschWord a, KschWord b)
{
    const KschBigNum x = KschBigOf(a);
    const KschBigNum y = KschBigOf(b);
    if (x.sign != y.sign)
        return x.sign ? -1 : 1;
    const int magnitude = KschBigCompareMagnitude(x, y);
    // Among negatives the larger magnitude is the smaller number: -5 against -3 compares as 1 by
    // magnitude and returns -1.
    return x.sign ? -magnitude : magnitude;
}
