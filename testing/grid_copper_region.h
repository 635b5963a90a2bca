// The region engine's input for grid copper: each shape of a board as one positive loop of segments.
#pragma once

#include <cstddef>
#include <memory>

#include "relations/crossing/kg3_region.h"
#include "testing/clipper_paths.h"
#include "testing/grid_copper.h"

namespace hbv_testing {

// The shapes (counter-clockwise, y up) as a region whose positive loops run clockwise, as the engine keeps them.
inline std::unique_ptr<Kg3Region> CopperRegionOf(const Paths& shapes)
{
    auto region = std::make_unique<Kg3Region>();
    for (const Path& p : shapes) {
        auto loop = std::make_unique<Kg3CurveList>();
        for (std::size_t i = 0; i < p.size(); ++i)
            loop->Append(new Kg3Segment(p[i], p[(i + 1) % p.size()]));
        loop->Reverse();
        region->positive.Append(std::move(loop));
    }
    return region;
}

}  // namespace hbv_testing
