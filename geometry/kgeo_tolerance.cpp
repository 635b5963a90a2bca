// Process-wide tolerance, tolerant comparisons and angle classification.
#include "geometry/kgeo_tolerance.h"

#include <cmath>

namespace {

constexpr double kToleranceFactor = 1e-8;

constexpr double kTurn = 6.283185307179586;
constexpr double kReduceLimit = 6.2830853071795865;   // 2 pi - 0.0001
constexpr double kWindow = 0.0001;
// 270 degrees is matched against 3 pi / 2 + 0.00001, so its window reaches from 3 pi/2 - 0.00009 to
// 3 pi/2 + 0.00011; the stored data was made with this value.
constexpr double kAngle270 = 4.7123989803847;

double ReduceAngle(double a)
{
    if (!std::isfinite(a))
        return a;
    if (std::fabs(a) > 64.0 * kTurn)   // far-away angles: the quotient at once, no long loop
        a -= std::floor(a / kTurn) * kTurn;
    while (a >= kReduceLimit)
        a -= kTurn;
    while (a < -kWindow)
        a += kTurn;
    return a;
}

bool InWindow(double a, double value)
{
    return a - kWindow <= value && value <= a + kWindow;
}

// Constant-initialised, so that no static initialiser of another file can see them unset.
constexpr double kUp = 1.0 + 0x1p-52;
constexpr double kDown = 1.0 - 0x1p-52;
constexpr KgeoRoundingFactors g_roundingFactors{
    kUp, kDown, kUp * kUp, kDown * kDown, kUp * (kUp * kUp), kDown * (kDown * kDown)};

}  // namespace

// Constant-initialised, so that no static initialiser of another file can see it unset.
KgeoToleranceState KgeoCurrentTolerance{1, kToleranceFactor, 1.0};

double KgeoGetToleranceFactor() { return kToleranceFactor; }

void KgeoSetTolerance(int n)
{
    KgeoCurrentTolerance.tolerance = n;
    KgeoCurrentTolerance.realTolerance = static_cast<double>(n) * kToleranceFactor;
    KgeoCurrentTolerance.toleranceDouble = static_cast<double>(n);
}

int KgeoClassifyRightAngle(double angle)
{
    const double a = ReduceAngle(angle);
    if (InWindow(a, 0.0))
        return 0;
    if (InWindow(a, 1.5707963267948966))
        return 90;
    if (InWindow(a, kAngle270))
        return 270;
    if (InWindow(a, 3.141592653589793))
        return 180;
    return -1;
}

int KgeoClassifyAngle45(double angle)
{
    const double a = ReduceAngle(angle);
    struct Multiple { double value; int degrees; };
    static const Multiple lower[] = {
        {0.0, 0}, {0.7853981633974483, 45}, {1.5707963267948966, 90}, {2.356194490192345, 135}};
    static const Multiple upper[] = {
        {3.141592653589793, 180}, {3.9269908169872414, 225}, {kAngle270, 270}, {5.497787143782138, 315}};
    for (const Multiple& m : a < 3.0 ? lower : upper) {
        if (InWindow(a, m.value))
            return m.degrees;
    }
    return -1;
}

const KgeoRoundingFactors& KgeoGetRoundingFactors() { return g_roundingFactors; }
