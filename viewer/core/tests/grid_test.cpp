// The design grid: which lattices are painted at which zoom, and that nothing of it stays behind.
#include "viewer/core/khbv_grid.h"

#include "graphics/kgr_context.h"
#include "graphics/kgr_recording_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kMm = 100000;

struct Painted {
    long pointRows = 0;
    long markers = 0;
};

// The default grid of a context (1 mm pitch, points every 10 mm, markers every 5 mm) painted over a
// window 500 pixels wide that shows `widthMm` millimetres.
Painted PaintDefaultGrid(int widthMm)
{
    KgrContext context;
    KgrRecordingDevice device;
    device.SetContext(&context);
    EXPECT_EQ(device.SetWorldBox(KgeoBox(0, 0, widthMm * kMm, widthMm * kMm)), 0);
    KhbvGrid grid;
    const int first[2] = {5, 5};
    const int second[2] = {10, 10};
    grid.Set({0, 0}, {kMm, kMm}, first, second);
    grid.Draw(&device, 0, 10, 0, 1, 1);
    EXPECT_EQ(grid.Release(), 1);
    EXPECT_EQ(context.NewGridSet(), 1) << "the grid set is given back";
    EXPECT_EQ(device.MarkerSize().value, 2) << "marker size restored";
    Painted painted;
    for (const std::string& call : device.Calls()) {
        painted.pointRows += call.rfind("DrawPoints", 0) == 0;
        painted.markers += call.rfind("DrawMarker", 0) == 0;
    }
    return painted;
}

}  // namespace

TEST(Grid, LatticesCloserThanTenPixelsAreLeftOut)
{
    const Painted tooFine = PaintDefaultGrid(1000);   // 10 mm = 5 pixels
    EXPECT_EQ(tooFine.pointRows, 0);
    EXPECT_EQ(tooFine.markers, 0);
    const Painted tenOnly = PaintDefaultGrid(400);    // 10 mm = 12.5 pixels, 5 mm = 6.25
    EXPECT_EQ(tenOnly.pointRows, 41);
    EXPECT_EQ(tenOnly.markers, 0);
    const Painted both = PaintDefaultGrid(100);       // 5 mm = 25 pixels
    EXPECT_EQ(both.pointRows, 11);
    EXPECT_EQ(both.markers, 21 * 21);
}

TEST(Grid, AZeroPitchPaintsNothing)
{
    KgrContext context;
    KgrRecordingDevice device;
    device.SetContext(&context);
    KhbvGrid grid;
    const int multiples[2] = {5, 5};
    grid.Set({0, 0}, {0, kMm}, multiples, multiples);
    grid.Draw(&device, 0, 10, 0, 1, 1);
    EXPECT_TRUE(device.Calls().empty());
    EXPECT_EQ(grid.Release(), 1);
    EXPECT_EQ(KhbvGrid().Release(), 0) << "never drawn: no graphics context";
}
