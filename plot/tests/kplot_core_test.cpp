// The plot core: opens by device name and by plotter label with the manager's answers, the paper by name,
// code and size with the automatic fit and the manager's cap, failures that are reported, and the job
// submitted at the end of a plot.
#include "plot/kplot_core.h"

#include "foundation/tests/k_test_environment.h"

#include "plot/manager/kplm_manager.h"
#include "plot/manager/tests/plm_fakes.h"
#include "plot/manager/tests/plm_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <type_traits>

namespace {

// A plot environment of two plotters: "MT6" (MT6400 data, new style) and "OLD" (MT4300 data, old style),
// both with A3 as the largest paper; and the printer "Laser".
std::unique_ptr<KplmManager> Manager(PlmSetup& setup, FakeLauncher* launcher = nullptr)
{
    setup.Write("ksys/etc/plotEnv.ple", "PloterPost 3 {\n post1 a3.plm MT6\n post2 a3.plm OLD\n}\n"
                                        "post1*Version : new\npost2*Data : MT4300\npost2*Format : HP-GL/2\n");
    setup.Write("ksys/etc/a3.plm", "Paper : A3\n");
    for (const char* f : {"Kdefault.plc", "Kdefault.plp", "Kdefault.plt", "GDIcolor.plc", "GDIpen.plp", "GDIpalette.plt"})
        setup.Write(std::string("ksys/etc/") + f, "# empty\n");
    KplmManagerServices services;
    services.printers = std::make_unique<FakePrinters>(std::vector<KplmPrinterInfo>{Printer("Laser", false, 5, 5, 5, 5, 5)});
    services.launcher = launcher;
    return std::make_unique<KplmManager>(std::move(services));
}

} // namespace

TEST(KplotCore, OpensByDeviceName)
{
    PlmSetup setup;
    struct Case {
        const char* device;
        int kind;
    } cases[] = {{"MT6400", 6}, {"MT4300", 1}, {"LIPS", 2}, {"LIPS2", 2}, {"HP-GL", 4}, {"X-Window", 0}, {"plotter", 0}};
    KplotDevice core;
    for (const Case& c : cases) {
        EXPECT_EQ(core.OpenDevice(c.device, "out.plt"), 1);
        EXPECT_EQ(core.PostKind(), c.kind) << c.device;
        EXPECT_EQ(core.SubmitOnFinish(), 0);
        EXPECT_STREQ(core.DataFile().Text(), "out.plt");
    }
}

