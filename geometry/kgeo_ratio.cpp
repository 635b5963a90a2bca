// Exact scale ratios: reduction, approximation of large terms and sign rules.
#include "geometry/kgeo_ratio.h"

#include <cstdlib>
#include <utility>

#include "foundation/kgeo_round.h"

namespace {

constexpr std::int64_t kLargestExactTerm = 0x10000;   // 65536
constexpr std::int64_t kQuotientLimit = 277;          // above it the ratio becomes a plain quotient

// The quotient form: (L / S)/1 when p is the larger term, 1/(L / S) otherwise.
void QuotientForm(std::int64_t* p, std::int64_t* q)
{
    if (*p >= *q) {
        *p = *p / *q;
        *q = 1;
    } else {
        *q = *q / *p;
        *p = 1;
    }
}

// Reduces two positive 64-bit terms; answers 1 when exact.
int Reduce(std::int64_t* p, std::int64_t* q)
{
    const std::int64_t g = KgeoGcd(*p, *q);
    if (g > 1) {
        *p /= g;
        *q /= g;
    }
    if (*p <= kLargestExactTerm && *q <= kLargestExactTerm)
        return 1;
    const std::int64_t large = std::max(*p, *q);
    const std::int64_t small = std::min(*p, *q);
    if (small == 0)
        return 0;
    if (large / small > kQuotientLimit) {
        QuotientForm(p, q);
        return 0;
    }
    // Halve both terms until the larger fits, then round each to the nearest multiple of the same power
    // of two: the shifted value plus the last bit shifted out (half rounds up).
    int shift = 0;
    while ((large >> shift) > kLargestExactTerm) {
        if ((small >> (shift + 1)) == 0) {
            QuotientForm(p, q);
            return 0;
        }
        ++shift;
    }
    *p = (*p >> shift) + ((*p >> (shift - 1)) & 1);
    *q = (*q >> shift) + ((*q >> (shift - 1)) & 1);
    return 0;
}

}  // namespace

std::int64_t KgeoGcd(std::int64_t a, std::int64_t b)
{
    a = std::llabs(a);
    b = std::llabs(b);
    while (b != 0) {
        const std::int64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

int KgeoReduceRatio(std::int32_t* p, std::int32_t* q)
{
    std::int64_t a = *p;
    std::int64_t b = *q;
    const int exact = Reduce(&a, &b);
    *p = KgeoClamp32(a);
    *q = KgeoClamp32(b);
    return exact;
}

namespace {

KgeoRatio MakeNormalized(std::int64_t n, std::int64_t d)
{
    KgeoRatio r;
    if (d == 0)
        return r;   // 1/1: a zero denominator is never valid
    const bool nNegative = n < 0;
    const bool dNegative = d < 0;
    std::int64_t a = std::llabs(n);
    std::int64_t b = std::llabs(d);
    if (a == 0) {
        r.num = 0;   // 0/1 whatever the signs
        return r;
    }
    Reduce(&a, &b);
    if (nNegative != dNegative)
        a = -a;
    else if (nNegative)
        a = -a, b = -b;
    r.num = KgeoClamp32(a);
    r.den = KgeoClamp32(b);
    if (r.den == 0)
        r.den = 1;
    return r;
}

}  // namespace

KgeoRatio::KgeoRatio(std::int32_t n, std::int32_t d)
{
    *this = MakeNormalized(n, d);
}

KgeoRatio KgeoRatio::Inverse() const
{
    return MakeNormalized(den, num);
}

KgeoRatio KgeoRatio::Product(const KgeoRatio& other) const
{
    return MakeNormalized(std::int64_t{num} * other.num, std::int64_t{den} * other.den);
}

void KgeoRatio::Normalize()
{
    *this = MakeNormalized(num, den);
}
