// Units and coordinate scale: conversions of every unit at both precisions, rounding half away from zero,
// clamping, and the unit record's fields.
#include "model/layout/klay_units.h"

#include <gtest/gtest.h>

namespace {

// Checks conversions between user units and database units, the rounding and clamping behind them,
// and the fields a unit record computes. The precision is state of the whole process and a test
// may change it, so the destructor puts it back to 0 after each test, even one whose expectations
// failed. The conversions with -1 and the exact field values count on starting from 0.
class UnitsTest : public ::testing::Test {
protected:
    ~UnitsTest() override { KlaySetPrecision(0); }
};

}  // namespace

TEST_F(UnitsTest, ToDatabaseForEveryUnitAndPrecision)
{
    const struct {
        std::int32_t unit;
        double value;
        std::int32_t precision;
        std::int32_t expected;
    } cases[] = {
        {KlayUnitMillimetre, 1.5, 0, 150000},
        {KlayUnitMillimetre, -0.000005, 0, -1},       // half away from zero
        {KlayUnitMillimetre, 0.000005, 0, 1},
        {KlayUnitMillimetre, 0.0000049, 0, 0},
        {KlayUnitMillimetre, 30000, 1, 2147483647},    // clamped
        {KlayUnitMillimetre, -30000, 1, -2147483647},
        {KlayUnitMillimetre, 1.5, 1, 15000000},
        {KlayUnitInch, 1, 0, 2540000},
        {KlayUnitInch, 1, 1, 254000000},
        {KlayUnitInch, -0.0000005, 1, -127},
        {KlayUnitMil, 1, 0, 2540},
        {KlayUnitMil, 2.5, 1, 635000},
        {KlayUnitMil, 0.0001969, 0, 1},                // 0.500126 units
        {KlayUnitMicron, 1, 0, 100},
        {KlayUnitMicron, 0.125, 0, 13},                // 12.5 units
        {KlayUnitMicron, -0.125, 0, -13},
        {KlayUnitMicron, 1, 1, 10000},
    };
    for (const auto& c : cases) {
        const KlayUnitRecord record(c.unit);
        EXPECT_EQ(record.ToDatabase(c.value, c.precision), c.expected) << c.unit << " " << c.value;
    }
}

TEST_F(UnitsTest, ToUserDividesByTheUnitsOfThePrecision)
{
    const KlayUnitRecord inch(KlayUnitInch);
    EXPECT_DOUBLE_EQ(inch.ToUser(254000000, 1), 1.0);
    // Read at low precision, the same coordinate is 254000000 / 2540000 = 100 inches.
    EXPECT_DOUBLE_EQ(inch.ToUser(254000000, 0), 100.0);
    EXPECT_DOUBLE_EQ(inch.ToUser(254000000, 7), 1.0);   // any value but 0 and -1 is high precision
    const KlayUnitRecord micron(KlayUnitMicron);
    EXPECT_DOUBLE_EQ(micron.ToUserReal(150.0, 0), 1.5);
    const KgeoRealPoint user = KlayUnitRecord(KlayUnitMil).ToUserPoint(2540, -5080, 0);
    EXPECT_DOUBLE_EQ(user.x, 1.0);
    EXPECT_DOUBLE_EQ(user.y, -2.0);
}

TEST_F(UnitsTest, MinusOneTakesTheProcessPrecision)
{
    // Made while the precision is 0 and kept through the change, so the 10000000 below shows that
    // -1 is resolved at each call, not when the record is made.
    const KlayUnitRecord mm(KlayUnitMillimetre);
    EXPECT_EQ(mm.ToDatabase(1.0, -1), 100000);
    KlaySetPrecision(1);
    EXPECT_EQ(mm.ToDatabase(1.0, -1), 10000000);
    EXPECT_EQ(mm.ToDatabasePoint(1.0, -0.5, -1), (KgeoPoint{10000000, -5000000}));
    KlaySetPrecision(2);   // ignored
    EXPECT_EQ(KlayGetPrecision(), 1);
    EXPECT_EQ(KlayUnitRecord(KlayUnitMil).precision, 1);
}

TEST_F(UnitsTest, RecordFieldsAndTypes)
{
    KlayUnitRecord record(KlayUnitInch);
    // The resolution is one low-precision database unit in inches, 1 / 2540000. EXPECT_EQ compares
    // doubles exactly, so even a reordered calculation can fail here: length5 ends in 7 where
    // length1 / 1000 suggests 6.
    EXPECT_EQ(record.resolution, 3.937007874015748e-07);
    EXPECT_EQ(record.length1, 787.4015748031496);
    EXPECT_EQ(record.length5, 0.7874015748031497);
    EXPECT_EQ(record.Init(4), 0);
    EXPECT_EQ(record.unitType, KlayUnitInch);   // unchanged
    EXPECT_EQ(record.Init(KlayUnitMicron), 1);
    EXPECT_EQ(record.length1, 20000000);
    EXPECT_EQ(record.tolerance, 0.0001);
    EXPECT_EQ(KlayRoundCoordinate(2.5), 3);
    EXPECT_EQ(KlayRoundCoordinate(-2.5), -3);
    EXPECT_EQ(KlayRoundCoordinate(0.49999999999999994), 1);   // add 0.5, then cut: 1.0 in doubles
    // The lower clamp is one above the smallest 32-bit value, so a clamped coordinate can be
    // negated without overflow.
    EXPECT_EQ(KlayRoundCoordinate(-3e9), -2147483647);
}
