// The demo designs: see demo_designs.h.
#include "demo/demo_designs.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_geo_shapes.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_line.h"
#include "model/layout/klay_pad_refer.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_padstk_inst.h"
#include "model/layout/klay_padstk_refer.h"
#include "model/layout/klay_string_tbl.h"
#include "model/layout/klay_surface.h"
#include "model/layout/klay_text.h"
#include "model/layout/klay_toeprint.h"
#include "model/layout/kpart_part.h"
#include "model/layout/ktech_sub_layer.h"
#include "model/layout/ktech_tech.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_cgroup.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_layer_map.h"
#include "model/netlist/kpcb_net.h"
#include "model/netlist/kpcb_sub_board.h"
#include "testing/layout/layout_images.h"
#include "testing/layout/netlist_builder.h"
#include "testing/layout/param_builder.h"
#include "testing/layout/part_builder.h"
#include "testing/layout/rules_builder.h"
#include "testing/layout/tech_builder.h"

#include <map>
#include <numbers>

namespace {

constexpr std::int32_t kMm = 100000;   // database units of one millimetre
constexpr std::int32_t kTerminal811 = 811;

struct DemoLibrary {
    KlayFootprint* sop8 = nullptr;
    KlayFootprint* chip2 = nullptr;
    KlayPadstk* via = nullptr;
    KlayPadstk* pin = nullptr;
};

// A footprint with pads named 1 to n, each a toeprint holding one footprint pad.
KlayFootprint* AddFootprint(TstLibraryBuilder& library, const char* name, int pads, std::int32_t pitch)
{
    KlayFootprint* footprint = library.AddFootprint(name);
    for (int i = 0; i < pads; ++i) {
        KlayToeprint* toeprint = library.AddToeprint(footprint, std::to_string(i + 1));
        const KgeoPoint at{(i % (pads / 2)) * pitch, (i < pads / 2 ? 0 : 1) * 5 * kMm};
        toeprint->AddFootPad(nullptr, "PIN60", at, 0.0);
        toeprint->SetGeometry(at, {at.x - kMm / 2, at.y - kMm / 2}, {at.x + kMm / 2, at.y + kMm / 2});
    }
    footprint->SetCorners({-kMm, -kMm}, {4 * pitch, 6 * kMm});
    return footprint;
}

KlayPadstk* AddPadstack(TstLibraryBuilder& library, const char* name, std::int32_t hole, std::int32_t pad)
{
    KlayPadstk* padstack = library.AddPadstack(name);
    padstack->AddHole(new (PkMemHeap::Of(padstack)) KlayGeoCircle(KgeoCircle({0, 0}, hole)), 0);
    for (std::int32_t layer = 0; layer < 4; ++layer)
        padstack->SetLayerPads(layer)->pads[1] = 1;
    padstack->SetBoxes({-pad, -pad, pad, pad}, {-pad, -pad, pad, pad});
    return padstack;
}

DemoLibrary AddLibrary(LayoutDbBuilder& builder)
{
    TstLibraryBuilder library(builder);
    library.AddPadTemplate("R60")->Shapes().AddCircle(KgeoCircle({0, 0}, 30000));
    DemoLibrary made;
    made.via = AddPadstack(library, "VIA30", 15000, 30000);
    made.pin = AddPadstack(library, "PIN60", 40000, 60000);
    made.sop8 = AddFootprint(library, "SOP8", 8, 127000);
    made.chip2 = AddFootprint(library, "CHIP2", 2, 160000);
    return made;
}

void AddCommonRoots(LayoutDbBuilder& builder, std::int32_t kind)
{
    builder.AddUserNames({"demo"});
    builder.AddHeader(kind);
    builder.AddStatus(false);
}

// The board: components, their terminals' pads, nets over tracks, vias and pads.
class BoardWriter {
public:
    BoardWriter(LayoutDbBuilder& builder, const DemoLibrary& library, KlayStringTbl* propNames)
        : m_builder(builder), m_library(library), m_board(TstAddLogicalBoard(builder, 4, 13)),
          m_tech(TstAddFourLayerTechnology(builder, m_board)), m_propNames(propNames)
    {
    }

