// The demo board: see demo_board.h.
#include "demo/demo_board.h"

#include "demo/demo_library.h"
#include "demo/demo_stack.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_circle.h"
#include "model/layout/klay_dimension.h"
#include "model/layout/klay_hole.h"
#include "model/layout/klay_line.h"
#include "model/layout/klay_padstk_inst.h"
#include "model/layout/klay_padstk_refer.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/klay_surface.h"
#include "model/layout/klay_text.h"
#include "model/layout/ktech_non_cond_layer.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_net.h"
#include "pattern/kpat_dim_text.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_window.h"
#include "testing/layout/netlist_builder.h"
#include "testing/layout/param_builder.h"
#include "testing/layout/rules_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Rounds to the nearest unit instead of cutting off, for negative values too. Equal millimetre
// values always give equal integers, which TakeEnd relies on when it compares points exactly.
std::int32_t Mm(double mm) { return static_cast<std::int32_t>(std::lround(mm * kDemoMm)); }
KgeoPoint At(double x, double y) { return {Mm(x), Mm(y)}; }

// The values are indices into the board's layers, so they must agree with the order in which the
// logical board makes them.
enum Layer { kTop = 0, kInner1 = 1, kInner2 = 2, kBottom = 3 };
enum Variant { kRelief = 3 };
constexpr const char* kGround = "GND";

// The parts: footprint kind, placement, where the reference name goes (from the origin) and the net of
// each pin (null: not connected).
enum class Kind { Header, Soic, Chip };
struct Part {
    const char* name;
    Kind kind;
    double x;
    double y;
    float angle;
    double labelX;
    double labelY;
    // AddPart indexes this by pin, so it needs an entry for every pin of the footprint, with null
    // for an unconnected one.
    std::vector<const char*> nets;
};
// The tracks and vias below repeat the resulting pin positions as plain numbers, so moving or
// turning a part means editing them too. J2 stands at y 34.825 so that its OUT pin lies at 36.095,
// level with the OUT pin of U2, and the bottom track between them can run straight.
const Part kParts[] = {
    {"J1", Kind::Header, 6, 35, 0, 0, 6.3, {"GND", "+3V3", "TXD", "RXD"}},
    {"U1", Kind::Soic, 32, 38, 0, 0, -3.7, {"RESET", "TXD", "RXD", "GND", "SDA", "SCL", nullptr, "+3V3"}},
    {"U2", Kind::Soic, 68, 38, 0, 0, -3.7, {"SDA", "SCL", nullptr, "GND", "OUT", "LED", nullptr, "+3V3"}},
    {"J2", Kind::Header, 94, 34.825, 0, 0, 6.3, {"GND", "OUT", "SDA", "SCL"}},
    {"C1", Kind::Chip, 32, 46, 0, 0, 2.1, {"+3V3", "GND"}},
    {"C2", Kind::Chip, 68, 46, 0, 0, 2.1, {"+3V3", "GND"}},
    {"R1", Kind::Chip, 46, 22, 90, 0, -3.9, {"+3V3", "SDA"}},
    {"R2", Kind::Chip, 50, 22, 90, 0, -3.9, {"+3V3", "SCL"}},
    {"R3", Kind::Chip, 24, 46, 90, -2.3, 0, {"+3V3", "RESET"}},
    {"R4", Kind::Chip, 80, 26, 0, 0, 2.1, {"LED", "LEDK"}},
    {"D1", Kind::Chip, 88, 26, 0, 0, 2.1, {"LEDK", "GND"}},
};

