// The drawing device: attribute stacks, overrides and refusals, drawing-mode selection, the view
// computation and the mappings, and figure operations as seen by the recording device.
#include <gtest/gtest.h>

#include <algorithm>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_polyline.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_grid.h"
#include "graphics/kgr_recording_device.h"
#include "graphics/kgr_xwindow.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"

namespace {

TEST(KgrDeviceStacks, DirectSetEmptiesTheStack)
{
    KgrRecordingDevice d;
    d.PushColor(3);
    d.PushColor(4);
    EXPECT_EQ(d.Color(), 4);
    d.SetColor(5);
    d.PopColor();
    EXPECT_EQ(d.Color(), 5);   // the stack held only 5
}

// A direct set pops the colour stack through SetColor: the colours the pops pass through are set (and
// recorded) on the way, a set of the one colour held changes nothing else, and a refused colour stays
// on the stack for the next set to pop.
TEST(KgrDeviceStacks, DirectSetsPopThroughTheColoursHeld)
{
    KgrContext context;
    KgrXWinColor table("set", 10, 0);
    context.SetColorTable(&table);
    KgrRecordingDevice d;
    context.AddDevice(&d);
    EXPECT_EQ(d.SetColor(3), 1);
    EXPECT_EQ(d.SetColor(3), 1);
    d.PushColor(5);
    EXPECT_EQ(d.SetColor(6), 1);   // pops 5 to 3, then sets 6
    d.PopColor();
    EXPECT_EQ(d.Color(), 6);
    EXPECT_EQ(d.SetColor(7), 1);
    EXPECT_EQ(d.SetColor(50), 0);   // past the table: refused, the colour stays
    EXPECT_EQ(d.Color(), 7);
    EXPECT_EQ(d.SetColor(4), 1);
    d.PopColor();
    EXPECT_EQ(d.Color(), 4);
    EXPECT_EQ(d.Text(), "SetColor 3\nSetColor 5\nSetColor 3\nSetColor 6\nSetColor 7\nSetColor 4\n");
    context.RemoveDevice(&d);
}

TEST(KgrDeviceStacks, FillPatternStackIsSeededTextAngleStackIsNot)
{
    KgrRecordingDevice d;
    d.SetFillPattern(1);
    KgrRecordingDevice fresh;   // a stack that was never set directly
    fresh.KgrDevice::SetFillPattern(1);
    EXPECT_EQ(fresh.PushFillPattern(2), 1);
    EXPECT_EQ(fresh.FillPattern(), 2);
    fresh.PopFillPattern();
    EXPECT_EQ(fresh.FillPattern(), 1);
    KgrRecordingDevice angle;
    angle.PushTextAngle(30);
    angle.PopTextAngle();
    EXPECT_EQ(angle.TextAngle(), 30);   // not seeded: the pushed angle stays
    KgrRecordingDevice never;
    EXPECT_EQ(never.PopDashPitch(), 1);
    EXPECT_EQ(never.DashPitchAttribute(), 3);
}

// A direct set of the fill over the one fill held takes a shortcut past the pop: the fill, the saved fill and
// the stack (what later pops restore) must come out as the pop and the set would leave them, under the fill
// override, after a refused fill, over a stack popped empty or holding a nested save, and when a context
// attached since makes the fill held valid.
TEST(KgrDeviceStacks, DirectFillSetsLeaveWhatThePopWould)
{
    enum Op { kSet, kPush, kPop, kAttach };
    struct Step {
        const char* what;
        int overrides;
        Op op;
        int value;
        int fill, saved;
    };
    const Step steps[] = {
        {"set", 0, kSet, 1, 1, 1},
        {"same again", 0, kSet, 1, 1, 1},
        {"another", 0, kSet, 0, 0, 0},
        {"refused", 0, kSet, 5, 0, 0},
        {"after refusal", 0, kSet, 2, 2, 2},
        {"pop holds it", 0, kPop, 0, 2, 2},
        {"overridden", 2, kSet, 3, 0, 3},
        {"overridden again", 2, kSet, 2, 0, 2},
        {"released", 0, kSet, 1, 1, 1},
        {"pop after release", 0, kPop, 0, 1, 1},
        {"popped empty", 0, kPop, 0, 1, 1},
        {"set over the empty stack", 0, kSet, 2, 2, 2},
        {"push over it", 0, kPush, 1, 1, 1},
        {"pop back to the set", 0, kPop, 0, 2, 2},
        {"push the fill held", 0, kPush, 2, 2, 2},
        {"set over the nested save", 0, kSet, 3, 3, 3},
        {"push over that", 0, kPush, 1, 1, 1},
        {"pop back to that set", 0, kPop, 0, 3, 3},
        {"hatch without a context", 0, kSet, 8, 3, 3},
        {"context attached", 0, kAttach, 0, 3, 3},
        {"refused over the hatch held", 0, kSet, 5, 8, 8},
    };
    KgrContext context;
    KgrRecordingDevice d;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        d.SetAttributeOverrides(step.overrides);
        switch (step.op) {
        case kSet: d.SetFillPattern(step.value); break;
        case kPush: d.PushFillPattern(step.value); break;
        case kPop: d.PopFillPattern(); break;
        case kAttach: context.AddDevice(&d); break;
        }
        EXPECT_EQ(d.FillPattern(), step.fill);
        EXPECT_EQ(d.SavedFillPattern(), step.saved);
    }
    context.RemoveDevice(&d);
}

