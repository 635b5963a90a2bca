// The figure conversion on the road of the stroke posts, through a post that records its calls: the calls
// per figure type and drawing mode, the layer attributes sent, the placement (mirror, rotation, fit,
// offset), clipping, and the outline layer of mode 1006.
#include "plot/kplot_conversion.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "plot/tests/plot_recording_core.h"

#include <gtest/gtest.h>

namespace {

const KgeoBox kWindow(0, 0, 1000000, 500000);

KgeoFigure* Make(int code)
{
    switch (code) {
    case KgeoTypeCircle: {
        auto* c = new KgeoCircle;
        c->centre = {50000, 50000};
        c->radius = 10000;
        return c;
    }
    case KgeoTypeOval: {
        auto* o = new KgeoOval;
        o->centre = {50000, 50000};
        o->width = 40000;
        o->height = 80000;
        return o;
    }
    case KgeoTypePatPolyline: return Line({0, 0}, {200000, 0}, 20000);
    case KgeoTypePatPolygon: return new KpatPolygon(KgeoBox(0, 0, 10, 10));
    case KgeoTypePatSurface: {
        KpatSurface* s = Square(0, 0, 100000, 100000);
        s->AddWindow(new KpatWindow(KgeoBox(40000, 40000, 60000, 60000)));
        return s;
    }
    case KgeoTypePatRectangle: {
        auto* r = new KpatRectangle;
        r->centre = {50000, 50000};
        r->width = 60000;
        r->height = 30000;
        return r;
    }
    case KgeoTypePatSquareHole: {
        auto* h = new KpatSquareHole;
        h->centre = {50000, 50000};
        h->width = 40000;
        h->height = 40000;
        h->direction = KgeoEVector(0x40000000, 0);
        return h;
    }
    case KgeoTypePatThrmRndLand: {
        auto* t = new KpatThrmRndLand;
        t->centre = {50000, 50000};
        t->radius = 40000;
        t->inner = 20000;
        t->spokeWidth = 5000;
        return t;
    }
    default: return nullptr;
    }
}

struct Counts {
    int figures = 0;
    int outlines = 0;
    bool operator==(const Counts&) const = default;
};

Counts CountsOf(const RecordingPost& post)
{
    return {static_cast<int>(post.Calls("PlotFigure").size()), static_cast<int>(post.Calls("PlotOutline").size())};
}

} // namespace

TEST(KplotConversion, CallsPerFigureTypeAndMode)
{
    // The wide mode hands over outlines, the draw mode filled areas, the simple mode outlines only, the
    // hatch mode the hatching strokes; a circle, a polygon given directly and an arc figure give nothing.
    struct Case {
        int code;
        int mode;
        Counts expected;
    } cases[] = {
        {KgeoTypePatPolyline, 3, {0, 1}},   {KgeoTypePatPolyline, 4, {1, 0}},   {KgeoTypePatPolyline, 6, {0, 1}},
        {KgeoTypePatSurface, 3, {0, 2}},    {KgeoTypePatSurface, 6, {0, 2}},    {KgeoTypePatRectangle, 4, {1, 0}},
        {KgeoTypePatSquareHole, 3, {0, 1}}, {KgeoTypePatThrmRndLand, 4, {4, 0}}, {KgeoTypeOval, 3, {0, 1}},
        {KgeoTypeCircle, 3, {0, 0}},        {KgeoTypePatPolygon, 4, {0, 0}},
    };
    for (const Case& c : cases) {
        RecordingCore core;
        core.Page(kWindow);
        core.AddLayer(c.mode, {Make(c.code)});
        ASSERT_EQ(core.PlotPage(), 1);
        EXPECT_EQ(CountsOf(*core.post), c.expected) << "code " << c.code << " mode " << c.mode;
    }
    // Hatching strokes many lines across the area.
    for (int code : {KgeoTypePatSurface, KgeoTypePatRectangle, KgeoTypeOval}) {
        RecordingCore core;
        core.Page(kWindow);
        KplotLayerEntry& layer = core.AddLayer(1004, {Make(code)});
        layer.hatchWidth = 10000;
        layer.hatchAngle = 45;
        core.PlotPage();
        EXPECT_GT(CountsOf(*core.post).outlines, 2) << code;
    }
}

TEST(KplotConversion, AreasWithHolesArePaintedInStrips)
{
    RecordingCore core;
    core.Page(kWindow);
    core.AddLayer(4, {Make(KgeoTypePatSurface)});
    core.PlotPage();
    // Hole-free pieces that together cover the area and leave the hole out.
    ASSERT_GE(core.post->figures.size(), 2u);
    int coveringCorner = 0;
    for (const KpatPolygon& piece : core.post->figures) {
        EXPECT_EQ(piece.ContainsPoint({50000, 50000}), 0);
        coveringCorner += piece.ContainsPoint({10000, 10000});
    }
    EXPECT_EQ(coveringCorner, 1);
}

