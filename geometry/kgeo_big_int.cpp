// KgeoBigInt arithmetic and the exact sign tests built on it.
// Limb arithmetic runs in 64-bit accumulators: a limb product has 52 bits and at most eight of them meet in
// one accumulator, so no accumulator overflows before the carry pass.
#include "geometry/kgeo_big_int.h"

#include <cmath>
#include <cstdlib>

#include "foundation/kgeo_round.h"

KgeoBigInt::KgeoBigInt(int value)
{
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(value));
    sign = value < 0 ? 0 : 1;
    limbs[0] = static_cast<std::int32_t>(magnitude & kLimbMask);
    limbs[1] = static_cast<std::int32_t>(magnitude >> kLimbBits);
    count = limbs[1] != 0 ? 2 : (limbs[0] != 0 ? 1 : 0);
}

KgeoBigInt::KgeoBigInt(double value)
{
    sign = value < 0 ? 0 : 1;
    double rest = KgeoRoundReal(std::fabs(value));   // the one rounding rule, exact for large integers
    if (!(rest < std::ldexp(1.0, kLimbBits * kLimbCount)))   // also refuses NaN
        return;
    for (int i = kLimbCount - 1; i >= 0 && rest > 0; --i) {
        const double unit = std::ldexp(1.0, kLimbBits * i);
        const double digit = std::floor(rest / unit);        // exact: power-of-two division of an integer
        limbs[i] = static_cast<std::int32_t>(digit);
        rest -= digit * unit;
    }
    Normalize();
}

void KgeoBigInt::Normalize()
{
    count = kLimbCount;
    while (count > 0 && limbs[count - 1] == 0)
        --count;
}

KgeoBigInt KgeoBigInt::Negated() const
{
    KgeoBigInt copy = *this;
    copy.sign = sign ? 0 : 1;
    return copy;
}

double KgeoBigInt::ToDouble() const
{
    // The top four limbs as two 52-bit halves: each half is exact in a double, so only their sum rounds.
    const int low = count > 4 ? count - 4 : 0;
    auto limbAt = [&](int i) { return i < count ? static_cast<std::int64_t>(limbs[i]) : 0; };
    const std::int64_t lowPair = limbAt(low) + (limbAt(low + 1) << kLimbBits);
    const std::int64_t highPair = limbAt(low + 2) + (limbAt(low + 3) << kLimbBits);
    const double value = std::ldexp(static_cast<double>(highPair), kLimbBits * (low + 2))
                         + std::ldexp(static_cast<double>(lowPair), kLimbBits * low);
    return sign ? value : -value;
}

int KgeoBigInt::CompareMagnitude(const KgeoBigInt& a, const KgeoBigInt& b)
{
    if (a.count != b.count)
        return a.count < b.count ? -1 : 1;
    for (int i = a.count - 1; i >= 0; --i) {
        if (a.limbs[i] != b.limbs[i])
            return a.limbs[i] < b.limbs[i] ? -1 : 1;
    }
    return 0;
}

int KgeoBigIntSign(const KgeoBigInt& a)
{
    return a.IsZero() ? 0 : (a.sign ? 1 : -1);
}

int KgeoBigIntCompare(const KgeoBigInt& a, const KgeoBigInt& b)
{
    const int sa = KgeoBigIntSign(a);
    const int sb = KgeoBigIntSign(b);
    if (sa != sb)
        return sa < sb ? -1 : 1;
    const int magnitude = KgeoBigInt::CompareMagnitude(a, b);
    return sa < 0 ? -magnitude : magnitude;
}

int KgeoBigIntLess(const KgeoBigInt& a, const KgeoBigInt& b) { return KgeoBigIntCompare(a, b) < 0; }
int KgeoBigIntGreater(const KgeoBigInt& a, const KgeoBigInt& b) { return KgeoBigIntCompare(a, b) > 0; }
int KgeoBigIntLessEqual(const KgeoBigInt& a, const KgeoBigInt& b) { return KgeoBigIntCompare(a, b) <= 0; }

namespace {

// |a| + |b| into result's limbs; a carry out of the top limb is dropped.
void addMagnitudes(KgeoBigInt* result, const KgeoBigInt& a, const KgeoBigInt& b)
{
    std::int32_t carry = 0;
    for (int i = 0; i < KgeoBigInt::kLimbCount; ++i) {
        const std::int32_t sum = a.limbs[i] * (i < a.count) + b.limbs[i] * (i < b.count) + carry;
        result->limbs[i] = sum & KgeoBigInt::kLimbMask;
        carry = sum >> KgeoBigInt::kLimbBits;
    }
}

// |a| - |b| for |a| >= |b|.
void subtractMagnitudes(KgeoBigInt* result, const KgeoBigInt& a, const KgeoBigInt& b)
{
    std::int32_t borrow = 0;
    for (int i = 0; i < KgeoBigInt::kLimbCount; ++i) {
        std::int32_t diff = a.limbs[i] * (i < a.count) - b.limbs[i] * (i < b.count) - borrow;
        borrow = diff < 0 ? 1 : 0;
        result->limbs[i] = diff + (borrow << KgeoBigInt::kLimbBits);
    }
}

}  // namespace