TEST(KgrDeviceStacks, LockedStacksRefuse)
{
    KgrRecordingDevice d;
    d.SetColorStackLock(1);
    EXPECT_EQ(d.PushColor(7), 0);
    EXPECT_EQ(d.PopColor(), 0);
    EXPECT_EQ(d.SetColor(7), 1);   // a direct set still sets, without recording
    EXPECT_EQ(d.Color(), 7);
}

TEST(KgrDeviceAttributes, RefusalsAndOverrides)
{
    KgrRecordingDevice d;
    EXPECT_EQ(d.SetFillPattern(5), 0);
    EXPECT_EQ(d.SetFillPattern(9), 0);   // a user pattern needs a context
    EXPECT_EQ(d.SetLineStyle(5), 0);
    EXPECT_EQ(d.SetWideLineMode(3), 0);
    EXPECT_EQ(d.SetAuxLineMode(-1), 0);
    EXPECT_EQ(d.SetAttributeOverrides(32), 0);
    EXPECT_EQ(d.SetAttributeOverrides(8), 1);
    EXPECT_EQ(d.LineWidthAttribute(), 0);
    d.SetAttributeOverrides(1 | 4);
    d.SetLineWidth(7);
    d.SetLineStyle(2);
    EXPECT_EQ(d.LineWidthAttribute(), 0);
    EXPECT_EQ(d.LineStyle(), 0);
    EXPECT_EQ(d.CirclePrecision(), 0);
    d.SetAttributeOverrides(0);
    EXPECT_EQ(d.LineWidthAttribute(), 7);
    EXPECT_EQ(d.LineStyle(), 2);
    EXPECT_EQ(d.CirclePrecision(), 5);
}

TEST(KgrDeviceAttributes, ColoursBeyondTheTableAreRefused)
{
    KgrContext context;
    KgrXWinColor table("set", 10, 2);
    context.SetColorTable(&table);
    KgrRecordingDevice d;
    context.AddDevice(&d);
    EXPECT_EQ(d.SetColor(0xFFFE), 1);
    EXPECT_EQ(d.SetColor(11), 1);   // a plane colour, below total + plane count
    EXPECT_EQ(d.SetColor(12), 0);   // total + plane count
    EXPECT_EQ(d.Color(), 11);
}

// Drawing modes: a maker that counts what it creates stands for the drawing-mode library.
int g_created = 0;
int g_destroyed = 0;
bool g_failNext = false;

