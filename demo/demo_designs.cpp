// The demo designs: see demo_designs.h.
#include "demo/demo_designs.h"

#include "demo/demo_board.h"
#include "demo/demo_library.h"
#include "demo/demo_stack.h"
#include "foundation/kio_file_replacement.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_hole.h"
#include "model/layout/klay_line.h"
#include "model/layout/klay_text.h"
#include "model/layout/ktech_cond_layer.h"
#include "model/layout/ktech_non_cond_layer.h"
#include "model/layout/ktech_sub_layer.h"
#include "model/layout/ktech_tech.h"
#include "model/netlist/kpcb_layer_map.h"
#include "model/netlist/kpcb_sub_board.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "testing/layout/netlist_builder.h"
#include "testing/layout/param_builder.h"
#include "testing/layout/primitive_builder.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

// Rounds to the nearest unit rather than truncating, since a product such as 0.15 * 100000 may
// come out just under 15000 in floating point. The result fits 32 bits up to about 21474 mm.
std::int32_t Mm(double mm) { return static_cast<std::int32_t>(std::lround(mm * kDemoMm)); }

void AddCommonRoots(LayoutDbBuilder& builder, std::int32_t kind)
{
    builder.AddUserNames({"demo"});
    builder.AddHeader(kind);
    builder.AddStatus(false);
    builder.AddUserPropNames({"virtualPad"});
}

// A layer map that gives each layer of the placed board (footprint layers by number, the outline and hole
// layers by index) the panel's layer at the same place; flipped, top and bottom change places.
KpcbLayerMap* AddLayerMap(DesignDbBuilder& base, const DemoStack& panel, bool flipped)
{
    auto* map = base.Create<KpcbLayerMap>();
    // The position in this list plus one is the footprint layer number the connector matches, so
    // the order is part of the format: copper is 1 to 4 from the top, silkscreen 5 and 6, resist 7
    // and 8, dimension 9.
    const std::vector<KtechLayer*> byNumber = {
        panel.conductive[0], panel.conductive[1], panel.conductive[2], panel.conductive[3], panel.silkTop,
        panel.silkBottom,    panel.resistTop,     panel.resistBottom,  panel.dimension};
    for (std::size_t i = 0; i < byNumber.size(); ++i) {
        const auto number = static_cast<std::uint16_t>(i + 1);
        auto* connector = base.Create<KpcbConnector>(KpcbConnector::ByNumber, number, nullptr, 0);
        std::size_t target = i;
        // Copper mirrors through the stack, silkscreen and resist swap within their top and bottom
        // pair, and the dimension layer stays. For example, number 1 (i = 0) goes to
        // conductive[3], number 5 (i = 4, silkTop) to byNumber[5], silkBottom, and number 8 (i =
        // 7) back to byNumber[6], resistTop.
        if (flipped)
            target = i < 4 ? 3 - i : i < 8 ? (i % 2 == 0 ? i + 1 : i - 1) : i;
        connector->SetTarget(byNumber[target]);
        map->Append(connector);
    }
    // The outline and the holes have no top or bottom side, so both maps connect them alike. The
    // purpose also serves as the index into panel.system.
    for (std::int32_t purpose : {KtechPurposeOuter, KtechPurposeHole}) {
        auto* connector = base.Create<KpcbConnector>(KpcbConnector::ByIndex, 0, nullptr, purpose);
        connector->SetTarget(panel.system[static_cast<std::size_t>(purpose)]);
        map->Append(connector);
    }
    return map;
}

bool BuildBoard(const std::string& path, PkClassTable* classes)
{
    LayoutDbBuilder builder(path, classes);
    if (!builder.IsOpen())
        return false;
    AddCommonRoots(builder, KlayKindBoard);
    const DemoLibrary library = DemoAddLibrary(builder);
    // The library has to come first, because the board is built from the padstacks and footprints
    // that DemoAddLibrary returns.
    DemoAddBoard(builder, library);
    // The result of Close is the result of the build, so a failure there reaches the file
    // replacement like a failed open.
    return builder.Close();
}

// The demo panel's two placements of the demo board.
std::vector<DemoPlacement> TwoUp() { return {{"A", kDemoBoardFile}, {"B", kDemoBoardFile}}; }

