// The aperture classes (kmrl_aptr.h): each one a type, its members in stored order after the aperture part
// with the defaults of a new aperture, and what a copy into another database accepts (kmrl_aperture_copies.cpp).
// Sizes are database units (100000 = 1 mm), angles whole degrees.
//
//   class                       id     type  members (default)                                     copy accepts
//   KmrlFlashRoundAptr          18011  0     diameter i32 (100000)                                  >= 0
//   KmrlFlashSquareAptr         18012  1     side i32 (100000)                                      > 0
//   KmrlFlashRoundThermalAptr   18013  2     outer, inner, spoke width i32 (100000, 90000, 20000),  sizes > 0,
//                                            spoke count i16 (4), spoke angle u16 (45)              count 1-8,
//   KmrlFlashSquareThermalAptr  18014  3     the same                                               angle <= 359
//   KmrlFlashDoughnutAptr       18015  4     outer, inner diameter i32 (100000, 90000)              each > 0
//   KmrlFlashFreeAptr           18016  5     shape name string (""), angle i16 (0), flags a, b (0)  angle <= 359
//   KmrlFlashRectangleAptr      18017  6     width, height i32 (100000), angle i16 (0), flags a, b  sizes > 0,
//                                                                                                   angle <= 359
//   KmrlStreamRoundAptr         18018  10    diameter i32 (100000)                                  >= 0
//   KmrlStreamSquareAptr        18019  11    side i32 (100000)                                      >= 0
//   KmrlPolygonRoundAptr        18020  20    diameter i32 (0)                                       >= 0
//
// A refused size is reported with 21222, a refused angle (taken as unsigned 16 bits) with 21223, a refused
// spoke count with 21222 for the round thermal and 21224 for the square one. The shape name is copied as
// it is, the flags not at all; no check relates an inner size to the outer one.
#pragma once

#include "model/mrl/kmrl_aptr.h"
#include "model/mrl/kmrl_messages.h"

#include <cstdint>
#include <tuple>

// One size member that a copy accepts from a least value on (0 or 1).
template <std::int32_t Default, std::int32_t Least>
struct KmrlSizeValues {
    std::int32_t size = Default;

    auto Members() { return std::tie(size); }
    void CopyChecked(const KmrlSizeValues& from)
    {
        KmrlCopyChecked(size, from.size, from.size >= Least, KmrlMsgBadSize);
    }
};

using KmrlDiameterValues = KmrlSizeValues<100000, 0>;     // round flash, stream round and square
using KmrlSquareSideValues = KmrlSizeValues<100000, 1>;   // square flash
using KmrlPolygonValues = KmrlSizeValues<0, 0>;

template <std::int32_t SpokeCountMessage>
struct KmrlThermalValues {
    std::int32_t outer = 100000;
    std::int32_t inner = 90000;
    std::int32_t spokeWidth = 20000;
    std::int16_t spokeCount = 4;
    std::uint16_t spokeAngle = 45;

    auto Members() { return std::tie(outer, inner, spokeWidth, spokeCount, spokeAngle); }
    void CopyChecked(const KmrlThermalValues& from);
};

struct KmrlDoughnutValues {
    std::int32_t outer = 100000;
    std::int32_t inner = 90000;

    auto Members() { return std::tie(outer, inner); }
    void CopyChecked(const KmrlDoughnutValues& from);
};

struct KmrlFreeShapeValues {
    KlayString shapeName;
    std::int16_t angle = 0;
    std::uint8_t flagA = 0;
    std::uint8_t flagB = 0;

    KmrlFreeShapeValues() { shapeName.AssignText(""); }
    auto Members() { return std::tie(shapeName, angle, flagA, flagB); }
    void CopyChecked(const KmrlFreeShapeValues& from);
};

struct KmrlRectangleValues {
    std::int32_t width = 100000;
    std::int32_t height = 100000;
    std::int16_t angle = 0;
    std::uint8_t flagA = 0;
    std::uint8_t flagB = 0;

    auto Members() { return std::tie(width, height, angle, flagA, flagB); }
    void CopyChecked(const KmrlRectangleValues& from);
};

KMRL_APERTURE(KmrlFlashRoundAptr, KmrlClassFlashRoundAptr, 0, KmrlDiameterValues);
KMRL_APERTURE(KmrlFlashSquareAptr, KmrlClassFlashSquareAptr, 1, KmrlSquareSideValues);
KMRL_APERTURE(KmrlFlashRoundThermalAptr, KmrlClassFlashRoundThermalAptr, 2, KmrlThermalValues<KmrlMsgBadSize>);
KMRL_APERTURE(KmrlFlashSquareThermalAptr, KmrlClassFlashSquareThermalAptr, 3, KmrlThermalValues<KmrlMsgBadRange>);
KMRL_APERTURE(KmrlFlashDoughnutAptr, KmrlClassFlashDoughnutAptr, 4, KmrlDoughnutValues);
KMRL_APERTURE(KmrlFlashFreeAptr, KmrlClassFlashFreeAptr, 5, KmrlFreeShapeValues);
KMRL_APERTURE(KmrlFlashRectangleAptr, KmrlClassFlashRectangleAptr, 6, KmrlRectangleValues);
KMRL_APERTURE(KmrlStreamRoundAptr, KmrlClassStreamRoundAptr, 10, KmrlDiameterValues);
KMRL_APERTURE(KmrlStreamSquareAptr, KmrlClassStreamSquareAptr, 11, KmrlDiameterValues);
KMRL_APERTURE(KmrlPolygonRoundAptr, KmrlClassPolygonRoundAptr, 20, KmrlPolygonValues);