TEST(KgrDeviceModes, OneObjectPerTypeAndAFailedCreationKeepsTheOldMode)
{
    KgrSetDrawingModeMaker({[](int selector) -> KpatDsmBase* {
                                if (g_failNext)
                                    return nullptr;
                                ++g_created;
                                return reinterpret_cast<KpatDsmBase*>(new int(selector));
                            },
                            [](KpatDsmBase* mode) {
                                ++g_destroyed;
                                delete reinterpret_cast<int*>(mode);
                            }});
    {
        KgrRecordingDevice d;
        EXPECT_EQ(d.SetDrawingMode(4), 1);
        EXPECT_EQ(d.SetDrawingMode(4), 1);
        EXPECT_EQ(g_created, 1);
        EXPECT_EQ(d.SetDrawingMode(6), 0);
        EXPECT_EQ(d.GetDrawingModeType(), 4);
        g_failNext = true;
        EXPECT_EQ(d.SetDrawingMode(5), 0);   // the type stays with its object
        EXPECT_EQ(d.GetDrawingModeType(), 4);
        EXPECT_NE(d.GetDrawingMode(), nullptr);
        g_failNext = false;
        EXPECT_EQ(d.SetDrawingMode(0), 1);
        EXPECT_EQ(d.GetDrawingMode(), nullptr);
    }
    EXPECT_EQ(g_created, g_destroyed);
    KgrSetDrawingModeMaker({});   // the drawing modes come back
    KgrRecordingDevice back;
    EXPECT_EQ(back.SetDrawingMode(3), 1);
    EXPECT_NE(back.GetDrawingMode(), nullptr);
}

// The device has the real drawing modes without any set-up: in draw mode a wide track plays back as its
// filled outline (the centre line widened by half the width, round ends reaching half the width beyond
// the end points), a track of width 0 as its centre line.
TEST(KgrDeviceModes, DrawModeDrawsTracksThroughTheMode)
{
    const struct {
        std::int32_t width;
        std::vector<std::string> parts;   // pieces of the one call the track must make
    } cases[] = {
        {100, {"DrawPolygon (100,50) ", " (50,100) ", " (100,150) (400,150) ", " (450,100) ", " (400,50) (100,50)"}},
        {0, {"DrawLineRecord (100,100) (400,100)"}},
    };
    for (const auto& c : cases) {
        KgrRecordingDevice d;
        ASSERT_EQ(d.SetDrawingMode(KgrModeDraw), 1);
        ASSERT_EQ(d.SetFillPattern(1), 1);
        KpatPolyline track;
        track.AppendPoint({100, 100});
        track.AppendPoint({400, 100});
        track.SetWidth(c.width, -1);
        d.DrawPatternPolyline(track);
        ASSERT_EQ(d.Calls().size(), 1u) << "width " << c.width << "\n" << d.Text();
        for (const std::string& part : c.parts)
            EXPECT_NE(d.Calls()[0].find(part), std::string::npos) << "width " << c.width << ": " << part;
    }
}

// A window device over a headless canvas, for the view rules that differ on windows (y is mirrored).
class KgrViewTest : public testing::Test {
protected:
    KgrHeadlessCanvas canvas_{201, 201};
    KgrXWindow window_{&canvas_};
};

TEST_F(KgrViewTest, WorldBoxFitsTheWindowWithOneScale)
{
    EXPECT_EQ(window_.TransformDepth(), 0);
    KgeoPoint p{123, -45};
    EXPECT_EQ(*window_.TransformPoint(&p, p), (KgeoPoint{123, -45}));   // no view: a copy
    window_.SetWindowBox(KgeoBox(0, 0, 200, 200));
    EXPECT_EQ(window_.SetWorldBox(KgeoBox(0, 0, 1000, 500)), 0);
    KgeoPoint out;
    EXPECT_EQ(*window_.TransformPoint(&out, {500, 250}), (KgeoPoint{100, 100}));
    EXPECT_EQ(*window_.TransformPoint(&out, {0, 500}), (KgeoPoint{0, 50}));
    EXPECT_EQ(window_.GetVisibleBox(), KgeoBox(0, -250, 1000, 750));
    EXPECT_EQ(*window_.TransformPoint(&out, {100000000, 0}), (KgeoPoint{20000, 150}));   // clamped
    EXPECT_EQ(window_.TransformLength(0), 0);
    EXPECT_EQ(window_.InverseTransformLength(3), 15);
}