// Lays out the row from the placements alone: the board files are not opened, and each is taken to
// be as large as the demo board. The boardFile text goes into the sub-board record as given.
bool BuildPanel(const std::string& path, PkClassTable* classes, const std::vector<DemoPlacement>& placements)
{
    LayoutDbBuilder builder(path, classes);
    if (!builder.IsOpen())
        return false;
    AddCommonRoots(builder, KlayKindPanel);
    DesignDbBuilder& base = builder.Base();
    // AddLayerMap indexes conductive[0] to conductive[3], so the panel needs these four copper
    // layers.
    TstLogicalBoard panel = TstAddLogicalBoard(builder, 4, 5);
    const DemoStack stack = DemoAddStack(builder, panel.layers);
    // The frame: 10 mm of rail around the boards in a row 10 mm apart, a tooling hole in each corner.
    const auto count = static_cast<double>(placements.size());
    // One gap more than there are boards, as the rails at both ends count too: two boards give 2 *
    // 100 + 3 * 10 = 230 mm.
    const std::int32_t width = Mm(count * kDemoBoardWidth + (count + 1) * 10);
    const std::int32_t height = Mm(kDemoBoardHeight + 20);
    KpatPolyline frame;
    // The first corner is repeated at the end to close the frame.
    for (const KgeoPoint p : {KgeoPoint{0, 0}, KgeoPoint{0, height}, KgeoPoint{width, height}, KgeoPoint{width, 0},
                              KgeoPoint{0, 0}})
        frame.AppendPoint(p);
    frame.SetWidth(Mm(0.15), -1);
    panel.layout->AddLine(stack.OutlineGroup(), frame);
    for (const KgeoPoint p : {KgeoPoint{Mm(5), Mm(5)}, KgeoPoint{width - Mm(5), Mm(5)},
                              KgeoPoint{Mm(5), height - Mm(5)}, KgeoPoint{width - Mm(5), height - Mm(5)}})
        panel.layout->AddHole(stack.HoleGroup(), KgeoCircle(p, Mm(1.5)));
    KgeoVectorText title;
    title.SetString("DEMO PANEL 2-UP");
    title.characterHeight = Mm(2.5);
    title.characterWidth = Mm(1.75);
    title.spacing = Mm(0.4);
    title.penWidth = Mm(0.3);
    // Inside the 10 mm upper rail and to the right of the tooling hole, which is centred 5 mm from
    // the left edge.
    title.origin = {Mm(15), height - Mm(7)};
    panel.layout->AddText(stack.Group(stack.silkTop), title, false);

    // One sub-board record per board file (in the order first named), each placed where named.
    std::map<std::string, KpcbSubBoard*> subBoards;
    // A first pass makes the records so that the placements below can point to them. Walking the
    // placements, not the map, creates the records in a fixed order that does not depend on how
    // the names sort.
    for (const DemoPlacement& placement : placements) {
        // A reference into the map: a name seen for the first time yields a null entry that is
        // filled in place, and a repeated name finds its record and adds nothing.
        KpcbSubBoard*& subBoard = subBoards[placement.boardFile];
        if (subBoard == nullptr) {
            subBoard = base.Create<KpcbSubBoard>(nullptr, placement.boardFile.c_str(), 0);
            subBoard->SetLayerMaps(AddLayerMap(base, stack, false), AddLayerMap(base, stack, true));
        }
    }
    for (std::size_t i = 0; i < placements.size(); ++i) {
        // The step is a board's width plus the gap: the first board starts at x = 10 mm and the
        // second at 120 mm, ending at 220 mm, which leaves the 10 mm rail of a 230 mm panel.
        const KgeoPoint at{Mm(10 + static_cast<double>(i) * (kDemoBoardWidth + 10)), Mm(10)};
        KpatSurface outline(KgeoBox(at.x, at.y, at.x + Mm(kDemoBoardWidth), at.y + Mm(kDemoBoardHeight)));
        auto* assembly = panel.layout->Add<KlayBoardAssy>(stack.AssemblyGroup(), outline);
        assembly->SetPlacement(placements[i].name.c_str(), at, 0.0f, KlayBoardAssy::NotMirrored,
                               subBoards[placements[i].boardFile]);
    }
    TstParamPlan plan;
    plan.adjustLayTools = [](TstLayToolsImage& tools) { DemoLayerDisplay(tools); };
    TstAddDemoParamRoot(base, plan);
    return builder.Close();
}

bool BuildLibrary(const std::string& path, PkClassTable* classes)
{
    LayoutDbBuilder builder(path, classes);
    if (!builder.IsOpen())
        return false;
    AddCommonRoots(builder, KlayKindFootprintLibrary);
    // The footprint layers come from a layer stack of the four copper layers, as a library's own.
    const TstBoardLayout layout = TstAddBoardLayout(builder, 4);
    const DemoStack stack = DemoAddStack(builder, layout.layers);
    // Passing the stack selects the whole footprints and the pads keyed by layer number;
    // BuildBoard leaves it out for its own copy.
    DemoAddLibrary(builder, &stack);
    return builder.Close();
}

}  // namespace

bool DemoWriteBoard(const std::string& path, PkClassTable* classes)
{
    // The build must write to the name it is handed, not to path, or it would bypass the
    // replacement.
    return KioReplaceFileThrough(path, kDemoDesignMode,
                                 [&](const std::string& file) { return BuildBoard(file, classes); });
}

bool DemoWritePanel(const std::string& path, PkClassTable* classes)
{
    return DemoWritePanelOf(path, classes, TwoUp());
}

bool DemoWritePanelOf(const std::string& path, PkClassTable* classes, const std::vector<DemoPlacement>& placements)
{
    return KioReplaceFileThrough(path, kDemoDesignMode,
                                 [&](const std::string& file) { return BuildPanel(file, classes, placements); });
}

bool DemoWriteLibrary(const std::string& path, PkClassTable* classes)
{
    return KioReplaceFileThrough(path, kDemoDesignMode,
                                 [&](const std::string& file) { return BuildLibrary(file, classes); });
}

// All three are built before any of them replaces its old file.
bool DemoWriteDesigns(const std::string& folder, PkClassTable* classes, std::string* failure)
{
    KioFileReplacement board(folder + "/" + kDemoBoardFile, kDemoDesignMode);
    KioFileReplacement panel(folder + "/" + kDemoPanelFile, kDemoDesignMode);
    KioFileReplacement library(folder + "/" + kDemoLibraryFile, kDemoDesignMode);
    // The chain stops at the first failure, and its order matters: no build starts unless all
    // three new files are open, and no Commit runs until every build has succeeded. A Commit moved
    // ahead of a build would break that.
    const bool written = board.IsOpen() && panel.IsOpen() && library.IsOpen() &&
                         BuildLibrary(library.NewPath(), classes) && BuildPanel(panel.NewPath(), classes, TwoUp()) &&
                         BuildBoard(board.NewPath(), classes) && library.Commit() && panel.Commit() &&
                         board.Commit();
    // The first reason found is kept, in the order board, panel, library. Text already in *failure
    // also blocks the writing, so callers pass an empty string.
    for (const KioFileReplacement* file : {&board, &panel, &library}) {
        if (!written && failure != nullptr && failure->empty())
            *failure = file->Failure();
    }
    return written;
}