TEST(KplotCore, OpensByPlotterLabel)
{
    PlmSetup setup;
    KplotCore core(Manager(setup));
    ASSERT_EQ(core.Manager()->GetEnvErrorFlags(), 0u);
    ASSERT_EQ(core.OpenPlotter("MT6", 5, "plot.out"), 1);
    EXPECT_EQ(core.PostKind(), KplotPostMT6400);
    EXPECT_STREQ(core.OutputName().Text(), "plot.out");
    // The temporary plot file is a fresh file of the temporary directory, not a guessed name.
    EXPECT_EQ(std::string(core.DataFile().Text()).rfind(setup.Path("tmp/MT6"), 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(core.DataFile().Text()));

    ASSERT_EQ(core.OpenPlotter("OLD", 5, "plot.out"), 1);
    EXPECT_EQ(core.PostKind(), KplotPostMT4300);
    EXPECT_STREQ(core.OutputName().Text(), "stdout");   // an old-style plotter writes to standard output

    ASSERT_EQ(core.OpenPlotter("X-Window", 5, "plot.out"), 1);
    EXPECT_EQ(core.PostKind(), KplotPostPreview);

    // A label that names nothing is reported, not plotted on the first plotter.
    EXPECT_EQ(core.OpenPlotter("Nobody", 5, "plot.out"), 0);
    EXPECT_EQ(core.SubmitOnFinish(), 0);

    KplotCore alone;
    EXPECT_EQ(alone.OpenPlotter("MT6", 1, "x"), 0);
    EXPECT_EQ(alone.PostKind(), KplotPostPreview);
    EXPECT_EQ(alone.SubmitOnFinish(), 1);
}

TEST(KplotCore, PaperByNameCodeAndSize)
{
    KplotCore core;
    core.SetPaperName("a3");
    EXPECT_EQ(core.PaperWidth(), 42000000);
    EXPECT_EQ(core.PaperHeight(), 29700000);
    core.SetPaperName("Letter");   // outside the table: the size stays
    EXPECT_EQ(core.PaperWidth(), 42000000);
    EXPECT_EQ(core.SetPaperNameOriented("Letter", 1), 1);
    EXPECT_EQ(core.PaperWidth(), 0);
    EXPECT_EQ(core.SetPaperNameOriented("B5", 1), 1);
    EXPECT_EQ(core.PaperWidth(), 18200000);   // B sizes are JIS
    EXPECT_EQ(core.PaperHeight(), 25700000);
    EXPECT_EQ(core.SetPaperNameOriented("A4", 3), 0);
    struct Code {
        unsigned code;
        std::int32_t width;
    } codes[] = {{0, 118900000}, {4, 29700000}, {9, 25700000}, {10, 111760000}, {14, 27940000}, {15, 123}};
    for (const Code& c : codes) {
        EXPECT_EQ(core.SetPaperCode(c.code, 0, 123, 45), 1);
        EXPECT_EQ(core.PaperWidth(), c.width) << c.code;
    }
    EXPECT_EQ(core.SetPaperCode(17, 1, 0, 0), 0);
    EXPECT_EQ(core.Orientation(), 1);   // stored before the code was refused
    core.SetPaperSize(100.0f, 50.0f);
    EXPECT_EQ(core.PaperWidth(), 10000000);
    EXPECT_EQ(core.Orientation(), 0);
    core.SetPaperSizeOriented(100.0f, 50.0f, 1);
    EXPECT_EQ(core.PaperWidth(), 5000000);
    core.SetPaperSize(0.0f, 0.0f);   // changes nothing, not even the orientation
    EXPECT_EQ(core.Orientation(), 1);
    // Sizes whose database units pass 32 bits are refused and leave the paper as it was.
    EXPECT_EQ(core.SetPaperSize(30000.0f, 100.0f), 0);
    EXPECT_EQ(core.SetPaperSizeOriented(100.0f, NAN, 0), 0);
    EXPECT_EQ(core.PaperWidth(), 5000000);
    EXPECT_EQ(core.SetPaperSize(21000.0f, 100.0f), 1);
    EXPECT_EQ(core.PaperWidth(), 2100000000);
}

TEST(KplotCore, AutomaticPaperFitsTheData)
{
    struct Case {
        KgeoBox extent;
        std::int32_t width, height;
    } cases[] = {
        {KgeoBox(0, 0, 25699999, 18199999), 25700000, 18200000},      // B5
        {KgeoBox(0, 0, 25700000, 18200000), 29700000, 21000000},      // exactly B5: A4, the fit is strict
        {KgeoBox(1000000, 1000000, 2000000, 2000000), 25700000, 18200000},   // measured from (0, 0)
        {KgeoBox(0, 0, 200000000, 100000000), 200000000, 100000000},  // larger than A0: its own size
    };
    for (const Case& c : cases) {
        KplotCore core;
        core.SetPaperName("AUTO");
        core.SetDataExtent(c.extent);
        core.FitPaper();
        EXPECT_EQ(core.PaperWidth(), c.width);
        EXPECT_EQ(core.PaperHeight(), c.height);
    }
    KplotCore turned;
    turned.SetPaperNameOriented("A4", 2);
    turned.SetDataExtent(KgeoBox(0, 0, 100, 200));
    turned.FitPaper();
    EXPECT_EQ(turned.PaperWidth(), 21000000);
    EXPECT_EQ(turned.PaperHeight(), 29700000);
    EXPECT_EQ(turned.Orientation(), 1);
}

TEST(KplotCore, ThePlottersPaperCapsTheFit)
{
    PlmSetup setup;
    KplotCore core(Manager(setup));
    core.OpenPlotter("MT6", 0, "out");
    core.SetPaperName("AUTO");
    core.SetDataExtent(KgeoBox(0, 0, 80000000, 50000000));   // would need A1
    core.FitPaper();
    EXPECT_EQ(core.PaperWidth(), 42000000);   // capped at the plotter's A3
    EXPECT_EQ(core.PaperHeight(), 29700000);
}

TEST(KplotCore, FinishSubmitsTheJob)
{
    PlmSetup setup;
    FakeLauncher launcher;
    KplotCore core(Manager(setup, &launcher));
    ASSERT_EQ(core.OpenPlotter("MT6", 3, "plot.out"), 1);
    core.SetPaperName("A4");
    core.SetDataExtent(KgeoBox(0, 0, 100, 100));
    const std::string data = core.DataFile().Text();
    ASSERT_EQ(core.Finish(), 1);
    ASSERT_EQ(launcher.starts, 1);
    EXPECT_EQ(launcher.argv[1], setup.Root() + "/ksys/bin/post1.bat");
    EXPECT_EQ(launcher.argv[2], data);
    EXPECT_EQ(launcher.argv.back(), "plot.out");
    EXPECT_FALSE(std::filesystem::is_empty(data));   // the MT6400 file was written before the job went

    // A plot whose file cannot be written submits nothing.
    ASSERT_EQ(core.OpenPlotter("MT6", 3, "plot.out"), 1);
    std::filesystem::remove(core.DataFile().Text());
    std::filesystem::create_directory(core.DataFile().Text());
    EXPECT_EQ(core.Finish(), 0);
    EXPECT_EQ(launcher.starts, 1);
}

TEST(KplotCore, AFailedFinishLeavesNoTemporaryDataFile)
{
    PlmSetup setup;
    FakeLauncher launcher;
    KplotCore core(Manager(setup, &launcher));
    ASSERT_EQ(core.OpenPlotter("MT6", 3, "plot.out"), 1);
    core.SetPaperName("A4");
    core.SetDataExtent(KgeoBox(0, 0, 100, 100));
    // The temporary name now leads elsewhere: the post refuses to write through it.
    const std::filesystem::path data = core.DataFile().Text();
    const std::filesystem::path elsewhere = setup.Root() + "/elsewhere";
    std::filesystem::remove(data);
    std::filesystem::create_symlink(elsewhere, data);
    EXPECT_EQ(core.Finish(), 0);
    EXPECT_EQ(launcher.starts, 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(data)));
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
}

