// The ruler on the demo board: its parameters through the C interface, switching it on and off, the
// scale's ticks, the states of a measurement (placing, stepping back, cancelling, keeping a finished one),
// the lock, snapping to outlines and references with the foot line, and the report text.
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_ruler.h"
#include "viewer/core/api/khbv_api_switches.h"

#include "foundation/k_arrays.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "pattern/kpat_polyline.h"
#include "ui/kapp_event.h"
#include "ui/tests/kui_test_fixture.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_ruler.h"
#include "viewer/core/khbv_ruler_param.h"
#include "viewer/core/khbv_units.h"
#include "viewer/core/tests/hbv_context_fixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int modeSwitches = 0;
std::vector<std::string> reports;
void OnRulerMode(intptr_t) { ++modeSwitches; }
void OnOutputFile(const char* file, intptr_t)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    reports.push_back(text.str());
}

class RulerTest : public HbvContextTest {
protected:
    void SetUp() override
    {
        StartFreshSession();
        TakeMessages();
        modeSwitches = 0;
        reports.clear();
        unit_ = KhbvGetUnit();
        KhbvSetUnit(1);
        context = MakeContext(5);
        const std::string board = dir_.File("board.pcb");
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board);
        ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
        KhbvSetRulerModeCallback(context, OnRulerMode);
        KhbvSetOutputFileCallback(context, OnOutputFile);
    }
    void TearDown() override
    {
        EndContexts();
        KhbvSetUnit(unit_);
        UiTest::TearDown();
    }

    KhbvRulerEH& Ruler()
    {
        KhbvSetEnableRuler(context, 1);
        KhbvSetRulerMode(context, 1);
        auto* ruler = dynamic_cast<KhbvRulerEH*>(context->TopViewerHandler());
        EXPECT_NE(ruler, nullptr);
        return *ruler;
    }
    void Click(KgeoPoint at, int state = kEvStateButton1)
    {
        KMouseEvent event(kEvButtonDown, at.x, at.y, nullptr, state, 0);
        std::uint32_t status = 0;
        context->TopViewerHandler()->OnButtonDown(&event, &status);
    }
    void Key(int key)
    {
        KKeyEvent event(key, 0, 0, nullptr, 0);
        std::uint32_t status = 0;
        context->TopViewerHandler()->OnKeyInput(&event, &status);
    }
    // Measures without snapping, with the given lock.
    void Plain(int xLock, int yLock, int xy = 0) { KhbvSetRulerParam(context, 0.1, 0.1, 0, 1, 1, xy, xLock, yLock); }
    // A circle of the test's own on a visible copper layer, far from the demo board.
    void AddCircle(KgeoPoint centre, std::int32_t radius)
    {
        auto* prim = new KhbvDBPrim;
        const KgeoCircle circle(centre, radius);
        prim->AddFigure(&circle);
        KhbvDBNoun noun;
        noun.SetKind(5);
        context->DisplayDatabase().AddPrim("WIR1", 1, noun, prim);
    }
    // A board polyline of one width, on a visible copper layer, as a noun of the kind.
    void AddTrack(std::vector<KgeoPoint> points, std::int32_t width, int kind, const char* net)
    {
        struct Wide : KpatPolyline {
            Wide(const std::vector<KgeoPoint>& p, std::int32_t w) : KpatPolyline(p.data(), static_cast<int>(p.size()))
            {
                SetWidth(w, -1);
            }
        };
        auto* prim = new KhbvDBPrim;
        const Wide track(points, width);
        prim->AddFigure(&track);
        prim->SetNetName(net);
        KhbvDBNoun noun;
        noun.SetKind(kind);
        context->DisplayDatabase().AddPrim("WIR1", 1, noun, prim);
    }
    // Steps through the candidates under the last point ("n") until the object of the net is the one
    // the point was placed on.
    bool PickOwn(const char* net)
    {
        for (int i = 0; i < 40; ++i) {
            const KhbvDBPrim* prim = context->Selection(1).prim.get();
            if (prim != nullptr && prim->NetName() != nullptr && std::string(prim->NetName()) == net)
                return true;
            Key('n');
        }
        return false;
    }
    bool RetainedRulerShown() const
    {
        return context->GraphicsContext()->DisplayList()->FindNode3(2, 9, 1) != nullptr;
    }
    std::int32_t PickReach() const { return context->MainCanvas()->device->InverseTransformLength(5); }

    int unit_ = 0;
};

}  // namespace