TEST(KplotConversion, PlacementOnThePaper)
{
    struct Case {
        int mirror;
        int rotation;
        const char* expected;
    } cases[] = {
        {0, 0, "PlotOutline -10000,-10000,210000,10000"},
        {1, 0, "PlotOutline 790000,-10000,1010000,10000"},     // mirrored about the window's centre
        {2, 0, "PlotOutline -10000,490000,210000,510000"},
        {0, 1, "PlotOutline 490000,-10000,510000,210000"},     // a quarter turn about (250000, 250000)
    };
    for (const Case& c : cases) {
        RecordingCore core;
        core.Page(kWindow);
        KplotLayerEntry& layer = core.AddLayer(3, {Make(KgeoTypePatPolyline)});
        layer.mirrorMode = c.mirror;
        layer.rotation = c.rotation;
        core.PlotPage();
        EXPECT_EQ(core.post->Calls("PlotOutline"), std::vector<std::string>{c.expected}) << c.mirror << c.rotation;
    }
    // The layer's offset and the margins move it; its scale grows it.
    RecordingCore moved;
    moved.Page(kWindow);
    moved.SetMargins(1000, 2000, 0, 0);
    KplotLayerEntry& layer = moved.AddLayer(3, {Make(KgeoTypePatPolyline)});
    layer.offsetX = 5000;
    layer.scale = 2.0;
    moved.PlotPage();
    EXPECT_EQ(moved.post->Calls("PlotOutline"), std::vector<std::string>{"PlotOutline -14000,-18000,426000,22000"});

    // Fitted to the paper with an empty data extent: the ratio is 0 and every figure shrinks to a point.
    RecordingCore fitted;
    fitted.SetDataWindow(kWindow);
    fitted.SetFitToPaper(1);
    fitted.AddLayer(3, {Make(KgeoTypePatPolyline)});
    fitted.PlotPage();
    EXPECT_EQ(fitted.post->Calls("PlotOutline"), std::vector<std::string>{"PlotOutline 0,0,0,0"});
}

TEST(KplotConversion, ClippingToTheClipWindow)
{
    struct Case {
        KgeoBox clip;
        int outlines;
    } cases[] = {
        {KgeoBox(0, 0, 0, 0), 1},                  // no clip window
        {KgeoBox(-50000, -50000, 50000, 50000), 2},   // crossing: the two pieces of the outline inside
        {KgeoBox(300000, 300000, 400000, 400000), 0},   // wholly outside
    };
    for (const Case& c : cases) {
        RecordingCore core;
        core.Page(kWindow);
        core.SetClipWindow(c.clip);
        core.AddLayer(3, {Make(KgeoTypePatPolyline)});
        core.PlotPage();
        EXPECT_EQ(static_cast<int>(core.post->Calls("PlotOutline").size()), c.outlines);
    }
}

TEST(KplotConversion, LayerAttributesAreSentOnce)
{
    RecordingCore core;
    core.Page(kWindow);
    KplotLayerEntry& first = core.AddLayer(3, {Make(KgeoTypePatPolyline)});
    first.pen = 2;
    KplotLayerEntry& second = core.AddLayer(3, {Make(KgeoTypePatPolyline)});
    second.pen = 2;
    KplotLayerEntry& third = core.AddLayer(7, {Make(KgeoTypePatPolyline)});   // an unknown mode
    third.pen = 0;
    core.AddLayer(3, {});   // no figures: nothing sent
    core.PlotPage();
    EXPECT_EQ(core.post->Calls("SetPen"), std::vector<std::string>{"SetPen 2"});
    EXPECT_EQ(core.post->Calls("SetFillPattern"),
              (std::vector<std::string>{"SetFillPattern 3", "SetFillPattern 3", "SetFillPattern 3"}));

    // The MT4300 post gets pen and line type again when the fill changes.
    RecordingCore mt4("MT4300");
    mt4.Page(kWindow);
    KplotLayerEntry& filled = mt4.AddLayer(4, {Make(KgeoTypePatPolyline)});
    filled.fill = 1;
    mt4.PlotPage();
    EXPECT_EQ(mt4.post->Calls("Set"),
              (std::vector<std::string>{"SetDataWindow 0,0,1000000,500000", "SetFillPattern 4", "SetFillStyle",
                                        "SetLineMode 1", "SetPen 1", "SetLineType 1"}));
}

TEST(KplotConversion, Mode1006AddsAWideOutlineLayer)
{
    RecordingCore core;
    core.Page(kWindow);
    KplotLayerEntry& layer = core.AddLayer(1006, {Make(KgeoTypePatRectangle)});
    layer.fill = 1;
    core.PlotPage();
    EXPECT_EQ(core.post->Calls("SetFillPattern"), (std::vector<std::string>{"SetFillPattern 4", "SetFillPattern 3"}));
    EXPECT_EQ(core.post->Calls("SetLineMode"), (std::vector<std::string>{"SetLineMode 1", "SetLineMode 2"}));
    EXPECT_EQ(CountsOf(*core.post), (Counts{1, 1}));   // the area filled, then its outline
}

TEST(KplotConversion, PenWidthPassesEndWithoutAStep)
{
    // Mode 1003 fills a wide polyline with passes a pen width apart; a pen width of 0 gives no step, and
    // the passes must still end (none are made).
    RecordingCore core;
    core.Page(kWindow);
    KplotLayerEntry& layer = core.AddLayer(1003, {Make(KgeoTypePatPolyline)});
    layer.penWidth = 0;
    layer.lineWidth = 50000;
    EXPECT_EQ(core.PlotPage(), 1);
    EXPECT_FALSE(core.post->calls.empty());
}

TEST(KplotConversion, PenWidthPassesStayFewForAThinPenOrAHugeWidth)
{
    // One pen unit against a wide line, and widths whose doubled pen width leaves 32 bits: the passes
    // must stay a bounded few and their step must not wrap around.
    struct Case {
        std::int32_t penWidth, lineWidth;
    } cases[] = {{1, 50000}, {0x60000000, 0x7FFFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.penWidth) + " " + std::to_string(c.lineWidth));
        RecordingCore core;
        core.Page(kWindow);
        KplotLayerEntry& layer = core.AddLayer(1003, {Make(KgeoTypePatPolyline)});
        layer.penWidth = c.penWidth;
        layer.lineWidth = c.lineWidth;
        EXPECT_EQ(core.PlotPage(), 1);
        EXPECT_LE(core.post->calls.size(), 20000u);
    }
}
