// Circle and arc approximation: every circle, arc and rounded end that a device draws is first turned into
// device points. The number of steps for a full turn follows the radius through one of eleven rules chosen
// by the device's circle precision; small radii take their rotation from a precomputed table of 21 step
// counts (4, 6, ..., 42, and 48 last), larger ones compute it once per step count (the last one cached).
//
// Step counts are capped at kGrMaxSteps, so a huge radius (at precisions 6-10 the count grows with it) gives
// a bounded list; the point lists are vectors that grow, so no walk writes past its buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/kgeo_point.h"

struct KgrCosSin {
    double cos = 0;
    double sin = 0;
};

constexpr int kGrMaxSteps = 65534;

// Device points of the walks never leave +-KgrDeviceLimit() in either coordinate.
constexpr std::int64_t KgrDeviceLimit()
{
    return 20000;
}

// {cos(2 pi / n), sin(2 pi / n)}.
KgrCosSin KgrStepRotation(int n);
// The step table's entry i (0..20) and its rotation.
int KgrStepTableEntry(int i);
const KgrCosSin& KgrCircleTableEntry(int i);
// The step count of a full turn for a device radius at a precision (0..10; others count as 5), with its
// rotation.
int KgrStepCount(int precision, int radius, KgrCosSin* rotation);
