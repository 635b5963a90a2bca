// KgeoEVector: a unit direction held in integers scaled by 2^30 (1073741824), each component rounded half
// away from zero; (0, 0) marks a missing direction. The arc keeps its direction to the centre in one.
#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/kgeo_point.h"
#include "foundation/kgeo_round.h"
#include "foundation/kgeo_round_both.h"
#include "geometry/kgeo_tolerance.h"

inline constexpr double KgeoUnitScale = 1073741824.0;   // 2^30

struct KgeoEVector {
    std::int32_t x = 0;
    std::int32_t y = 0;

    KgeoEVector() = default;
    // The unit vector of a direction; the null vector gives (0, 0) and posts 770 (severity 2).
    explicit KgeoEVector(const KgeoPoint& v);
    KgeoEVector(std::int32_t dx, std::int32_t dy);
    KgeoEVector(double dx, double dy);
    // (round(2^30 cos a), round(2^30 sin a)).
    static KgeoEVector FromAngle(double angle);
    static KgeoEVector FromComponents(std::int32_t ex, std::int32_t ey)   // stored as given
    {
        KgeoEVector v;
        v.x = ex;
        v.y = ey;
        return v;
    }

    // The same with a known length L; (0, 0) and 770 when L is within the tolerance of 0 and below 1.
    // Inline: every round join of an outline sets one.
    void SetScaled(double dx, double dy, double length)
    {
        if ((KgeoIsZeroDouble(length) && length < 1.0) || !std::isfinite(length)) {
            SetNull();
            return;
        }
        const KgeoRoundedPair v = KgeoRoundBoth(KgeoUnitScale / length * dx, KgeoUnitScale / length * dy);
        x = v.x;
        y = v.y;
    }
    // (round(length x / 2^30), round(length y / 2^30)): the vector of that length.
    KgeoPoint* Times(KgeoPoint* out, double length) const;
    int IsNull() const { return x == 0 && y == 0 ? 1 : 0; }
    KgeoPoint AsPoint() const { return {x, y}; }
    bool operator==(const KgeoEVector& other) const = default;

private:
    void SetNull();   // (0, 0), posting 770
};
