// KgeoPoint: the integer point {x, y} of database units, also used as a vector and a size.
// It lives in the foundation because the foundation's containers and point helpers use it; the geometry
// library builds its figures on it.
#pragma once

#include <cstdint>

struct KgeoPoint {
    std::int32_t x;
    std::int32_t y;
};