void KgeoBigIntAdd(KgeoBigInt* result, const KgeoBigInt& a, const KgeoBigInt& b)
{
    KgeoBigInt sum;
    if (a.IsZero() || b.IsZero() || a.sign == b.sign) {
        addMagnitudes(&sum, a, b);
        sum.sign = a.IsZero() ? b.sign : a.sign;
    } else if (KgeoBigInt::CompareMagnitude(a, b) >= 0) {
        subtractMagnitudes(&sum, a, b);
        sum.sign = a.sign;
    } else {
        subtractMagnitudes(&sum, b, a);
        sum.sign = b.sign;
    }
    sum.Normalize();
    *result = sum;
}

void KgeoBigIntSubtract(KgeoBigInt* result, const KgeoBigInt& a, const KgeoBigInt& b)
{
    KgeoBigIntAdd(result, a, b.Negated());
}

void KgeoBigIntMultiply(KgeoBigInt* result, const KgeoBigInt& a, const KgeoBigInt& b)
{
    std::uint64_t accumulators[KgeoBigInt::kLimbCount] = {};
    for (int i = 0; i < a.count; ++i) {
        for (int j = 0; j < b.count && i + j < KgeoBigInt::kLimbCount; ++j)
            accumulators[i + j] += static_cast<std::uint64_t>(a.limbs[i]) * static_cast<std::uint64_t>(b.limbs[j]);
    }
    KgeoBigInt product;
    std::uint64_t carry = 0;
    for (int k = 0; k < KgeoBigInt::kLimbCount; ++k) {
        const std::uint64_t value = accumulators[k] + carry;
        product.limbs[k] = static_cast<std::int32_t>(value & KgeoBigInt::kLimbMask);
        carry = value >> KgeoBigInt::kLimbBits;
    }
    product.sign = (a.sign == b.sign) ? 1 : 0;
    product.Normalize();
    *result = product;
}

KgeoBigInt operator+(const KgeoBigInt& a, const KgeoBigInt& b)
{
    KgeoBigInt r;
    KgeoBigIntAdd(&r, a, b);
    return r;
}

KgeoBigInt operator-(const KgeoBigInt& a, const KgeoBigInt& b)
{
    KgeoBigInt r;
    KgeoBigIntSubtract(&r, a, b);
    return r;
}

KgeoBigInt operator*(const KgeoBigInt& a, const KgeoBigInt& b)
{
    KgeoBigInt r;
    KgeoBigIntMultiply(&r, a, b);
    return r;
}

int KgeoExactCompare4(KgeoBigInt a, KgeoBigInt b, KgeoBigInt c, KgeoBigInt d)
{
    if (b.IsNegative()) {
        a = a.Negated();
        b = b.Negated();
    }
    if (d.IsNegative()) {
        c = c.Negated();
        d = d.Negated();
    }
    return KgeoBigIntCompare(a * d, c * b);
}

int KgeoExactCompareRoot(const KgeoBigInt& x, int t, const KgeoBigInt& m)
{
    const int sx = KgeoBigIntSign(x);
    if (t > 0) {            // x - sqrt(m)
        if (sx < 0)
            return -1;
        return KgeoBigIntCompare(x * x, m);
    }
    if (sx >= 0)            // x + sqrt(m)
        return (sx > 0 || !m.IsZero()) ? 1 : 0;
    return KgeoBigIntCompare(m, x * x);
}

int KgeoExactCompare5(KgeoBigInt a, KgeoBigInt b, const KgeoBigInt& c, int s, const KgeoBigInt& d)
{
    if (b.IsNegative()) {
        a = a.Negated();
        b = b.Negated();
    }
    // a - b*c - s' * b * sqrt(d) with b >= 0 is x - s' * sqrt(b^2 d).
    return KgeoExactCompareRoot(a - b * c, s < 0 ? -1 : 1, b * b * d);
}

int KgeoExactRootSumCompare(const KgeoBigInt& a, const KgeoBigInt& b, const KgeoBigInt& c)
{
    const KgeoBigInt rest = a * a - b - c;
    if (rest.IsNegative())
        return -1;
    return KgeoBigIntCompare(rest * rest, KgeoBigInt(4) * b * c);
}

int KgeoExactRootDiffCompare(const KgeoBigInt& a, const KgeoBigInt& b, const KgeoBigInt& c)
{
    if (KgeoBigIntGreater(c, b))
        return 1;
    const KgeoBigInt rest = b + c - a * a;
    if (rest.IsNegative())
        return 1;
    return KgeoBigIntCompare(KgeoBigInt(4) * b * c, rest * rest);
}

int KgeoExactCompare3(const KgeoBigInt& x, int s1, const KgeoBigInt& b, const KgeoBigInt& y, int s2,
                      const KgeoBigInt& c)
{
    // Reduce to the sign of s - t1 sqrt(b) - t2 sqrt(c) with s >= 0.
    KgeoBigInt s = x - y;
    int outerSign = 1;
    int t1 = -s1;
    int t2 = s2;
    if (s.IsNegative()) {
        s = s.Negated();
        outerSign = -1;
        t1 = s1;
        t2 = -s2;
    }
    if (b.IsZero())
        t1 = 1;
    if (c.IsZero())
        t2 = 1;
    int answer;
    if (t1 < 0 && t2 < 0)
        answer = 1;
    else if (t1 > 0 && t2 > 0)
        answer = KgeoExactRootSumCompare(s, b, c);
    else if (t1 > 0)
        answer = KgeoExactRootDiffCompare(s, b, c);
    else
        answer = KgeoExactRootDiffCompare(s, c, b);
    return answer * outerSign;
}
