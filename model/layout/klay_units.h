// Units and coordinate scale. Coordinates of a layout database are 32-bit database units: 100000 per
// millimetre in a database of normal precision (0), 10000000 per millimetre in one of high precision (1).
// The header's precision flag says which; a successful open that checks it sets the process precision.
// Database units per user unit:
//
//   type  unit        normal     high
//   0     millimetre  100000     10000000
//   1     inch        2540000    254000000
//   2     mil         2540       254000
//   3     micron      100        10000
//
// Conversions to database units round half away from zero and clamp to +-2147483647 (KlayRoundCoordinate).
#pragma once

#include "foundation/kgeo_point.h"

#include <cstdint>

enum : std::int32_t {
    KlayUnitMillimetre = 0,
    KlayUnitInch = 1,
    KlayUnitMil = 2,
    KlayUnitMicron = 3,
};

// The process coordinate precision, 0 or 1; other values are ignored.
void KlaySetPrecision(std::int32_t precision);
std::int32_t KlayGetPrecision();

// Clamps to +-2147483647 and rounds half away from zero.
std::int32_t KlayRoundCoordinate(double value);

// The unit record through which the viewer converts and rounds values of one user unit. A precision
// argument of -1 means the process precision, 0 normal, any other value high.
class KlayUnitRecord {
public:
    explicit KlayUnitRecord(std::int32_t unitType);
    // Sets the record for a unit type: 1, or 0 (record unchanged) for a type outside 0 to 3.
    int Init(std::int32_t unitType);

    double ToUser(std::int32_t value, std::int32_t precision) const;
    KgeoRealPoint ToUserPoint(std::int32_t x, std::int32_t y, std::int32_t precision) const;
    KgeoRealPoint ToUserPointOf(const KgeoPoint& point, std::int32_t precision) const;
    double ToUserReal(double value, std::int32_t precision) const;
    std::int32_t ToDatabase(double value, std::int32_t precision) const;
    KgeoPoint ToDatabasePoint(double x, double y, std::int32_t precision) const;
    KgeoPoint ToDatabasePointOf(const KgeoRealPoint& point, std::int32_t precision) const;

    // One normal-precision unit (0.00001 mm) in the unit; lengths of 20000, 2000, 6000, 200, 20 and 60 mm
    // in the unit; 0.0000001 mm in the unit. The viewer uses them as limits of its input fields.
    double resolution = 0;
    double length1 = 0;
    double length2 = 0;
    double length3 = 0;
    double tolerance = 0;
    double length4 = 0;
    double length5 = 0;
    double length6 = 0;
    std::int32_t unitType = KlayUnitMillimetre;
    std::int32_t precision = 0;   // the process precision when the record was made

private:
    double UnitsPerUnit(std::int32_t precisionArgument) const;
};