    void Write()
    {
        TstPartLibrary parts = TstAddPartLibrary(m_builder);
        KpcbComp* u1 = AddComp("U1", m_library.sop8, 8, {20 * kMm, 20 * kMm}, 0.0f);
        KpcbComp* u2 = AddComp("U2", m_library.sop8, 8, {60 * kMm, 20 * kMm}, 90.0f);
        KpcbComp* c1 = AddComp("C1", m_library.chip2, 2, {40 * kMm, 50 * kMm}, 180.0f);
        KpcbComp* r1 = AddComp("R1", nullptr, 2, {80 * kMm, 50 * kMm}, 270.0f);
        r1->SetPart(parts.part);
        auto* group = m_builder.Base().Create<KpcbCGroup>("IC");
        group->AppendComp(u1);
        group->AppendComp(u2);
        Net("GND", {{u1, 3}, {u2, 3}, {c1, 1}});
        Net("VCC", {{u1, 7}, {u2, 7}, {c1, 0}, {r1, 0}});
        Net("SIG1", {{u1, 0}, {u2, 0}});
        Net("SIG2", {{u1, 1}, {r1, 1}});
        AddFreePrimitives();
        TstAddCompMap(m_builder, m_propNames, {{"U1", "CPU board A"}, {"U2", "CPU board B"}, {"C1", "decoupling"}});
        TstAddDemoRules(m_builder);
        TstAddDemoParamRoot(m_builder.Base());
        WireOnTerminal(u1->GetTermAt(2));
    }

private:
    using Pin = std::pair<KpcbComp*, int>;

    KpcbComp* AddComp(const char* name, KlayFootprint* footprint, int terminals, KgeoPoint origin, float angle)
    {
        KpcbComp* comp = m_board.AddComp(name, footprint, terminals, origin, angle);
        const double radians = double(angle) * std::numbers::pi / 180.0;
        for (int i = 0; i < terminals; ++i) {
            KgeoPoint at{origin.x + (i % 4) * 127000, origin.y + (i < 4 ? 0 : 5 * kMm)};
            at.RotateAbout(radians, origin);
            KpcbCompTerm* terminal = comp->GetTermAt(i);
            m_pads[terminal] = terminal->Add<KlayPadstkInst>(m_board.layers[0], m_library.pin, at, double(angle),
                                                             std::uint16_t(0), std::uint16_t(3));
        }
        return comp;
    }

    // A net over the pins: each joined to the next by a track on an inner or outer layer, one subnet per
    // two pins, with a via in the middle of the first track.
    void Net(const char* name, const std::vector<Pin>& pins)
    {
        KpcbNet* net = m_board.AddNet(name);
        net->attributes = 1;
        net->member11 = static_cast<std::int16_t>(m_board.board->NetDict()->EntryCount());
        KpcbSubnet* subnet = nullptr;
        for (std::size_t i = 0; i < pins.size(); ++i) {
            KpcbCompTerm* terminal = pins[i].first->GetTermAt(pins[i].second);
            m_board.Connect(net, terminal);
            if (i % 2 == 0)
                subnet = m_board.AddSubnet(net);
            KlayPadstkInst* pad = m_pads[terminal];
            m_board.AddPrimRef(subnet, pad);
            if (i + 1 == pins.size())
                break;
            KgeoPoint from;
            KgeoPoint to;
            pad->ReferencePoint(&from);
            m_pads[pins[i + 1].first->GetTermAt(pins[i + 1].second)]->ReferencePoint(&to);
            KpatPolyline track;
            track.AppendPoint(from);
            track.AppendPoint({from.x, to.y});
            track.AppendPoint(to);
            track.SetWidth(20000, -1);
            m_board.AddPrimRef(subnet, m_board.layout->AddLine(m_board.layers[i % 4], track));
            if (i == 0)
                m_board.AddPrimRef(subnet, m_board.layout->AddPadstkRefer(m_board.layers[0], m_library.via,
                                                                          {from.x, to.y}, 0, 0, 3));
        }
    }

    void AddFreePrimitives()
    {
        KgeoVectorText text;
        text.SetString("HB-VIEWER DEMO");
        text.characterWidth = kMm;
        text.characterHeight = 2 * kMm;
        text.origin = {5 * kMm, 90 * kMm};
        m_board.layout->AddText(m_board.layers[0], text, false);
        KpatSurface pour(KgeoBox(5 * kMm, 5 * kMm, 95 * kMm, 80 * kMm));
        pour.AddNewWindow(KgeoBox(30 * kMm, 30 * kMm, 50 * kMm, 40 * kMm));
        m_board.layout->AddSurface(m_board.layers[1], pour);
        m_board.layout->AddHole(m_board.layers[0], KgeoCircle({2 * kMm, 2 * kMm}, kMm));
    }

