// Shared helpers of the geometry tests: printing of points and boxes, and a fixture that empties the
// process error stack before each test so that status codes can be checked.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box_rep.h"
#include "geometry/kgeo_tolerance.h"

inline std::ostream& operator<<(std::ostream& os, const KgeoPoint& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

inline std::ostream& operator<<(std::ostream& os, const KgeoBoxRep& b)
{
    return os << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
}

inline KgeoBoxRep Box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return KgeoBoxRep{x1, y1, x2, y2};
}

template <typename Figure>
KgeoBoxRep BoxOf(const Figure& figure)
{
    KgeoBoxRep b;
    return *figure.BoundingBox(&b);
}

// Empties the error stack and restores the tolerance 1 around every test.
class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KErrorStack::Clear();
        KgeoSetTolerance(1);
    }
    void TearDown() override { KgeoSetTolerance(1); }

    // Number of entries on the stack, newest first: codes and severities.
    static int Posted() { return KErrorStack::Top() + 1; }
    static std::int32_t Code(int n = 0) { return Posted() > n ? KErrorStack::CodeAt(n) : 0; }
    static std::int32_t Severity(int n = 0) { return Posted() > n ? KErrorStack::SeverityAt(n) : 0; }
};
