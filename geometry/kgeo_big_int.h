// KgeoBigInt: the signed fixed-size big integer behind the exact predicates of the region engine.
// Values are sign and magnitude with eight base-2^26 limbs (208 bits). The inputs are 32-bit coordinates
// and values derived from them; the deepest products used (four factors of about 34 bits, 136 bits) stay
// well inside the capacity. Past it, a carry or product digit above the eighth limb is dropped silently,
// so every operation is exact modulo 2^208 in magnitude.
// Also here: the exact sign tests of quotients and square-root sums that the curve code builds on them.
#pragma once

#include <cstdint>

struct KgeoBigInt {
    static constexpr int kLimbCount = 8;
    static constexpr int kLimbBits = 26;
    static constexpr std::int32_t kLimbMask = 0x3ffffff;

    std::uint8_t sign = 1;        // 1 positive, 0 negative; meaningless while count is 0
    std::int16_t count = 0;       // significant limbs, 0..8; 0 is the value zero whatever the sign
    std::int32_t limbs[kLimbCount] = {};  // least significant first, each 0..kLimbMask

    KgeoBigInt() = default;
    KgeoBigInt(int value);        // NOLINT: implicit on purpose, the tests and formulas mix ints in
    explicit KgeoBigInt(double value);   // rounded half away from zero; zero for magnitudes >= 2^208

    KgeoBigInt Negated() const;
    bool IsZero() const { return count == 0; }
    bool IsNegative() const { return sign == 0 && count != 0; }
    // At most the top four limbs count; the two halves are summed with one rounding, so the result lies
    // within one unit in the last place of the exact value (callers widen it by one rounding factor).
    double ToDouble() const;

    static int CompareMagnitude(const KgeoBigInt& a, const KgeoBigInt& b);
    void Normalize();             // count = highest non-zero limb + 1, after the limbs were written
};

int KgeoBigIntCompare(const KgeoBigInt& a, const KgeoBigInt& b);
int KgeoBigIntLess(const KgeoBigInt& a, const KgeoBigInt& b);
int KgeoBigIntGreater(const KgeoBigInt& a, const KgeoBigInt& b);
int KgeoBigIntLessEqual(const KgeoBigInt& a, const KgeoBigInt& b);

void KgeoBigIntAdd(KgeoBigInt* result, const KgeoBigInt& a, const KgeoBigInt& b);
void KgeoBigIntSubtract(KgeoBigInt* result, const KgeoBigInt& a, const KgeoBigInt& b);
void KgeoBigIntMultiply(KgeoBigInt* result, const KgeoBigInt& a, const KgeoBigInt& b);

// Value-returning shorthands for the formulas of the exact tests.
KgeoBigInt operator+(const KgeoBigInt& a, const KgeoBigInt& b);
KgeoBigInt operator-(const KgeoBigInt& a, const KgeoBigInt& b);
KgeoBigInt operator*(const KgeoBigInt& a, const KgeoBigInt& b);
int KgeoBigIntSign(const KgeoBigInt& a);   // -1, 0 or 1

// Exact sign tests; each answers -1, 0 or 1. Square roots are taken of non-negative values.
int KgeoExactCompare4(KgeoBigInt a, KgeoBigInt b, KgeoBigInt c, KgeoBigInt d);    // sign of a/b - c/d
int KgeoExactCompare5(KgeoBigInt a, KgeoBigInt b, const KgeoBigInt& c, int s,
                      const KgeoBigInt& d);            // sign of a - b*c - s'*b*sqrt(d), s' = s < 0 ? -1 : 1
int KgeoExactRootSumCompare(const KgeoBigInt& a, const KgeoBigInt& b,
                            const KgeoBigInt& c);      // sign of a - sqrt(b) - sqrt(c), a >= 0
int KgeoExactRootDiffCompare(const KgeoBigInt& a, const KgeoBigInt& b,
                             const KgeoBigInt& c);     // sign of a + sqrt(c) - sqrt(b), a >= 0
int KgeoExactCompare3(const KgeoBigInt& x, int s1, const KgeoBigInt& b, const KgeoBigInt& y, int s2,
                      const KgeoBigInt& c);            // sign of (x - y) + s1*sqrt(b) - s2*sqrt(c)
// Sign of x - t*sqrt(m) for t = +1 or -1 and m >= 0: the building block of the root comparisons.
int KgeoExactCompareRoot(const KgeoBigInt& x, int t, const KgeoBigInt& m);