    // Gives a terminal two flagged pads with attach points and stores it as version 811 did, so that its
    // bonding wire is made when it loads. Must come last: the terminal may not change after this.
    void WireOnTerminal(KpcbCompTerm* terminal)
    {
        KlayPadInst* first = terminal->AddPadInst(nullptr, {20 * kMm, 25 * kMm}, 90.0);
        first->SetFlagBit6(true);
        first->SetPropPair({100000, 0});
        KlayPadInst* second = terminal->AddPadInst(nullptr, {22 * kMm, 25 * kMm}, 0.0);
        second->SetFlagBit7(true);
        second->SetPropPair({5000, 7000});
        m_builder.Flush();
        const TstBytes current = TstImageOf(*terminal);
        // Version 811 stored no u16 value 7, table flag or value 10.
        TstRewriteAsVersion(m_builder, *terminal, kTerminal811, TstBytes(current.begin(), current.end() - 10));
    }

    LayoutDbBuilder& m_builder;
    const DemoLibrary& m_library;
    TstLogicalBoard m_board;
    TstTechnology m_tech;
    KlayStringTbl* m_propNames;
    std::map<KpcbCompTerm*, KlayPadstkInst*> m_pads;
};

// A layer map whose connectors select, for the panel's four layers, layers of the placed board's stack:
// by number, by name, by index (with its neighbours).
KpcbLayerMap* AddLayerMap(DesignDbBuilder& base, const TstLogicalBoard& panel, bool flipped)
{
    auto* map = base.Create<KpcbLayerMap>();
    const struct {
        std::int32_t kind;
        std::uint16_t number;
        const char* name;
        std::int32_t index;
    } rules[] = {{KpcbConnector::ByNumber, 1, nullptr, 0},
                 {KpcbConnector::ByName, 0, "INNER", 0},
                 {KpcbConnector::ByIndex, 0, nullptr, KtechPurposeOuter},
                 {KpcbConnector::ByNumber, 3, nullptr, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& rule = rules[i];
        auto* connector = base.Create<KpcbConnector>(rule.kind, rule.number, rule.name, rule.index);
        connector->SetTarget(panel.layers[flipped ? 3 - i : i]);
        if (i == 2)
            connector->SetNeighbour(false, true);
        map->Append(connector);
    }
    return map;
}

}  // namespace

bool DemoWriteBoard(const std::string& path, PkClassTable* classes)
{
    LayoutDbBuilder builder(path, classes);
    if (!builder.IsOpen())
        return false;
    AddCommonRoots(builder, KlayKindBoard);
    KlayStringTbl* propNames = builder.AddUserPropNames({"virtualPad"});
    const DemoLibrary library = AddLibrary(builder);
    BoardWriter(builder, library, propNames).Write();
    return builder.Close();
}

bool DemoWritePanel(const std::string& path, PkClassTable* classes)
{
    LayoutDbBuilder builder(path, classes);
    if (!builder.IsOpen())
        return false;
    AddCommonRoots(builder, KlayKindPanel);
    builder.AddUserPropNames({"virtualPad"});
    DesignDbBuilder& base = builder.Base();
    TstLogicalBoard panel = TstAddLogicalBoard(builder, 4, 5);
    TstTechnology tech = TstAddFourLayerTechnology(builder, panel);
    auto* assemblies = dynamic_cast<KlayPrimOwner*>(tech.subLayers[KtechPurposeBassy]->GetLayoutLayer());
    const KgeoPoint origins[] = {{10 * kMm, 10 * kMm}, {120 * kMm, 10 * kMm}};
    for (int i = 0; i < 2; ++i) {
        auto* subBoard = base.Create<KpcbSubBoard>(nullptr, kDemoBoardFile, 0);
        subBoard->SetLayerMaps(AddLayerMap(base, panel, false), AddLayerMap(base, panel, true));
        const KgeoPoint at = origins[i];
        KpatSurface outline(KgeoBox(at.x, at.y, at.x + 100 * kMm, at.y + 100 * kMm));
        auto* assembly = panel.layout->Add<KlayBoardAssy>(assemblies, outline);
        assembly->SetPlacement(i == 0 ? "A" : "B", at, 0.0f, KlayBoardAssy::NotMirrored, subBoard);
    }
    TstAddDemoParamRoot(base);
    return builder.Close();
}

bool DemoWriteLibrary(const std::string& path, PkClassTable* classes)
{
    LayoutDbBuilder builder(path, classes);
    if (!builder.IsOpen())
        return false;
    AddCommonRoots(builder, KlayKindFootprintLibrary);
    builder.AddUserPropNames({"virtualPad"});
    AddLibrary(builder);
    return builder.Close();
}

bool DemoWriteDesigns(const std::string& folder, PkClassTable* classes)
{
    return DemoWriteBoard(folder + "/" + kDemoBoardFile, classes) &&
           DemoWritePanel(folder + "/" + kDemoPanelFile, classes) &&
           DemoWriteLibrary(folder + "/" + kDemoLibraryFile, classes);
}
