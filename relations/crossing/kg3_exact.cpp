// Conversions of 128-bit exact values into big integers and outward-rounded intervals.
#include "relations/crossing/kg3_exact.h"

KgeoBigInt Kg3BigFrom128(Kg3Int128 v)
{
    KgeoBigInt big;
    big.sign = v < 0 ? 0 : 1;
    unsigned __int128 magnitude = v < 0 ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    for (int i = 0; i < KgeoBigInt::kLimbCount && magnitude != 0; ++i) {
        big.limbs[i] = static_cast<std::int32_t>(magnitude & KgeoBigInt::kLimbMask);
        magnitude >>= KgeoBigInt::kLimbBits;
    }
    big.Normalize();
    return big;
}

KgeoInterval Kg3IntervalFrom128(Kg3Int128 v)
{
    const double d = static_cast<double>(v);
    if (static_cast<Kg3Int128>(d) == v)
        return KgeoExactInterval(d);
    return KgeoMakeInterval(d);
}