struct Track {
    const char* net;
    int layer;
    double width;
    std::vector<std::pair<double, double>> points;
};
// Points are in millimetres. A net changes layer where tracks on two layers share a point that
// also has a via: SDA leaves the top layer for the first inner one at (36.8, 36.095). Tracks on
// the bottom layer must have no bends, since AddTrack clears the pour just along the line from the
// first point to the last.
const Track kTracks[] = {
    {"TXD", kTop, 0.25, {{6, 33.73}, {10, 33.73}, {14.905, 38.635}, {29.3, 38.635}}},
    {"RXD", kTop, 0.25, {{6, 31.19}, {12, 31.19}, {18.175, 37.365}, {29.3, 37.365}}},
    {"RESET", kTop, 0.25, {{29.3, 39.905}, {27.5, 39.905}, {26, 41.405}, {26, 48}, {24, 48}, {24, 46.95}}},
    {"SCL", kTop, 0.25,
     {{34.7, 37.365}, {38.5, 37.365}, {40, 35.865}, {40, 30.5}, {41.5, 29}, {63.7, 29}, {63.7, 38.635},
      {65.3, 38.635}}},
    {"SCL", kTop, 0.25, {{50, 29}, {50, 22.95}}},
    {"SCL", kTop, 0.25, {{63.7, 29}, {66, 29}}},
    {"SCL", kInner2, 0.25, {{66, 29}, {90, 29}, {92.015, 31.015}, {94, 31.015}}},
    {"SDA", kTop, 0.25, {{34.7, 36.095}, {36.8, 36.095}}},
    {"SDA", kTop, 0.25, {{46, 24.5}, {46, 22.95}}},
    {"SDA", kTop, 0.25, {{62.5, 39.905}, {65.3, 39.905}}},
    {"SDA", kInner1, 0.25,
     {{36.8, 36.095}, {40, 36.095}, {43, 33.095}, {90, 33.095}, {90.46, 33.555}, {94, 33.555}}},
    {"SDA", kInner1, 0.25, {{46, 33.095}, {46, 24.5}}},
    {"SDA", kInner1, 0.25, {{60, 33.095}, {62.5, 35.595}, {62.5, 39.905}}},
    {"+3V3", kInner2, 0.5, {{6, 36.27}, {9, 36.27}, {14.73, 42}, {72.5, 42}}},
    {"+3V3", kInner2, 0.5, {{48, 42}, {48, 20}}},
    {"+3V3", kTop, 0.4, {{34.7, 39.905}, {36.5, 39.905}, {36.5, 42}}},
    {"+3V3", kTop, 0.4, {{70.7, 39.905}, {72.5, 39.905}, {72.5, 42}}},
    {"+3V3", kTop, 0.4, {{31.05, 46}, {31.05, 42}}},
    {"+3V3", kTop, 0.4, {{67.05, 46}, {67.05, 42}}},
    {"+3V3", kTop, 0.4, {{24, 45.05}, {24, 42}}},
    {"+3V3", kTop, 0.4, {{46, 21.05}, {46, 20}, {50, 20}, {50, 21.05}}},
    {"GND", kTop, 0.4, {{29.3, 36.095}, {27.2, 36.095}}},
    {"GND", kTop, 0.4, {{65.3, 36.095}, {65.3, 34.6}}},
    {"GND", kTop, 0.4, {{32.95, 46}, {34.5, 46}}},
    {"GND", kTop, 0.4, {{68.95, 46}, {70.5, 46}}},
    {"GND", kTop, 0.4, {{88.95, 26}, {90.5, 26}}},
    {"OUT", kTop, 0.25, {{70.7, 36.095}, {72.8, 36.095}}},
    {"OUT", kBottom, 0.3, {{72.8, 36.095}, {94, 36.095}}},
    {"LED", kTop, 0.25, {{70.7, 37.365}, {74, 37.365}, {76, 35.365}, {76, 28}, {78, 26}, {79.05, 26}}},
    {"LEDK", kTop, 0.25, {{80.95, 26}, {87.05, 26}}},
};

struct Via {
    const char* net;
    double x;
    double y;
};
// Each position repeats a track point of the same net. For the OUT via the match must be exact, as
// the pour finds the via's window by comparing centres.
const Via kVias[] = {
    {"SDA", 36.8, 36.095},  {"SDA", 46, 24.5},      {"SDA", 62.5, 39.905},  {"SCL", 66, 29},
    {"+3V3", 36.5, 42},     {"+3V3", 72.5, 42},     {"+3V3", 31.05, 42},    {"+3V3", 67.05, 42},
    {"+3V3", 24, 42},       {"+3V3", 48, 20},       {"OUT", 72.8, 36.095},  {"GND", 27.2, 36.095},
    {"GND", 65.3, 34.6},    {"GND", 34.5, 46},      {"GND", 70.5, 46},      {"GND", 90.5, 26},
};

