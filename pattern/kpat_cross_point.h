// KpatCrossPoint: one crossing of two vertex outlines, or of an outline with itself: the point and the
// numbers of the two outline elements that meet there (elements of the closed walk counted from 0,
// degenerate elements left out; -1 when unset). Sixteen bytes, the layout of a vertex record, so that
// crossing lists and record lists share their sort and cut helpers.
#pragma once

#include <cstdint>

#include "foundation/kgeo_point.h"

struct KpatCrossPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t first = -1;
    std::int32_t second = -1;

    KgeoPoint Point() const { return {x, y}; }
    bool operator==(const KpatCrossPoint&) const = default;
};

static_assert(sizeof(KpatCrossPoint) == 16);
