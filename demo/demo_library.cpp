// The library of the demo designs: see demo_library.h.
#include "demo/demo_library.h"

#include "demo/demo_stack.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_foot_name_tbl.h"
#include "model/layout/klay_foot_padstk_pos.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_geo_shapes.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_toeprint.h"
#include "model/layout/ktech_foot_layer.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_polyline.h"
#include "testing/layout/library_builder.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr std::int32_t kMm = kDemoMm;
constexpr int kLayers = 4;

// The pad kinds of a padstack layer. A library also holds the pad as kind 0, the kind its viewer shows by
// default; a board's placements choose kinds 1 to 3.
enum Variant { kDefault = 0, kPad = 1, kClearance = 2, kRelief = 3 };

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

// A padstack with a hole (none for 0) and, on each of `layers` layers from `first`, the pad, clearance and
// relief variants; from a footprint layer number (`first` above 0), the pad as the default kind too.
KlayPadstk* Padstack(TstLibraryBuilder& library, const char* name, std::int32_t hole, int first, int layers,
                     std::uint32_t pad, std::uint32_t clearance, std::uint32_t relief, std::int32_t halfSize)
{
    KlayPadstk* padstack = library.AddPadstack(name);
    if (hole > 0)
        padstack->AddHole(new (PkMemHeap::Of(padstack)) KlayGeoCircle(KgeoCircle({0, 0}, hole / 2)),
                          static_cast<std::uint16_t>(first));
    for (int layer = first; layer < first + layers; ++layer) {
        KlayPadstkLayerPads* pads = padstack->SetLayerPads(layer);
        if (first > 0)
            pads->pads[kDefault] = pad;
        pads->pads[kPad] = pad;
        pads->pads[kClearance] = clearance;
        pads->pads[kRelief] = relief;
    }
    padstack->SetFlags(hole > 0 ? 1 : 0);   // plated
    padstack->SetBoxes({-halfSize, -halfSize, halfSize, halfSize}, {-halfSize, -halfSize, halfSize, halfSize});
    return padstack;
}

KgeoVectorText SilkText(const std::string& string, KgeoPoint origin, std::int32_t height)
{
    KgeoVectorText text;
    text.SetString(string.c_str());
    text.characterHeight = height;
    text.characterWidth = height * 7 / 10;
    text.spacing = height * 15 / 100;
    text.penWidth = height * 12 / 100;
    text.alignment = 1 | 4;   // centred on the origin
    text.origin = origin;
    return text;
}

// What one footprint is made of: its pads and padstacks (pin 1 may differ), its body outline and the
// reference name it shows.
struct FootprintPlan {
    const char* name;
    const char* pad;
    const char* pin1Pad;
    KlayPadstk* padstack;
    KlayPadstk* pin1Padstack;
    std::vector<KgeoPoint> pins;
    KgeoPoint padHalfSize;
    KgeoPoint halfSize;       // the footprint's extent on a board
    KgeoPoint bodyHalfSize;   // the silkscreen outline
    const char* reference;
    bool through;             // pads on the bottom layer too; pin numbers beside the pins, not on them
};

class FootprintWriter {
public:
    FootprintWriter(TstLibraryBuilder& library, const DemoStack* stack) : library_(library), stack_(stack) {}

    DemoFootprint Write(const FootprintPlan& plan)
    {
        DemoFootprint made;
        made.footprint = library_.AddFootprint(plan.name);
        KlayLayer* top = Layer(made.footprint, 0);
        KlayLayer* bottom = plan.through ? Layer(made.footprint, 3) : nullptr;
        KlayLayer* silk = Layer(made.footprint, 4);
        auto* padstacks = dynamic_cast<KlayPrimOwner*>(made.footprint->GetRefObject());
        KlayToeprint* first = nullptr;
        for (std::size_t i = 0; i < plan.pins.size(); ++i) {
            KlayToeprint* toeprint = library_.AddToeprint(made.footprint, std::to_string(i + 1));
            const KgeoPoint at = plan.pins[i];
            // Without a stack pin 1 keeps the plain pad, as the board's copy has always held it.
            const char* pad = i == 0 && stack_ != nullptr ? plan.pin1Pad : plan.pad;
            toeprint->AddFootPad(top, pad, at, 0.0);
            toeprint->SetGeometry(at, {at.x - kMm / 2, at.y - kMm / 2}, {at.x + kMm / 2, at.y + kMm / 2});
            if (stack_ != nullptr) {
                if (bottom != nullptr)
                    toeprint->AddFootPad(bottom, pad, at, 0.0);
                const KlayPadstk* padstack = i == 0 ? plan.pin1Padstack : plan.padstack;
                const auto number = static_cast<std::uint16_t>(
                    library_.Padstacks()->NameTable()->FindOrAdd(padstack->GetNameText().c_str()));
                toeprint->AddFootPadstkPos(padstacks, at, 0.0)->AddPair(1, number);
                toeprint->AddText(silk, SilkText(std::to_string(i + 1), NumberAt(plan, at), kNumberHeight), false);
            }
            if (first == nullptr)
                first = toeprint;
        }
        if (stack_ != nullptr && first != nullptr) {
            AddSilkscreen(*first, silk, plan);
            const KgeoBox box = Extent(plan);
            made.footprint->SetCorners({box.x1, box.y1}, {box.x2, box.y2});
        } else {
            made.footprint->SetCorners({-plan.halfSize.x, -plan.halfSize.y}, plan.halfSize);
        }
        made.pins = plan.pins;
        made.halfSize = plan.halfSize;
        return made;
    }

private:
    // The footprint's layer on the stack's footprint layer `index`; none (the pads' own) without a stack.
    KlayLayer* Layer(KlayFootprint* footprint, std::size_t index)
    {
        if (stack_ == nullptr)
            return nullptr;
        KlayLayer* layer = library_.AddLayer(footprint);
        layer->TechLayer().Assign(stack_->footLayers[index]);
        return layer;
    }