constexpr double kMountingHole = 3.2;
constexpr double kHoleInset = 4;
constexpr double kChamfer = 2;
constexpr double kPourInset = 0.6;

// The windows of the ground pour: a circle around a via, a through pin or a mounting hole, and a band
// with round ends around a straight track of another net on the pour's layer.
struct RoundWindow {
    KgeoPoint centre;
    std::int32_t radius;
};
struct TrackWindow {
    KgeoPoint from;
    KgeoPoint to;
    // Half the track's width plus its clearance to the pour, not the half width alone.
    std::int32_t halfWidth;
};

// Writes one board through the builder. Nets are made on first use, while the windows for the pour
// are collected as holes, pins, vias and bottom tracks are placed. The builder and the library are
// held by reference and must outlive the writer.
class BoardWriter {
public:
    BoardWriter(LayoutDbBuilder& builder, const DemoLibrary& library)
        : builder_(builder), library_(library), board_(TstAddLogicalBoard(builder, 4, 31)),
          stack_(DemoAddStack(builder, board_.layers))
    {
    }

    void Write()
    {
        AddOutline();
        for (const Part& part : kParts)
            AddPart(part);
        for (const Track& track : kTracks)
            AddTrack(track);
        for (const Via& via : kVias)
            AddVia(via);
        // The pour must follow the outline, parts, tracks and vias, since each of these steps may
        // add windows; anything pierced later would be missing from the copper's clearances.
        AddPour();
        AddTexts();
        AddDimension();
        TstAddDemoRules(builder_);
        TstParamPlan plan;
        plan.adjustLayTools = [](TstLayToolsImage& tools) { DemoLayerDisplay(tools); };
        TstAddDemoParamRoot(builder_.Base(), plan);
    }

private:
    KlayPrimOwner* Copper(int layer) const { return board_.layers[static_cast<std::size_t>(layer)]; }
    KlayPrimOwner* SilkTop() const { return stack_.Group(stack_.silkTop); }

    // Finds a net by name or makes it on first use. The net and its subnet are entered together,
    // so every net this returns has an entry in subnets_.
    KpcbNet* Net(const char* name)
    {
        auto found = nets_.find(name);
        if (found != nets_.end())
            return found->second;
        KpcbNet* net = board_.AddNet(name);
        net->attributes = 1;
        net->member11 = 0;
        subnets_[net] = board_.AddSubnet(net);
        return nets_[name] = net;
    }

    // The call to Net comes first by nature of the expression, so the subnet exists by the time
    // the map is read; a bare lookup of an unknown net would insert a null one.
    void Join(const char* net, KlayLayoutPrim* prim) { board_.AddPrimRef(subnets_[Net(net)], prim); }

    void AddOutline()
    {
        const std::vector<KgeoPoint> edge = Chamfered(0);
        KpatPolyline outline;
        for (const KgeoPoint& p : edge)
            outline.AppendPoint(p);
        // The first point is repeated to close the outline, because a polyline does not join its
        // ends by itself.
        outline.AppendPoint(edge.front());
        outline.SetWidth(Mm(0.15), -1);
        board_.layout->AddLine(stack_.OutlineGroup(), outline);
        // Four holes, one near each corner, 4 mm in from both sides. Each also gets a window in
        // the pour of radius 1.6 + 0.8 = 2.4 mm.
        for (double x : {kHoleInset, kDemoBoardWidth - kHoleInset}) {
            for (double y : {kHoleInset, kDemoBoardHeight - kHoleInset}) {
                board_.layout->AddHole(stack_.HoleGroup(), KgeoCircle(At(x, y), Mm(kMountingHole / 2)));
                AddRoundWindow(At(x, y), Mm(kMountingHole / 2 + 0.8));
            }
        }
    }

