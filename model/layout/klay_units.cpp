// Units and coordinate scale: see klay_units.h.
#include "model/layout/klay_units.h"

#include "foundation/kgeo_round.h"

namespace {

// Converts between database integers and user-unit values with one factor per unit type and
// precision. Both directions take the factor from UnitsPerUnit, and results bound for the database
// then pass KlayRoundCoordinate. The process precision is shared state, looked up at each
// conversion that passes -1; a record's own precision field is only a copy from its construction
// and does not steer the conversions.
std::int32_t g_precision = 0;

// Database units per user unit, by unit type: normal and high precision.
constexpr double kUnitsPer[4][2] = {
    {100000.0, 10000000.0},
    {2540000.0, 254000000.0},
    {2540.0, 254000.0},
    {100.0, 10000.0},
};

// The record fields by unit type, as the design system has them: resolution, lengths 1-3, tolerance,
// lengths 4-6.
constexpr double kRecordFields[4][8] = {
    {0.00001, 20000, 2000, 6000, 1e-07, 200, 20, 60},
    {3.937007874015748e-07, 787.4015748031496, 78.74015748031496, 236.2204724409449, 3.937007874015748e-09,
     7.874015748031496, 0.7874015748031497, 2.3622047244094486},
    {0.0003937007874015748, 787401.5748031496, 78740.15748031496, 236220.47244094487, 3.937007874015748e-06,
     7874.0157480314965, 787.4015748031496, 2362.2047244094488},
    {0.01, 20000000, 2000000, 6000000, 0.0001, 200000, 20000, 60000},
};

}  // namespace

void KlaySetPrecision(std::int32_t precision)
{
    if (precision == 0 || precision == 1)
        g_precision = precision;
}

std::int32_t KlayGetPrecision()
{
    return g_precision;
}

std::int32_t KlayRoundCoordinate(double value)
{
    // The clamp comes before the rounding because the result must fit 32 bits: 300 mm at high
    // precision is 3000000000 and becomes 2147483647. The range is symmetric, so -2147483648 is
    // never returned here.
    if (value > 2147483647.0)
        return 2147483647;
    if (value < -2147483647.0)
        return -2147483647;
    return KgeoRound(value);
}

KlayUnitRecord::KlayUnitRecord(std::int32_t type)
{
    // An unknown type leaves the member defaults in place: unitType stays millimetre, a valid
    // table row, and the lengths stay 0.
    Init(type);
    precision = g_precision;
}

int KlayUnitRecord::Init(std::int32_t type)
{
    if (type < KlayUnitMillimetre || type > KlayUnitMicron)
        return 0;
    const double* fields = kRecordFields[type];
    resolution = fields[0];
    length1 = fields[1];
    length2 = fields[2];
    length3 = fields[3];
    tolerance = fields[4];
    length4 = fields[5];
    length5 = fields[6];
    length6 = fields[7];
    unitType = type;
    return 1;
}

double KlayUnitRecord::UnitsPerUnit(std::int32_t precisionArgument) const
{
    // For an inch record, -1 under process precision 1 gives 254000000. unitType is a public field
    // and indexes the table unchecked, so it must stay within 0 to 3.
    const std::int32_t p = precisionArgument == -1 ? g_precision : precisionArgument;
    return kUnitsPer[unitType][p == 0 ? 0 : 1];
}

double KlayUnitRecord::ToUser(std::int32_t value, std::int32_t p) const
{
    return value / UnitsPerUnit(p);
}

KgeoRealPoint KlayUnitRecord::ToUserPoint(std::int32_t x, std::int32_t y, std::int32_t p) const
{
    return KgeoRealPoint(ToUser(x, p), ToUser(y, p));
}

KgeoRealPoint KlayUnitRecord::ToUserPointOf(const KgeoPoint& point, std::int32_t p) const
{
    return ToUserPoint(point.x, point.y, p);
}

double KlayUnitRecord::ToUserReal(double value, std::int32_t p) const
{
    return value / UnitsPerUnit(p);
}

std::int32_t KlayUnitRecord::ToDatabase(double value, std::int32_t p) const
{
    return KlayRoundCoordinate(value * UnitsPerUnit(p));
}

KgeoPoint KlayUnitRecord::ToDatabasePoint(double x, double y, std::int32_t p) const
{
    return KgeoPoint{ToDatabase(x, p), ToDatabase(y, p)};
}

KgeoPoint KlayUnitRecord::ToDatabasePointOf(const KgeoRealPoint& point, std::int32_t p) const
{
    return ToDatabasePoint(point.x, point.y, p);
}