TEST_F(KgrViewTest, FlipsToggleBackExactlyAndStackOneEntry)
{
    window_.SetWindowBox(KgeoBox(0, 0, 200, 200));
    window_.SetWorldBox(KgeoBox(0, 0, 800, 800));   // scale 1/4
    EXPECT_EQ(window_.InverseTransformLength(3), 12);
    KgeoPoint before, after;
    window_.TransformPoint(&before, {100, 700});
    window_.ToggleFlipX();
    window_.TransformPoint(&after, {100, 700});
    EXPECT_EQ(after.x, 200 - before.x);
    window_.ToggleFlipY();
    EXPECT_EQ(window_.TransformDepth(), 2);
    window_.ToggleFlipX();
    window_.ToggleFlipY();
    window_.TransformPoint(&after, {100, 700});
    EXPECT_EQ(after, before);
    EXPECT_EQ(window_.TransformDepth(), 1);
}

// Points anywhere map into the device limit as the full path maps them (scaled, clamped to 32 bits, moved,
// clamped again, then to +-20000): zoomed in far enough that the scaled point leaves 32 bits, with offsets
// beyond 2^30, with offsets of +-2^30 and just inside (the largest the unturned path takes, its clamp bounds
// holding them), at scales that are not whole, at the corners of the 32-bit world, mirrored in either axis and
// turned. Coordinates on and beside multiples of the scale's denominator are where a quotient's rounding
// would show. Lists of these points map as the points do one by one.
TEST_F(KgrViewTest, MappedPointsClampAsTheFullPathDoes)
{
    const KgeoBox worlds[] = {KgeoBox(0, 0, 1000, 500), KgeoBox(-7, -3, 13, 11),
                              KgeoBox(2000000000, -2000000000, 2000000100, -1999999900),
                              KgeoBox(-1200000000, 5, -1199999990, 15), KgeoBox(0, 0, 1023, 997),
                              KgeoBox(-3, -3, 70001, 70001), KgeoBox(INT32_MIN, INT32_MIN, INT32_MIN + 3000001, INT32_MIN + 3000001),
                              KgeoBox(INT32_MAX - 777777, INT32_MAX - 777777, INT32_MAX, INT32_MAX),
                              KgeoBox(-1073741823, -1073741823, 1073741823, 1073741823),
                              KgeoBox(1073741624, 1073741624, 1073741824, 1073741824),
                              KgeoBox(-1073741824, -1073741824, -1073741624, -1073741624)};
    const std::int32_t few[] = {INT32_MIN, -1500000000, -20001, -1, 0, 7, 19999, 1500000000, INT32_MAX};
    window_.SetWindowBox(KgeoBox(0, 0, 200, 200));
    std::vector<std::int32_t> coords(std::begin(few), std::end(few));
    for (const KgeoBox& world : worlds) {
        ASSERT_NE(window_.SetWorldBox(world), -3);
        const std::int64_t den = window_.ViewTransform().Ratio().den;
        std::vector<std::int64_t> multiples = {-3, 1, 12345, world.x1 / den, world.x2 / den};
        for (std::int64_t j = 0; j < 40; ++j) {
            multiples.push_back(world.x1 / den + j * (world.x2 - world.x1) / den / 40);
            multiples.push_back(world.y1 / den + j * (world.y2 - world.y1) / den / 40);
        }
        for (const std::int64_t k : multiples) {
            for (const std::int64_t d : {-1, 0, 1})
                coords.push_back(static_cast<std::int32_t>(std::clamp<std::int64_t>(k * den + d, INT32_MIN, INT32_MAX)));
        }
    }
    for (const KgeoBox& world : worlds) {
        for (int view = 0; view < 4; ++view) {
            ASSERT_NE(window_.SetWorldBox(world), -3);
            if (view == 1 || view == 2)
                window_.ToggleFlipX();
            if (view == 2)
                window_.ToggleFlipY();
            if (view == 3) {
                KgeoAffine turn;
                turn.Rotate(0.5);
                window_.PushTransform(turn);
            }
            std::vector<KgeoPoint> list, each;
            for (const std::int32_t a : coords) {
                for (const std::int32_t b : few) {
                    for (const KgeoPoint p : {KgeoPoint{a, b}, KgeoPoint{b, a}}) {
                        const KgeoPoint full = window_.MapPointUnclamped(p);
                        const KgeoPoint expected{std::clamp(full.x, -20000, 20000), std::clamp(full.y, -20000, 20000)};
                        ASSERT_EQ(window_.MapPoint(p), expected) << p.x << ", " << p.y << " view " << view;
                        list.push_back(p);
                        each.push_back(expected);
                    }
                }
            }
            // The same points as one list, odd in length: mapped point for point, and with repeats dropped
            // (the clamp and the coarse views make many), the first of every run of equal points kept.
            list.push_back(list.back());
            each.push_back(each.back());
            std::vector<KgeoPoint> mapped(list.size());
            window_.MapPoints(mapped.data(), list.data(), static_cast<int>(list.size()));
            ASSERT_EQ(mapped, each) << "view " << view;
            const int m = window_.MapPointsDedup(mapped.data(), list.data(), static_cast<int>(list.size()));
            each.erase(std::unique(each.begin(), each.end()), each.end());
            ASSERT_EQ(std::vector<KgeoPoint>(mapped.begin(), mapped.begin() + m), each) << "view " << view;
            if (view == 1 || view == 2)
                window_.ToggleFlipX();
            if (view == 2)
                window_.ToggleFlipY();
            KgeoAffine popped;
            if (view == 3)
                window_.PopTransform(&popped);
        }
    }

    // A quotient 1/789 below a whole number, which a product with the reciprocal of 789 would round up.
    KgrRecordingDevice device;
    device.SetWindowBox(KgeoBox(0, 0, 1626, 290));
    device.SetWorldBox(KgeoBox(2050822044, -1468289964, 2050822044 + 186911, -1468289964 + 228810));
    ASSERT_EQ(device.ViewTransform().Ratio(), KgeoRatio(1, 789));
    EXPECT_EQ(device.MapPoint({2050714358, -1468206705}), (KgeoPoint{558, 105}));
}

