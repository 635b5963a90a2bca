// The library of the demo designs (root KR11): pad templates, padstacks and footprints of the parts on the
// demo board, written into a layout database by the builders of testing/.
//
//   pads        VIA-PAD (round 1.1 mm), TH-PAD (round 1.7 mm), TH-PAD1 (square 1.7 mm), SOIC-PAD
//               (1.55 x 0.6 mm), CHIP-PAD (1.0 x 1.25 mm), the clearances of the through pads (round
//               1.7 and 2.4 mm) and their thermal reliefs (the pad with four diagonal spokes reaching
//               across the clearance)
//   padstacks   VIA06 (0.6 mm hole), PTH10 and PTH10-1 (1.0 mm hole, pin 1 square), all four layers: the
//               pad as variant 1, the clearance as variant 2, the thermal relief as variant 3; SOIC and
//               CHIP0805 on the top layer alone
//   footprints  SOIC8, CHIP0805 and HDR1X4, their pins named 1 to n
//
// Given the footprint layers of a layer stack (a footprint library file), the padstacks key their pads by
// footprint layer number (TOP 1 to BOTTOM 4) and hold the pad as kind 0 too, and every footprint is whole,
// as a library holds it: layers TOP, SILK-TOP (and BOTTOM for through pins), each pin's padstack placed
// and its pad on TOP (and BOTTOM), the body outline (with a dot by pin 1 of the SOIC), pin numbers and the
// reference ("U*", "R*", "J*") on SILK-TOP, and an extent that holds all of it. Without them (the board's
// own copy) the padstacks key their pads by conductive layer index and the footprints hold their pins
// alone.
#pragma once

#include "foundation/kgeo_point.h"

#include <vector>

class KlayFootprint;
class KlayPadstk;
class LayoutDbBuilder;
struct DemoStack;

constexpr std::int32_t kDemoMm = 100000;   // database units of one millimetre
// The radius of the window that a ground pour leaves around a via and a through pin.
constexpr std::int32_t kDemoViaWindow = 85000;
constexpr std::int32_t kDemoPinWindow = 120000;

// A footprint and the pin positions of its parts, relative to the placement origin (unturned).
struct DemoFootprint {
    KlayFootprint* footprint = nullptr;
    std::vector<KgeoPoint> pins;
    KgeoPoint halfSize{0, 0};   // half the silkscreen outline
};

struct DemoLibrary {
    KlayPadstk* via = nullptr;
    KlayPadstk* throughHole = nullptr;
    KlayPadstk* throughHolePin1 = nullptr;
    KlayPadstk* soic = nullptr;
    KlayPadstk* chip = nullptr;
    DemoFootprint soic8;
    DemoFootprint chip0805;
    DemoFootprint header4;
};

DemoLibrary DemoAddLibrary(LayoutDbBuilder& builder, const DemoStack* footprintLayers = nullptr);
