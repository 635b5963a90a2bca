// Conversions between the number representations and the division of rational literals (ksch_number.h).
#include "scheme/ksch_number.h"

#include <cfloat>
#include <cmath>

// Converts integers and reals to 32-bit values and doubles, negates them, and divides them for
// rational literals. Long integers are unpacked into sign and 16-bit digits, least significant
// first, and repacked through the normalising constructors. Division stays with integers while the
// result is integral and otherwise goes through doubles, with kKschFalse reporting a zero divisor
// or a failed construction.
bool KschFits32(KschWord integer)
{
    if (KschIsSmallInt(integer))
        return true;
    if (!KschIsBignum(integer))
        return false;
    const std::uint32_t header = std::uint32_t(KschCellOf(integer)->first);
    const std::uint32_t count = (header >> 8) & kKschMaxBigDigits;
    if (count < 2)
        return true;
    const auto* digits = reinterpret_cast<const std::uint16_t*>(KschCellOf(integer)->second);
    return count == 2 && !(digits[1] & 0x8000);
}

std::int32_t KschToInt32(KschWord number)
{
    if (KschIsSmallInt(number))
        return KschSmallValue(number);
    if (KschIsBignum(number)) {
        const KschBigNum big = KschBigOf(number);
        std::uint32_t magnitude = 0;
        // Only the two lowest digits are used, so larger values wrap modulo 2^32: digits 5, 0, 1
        // (2^32 + 5) give 5.
        for (std::uint32_t i = big.Count() < 2 ? big.Count() : 2; i > 0; --i)
            magnitude = (magnitude << 16) | big.digits[i - 1];
        return big.sign ? std::int32_t(0u - magnitude) : std::int32_t(magnitude);
    }
    const double d = KschToDouble(number);
    // Out-of-range reals saturate. The bounds are exclusive because the cast truncates:
    // -2147483648.5 still becomes INT32_MIN.
    if (!(d > -2147483649.0 && d < 2147483648.0))
        return d < 0 ? INT32_MIN : INT32_MAX;
    return std::int32_t(d);
}

double KschToDouble(KschWord number)
{
    if (KschIsSmallInt(number))
        return KschSmallValue(number);
    switch (KschKind(number)) {
    case kKschFloat:
        return KschFloatValue(number);
    case kKschDouble:
        return KschDoubleValue(number);
    case kKschBignum: {
        const KschBigNum big = KschBigOf(number);
        const std::uint32_t n = big.Count();
        const std::uint32_t used = n < 4 ? n : 4;
        double top = 0;
        for (std::uint32_t i = 0; i < used; ++i)
            top = top * 65536.0 + big.digits[n - 1 - i];
        // Restores the weight of the digits left out: with five digits, four are gathered and the
        // result is scaled by 2^16.
        const double value = std::ldexp(top, int(16 * (n - used)));
        return big.sign ? -value : value;
    }
    default:
        return 0;
    }
}

KschWord KschNegate(KschWord number)
{
    if (KschIsSmallInt(number))
        return KschMakeInteger(-KschSmallValue(number));   // -(-2^28) is a long integer
    switch (KschKind(number)) {
    case kKschFloat:
        return KschMakeFloat(-KschFloatValue(number));
    case kKschDouble:
        return KschMakeReal(-KschDoubleValue(number), 0);
    case kKschBignum: {
        KschBigNum big = KschBigOf(number);
        // Zero must keep sign 0, so an empty digit list is never marked negative.
        big.sign = big.Count() != 0 && !big.sign;
        return KschMakeBig(big);
    }
    default:
        return kKschFalse;
    }
}

namespace {

bool IsReal(KschWord w)
{
    return KschIsFloat(w) || KschIsDouble(w);
}

// The real quotient of two numbers: a single float when it fits unless preferDouble.
KschWord RealQuotient(KschWord a, KschWord b, bool preferDouble)
{
    // A quotient outside the single-float range still becomes a double; a non-finite one gives
    // kKschFalse.
    return KschMakeReal(KschToDouble(a) / KschToDouble(b), preferDouble ? 0 : 1);
}

bool IsZero(KschWord w)
{
    return w == KschSmall(0) || (IsReal(w) && KschToDouble(w) == 0.0);
}

} // namespace

KschWord KschNumberDivide(KschWord a, KschWord b)
{
    if (IsZero(b))
        return kKschFalse;
    // One real operand makes the result real, even when the quotient is integral.
    if (IsReal(a) || IsReal(b))
        return RealQuotient(a, b, KschIsDouble(a) || KschIsDouble(b));
    if (KschIsSmallInt(a) && KschIsSmallInt(b)) {
        const std::int32_t x = KschSmallValue(a);
        const std::int32_t y = KschSmallValue(b);
        // 6/3 gives the integer 2, while 1/2 leaves a remainder and gives the real 0.5.
        return x % y == 0 ? KschMakeInteger(x / y) : RealQuotient(a, b, false);
    }
    const KschBigNum x = KschBigOf(a);
    const KschBigNum y = KschBigOf(b);
    if (KschIsSmallInt(a))   // a small dividend and a long divisor
        return RealQuotient(a, b, false);
    if (!KschIsSmallInt(b)) {
        const int magnitude = KschBigCompareMagnitude(x, y);
        // Equal magnitudes give 1 or -1 without a long division.
        if (magnitude == 0)
            return KschSmall(x.sign == y.sign ? 1 : -1);
        if (magnitude < 0)
            return RealQuotient(a, b, false);
    }
    KschBigNum quotient;
    KschBigNum remainder;
    KschBigDivide(x, y, quotient, remainder);
    // Only a zero remainder proves the quotient exact; otherwise it is discarded and recomputed as
    // a real.
    return remainder.Count() == 0 ? KschMakeBig(quotient) : RealQuotient(a, b, false);
}

int KschFloatPrecision()
{
    static const int digits = int(std::floor(FLT_MANT_DIG * std::log10(2.0)));
    return digits;
}

int KschDoublePrecision()
{
    // 53 * 0.30103 is about 15.95, floored to 15; KschNumberText passes this as the formatting
    // precision.
    static const int digits = int(std::floor(DBL_MANT_DIG * std::log10(2.0)));
    return digits;
}