// Views near the corners of the 32-bit world: one at scale 1 whose mirrored offset passes through twice the
// centre is shown where it was asked; one at scale 10, whose offsets 32 bits cannot hold, is moved towards
// the origin, and the box it reports is the one it shows; a point scaled past 2^31 under an offset near
// -2^31 lands at its place.
TEST_F(KgrViewTest, ViewsAtTheCornersShowTheBoxTheyReport)
{
    window_.SetWindowBox(KgeoBox(0, 0, 200, 200));
    const KgeoBox nearCorner(INT32_MAX - 1200, INT32_MAX - 1200, INT32_MAX - 1000, INT32_MAX - 1000);
    ASSERT_NE(window_.SetWorldBox(nearCorner), -3);
    EXPECT_EQ(window_.WorldBox(), nearCorner);
    EXPECT_EQ(window_.MapPoint({INT32_MAX - 1100, INT32_MAX - 1100}), (KgeoPoint{100, 100}));
    EXPECT_EQ(window_.MapPoint({INT32_MAX - 1200, INT32_MAX - 1000}), (KgeoPoint{0, 0}));

    const KgeoBox zoomed(INT32_MIN + 10, INT32_MAX - 30, INT32_MIN + 30, INT32_MAX - 10);
    ASSERT_NE(window_.SetWorldBox(zoomed), -3);
    const KgeoBox shown = window_.WorldBox();
    EXPECT_NE(shown, zoomed);
    EXPECT_EQ(shown.x2 - shown.x1, 20);
    EXPECT_EQ(shown.y2 - shown.y1, 20);
    EXPECT_EQ(window_.MapPoint({shown.x1 + 10, shown.y1 + 10}), (KgeoPoint{100, 100}));
    EXPECT_EQ(window_.MapPoint({shown.x1, shown.y2}), (KgeoPoint{0, 0}));
    EXPECT_EQ(window_.MapPoint({shown.x2, shown.y1}), (KgeoPoint{200, 200}));
    KgeoPoint back;
    EXPECT_EQ(*window_.InverseTransformPoint(&back, {100, 100}), (KgeoPoint{shown.x1 + 10, shown.y1 + 10}));

    const std::int32_t x = (1 << 30) - 300;   // scale 2: the offset is 700 - 2^31
    ASSERT_NE(window_.SetWorldBox(KgeoBox(x - 50, 0, x + 50, 100)), -3);
    EXPECT_EQ(window_.MapPoint({x, 50}).x, 100);
    EXPECT_EQ(window_.MapPoint({(1 << 30) + 100, 50}).x, 900);
}

