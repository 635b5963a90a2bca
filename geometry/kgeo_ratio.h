// KgeoRatio: the exact scale factor num / den of an affine record, so that repeated scaling by simple ratios
// stays exact. Normalised ratios are reduced by their greatest common divisor; a reduced term above 65536
// is approximated (halving both terms, or the integer quotient over 1). A single negative term puts the
// sign on the numerator; two negative terms both stay negative. Products are formed in 64 bits before the
// reduction, so they never overflow; a term that still does not fit saturates.
#pragma once

#include <cstdint>

struct KgeoRatio {
    std::int32_t num = 1;
    std::int32_t den = 1;

    KgeoRatio() = default;
    explicit KgeoRatio(std::int32_t n) : num(n), den(1) {}   // n/1, not normalised
    // num/den normalised; a zero denominator (a caller's error) gives 1/1.
    KgeoRatio(std::int32_t n, std::int32_t d);

    KgeoRatio Inverse() const;                            // den/num, normalised
    KgeoRatio Product(const KgeoRatio& other) const;      // (num1 num2)/(den1 den2), normalised
    void Normalize();
    double Value() const { return static_cast<double>(num) / den; }
    bool operator==(const KgeoRatio& other) const = default;
};

std::int64_t KgeoGcd(std::int64_t a, std::int64_t b);   // Euclidean remainder loop on |a|, |b|
// Reduces two positive terms in place; 1 when exact, 0 when the result had to be approximated.
int KgeoReduceRatio(std::int32_t* p, std::int32_t* q);
