// The library of the demo designs: see demo_library.h.
#include "demo/demo_library.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_rectangle.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_geo_shapes.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_toeprint.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_polyline.h"
#include "testing/layout/library_builder.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr std::int32_t kMm = kDemoMm;
constexpr int kLayers = 4;

enum Variant { kPad = 1, kClearance = 2, kRelief = 3 };

std::uint32_t RoundPad(TstLibraryBuilder& library, const char* name, std::int32_t diameter)
{
    library.AddPadTemplate(name)->Shapes().AddCircle(KgeoCircle({0, 0}, diameter / 2));
    return static_cast<std::uint32_t>(library.Pads()->NameNumber(name));
}

std::uint32_t RectPad(TstLibraryBuilder& library, const char* name, std::int32_t width, std::int32_t height)
{
    library.AddPadTemplate(name)->Shapes().AddRect(KpatRectangle(KgeoRectangle({0, 0}, width, height, 0.0)));
    return static_cast<std::uint32_t>(library.Pads()->NameNumber(name));
}

// A thermal relief as the viewer shows it on a poured layer: the pad, joined to the pour around it by four
// diagonal spokes that cross the gap of the pour's window.
std::uint32_t ReliefPad(TstLibraryBuilder& library, const char* name, std::int32_t pad, std::int32_t reach,
                        std::int32_t spoke)
{
    KlayGeoList& shapes = library.AddPadTemplate(name)->Shapes();
    shapes.AddCircle(KgeoCircle({0, 0}, pad / 2));
    const std::int32_t d = static_cast<std::int32_t>(std::lround(reach / std::numbers::sqrt2));
    for (const KgeoPoint end : {KgeoPoint{d, d}, KgeoPoint{-d, d}, KgeoPoint{-d, -d}, KgeoPoint{d, -d}}) {
        KpatPolyline bar;
        bar.AppendPoint({0, 0});
        bar.AppendPoint(end);
        bar.SetWidth(spoke, -1);
        shapes.AddPolyline(bar);
    }
    return static_cast<std::uint32_t>(library.Pads()->NameNumber(name));
}

// A padstack with a hole (none for 0) and, on each of `layers` layers from the first, the pad, clearance
// and relief variants.
KlayPadstk* Padstack(TstLibraryBuilder& library, const char* name, std::int32_t hole, int layers, std::uint32_t pad,
                     std::uint32_t clearance, std::uint32_t relief, std::int32_t halfSize)
{
    KlayPadstk* padstack = library.AddPadstack(name);
    if (hole > 0)
        padstack->AddHole(new (PkMemHeap::Of(padstack)) KlayGeoCircle(KgeoCircle({0, 0}, hole / 2)), 0);
    for (int layer = 0; layer < layers; ++layer) {
        KlayPadstkLayerPads* pads = padstack->SetLayerPads(layer);
        pads->pads[kPad] = pad;
        pads->pads[kClearance] = clearance;
        pads->pads[kRelief] = relief;
    }
    padstack->SetFlags(hole > 0 ? 1 : 0);   // plated
    padstack->SetBoxes({-halfSize, -halfSize, halfSize, halfSize}, {-halfSize, -halfSize, halfSize, halfSize});
    return padstack;
}

DemoFootprint Footprint(TstLibraryBuilder& library, const char* name, const char* pad, std::vector<KgeoPoint> pins,
                        KgeoPoint halfSize)
{
    DemoFootprint made;
    made.footprint = library.AddFootprint(name);
    for (std::size_t i = 0; i < pins.size(); ++i) {
        KlayToeprint* toeprint = library.AddToeprint(made.footprint, std::to_string(i + 1));
        const KgeoPoint at = pins[i];
        toeprint->AddFootPad(nullptr, pad, at, 0.0);
        toeprint->SetGeometry(at, {at.x - kMm / 2, at.y - kMm / 2}, {at.x + kMm / 2, at.y + kMm / 2});
    }
    made.footprint->SetCorners({-halfSize.x, -halfSize.y}, halfSize);
    made.pins = std::move(pins);
    made.halfSize = halfSize;
    return made;
}

}  // namespace

DemoLibrary DemoAddLibrary(LayoutDbBuilder& builder)
{
    TstLibraryBuilder library(builder);
    const std::uint32_t viaPad = RoundPad(library, "VIA-PAD", 110000);
    const std::uint32_t viaClear = RoundPad(library, "VIA-CLEAR", 2 * kDemoViaWindow);
    const std::uint32_t viaRelief = ReliefPad(library, "VIA-RELIEF", 110000, kDemoViaWindow + 10000, 25000);
    const std::uint32_t thPad = RoundPad(library, "TH-PAD", 170000);
    const std::uint32_t thPad1 = RectPad(library, "TH-PAD1", 170000, 170000);
    const std::uint32_t thClear = RoundPad(library, "TH-CLEAR", 2 * kDemoPinWindow);
    const std::uint32_t thRelief = ReliefPad(library, "TH-RELIEF", 170000, kDemoPinWindow + 10000, 30000);
    const std::uint32_t soicPad = RectPad(library, "SOIC-PAD", 155000, 60000);
    const std::uint32_t chipPad = RectPad(library, "CHIP-PAD", 100000, 125000);

    DemoLibrary made;
    made.via = Padstack(library, "VIA06", 60000, kLayers, viaPad, viaClear, viaRelief, 85000);
    made.throughHole = Padstack(library, "PTH10", 100000, kLayers, thPad, thClear, thRelief, 125000);
    made.throughHolePin1 = Padstack(library, "PTH10-1", 100000, kLayers, thPad1, thClear, thRelief, 125000);
    made.soic = Padstack(library, "SOIC", 0, 1, soicPad, 0, 0, 80000);
    made.chip = Padstack(library, "CHIP0805", 0, 1, chipPad, 0, 0, 65000);

    // SOIC8: pins 1 to 4 down the left side, 5 to 8 up the right, 1.27 mm apart.
    std::vector<KgeoPoint> soic;
    for (int i = 0; i < 4; ++i)
        soic.push_back({-270000, 190500 - i * 127000});
    for (int i = 0; i < 4; ++i)
        soic.push_back({270000, -190500 + i * 127000});
    made.soic8 = Footprint(library, "SOIC8", "SOIC-PAD", soic, {200000, 250000});
    made.chip0805 = Footprint(library, "CHIP0805", "CHIP-PAD", {{-95000, 0}, {95000, 0}}, {170000, 90000});
    made.header4 = Footprint(library, "HDR1X4", "TH-PAD", {{0, 381000}, {0, 127000}, {0, -127000}, {0, -381000}},
                             {130000, 510000});
    return made;
}