    // The board's edge moved inwards by `inset`, clockwise from the lower end of the left side.
    static std::vector<KgeoPoint> Chamfered(double inset)
    {
        const double x0 = inset;
        const double y0 = inset;
        const double x1 = kDemoBoardWidth - inset;
        const double y1 = kDemoBoardHeight - inset;
        const double c = kChamfer + inset * (std::numbers::sqrt2 - 1);
        return {At(x0, y0 + c), At(x0, y1 - c), At(x0 + c, y1), At(x1 - c, y1),
                At(x1, y1 - c), At(x1, y0 + c), At(x1 - c, y0), At(x0 + c, y0)};
    }

    const DemoFootprint& FootprintOf(Kind kind) const
    {
        return kind == Kind::Header ? library_.header4 : kind == Kind::Soic ? library_.soic8 : library_.chip0805;
    }

    void AddPart(const Part& part)
    {
        const DemoFootprint& footprint = FootprintOf(part.kind);
        const KgeoPoint origin = At(part.x, part.y);
        const int pins = static_cast<int>(footprint.pins.size());
        KpcbComp* comp = board_.AddComp(part.name, footprint.footprint, pins, origin, part.angle);
        comp->SetFlags(KpcbComp::FlagTest0);
        const double radians = double(part.angle) * std::numbers::pi / 180.0;
        for (int i = 0; i < pins; ++i) {
            // The pin's offset is moved to the part first and then turned about the part's origin.
            // For R1 at (46, 22) turned by 90 degrees, an offset of (-0.95, 0) gives (45.05, 22)
            // and then (46, 21.05), where its +3V3 track ends.
            KgeoPoint at = origin + footprint.pins[static_cast<std::size_t>(i)];
            at.RotateAbout(radians, origin);
            KpcbCompTerm* terminal = comp->GetTermAt(i);
            // A null net still gets its pad and number; it is just neither joined to a subnet nor
            // connected.
            const char* net = part.nets[static_cast<std::size_t>(i)];
            AddPin(part.kind, i, net, terminal, at, part.angle);
            if (net != nullptr)
                board_.Connect(Net(net), terminal);
            if (part.kind != Kind::Header)   // a header's numbers would sit under its holes
                AddPinNumber(terminal, at, i + 1);
        }
        AddSilkscreen(comp, part, footprint);
    }

    void AddPin(Kind kind, int index, const char* net, KpcbCompTerm* terminal, KgeoPoint at, float angle)
    {
        // Pin 1 of a header (index 0) has a padstack of its own; its other pins share one.
        KlayPadstk* padstack = kind == Kind::Soic ? library_.soic
                               : kind == Kind::Chip ? library_.chip
                               : index == 0         ? library_.throughHolePin1
                                                    : library_.throughHole;
        const bool through = kind == Kind::Header;
        // The last two arguments give the layers the pad spans: 0 to 3 for a header pin, 0 to 0
        // for a pad on the top alone.
        auto* pad = terminal->Add<KlayPadstkInst>(stack_.HoleGroup(), padstack, at, double(angle), std::uint16_t(0),
                                                  std::uint16_t(through ? kBottom : kTop));
        if (net != nullptr)
            Join(net, pad);
        // Surface pads do not reach the bottom layer, so they need no window in the pour.
        if (through)
            Pierce(pad, net, at, kDemoPinWindow);
    }

    // A through pad in the pour: a ground pad meets it through its thermal relief, any other keeps clear.
    void Pierce(KlayPadstkRefer* pad, const char* net, KgeoPoint at, std::int32_t window)
    {
        // Null is tested first because building a std::string from a null pointer is undefined.
        if (net != nullptr && std::string(net) == kGround)
            pad->SetVariant(kBottom, kRelief);
        // Ground pads get a window as well: the relief bridges the gap that the window leaves
        // around the pad.
        AddRoundWindow(at, window);
    }