// Markers are placed by the view's own mapping: in a window about the origin at scale 2 with the offset
// 100 - 2^31, a point scaled past 2^31 lands inside the window where MapPoint puts it, not where a scaled
// coordinate clamped to 32 bits would (x 99).
TEST(KgrDeviceMarkers, MarkersLandWhereTheirPointsMap)
{
    KgrRecordingDevice device;
    device.SetWindowBox(KgeoBox(-1000, -1000, 1000, 1000));
    const std::int32_t x = (1 << 30) - 50;
    ASSERT_EQ(device.SetWorldBox(KgeoBox(x - 500, -500, x + 500, 500)), 0);
    const KgeoPoint points[] = {{x, 0}, {(1 << 30) + 100, 0}};
    ASSERT_EQ(device.MapPoint(points[1]), (KgeoPoint{300, 0}));
    device.DrawMarkerAt(points[1]);
    device.DrawMarkersAt(points, 2);
    EXPECT_EQ(device.Text(), "DrawMarker (300,0)\nDrawMarker (0,0)\nDrawMarker (300,0)\n");
}

// SetWorldBox refuses a view it cannot compute with a result of its own and keeps the old box.
TEST_F(KgrViewTest, BoxesWithoutAreaAreRefusedAndChangeNothing)
{
    window_.SetWindowBox(KgeoBox(0, 0, 200, 200));
    window_.SetWorldBox(KgeoBox(0, 0, 1000, 1000));
    const KgeoBox world = window_.WorldBox();
    KgeoPoint before, after;
    window_.TransformPoint(&before, {300, 300});
    const KgeoBox refused[] = {KgeoBox(5, 5, 5, 900), KgeoBox(5, 5, 900, 5), KgeoBox(0, 0, 0, 0),
                               KgeoBox(INT32_MIN, 0, INT32_MAX, 1)};
    for (const KgeoBox& box : refused) {
        EXPECT_EQ(window_.SetWorldBox(box), -3);
        EXPECT_EQ(window_.WorldBox(), world);
        window_.TransformPoint(&after, {300, 300});
        EXPECT_EQ(after, before);
    }
    EXPECT_EQ(window_.SetWindowBox(KgeoBox(0, 0, 0, 0)), 0);
}

TEST_F(KgrViewTest, ZoomLimitsAreReportedButApplied)
{
    KgrContext context;
    context.SetViewBox(KgeoBox(0, 0, 100000, 100000));
    context.AddDevice(&window_);
    window_.SetWindowBox(KgeoBox(0, 0, 200, 200));
    EXPECT_EQ(window_.SetWorldBox(KgeoBox(0, 0, 50, 50)), -1);   // below a thousandth of the view box
    EXPECT_EQ(window_.WorldBox(), KgeoBox(0, 0, 50, 50));
    EXPECT_EQ(window_.SetWorldBox(KgeoBox(0, 0, 200000, 200000)), -2);
    EXPECT_EQ(window_.SetWorldBox(KgeoBox(0, 0, 1000, 1000)), 0);
    EXPECT_EQ(window_.CoordinateShift(), 2);   // 100000 halved twice is at most 32767
    context.RemoveDevice(&window_);
}

