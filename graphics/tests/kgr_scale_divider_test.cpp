// The view's division by multiplication against the processor's division, at the edges of its range and
// over random dividends and denominators.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "graphics/kgr_scale_divider.h"

namespace {

TEST(KgrScaleDivider, DividesAsTheProcessorDoes)
{
    constexpr std::int64_t kTop = std::int64_t{1} << 62;
    const std::int64_t denominators[] = {1, 2, 3, 7, 10, 1000, 5209, 65535, 65536, 99991, 2147483647, -1, -3};
    // The last two are products of 32-bit extremes, 2^62 - 2^32 + 1 and -(2^62 - 2^31), both still
    // within kTop either way.
    const std::int64_t dividends[] = {0, 1, -1, 2, -2, 5208, 5209, -5209, 5210, kTop, -kTop, kTop - 1, -(kTop - 1),
                                      std::int64_t{2147483647} * 2147483647, -std::int64_t{2147483648} * 2147483647};
    for (const std::int64_t den : denominators) {
        KgrScaleDivider divider;
        divider.Set(den);
        for (const std::int64_t n : dividends) {
            EXPECT_EQ(divider.Divide(n), n / den) << n << " / " << den;
            // Around every multiple: the quotient's steps.
            const std::int64_t q = n / (den > 0 ? den : -den);
            // With den 7 and n 5208, q is 744, and k = 0 tries 5207, 5208 and 5209, whose
            // quotients are 743, 744 and 744. A negative den puts m near -n instead.
            for (std::int64_t k = -1; k <= 1; ++k) {
                const std::int64_t m = (q + k) * den;
                // Only m is held to the range, so m + e may pass kTop by one, which 64 bits still
                // hold.
                if (m >= -kTop && m <= kTop) {
                    for (std::int64_t e = -1; e <= 1; ++e)
                        EXPECT_EQ(divider.Divide(m + e), (m + e) / den) << m + e << " / " << den;
                }
            }
        }
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const std::int64_t den = static_cast<std::int64_t>(random() % 2147483647) + 1;
        // Twice kTop is 2^63, too large for a signed 64-bit value, hence the unsigned remainder; n
        // runs from -kTop to kTop - 1.
        const std::int64_t n = static_cast<std::int64_t>(random() % (2 * static_cast<std::uint64_t>(kTop))) - kTop;
        KgrScaleDivider divider;
        divider.Set(den);
        ASSERT_EQ(divider.Divide(n), n / den) << n << " / " << den;
    }
}

}  // namespace