    static constexpr std::int32_t kReferenceHeight = 100000;
    static constexpr std::int32_t kNumberHeight = 45000;
    // A pin's number: on its pad, or beside a through pin (where the hole would cut it).
    static KgeoPoint NumberAt(const FootprintPlan& plan, KgeoPoint pin)
    {
        return plan.through ? KgeoPoint{pin.x - 160000, pin.y} : pin;
    }
    static KgeoPoint ReferenceAt(const FootprintPlan& plan) { return {0, plan.bodyHalfSize.y + 90000}; }

    // Everything the library shows of the footprint, the pads, the outline and the reference, with a
    // margin, so that a view fitted to it shows the whole footprint.
    static KgeoBox Extent(const FootprintPlan& plan)
    {
        KgeoBox box(-plan.bodyHalfSize.x, -plan.bodyHalfSize.y, plan.bodyHalfSize.x, plan.bodyHalfSize.y);
        for (const KgeoPoint at : plan.pins) {
            box.Include(KgeoBox(at.x - plan.padHalfSize.x, at.y - plan.padHalfSize.y, at.x + plan.padHalfSize.x,
                                at.y + plan.padHalfSize.y));
            const KgeoPoint label = NumberAt(plan, at);
            box.Include(KgeoBox(label.x - kNumberHeight, label.y - kNumberHeight, label.x + kNumberHeight,
                                label.y + kNumberHeight));
        }
        const KgeoPoint reference = ReferenceAt(plan);
        box.Include(KgeoBox(reference.x - kReferenceHeight, reference.y, reference.x + kReferenceHeight,
                            reference.y + kReferenceHeight * 3 / 4));
        constexpr std::int32_t kMargin = 25000;
        return KgeoBox(box.x1 - kMargin, box.y1 - kMargin, box.x2 + kMargin, box.y2 + kMargin);
    }

    // The body outline, a pin-1 dot for the SOIC, and the reference name above the body.
    static void AddSilkscreen(KlayToeprint& maker, KlayLayer* silk, const FootprintPlan& plan)
    {
        const KgeoPoint half = plan.bodyHalfSize;
        KpatPolyline body;
        for (const KgeoPoint corner : {KgeoPoint{-half.x, -half.y}, KgeoPoint{-half.x, half.y},
                                       KgeoPoint{half.x, half.y}, KgeoPoint{half.x, -half.y},
                                       KgeoPoint{-half.x, -half.y}})
            body.AppendPoint(corner);
        body.SetWidth(15000, -1);
        maker.AddLine(silk, body);
        if (!plan.through && plan.pins.size() > 2) {   // a round dot by pin 1 inside the body
            KpatPolyline dot;
            dot.AppendPoint({-half.x + 55000, half.y - 60000});
            dot.AppendPoint({-half.x + 65000, half.y - 60000});
            dot.SetWidth(40000, -1);
            maker.AddLine(silk, dot);
        }
        maker.AddText(silk, SilkText(plan.reference, ReferenceAt(plan), kReferenceHeight), false);
    }

    TstLibraryBuilder& library_;
    const DemoStack* stack_;
};

}  // namespace

DemoLibrary DemoAddLibrary(LayoutDbBuilder& builder, const DemoStack* footprintLayers)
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

    // A library keys padstack pads by footprint layer number (TOP is 1), a board by conductive layer index.
    const int first = footprintLayers != nullptr ? footprintLayers->footLayers[0]->GetNumber() : 0;
    DemoLibrary made;
    made.via = Padstack(library, "VIA06", 60000, first, kLayers, viaPad, viaClear, viaRelief, 85000);
    made.throughHole = Padstack(library, "PTH10", 100000, first, kLayers, thPad, thClear, thRelief, 125000);
    made.throughHolePin1 = Padstack(library, "PTH10-1", 100000, first, kLayers, thPad1, thClear, thRelief, 125000);
    made.soic = Padstack(library, "SOIC", 0, first, 1, soicPad, 0, 0, 80000);
    made.chip = Padstack(library, "CHIP0805", 0, first, 1, chipPad, 0, 0, 65000);

    FootprintWriter writer(library, footprintLayers);
    // SOIC8: pins 1 to 4 down the left side, 5 to 8 up the right, 1.27 mm apart.
    std::vector<KgeoPoint> soic;
    for (int i = 0; i < 4; ++i)
        soic.push_back({-270000, 190500 - i * 127000});
    for (int i = 0; i < 4; ++i)
        soic.push_back({270000, -190500 + i * 127000});
    made.soic8 = writer.Write({"SOIC8", "SOIC-PAD", "SOIC-PAD", made.soic, made.soic, soic, {77500, 30000},
                               {200000, 250000}, {170000, 250000}, "U*", false});
    made.chip0805 = writer.Write({"CHIP0805", "CHIP-PAD", "CHIP-PAD", made.chip, made.chip, {{-95000, 0}, {95000, 0}},
                                  {50000, 62500}, {170000, 90000}, {170000, 90000}, "R*", false});
    made.header4 = writer.Write({"HDR1X4", "TH-PAD", "TH-PAD1", made.throughHole, made.throughHolePin1,
                                {{0, 381000}, {0, 127000}, {0, -127000}, {0, -381000}},
                                {85000, 85000}, {130000, 510000}, {130000, 510000}, "J*", true});
    return made;
}
