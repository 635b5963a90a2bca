// The board reader turns a padstack's template pad once per angle and moves copies of it to each placement;
// a traced read turns every placement's own copy. Both must give the same figures, down to the last unit,
// for pins at angles that are not multiples of 90 degrees, at odd and far positions, with template shapes
// off the template's origin (a circle, an oval, a wide polyline with an arc, a surface with a window),
// read alone, through a panel that places the board twice and through a panel of it and a board whose
// template of the same name and number has other shapes.
#include "demo/demo_designs.h"
#include "demo/demo_stack.h"
#include "demo/tests/demo_read_host.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_box_rep.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_figure.h"
#include "geometry/kgeo_rectangle.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk_inst.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/klay_roots.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "testing/layout/board_generator.h"
#include "testing/layout/param_builder.h"
#include "testing/layout/primitive_builder.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_open_data.h"
#include "viewer/core/khbv_pcb_read.h"
#include "viewer/core/khbv_schema_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLayers = 4;

// Shapes off the origin added to the pin's pad template, so that turning rounds their coordinates.
bool AddOffCentreShapes(LayoutDbBuilder& builder)
{
    auto* library = KlayFindRootAs<KlayFootContainer>(&builder.Database(), KlayRootLibrary);
    KlayPadTemp* pad = library != nullptr ? library->PadManager()->FindByName("S120") : nullptr;
    if (pad == nullptr)
        return false;
    KlayGeoList& shapes = pad->Shapes();
    shapes.AddCircle(KgeoCircle({12345, -6789}, 5001));
    shapes.AddOval(KgeoOval({-7001, 3333}, 9999, 20001, 0.5));
    KpatPolyline track;
    track.AppendPoint({1, 2});
    track.AppendArc(KgeoArc({1, 2}, {15001, 9003}, {30007, 3}));
    track.AppendPoint({30007, -20011});
    track.SetWidth(3001, -1);
    shapes.AddPolyline(track);
    KpatSurface surface(KgeoBox(-20001, -15003, 17777, 19999));
    surface.AddNewWindow(KgeoBox(-5001, -5003, 3001, 4003));
    shapes.AddSurface(surface);
    return true;
}

// Pins of the generated pin padstack over every layer, at angles off the right angles (and at ones a turn
// or a rounding step away from them) and at odd, negative and far positions.
bool AddTurnedPins(const TstBoardLayout& board, const DemoStack& stack)
{
    KlayPadstkInst* model = nullptr;
    for (std::size_t k = 0; k < board.layers.size() && model == nullptr; ++k) {
        KlayPrimOwnerIter it(board.layers[k]);
        for (KlayLayoutPrim* prim = it.First(); prim != nullptr && model == nullptr; prim = it.Next())
            model = dynamic_cast<KlayPadstkInst*>(prim);
    }
    if (model == nullptr)
        return false;
    const struct {
        KgeoPoint at;
        double degrees;
    } pins[] = {
        {{100001, 99999}, 37.5},    {{-3, 7}, -12.25},         {{1000000001, 777}, 123.456},
        {{5, -999999999}, 359.9999}, {{2000003, 1000003}, 1e-9}, {{3000001, 1}, 45.0},
        {{4000001, -1}, 135.0},     {{6000001, 2}, 89.99},     {{7000003, 3}, 270.0001},
        {{8000001, 4}, 37.5},       // a second pin at an angle met before: the kept figures, moved
    };
    for (const auto& pin : pins)
        board.layout->Add<KlayPadstkInst>(stack.HoleGroup(), model->Padstack(), pin.at, pin.degrees, std::uint16_t(0),
                                          std::uint16_t(kLayers - 1));
    return true;
}

// The generated board with the turned pins; `offCentre` adds the shapes off the origin to their template.
bool WriteBoard(const std::string& path, PkClassTable* classes, bool offCentre)
{
    TstBoardPlan plan;
    plan.seed = 11;
    plan.primitives = 200;
    plan.layers = kLayers;
    plan.logicalBoard = true;
    bool written = true;
    plan.finish = [&written, offCentre](LayoutDbBuilder& builder, TstBoardLayout& board) {
        const DemoStack stack = DemoAddStack(builder, board.layers);
        written = (!offCentre || AddOffCentreShapes(builder)) && AddTurnedPins(board, stack);
        TstParamPlan parameters;
        parameters.adjustLayTools = [](TstLayToolsImage& tools) { DemoLayerDisplay(tools, kLayers); };
        TstAddDemoParamRoot(builder.Base(), parameters);
    };
    return TstGenerateBoard(path, classes, plan) && written;
}