// An open by label that could make no temporary file keeps no name of an earlier open's output: its
// finish neither writes nor deletes the file that a device open wrote before.
TEST(KplotCore, FinishAfterAFailedOpenLeavesTheEarlierOutput)
{
    PlmSetup setup;
    FakeLauncher launcher;
    KplotCore core(Manager(setup, &launcher));
    const std::string output = setup.Root() + "/board.plt";
    ASSERT_EQ(core.OpenDevice("MT6400", output.c_str()), 1);
    core.SetPaperName("A4");
    core.SetDataExtent(KgeoBox(0, 0, 100, 100));
    ASSERT_EQ(core.Finish(), 1);
    const auto written = std::filesystem::file_size(output);
    ASSERT_GT(written, 0u);

    setup.Set("TMPDIR", (setup.Root() + "/missing").c_str());
    EXPECT_EQ(core.OpenPlotter("MT6", 3, "plot.out"), 0);
    EXPECT_EQ(core.Finish(), 0);
    EXPECT_EQ(launcher.starts, 0);
    ASSERT_TRUE(std::filesystem::exists(output));
    EXPECT_EQ(std::filesystem::file_size(output), written);
}

// A device is deleted through its core: the core's destructor is virtual.
static_assert(std::has_virtual_destructor_v<KplotCore>);

TEST(KplotLayerEntry, FontPathsAreBounded)
{
    KTestEnvironment env;
    env.Set("KLOCALROOT", "/opt/mt");
    KResetConfigVarCache();
    KplotLayerEntry entry;
    EXPECT_STREQ(entry.FontPath(), "/opt/mt/ksys/font/eng/_kafont0.vec");
    EXPECT_STREQ(entry.WideFontPath(), "/opt/mt/ksys/font/jpn/kkfont.vec");
    EXPECT_EQ(entry.SetFontPath(std::string(300, 'a').c_str()), 0);   // longer than the 256-byte member
    EXPECT_EQ(entry.SetFontPath("/no/such/font.vec"), 0);               // not a readable file
    EXPECT_STREQ(entry.FontPath(), "/opt/mt/ksys/font/eng/_kafont0.vec");
    env.Set("KLOCALROOT", nullptr);
    KResetConfigVarCache();
    EXPECT_STREQ(KplotLayerEntry().FontPath(), "");   // no local root: no path made from nothing

    KplotLayerArray layers;
    layers.ElementAt(-3).pen = 7;   // a negative index counts as 0
    EXPECT_EQ(layers.Count(), 1);
    EXPECT_EQ(layers.InsertAfter(1, entry), 0);   // the index must name an entry
    EXPECT_EQ(layers.InsertAfter(0, entry), 1);
    EXPECT_EQ(layers[0].pen, 7);
    EXPECT_EQ(layers.Count(), 2);
}