    void AddRoundWindow(KgeoPoint centre, std::int32_t radius)
    {
        // Merely recorded here. AddPour decides later whether the circle becomes a window of its
        // own or the end of a track's window.
        roundWindows_.push_back({centre, radius});
    }

    // All proportions follow from the height in millimetres: a height of 1.0 gives characters 0.7
    // wide, a spacing of 0.15 and a pen of 0.12.
    KgeoVectorText Text(const char* string, KgeoPoint origin, double height, double angle = 0.0) const
    {
        KgeoVectorText text;
        text.SetString(string);
        text.characterHeight = Mm(height);
        text.characterWidth = Mm(height * 0.7);
        text.spacing = Mm(height * 0.15);
        text.penWidth = Mm(height * 0.12);
        text.alignment = 1 | 4;   // centred on the origin
        text.origin = origin;
        text.angle = angle;
        return text;
    }

    void AddPinNumber(KpcbCompTerm* terminal, KgeoPoint at, int number)
    {
        terminal->AddText(SilkTop(), Text(std::to_string(number).c_str(), at, 0.45), false);
    }

    void AddSilkscreen(KpcbComp* comp, const Part& part, const DemoFootprint& footprint)
    {
        const KgeoPoint origin = At(part.x, part.y);
        const double radians = double(part.angle) * std::numbers::pi / 180.0;
        // Takes a point from the footprint's coordinates to the board's, with the same move and
        // turn as the pins in AddPart, so the drawing stays aligned with the pads at any angle.
        auto place = [&](KgeoPoint p) {
            p = origin + p;
            p.RotateAbout(radians, origin);
            return p;
        };
        // The body outline: inside the pads' rows for a SOIC, around the part otherwise.
        const KgeoPoint half = part.kind == Kind::Soic ? KgeoPoint{Mm(1.7), Mm(2.5)} : footprint.halfSize;
        KpatPolyline body;
        // Five points for four corners: the last repeats the first to close the outline.
        for (const KgeoPoint corner : {KgeoPoint{-half.x, -half.y}, KgeoPoint{-half.x, half.y}, KgeoPoint{half.x, half.y},
                                       KgeoPoint{half.x, -half.y}, KgeoPoint{-half.x, -half.y}})
            body.AppendPoint(place(corner));
        body.SetWidth(Mm(0.15), -1);
        comp->AddLine(SilkTop(), body);
        // The dot lies inside the body, 0.6 mm from its left and upper edges (1.7 - 1.1 and 2.5 -
        // 1.9), and turns with the part.
        if (part.kind == Kind::Soic)
            comp->AddCircle(SilkTop(), KgeoCircle(place({Mm(-1.1), Mm(1.9)}), Mm(0.25)));   // pin 1
        // The bar is on the side of pin 2, the GND pin: with D1 at x 88 it stands at 89.45, beyond
        // the track end at 88.95.
        if (std::string(part.name) == "D1") {   // the cathode's bar
            KpatPolyline bar;
            bar.AppendPoint(place({Mm(1.45), -half.y}));
            bar.AppendPoint(place({Mm(1.45), half.y}));
            bar.SetWidth(Mm(0.3), -1);
            comp->AddLine(SilkTop(), bar);
        }
        // The label's offset does not go through place, so it is in board directions and the name
        // stays level on a turned part: R1, turned by 90 degrees, has its name at (46, 18.1).
        comp->AddText(SilkTop(), Text(part.name, At(part.x + part.labelX, part.y + part.labelY), 1.0), false);
    }

    void AddTrack(const Track& track)
    {
        KpatPolyline line;
        for (const auto& [x, y] : track.points)
            line.AppendPoint(At(x, y));
        line.SetWidth(Mm(track.width), -1);
        Join(track.net, board_.layout->AddLine(Copper(track.layer), line));
        // Just the bottom layer carries the pour, so tracks elsewhere need no window. The OUT
        // track, 0.3 wide, gets a half width of 0.15 + 0.35 = 0.5 mm. The net is not looked at, so
        // a ground track here would be cut out of the pour too.
        if (track.layer == kBottom) {   // straight: from its first point to its last
            const auto& [fromX, fromY] = track.points.front();
            const auto& [toX, toY] = track.points.back();
            trackWindows_.push_back({At(fromX, fromY), At(toX, toY), Mm(track.width / 2 + 0.35)});
        }
    }