// Every figure of a display database in reading order, with its layer and kind: type, box, defining
// points, area and length, exactly.
std::vector<std::string> FiguresOf(const KhbvDisplayDB& database)
{
    std::vector<std::string> lines;
    for (KChainIterator l(database.Layers()); l.Current() != nullptr; l.Step()) {
        const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
        for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step()) {
            const auto* noun = static_cast<const KhbvDBNoun*>(n.Current());
            for (KChainIterator p(noun->Prims()); p.Current() != nullptr; p.Step()) {
                const auto* prim = static_cast<const KhbvDBPrim*>(p.Current());
                for (int f = 0; f < prim->FigureCount(); ++f) {
                    const KgeoFigure& figure = *prim->FigureAt(f);
                    KgeoBoxRep box;
                    figure.BoundingBox(&box);
                    std::ostringstream line;
                    line.precision(17);
                    line << (layer->Name() != nullptr ? layer->Name() : "") << " kind " << noun->Kind() << " type "
                         << figure.TypeCode() << " box " << box.x1 << ' ' << box.y1 << ' ' << box.x2 << ' ' << box.y2
                         << " area " << figure.Area() << " length " << figure.Length() << " points";
                    for (int i = 0; i < figure.PointCount(); ++i)
                        line << ' ' << figure.Points()[i].x << ',' << figure.Points()[i].y;
                    lines.push_back(line.str());
                }
            }
        }
    }
    return lines;
}

// The figures a read of the design gives, traced or not (the trace's lines are dropped).
std::vector<std::string> ReadFigures(const std::string& file, std::int32_t mode, bool traced)
{
    std::vector<std::string> figures;
    std::ostringstream dropped;
    std::streambuf* const errors = std::cerr.rdbuf(dropped.rdbuf());
    DemoReadDesign<KhbvPcbRead>(
        file, mode, [&](KhbvPcbRead&, DemoReadHost& host, bool) { figures = FiguresOf(host.DisplayDatabase()); },
        traced ? 1 : 0);
    std::cerr.rdbuf(errors);
    return figures;
}

}  // namespace

TEST(ReaderTurnedPads, TurnedTemplatePadsGiveTheFiguresOfPlacingEachCopy)
{
    TstTempDir dir;
    {
        KhbvSchemaScope scope;
        PkClassTable* classes = scope.AcquireClassTable();
        ASSERT_TRUE(WriteBoard(dir.File("turned.pcb"), classes, true));
        ASSERT_TRUE(WriteBoard(dir.File("plain.pcb"), classes, false));
        ASSERT_TRUE(DemoWritePanelOf(dir.File("turned.pnl"), classes, {{"A", "turned.pcb"}, {"B", "turned.pcb"}}));
        // Two boards whose pin padstacks and pad templates have the same names and numbers at the same
        // angles, but not the same shapes.
        ASSERT_TRUE(DemoWritePanelOf(dir.File("two.pnl"), classes, {{"A", "turned.pcb"}, {"B", "plain.pcb"}}));
    }
    for (const auto& [file, mode] :
         {std::pair{"turned.pcb", 2}, std::pair{"turned.pnl", 4}, std::pair{"two.pnl", 4}}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> turned = ReadFigures(dir.File(file), mode, false);
        const std::vector<std::string> traced = ReadFigures(dir.File(file), mode, true);
        ASSERT_GT(turned.size(), 100u);
        ASSERT_EQ(turned.size(), traced.size());
        const auto [got, want] = std::mismatch(turned.begin(), turned.end(), traced.begin());
        EXPECT_TRUE(got == turned.end())
            << "figure " << got - turned.begin() << ": " << *got << "\n   traced: " << *want;
    }
}
