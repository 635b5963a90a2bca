// The orientation of a loop of segments from its exact doubled area, summed one segment at a time in loop
// order: by the region's loop geometry (Kg3LoopOrientation) and by the loop collector as it traces a loop.
#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/kgeo_point.h"
#include "relations/crossing/kg3_exact.h"

// The doubled area is an exact sum of integer products; the interval of Kg3LoopArea holds the area, and
// its roundings (a relative 2^-51 or so per operation) keep its width below (curves + 1) 2^-49 times the
// sum of the terms' sizes. An exact area beyond 2^-40 times that sum therefore leaves zero outside the
// interval too, and both answer alike.
class Kg3SegmentLoopSign {
public:
    void Add(const KgeoPoint& start, const KgeoPoint& end)
    {
        const std::int64_t dx = std::int64_t{end.x} - start.x, ys = std::int64_t{start.y} + end.y;
        doubled_ += static_cast<Kg3Int128>(dx) * ys;
        size_ += std::fabs(static_cast<double>(dx) * static_cast<double>(ys));
        ++count_;
    }
    // 1 for a clockwise loop, -1 for a counter-clockwise one, 0 when the area lies too close to zero for
    // the shortcut.
    int Sign() const
    {
        if (std::fabs(static_cast<double>(doubled_)) * 0x1p40 <= (count_ + 1) * size_)
            return 0;
        return doubled_ > 0 ? 1 : -1;
    }

private:
    Kg3Int128 doubled_ = 0;
    double size_ = 0;
    double count_ = 0;
};
