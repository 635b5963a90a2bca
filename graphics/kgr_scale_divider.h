// KgrScaleDivider: the truncating division of the view's scaled coordinates by the scale's denominator,
// done as a multiply, for the unturned views whose points the device's plain double division cannot map
// exactly (offsets far from the origin, factors of 2^21 or more). Every such point is divided by the same
// denominator, and a 64-bit division costs tens of cycles; the quotient of the magnitude is instead the high half of its product with
// floor(2^64 / den), which is the true quotient or one less, and one comparison of the remainder settles
// it. Exact for every dividend whose magnitude is below 2^63 (the mapped products stay below 2^62).
#pragma once

#include <cstdint>

class KgrScaleDivider {
public:
    void Set(std::int64_t den)
    {
        den_ = den;
        inverse_ = den >= 2 ? static_cast<std::uint64_t>((static_cast<unsigned __int128>(1) << 64) / static_cast<std::uint64_t>(den)) : 0;
    }

    // n / den, truncated towards zero as C++ divides (a denominator below 2 divides plainly).
    std::int64_t Divide(std::int64_t n) const
    {
        if (inverse_ == 0)
            return den_ == 1 ? n : n / den_;
        const std::uint64_t u = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
        std::uint64_t q = static_cast<std::uint64_t>((static_cast<unsigned __int128>(u) * inverse_) >> 64);
        if (u - q * static_cast<std::uint64_t>(den_) >= static_cast<std::uint64_t>(den_))
            ++q;
        return n < 0 ? -static_cast<std::int64_t>(q) : static_cast<std::int64_t>(q);
    }

private:
    std::int64_t den_ = 1;
    std::uint64_t inverse_ = 0;   // 0: den_ below 2
};