TEST_F(RulerTest, ParametersKeepTheirBoundsAndTheXLockWins)
{
    double pitch = 0, height = 0;
    std::int32_t search = -1, edge = -1, text = -1, xy = -1, xLock = -1, yLock = -1;
    ASSERT_EQ(KhbvGetRulerParam(context, &pitch, &height, &search, &edge, &text, &xy, &xLock, &yLock), 1);
    EXPECT_DOUBLE_EQ(pitch, 0.1);
    EXPECT_DOUBLE_EQ(height, 0.1);
    EXPECT_EQ(std::vector<std::int32_t>({search, edge, text, xy, xLock, yLock}), std::vector<std::int32_t>({1, 1, 1, 0, 0, 0}));

    KhbvSetRulerParam(context, 0.5, 0.2, 0, 0, 0, 1, 1, 1);
    KhbvSetRulerParam(context, -1.0, 20000.0, 0, 0, 0, 1, 0, 1);   // neither length is taken
    KhbvGetRulerParam(context, &pitch, &height, &search, &edge, &text, &xy, &xLock, &yLock);
    EXPECT_DOUBLE_EQ(pitch, 0.5);
    EXPECT_DOUBLE_EQ(height, 0.2);
    EXPECT_EQ(xLock, 0);
    EXPECT_EQ(yLock, 1);
    KhbvSetRulerParam(context, 0.5, 0.2, 0, 0, 0, 1, 1, 1);
    KhbvGetRulerParam(context, &pitch, &height, &search, &edge, &text, &xy, &xLock, &yLock);
    EXPECT_EQ(xLock, 1);
    EXPECT_EQ(yLock, 0);
    EXPECT_EQ(KhbvGetRulerParam(nullptr, &pitch, &height, &search, &edge, &text, &xy, &xLock, &yLock), 0);
}

TEST_F(RulerTest, RulerModeNeedsTheSwitchAndCallsBackOnEveryChange)
{
    KhbvSetRulerMode(context, 1);
    EXPECT_EQ(KhbvIsRulerMode(context), 0);
    EXPECT_EQ(modeSwitches, 0);
    KhbvSetEnableRuler(context, 1);
    KhbvSetRulerMode(context, 1);
    KhbvSetRulerMode(context, 1);   // already on
    EXPECT_EQ(KhbvIsRulerMode(context), 1);
    EXPECT_EQ(modeSwitches, 1);
    EXPECT_EQ(context->objectInfoShown, 0);
    KhbvSetRulerMode(context, 0);
    KhbvSetRulerMode(context, 0);
    EXPECT_EQ(KhbvIsRulerMode(context), 0);
    EXPECT_EQ(modeSwitches, 2);
    EXPECT_EQ(context->objectInfoShown, 1);   // given back
    EXPECT_EQ(context->HandlerCount(), 1);
}