    void AddVia(const Via& via)
    {
        auto* placed = board_.layout->AddPadstkRefer(stack_.HoleGroup(), library_.via, At(via.x, via.y), 0,
                                                     kTop, kBottom);
        Join(via.net, placed);
        // A via passes through the pour just like a header pin, so it is treated the same way with
        // its own window radius.
        Pierce(placed, via.net, At(via.x, via.y), kDemoViaWindow);
    }

    // The ground pour of the bottom layer with its windows. A track's window takes in the round windows of
    // the via or pin at each of its ends, so that no two windows of the surface cross.
    void AddPour()
    {
        const std::vector<KgeoPoint> edge = Chamfered(kPourInset);
        KpatSurface pour(edge.data(), static_cast<int>(edge.size()));
        // One flag per round window, set when a track's window has absorbed that circle.
        std::vector<bool> taken(roundWindows_.size(), false);
        for (const TrackWindow& track : trackWindows_) {
            // Both ends are settled for all tracks before the loop below, which adds the circles
            // still unclaimed; the other order would add a circle twice.
            const std::int32_t fromRadius = TakeEnd(track.from, track.halfWidth, taken);
            const std::int32_t toRadius = TakeEnd(track.to, track.halfWidth, taken);
            AddTrackWindow(pour, track, fromRadius, toRadius);
        }
        for (std::size_t i = 0; i < roundWindows_.size(); ++i) {
            if (!taken[i])
                pour.AddNewWindow(KgeoCircle(roundWindows_[i].centre, roundWindows_[i].radius));
        }
        Join(kGround, board_.layout->AddSurface(Copper(kBottom), pour));
    }

    // The radius of a track window's end: that of the round window centred there, marked taken, or the
    // track's own round end.
    std::int32_t TakeEnd(KgeoPoint end, std::int32_t halfWidth, std::vector<bool>& taken) const
    {
        for (std::size_t i = 0; i < roundWindows_.size(); ++i) {
            // The centres must be equal to the unit. If a track end missed its via by one unit,
            // the end would fall back to halfWidth and the two windows would overlap. The radius
            // must be no smaller than halfWidth so that the asin in AddTrackWindow gets a ratio of
            // at most 1.
            if (roundWindows_[i].centre == end && roundWindows_[i].radius >= halfWidth) {
                taken[i] = true;
                return roundWindows_[i].radius;
            }
        }
        return halfWidth;
    }

    // The band around the track joined to the circles at its ends, counter-clockwise as a window runs: the
    // far side of the end's circle, the band's left edge back to the start's circle, the far side of that,
    // and the right edge (the closing line). Each arc leaves out the angle the band's edges cut from it.
    static void AddTrackWindow(KpatSurface& pour, const TrackWindow& track, std::int32_t fromRadius,
                               std::int32_t toRadius)
    {
        constexpr double kPi = std::numbers::pi;
        const double along = std::atan2(double(track.to.y) - track.from.y, double(track.to.x) - track.from.x);
        // The angle at which the band's edge meets the circle, seen from the track's axis. A half
        // width of 0.5 on a radius of 1 gives 30 degrees; an end with no round window has a ratio
        // of 1 and gives 90 degrees, a plain half circle.
        const double toCut = std::asin(double(track.halfWidth) / toRadius);
        const double fromCut = std::asin(double(track.halfWidth) / fromRadius);
        KpatWindow* window = pour.AddNewWindow();
        // With a track running to the right and a cut of 30 degrees, this arc goes from -150 to
        // 150 degrees and the next from 30 to 330. The first ends and the second starts half a
        // width above the axis, so the line joining them runs parallel to the track; the closing
        // line does the same below it.
        window->AppendVertex(KgeoArc(track.to, toRadius, along - kPi + toCut, along + kPi - toCut, 0));
        window->AppendVertex(KgeoArc(track.from, fromRadius, along + fromCut, along + 2 * kPi - fromCut, 0));
        window->Repair(0xFF);   // repaired in full: the circle windows are marked so when made
    }