// The view is derived again before a replay whenever anything it reads has changed, also what changes
// without the device being told (the context's view box) and a transform pushed and popped in between.
TEST_F(KgrViewTest, ViewIsDerivedAgainWhenWhatItReadsChanges)
{
    KgrContext context;
    context.SetViewBox(KgeoBox(0, 0, 1000, 1000));
    context.AddDevice(&window_);
    window_.SetWindowBox(KgeoBox(0, 0, 200, 200));
    window_.SetWorldBox(KgeoBox(0, 0, 1000, 1000));
    window_.UpdateView();
    EXPECT_EQ(window_.CoordinateShift(), 0);
    const KgeoBox visible = window_.GetVisibleBox();
    context.SetViewBox(KgeoBox(0, 0, 1000000, 1000000));
    window_.UpdateView();
    EXPECT_EQ(window_.CoordinateShift(), 5);   // 10^6 halved five times is at most 32767
    KgeoAffine zoom;
    zoom.ratio = KgeoRatio(2);
    window_.PushTransform(zoom);
    window_.UpdateView();
    EXPECT_NE(window_.GetVisibleBox(), visible);
    KgeoAffine popped;
    window_.PopTransform(&popped);
    window_.UpdateView();
    EXPECT_EQ(window_.GetVisibleBox(), visible);
    window_.SetLineWidth(50);
    window_.UpdateView();
    EXPECT_EQ(window_.GetLineWidth(), 10);
    context.RemoveDevice(&window_);
}

TEST(KgrDeviceFigures, FiguresDecomposeIntoPrimitives)
{
    KgrRecordingDevice d;
    d.SetWindowBox(KgeoBox(0, 0, 100, 100));
    d.SetWorldBox(KgeoBox(0, 0, 1000, 1000));   // not a window: y is not mirrored
    const KgeoPoint same[3] = {{10, 10}, {10, 10}, {12, 11}};
    d.DrawFigurePolyline(KgeoPolyline(same, 3));
    d.DrawWorldBox(KgeoBox(0, 0, 10, 20));
    d.DrawWorldLine({0, 0}, {30, 40});
    d.DrawMarkerAt({500, 500});
    EXPECT_EQ(d.Text(), "DrawPolyline (1,1) (1,1)\n"
                        "DrawBoxRecord (0,0) 10x20\n"
                        "DrawLineRecord (0,0) (30,40)\n"
                        "DrawMarker (50,50)\n");
}

TEST(KgrDeviceGrids, DotGridDrawsPixelsAndMajorMarkers)
{
    KgrContext context;
    KgrXWinColor table("set", 10, 2);
    context.SetColorTable(&table);
    KgrRecordingDevice d;
    context.AddDevice(&d);
    d.SetWindowBox(KgeoBox(0, 0, 100, 100));
    d.SetWorldBox(KgeoBox(0, 0, 100, 100));
    KgrGridSet* set = context.AddGridSet(7);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->AddAreaGrid(KgeoBox(0, 0, 40, 20), {25, 25}, {10, 10}, {2, 0}, 1, 0), 0);
    EXPECT_EQ(set->AddAreaGrid(KgeoBox(0, 0, 40, 20), {0, 0}, {0, 10}, {1, 1}, 1, 0), 1);   // no lattice
    EXPECT_EQ(d.ShowGridSet(7), 1);
    EXPECT_EQ(d.ShowGridSet(8), 0);
    d.DrawGridSet(7);
    d.DrawGridSet(8);   // unknown: nothing
    // Minor columns: (x2 - x1) / pitch + 1 from the first lattice point, so the row may end past the box.
    EXPECT_EQ(d.Text(), "SetColor 0\nSetColor 9\n"
                        "DrawPoints (5,5) (15,5) (25,5) (35,5) (45,5)\n"
                        "DrawPoints (5,15) (15,15) (25,15) (35,15) (45,15)\n"
                        "DrawMarker (5,5)\nDrawMarker (25,5)\n"
                        "DrawMarker (5,15)\nDrawMarker (25,15)\n"
                        "SetColor 0\n");
    EXPECT_EQ(context.NewGridSet(), 1);
    context.RemoveDevice(&d);
}