TEST_F(RulerTest, ScaleTicksStandEveryPitchWithLongerFifthsAndTenths)
{
    KhbvRulerEH& ruler = Ruler();
    struct Case {
        std::int32_t pitch, height, length;
        std::vector<std::int32_t> ticks;   // tick lengths in order
    };
    const std::vector<Case> cases = {
        {10000, 10000, 100000, {20000, 10000, 10000, 10000, 10000, 15000, 10000, 10000, 10000, 10000, 20000}},
        {10, 3, 60, {6, 3, 3, 3, 3, 4, 3}},   // 1.5 x 3 truncated
        {0, 10, 100, {}},
        {10, 0, 100, {}},
    };
    for (const Case& c : cases) {
        context->RulerParameters().pitch = c.pitch;
        context->RulerParameters().height = c.height;
        KObjArray<KgeoFigure> list;
        const KgeoPoint p1{1000, 2000};
        ruler.AddScale(p1, {p1.x + c.length, p1.y}, list);
        ASSERT_EQ(list.Count(), 1 + static_cast<int>(c.ticks.size())) << c.pitch;
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            const auto& tick = static_cast<const KgeoLine&>(*list[static_cast<int>(i) + 1]);
            EXPECT_EQ(tick.start, (KgeoPoint{p1.x + c.pitch * static_cast<std::int32_t>(i), p1.y}));
            // Left of the direction of measuring: upwards for a measurement to the right.
            EXPECT_EQ(tick.end, (KgeoPoint{tick.start.x, tick.start.y + c.ticks[i]})) << i;
        }
        list.DeleteAll();
    }
    // A measurement downwards turns the ticks to its left, towards +x.
    context->RulerParameters().pitch = 100;
    context->RulerParameters().height = 100;
    KObjArray<KgeoFigure> list;
    ruler.AddScale({0, 0}, {0, -100}, list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(static_cast<const KgeoLine&>(*list[2]).end, (KgeoPoint{100, -100}));
    list.DeleteAll();
}

TEST_F(RulerTest, MeasurementStatesStepBackCancelAndKeepFinishedOnes)
{
    KhbvRulerEH& ruler = Ruler();
    Plain(0, 0, 1);
    const KgeoPoint origin{-5000000, -5000000};
    Click(origin);
    ASSERT_NE(ruler.FirstPoint(), nullptr);
    Click(origin);   // at the first point: nothing
    EXPECT_EQ(ruler.SecondPoint(), nullptr);
    Click({origin.x + 300000, origin.y + 400000});
    ASSERT_NE(ruler.SecondPoint(), nullptr);
    EXPECT_EQ(ruler.Figures().Count(), 1 + 51 + 1);   // line, 5 mm of 0.1 mm ticks, text
    const auto& text = static_cast<const KgeoVectorText&>(*ruler.Figures()[52]);
    EXPECT_STREQ(text.String(), "5.0\n(3.0, 4.0)");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "\n=== Measurement Result ===\n"
                          "Distance bitween two Points:5.0\n"
                          "X Distance      :3.0\n"
                          "Y Distance      :4.0\n" +
                              std::string(64, '-') + "\n");

    Key(8);   // back to the rubber band from the first point
    EXPECT_EQ(ruler.SecondPoint(), nullptr);
    ASSERT_NE(ruler.FirstPoint(), nullptr);
    EXPECT_EQ(ruler.Figures().Count(), 0);
    Click(origin, kEvStateButton2);   // the middle button removes the first point
    EXPECT_EQ(ruler.FirstPoint(), nullptr);

    Click(origin);
    Click({origin.x + 100000, origin.y});
    EXPECT_FALSE(RetainedRulerShown());
    Click({origin.x, origin.y + 100000});   // a new measurement: the finished one stays drawn
    EXPECT_TRUE(RetainedRulerShown());
    EXPECT_EQ(ruler.SecondPoint(), nullptr);
    Key(27);
    EXPECT_EQ(ruler.FirstPoint(), nullptr);
    KhbvClearRuler(context);
    EXPECT_FALSE(RetainedRulerShown());

    // Switching the ruler off keeps a finished measurement on the canvas.
    Click(origin);
    Click({origin.x + 100000, origin.y});
    KhbvSetRulerMode(context, 0);
    EXPECT_TRUE(RetainedRulerShown());
}