    void AddTexts()
    {
        board_.layout->AddText(SilkTop(), Text("HB-VIEWER DEMO BOARD", At(50, 60), 2.5), false);
        board_.layout->AddText(SilkTop(), Text("REV A", At(50, 56), 1.5), false);
        board_.layout->AddText(SilkTop(), Text("I2C BRIDGE", At(50, 12), 1.5), false);
        // The pins of the connectors by their signals.
        const char* left[] = {"GND", "3V3", "TXD", "RXD"};
        const char* right[] = {"GND", "OUT", "SDA", "SCL"};
        // The steps of 2.54 mm match the pins: the left labels stand at y 38.81, 36.27, 33.73 and
        // 31.19, the last two level with the TXD and RXD track ends at J1. The right ones start at
        // 38.635, so OUT falls at 36.095.
        for (int i = 0; i < 4; ++i) {
            board_.layout->AddText(SilkTop(), Text(left[i], At(2.9, 38.81 - 2.54 * i), 0.8), false);
            board_.layout->AddText(SilkTop(), Text(right[i], At(97.1, 38.635 - 2.54 * i), 0.8), false);
        }
    }

    // The board's width, measured below its lower edge.
    void AddDimension()
    {
        KpatDimText text;
        // The value is fixed text, not worked out from the board's width, so a change of
        // kDemoBoardWidth needs a change here.
        text.main.SetString("100.00");
        text.main.characterHeight = Mm(2);
        text.main.characterWidth = Mm(1.4);
        text.main.spacing = Mm(0.3);
        text.main.penWidth = Mm(0.2);
        text.main.origin = At(50, -3.5);
        text.tailer.origin = text.tolerance.origin = text.main.origin;
        // The value stands centred on the dimension line, its foot on the origin: each text is drawn by
        // its own alignment, and the block's origin mode names the same point.
        text.main.alignment = text.tailer.alignment = text.tolerance.alignment = 1;   // centre, bottom
        text.originMode = KpatDimText::OriginCentreX | KpatDimText::OriginLower;
        KpatLinearDimension width(0);
        width.SetText(text);
        // The feet are at y 3, 1 mm above the end of the chamfer, so they touch the straight part
        // of each side; the tips lie 4 mm below the lower edge.
        width.first.foot = At(0, kChamfer + 1);
        width.first.tip = At(0, -4);
        width.second.foot = At(kDemoBoardWidth, kChamfer + 1);
        width.second.tip = At(kDemoBoardWidth, -4);
        width.first.length = width.second.length = Mm(1.5);
        width.first.style = width.second.style = 2;   // filled arrow heads
        width.measureDirection = 2;
        board_.layout->AddDimension(stack_.Group(stack_.dimension), &width, false);
    }

    LayoutDbBuilder& builder_;
    const DemoLibrary& library_;
    // Must stay declared before stack_, whose initializer reads board_.layers: members are
    // initialized in the order of declaration.
    TstLogicalBoard board_;
    DemoStack stack_;
    std::map<std::string, KpcbNet*> nets_;
    // Keyed by the net object; filled by Net alone, in step with nets_.
    std::map<KpcbNet*, KpcbSubnet*> subnets_;
    std::vector<RoundWindow> roundWindows_;
    std::vector<TrackWindow> trackWindows_;
};

}  // namespace

void DemoAddBoard(LayoutDbBuilder& builder, const DemoLibrary& library)
{
    // The writer is a temporary, so its net maps and window lists last for this one call; what it
    // built is reached through the builder.
    BoardWriter(builder, library).Write();
}