// A lattice finer than the pixels would put billions of dots or lines on a window of a few thousand
// pixels: such a level is left out, a coarser level of the same grid is still drawn.
TEST(KgrDeviceGrids, LatticesFinerThanAPixelAreLeftOut)
{
    KgrContext context;
    KgrXWinColor table("set", 10, 2);
    context.SetColorTable(&table);
    KgrRecordingDevice d;
    context.AddDevice(&d);
    d.SetWindowBox(KgeoBox(0, 0, 100, 100));
    d.SetWorldBox(KgeoBox(0, 0, 1000000, 1000000));   // 10,000 world units a pixel
    KgrGridSet* set = context.AddGridSet(3);
    ASSERT_NE(set, nullptr);
    set->AddAreaGrid(KgeoBox(0, 0, 1000000, 1000000), {0, 0}, {1, 1}, {100000, 100000}, 0, 0);   // dots
    set->AddAreaGrid(KgeoBox(0, 0, 1000000, 1000000), {0, 0}, {1, 1}, {200000, 0}, 0, 1);        // lines
    set->AddAreaGrid(KgeoBox(0, 0, 1000000, 1000000), {0, 0}, {1, 1}, {1, 1}, 0, 0);              // all minor
    d.DrawGridSet(3);
    const std::string calls = d.Text();
    EXPECT_EQ(calls.find("DrawPoints"), std::string::npos);
    std::size_t markers = 0, lines = 0;
    for (std::size_t at = calls.find("DrawMarker"); at != std::string::npos; at = calls.find("DrawMarker", at + 1))
        ++markers;
    for (std::size_t at = calls.find("DrawLine"); at != std::string::npos; at = calls.find("DrawLine", at + 1))
        ++lines;
    EXPECT_EQ(markers, 11u * 11u);   // every 100,000 units: 10 pixels apart
    EXPECT_EQ(lines, 6u);            // vertical major lines every 200,000 units
    context.RemoveDevice(&d);
}

}  // namespace

namespace {

// Board polygons with arcs become plain point lists: a large arc in view is walked, a small one is its chord.
TEST(KgrDeviceFigures, PatternPolygonsFlattenTheirArcs)
{
    KgrRecordingDevice d;
    d.SetWindowBox(KgeoBox(0, 0, 200, 200));
    d.SetWorldBox(KgeoBox(-100, -100, 300, 300));   // two world units a pixel
    KpatPolygon polygon;
    polygon.AppendPoint({0, 0});
    polygon.AppendVertex(KgeoArc({100, 0}, {150, 50}, {200, 0}));
    polygon.AppendPoint({200, -100});
    const std::unique_ptr<KgeoPolygon> flat = d.FlattenPatternPolygon(polygon, 0);
    ASSERT_NE(flat, nullptr);
    EXPECT_GT(flat->PointCount(), 10);   // the arc of radius 50 (25 pixels) is walked
    EXPECT_EQ(*flat->PointAt(0), *flat->PointAt(flat->PointCount() - 1));
    d.SetWorldBox(KgeoBox(-100000, -100000, 100000, 100000));   // the arc is now below two pixels
    const std::unique_ptr<KgeoPolygon> chord = d.FlattenPatternPolygon(polygon, 0);
    EXPECT_EQ(chord->PointCount(), 5);   // (0,0), the chord (100,0)-(200,0), (200,-100) and the closing (0,0)
    d.Clear();
    EXPECT_EQ(d.FlattenPatternPolygon(polygon, 1), nullptr);
    EXPECT_EQ(d.Calls().size(), 1u);
    EXPECT_EQ(d.Calls()[0].rfind("DrawPolygon ", 0), 0u);
}

}  // namespace