TEST_F(RulerTest, HorizontalLockKeepsTheFirstPointsY)
{
    KhbvRulerEH& ruler = Ruler();
    Plain(1, 0);
    const KgeoPoint origin{-5000000, -5000000};
    Click(origin);
    Click({origin.x + 200000, origin.y + 777777});
    ASSERT_NE(ruler.SecondPoint(), nullptr);
    EXPECT_EQ(*ruler.SecondPoint(), (KgeoPoint{origin.x + 200000, origin.y}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Distance bitween two Points:2.0\n"), std::string::npos) << reports[0];
    Click({origin.x + 200000, origin.y});
    Plain(0, 1);
    Click({origin.x + 777, origin.y + 300000});   // a vertical one from there
    ASSERT_NE(ruler.SecondPoint(), nullptr);
    EXPECT_EQ(ruler.SecondPoint()->x, origin.x + 200000);
}

TEST_F(RulerTest, EdgeSnapWithLockLeavesAFootLineToTheObject)
{
    KhbvRulerEH& ruler = Ruler();
    // A wide track along the x axis whose left end reaches the origin: a rounded end of radius w about
    // (w, 0). The first point lies a little below the track, left of it; the second click below the
    // track is held on the first point's line, which misses the track: the nearest point along that line
    // is the track's leftmost point, the origin, and a foot line joins it.
    const std::int32_t w = 20000;
    const std::int32_t off = PickReach() / 4;
    AddTrack({{w, 0}, {w + 400000, 0}}, 2 * w, 3, "RULER");
    KhbvSetRulerParam(context, 0.1, 0.1, 0, 1, 1, 0, 1, 0);
    Click({-300000, -w - off});
    KhbvSetRulerParam(context, 0.1, 0.1, 1, 1, 1, 0, 1, 0);
    Click({200000, -w - off});
    ASSERT_TRUE(PickOwn("RULER"));
    ASSERT_NE(ruler.SecondPoint(), nullptr);
    EXPECT_EQ(*ruler.SecondPoint(), (KgeoPoint{0, -w - off}));
    ASSERT_NE(ruler.FootPoint(), nullptr);
    EXPECT_EQ(*ruler.FootPoint(), (KgeoPoint{0, 0}));
    const auto& foot = static_cast<const KgeoLine&>(*ruler.Figures()[ruler.Figures().Count() - 1]);
    EXPECT_EQ(foot.start, *ruler.SecondPoint());
    EXPECT_EQ(foot.end, (KgeoPoint{0, 0}));
}

TEST_F(RulerTest, ReferenceSnapTakesCentreLinesAndBoxCentres)
{
    KhbvRulerEH& ruler = Ruler();
    KhbvSetRulerParam(context, 0.1, 0.1, 1, 0, 1, 0, 0, 0);
    // A track: the point on its centre line.
    const KgeoPoint far{-5000000, -5000000};
    AddTrack({far, {far.x + 400000, far.y}}, 40000, 3, "TRACK");
    Click({far.x + 100000, far.y - 15000});
    ASSERT_TRUE(PickOwn("TRACK"));
    EXPECT_EQ(*ruler.FirstPoint(), (KgeoPoint{far.x + 100000, far.y}));
    KhbvCancelLastPoint(context);

    // A dot at the origin (its box is (0, 0)-(0, 0)) and a circle: the centre of both boxes together.
    auto* prim = new KhbvDBPrim;
    const KgeoDot dot(KgeoPoint{0, 0});
    const KgeoCircle circle({200000, 200000}, 100000);
    prim->AddFigure(&dot);
    prim->AddFigure(&circle);
    prim->SetNetName("PAIR");
    KhbvDBNoun noun;
    noun.SetKind(5);
    context->DisplayDatabase().AddPrim("WIR1", 1, noun, prim);
    Click({300000, 200000});
    ASSERT_TRUE(PickOwn("PAIR"));
    EXPECT_EQ(*ruler.FirstPoint(), (KgeoPoint{150000, 150000}));
}
