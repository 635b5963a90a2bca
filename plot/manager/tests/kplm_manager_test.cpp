// The plotter manager: construction and its load-error flags, selection by label across plotters and
// printers, the plot core's questions, the global settings, the settings of the current output, the
// environment file written exactly and read back, and submission of a job.
#include "plot/manager/kplm_manager.h"

#include "foundation/k_error_stack.h"
#include "plot/manager/kplm_plotter.h"
#include "plot/manager/tests/plm_fakes.h"
#include "plot/manager/tests/plm_setup.h"

#include <gtest/gtest.h>

namespace {

// Three posts (HP-GL, PostScript on "lp", DSCAN) with every table file present.
void WriteThreePosts(PlmSetup& setup)
{
    // The list gives each post its name, model file and label. Global entries follow it, then
    // entries for a single post, written as the post, an asterisk and the key.
    setup.Write("ksys/etc/plotEnv.ple",
                "PloterPost 3 {\n post1 hp.plm \"Plotter A\"\n post2 ps.plm \"Plotter B\"\n post3 ds.plm \"Plotter C\"\n}\n"
                "DimScale : 1\nGDIMinPen : 0.2\nGDIAutoDiv : on\nGDIArc : x10\n"
                "post1*Spool : kplot1\npost2*Format : PostScript\npost2*Device : lp\npost3*Format : DSCAN\n");
    setup.Write("ksys/etc/hp.plm", "Format : HP-GL\nPaper : A3\n");
    setup.Write("ksys/etc/ps.plm", "Format : PostScript\nPaper : A4\nMargin {\n 5\n 6\n 7\n 8\n}\n");
    setup.Write("ksys/etc/ds.plm", "Format : DSCAN\n");
    // These files hold nothing but a comment line, yet they must exist: a missing one raises a
    // load-error flag, and with a flag set SelectPlotter no longer searches the plotters.
    for (const char* f : {"Kdefault.plc", "Kdefault.plp", "Kdefault.plt", "GDIcolor.plc", "GDIpen.plp", "GDIpalette.plt"})
        setup.Write(std::string("ksys/etc/") + f, "# empty\n");
}

KplmManagerServices Services(std::vector<KplmPrinterInfo> printers = {}, FakeLauncher* launcher = nullptr,
                             int* listCalls = nullptr)
{
    KplmManagerServices s;
    s.printers = std::make_unique<FakePrinters>(std::move(printers), 1, listCalls);
    // The launcher is passed as a plain pointer, so the tests that supply one declare it before
    // the manager and it lives longer.
    s.launcher = launcher;
    return s;
}

} // namespace

TEST(KplmManager, BuildsTheEnvironment)
{
    PlmSetup setup;
    WriteThreePosts(setup);
    KplmManager manager(Services());
    EXPECT_EQ(manager.GetEnvErrorFlags(), 0u);
    ASSERT_EQ(manager.PlotterCount(), 3);
    EXPECT_STREQ(manager.Labels()[1].Text(), "Plotter B");
    // Words in the files become codes: "PostScript" is format 10, "A3" in hp.plm is paper 4, and
    // "x10" is arc 3 below.
    EXPECT_EQ(manager.Plotter(1)->GetFormatCode(), 10);
    EXPECT_EQ(manager.Model(0)->GetPaper(), 4);
    EXPECT_EQ(manager.GetDimScale(), 1);
    EXPECT_FLOAT_EQ(manager.GetGdiMinPen(), 0.2f);
    EXPECT_EQ(manager.GetGdiAutoDiv(), 1);
    EXPECT_EQ(manager.GetGdiArc(), 3);
    // The first plotter is selected by construction alone; later tests rely on this index 0.
    EXPECT_EQ(manager.SelectedIndex(), 0);
    KStringArray labels;
    manager.GetLabelList(labels);
    EXPECT_EQ(labels.Count(), 3);
}

// Each block has a setup and a manager of its own, so a deleted file or an unset variable does not
// carry over into the next case.
TEST(KplmManager, LoadErrorFlags)
{
    {
        PlmSetup setup;
        WriteThreePosts(setup);
        std::remove(setup.Path("ksys/etc/GDIpen.plp").c_str());
        std::remove(setup.Path("ksys/etc/ds.plm").c_str());
        KplmManager manager(Services());
        // Compared for equality, so the two missing files must raise their two flags and no
        // others.
        EXPECT_EQ(manager.GetEnvErrorFlags(), unsigned(KplmEnvNoPenTable | KplmEnvNoModel));
    }
    {
        PlmSetup setup;   // no environment file: 3328, no plotter, one empty slot per table
        // The error stack is reached through static calls and outlives a manager, so it is emptied
        // first; otherwise CodeAt(0) could be a message from an earlier case.
        KErrorStack::Clear();
        KplmManager manager(Services());
        EXPECT_NE(manager.GetEnvErrorFlags() & KplmEnvNoEnvironment, 0u);
        EXPECT_EQ(KErrorStack::CodeAt(0), KplmMsgNoEnvFile);
        EXPECT_EQ(manager.PlotterCount(), 0);
        EXPECT_EQ(manager.Plotter(0), nullptr);
        // With no plotter to ask, the answer is -1, which differs from the formats 1 and 2.
        EXPECT_EQ(manager.GetSelectedDataFormat(), -1);
    }
    {
        PlmSetup setup;
        WriteThreePosts(setup);
        // The file exists but has no plotter list, which gives another message than a missing file
        // does.
        setup.Write("ksys/etc/plotEnv.ple", "DimScale : 1\n");
        KErrorStack::Clear();
        KplmManager manager(Services());
        EXPECT_EQ(KErrorStack::CodeAt(0), KplmMsgBadEnvFile);
        EXPECT_EQ(manager.PlotterCount(), 0);
        EXPECT_EQ(manager.GetDimScale(), 0);   // the global entries after the list are not read
    }
    {
        PlmSetup setup;
        WriteThreePosts(setup);
        setup.Write("ksys/etc/plotEnv.ple", setup.Read("ksys/etc/plotEnv.ple") + "DimScale : 3\n");
        // Each global value here is refused and the setting keeps its default: scale 3 gives 0,
        // "x1000" gives arc 1, "ON" in capitals gives 0, and "wide" gives a pen of 0.0.
        setup.Write("ksys/etc/plotEnv.ple",
                    "PloterPost 3 {\n post1 hp.plm A\n}\nDimScale : 3\nGDIArc : x1000\nGDIR180 : ON\nGDIMinPen : wide\n");
        KErrorStack::Clear();
        KplmManager manager(Services());
        EXPECT_EQ(KErrorStack::CodeAt(0), KplmMsgBadEnvFile);
        EXPECT_EQ(manager.GetDimScale(), 0);
        EXPECT_EQ(manager.GetGdiArc(), 1);
        EXPECT_EQ(manager.GetGdiR180(), 0);
        EXPECT_FLOAT_EQ(manager.GetGdiMinPen(), 0.0f);
    }
    {
        PlmSetup setup;
        // Without the root folder the environment file cannot be located, so the flag is the one
        // for a missing file. The check masks that bit because other flags may be set as well.
        setup.Set("KLOCALROOT", nullptr);
        KplmManager manager(Services());
        EXPECT_EQ(manager.GetEnvErrorFlags() & KplmEnvNoEnvironment, unsigned(KplmEnvNoEnvironment));
    }
}

TEST(KplmManager, SelectionAcrossPlottersAndPrinters)
{
    PlmSetup setup;
    WriteThreePosts(setup);
    // The first printer bears the label of post1 on purpose, to show which of the two is found
    // first.
    const std::vector<KplmPrinterInfo> printers = {Printer("Plotter A", true, 5, 1, 1, 1, 1),
                                                   Printer("Laser", false, 5, 5, 7, 3, 4)};
    // The expected values are the return value of SelectPlotter, then the selected index, which is
    // -1 while a printer is selected, then the printer flag.
    struct Case {
        bool penFileMissing;
        const char* label;
        int result;
        int index;
        int printer;
    } cases[] = {
        {false, "Plotter B", 1, 1, 0},
        {false, "Plotter A", 1, 0, 0},   // a plotter's label wins over a printer of the same name
        {false, "Laser", 1, -1, 1},
        {false, "plotter b", 0, 0, 0},   // labels compare exactly
        {false, "Nobody", 0, 0, 0},
        {true, "Plotter B", 0, 0, 0},    // with a load error the plotters are not searched
        {true, "Plotter A", 1, -1, 1},   // ... but the printers are
    };
    {
        KplmManager manager(Services(printers));
        // Index 2 differs from the 0 a new manager starts with, so a selection reset by the empty
        // label would show. This block runs before the loop, whose last cases change the
        // environment file for good.
        manager.SelectPlotter("Plotter C");
        EXPECT_EQ(manager.SelectPlotter(""), 0);   // an empty label keeps the selection
        EXPECT_EQ(manager.SelectedIndex(), 2);
    }
    // Each case gets a new manager, so the index 0 expected after a failed search is the selection
    // made at construction and not a leftover from the case before.
    for (const Case& c : cases) {
        // The added entry stays in the file for later cases, so the rows that need it must stand
        // last in the table. It names a missing file for post2 alone, yet the search for "Plotter
        // A" skips the plotters too.
        if (c.penFileMissing)
            setup.Write("ksys/etc/plotEnv.ple", setup.Read("ksys/etc/plotEnv.ple") + "post2*PenTable : gone.plp\n");
        KplmManager manager(Services(printers));
        EXPECT_EQ(manager.SelectPlotter(c.label), c.result) << c.label;
        EXPECT_EQ(manager.SelectedIndex(), c.index) << c.label;
        EXPECT_EQ(manager.IsPrinterSelected(), c.printer) << c.label;
    }
}

TEST(KplmManager, QuestionsOfThePlotCore)
{
    PlmSetup setup;
    WriteThreePosts(setup);
    // The two added entries make the posts answer differently: data format 1 and not old style for
    // post1, data format 2 and old style for post3.
    setup.Write("ksys/etc/plotEnv.ple", setup.Read("ksys/etc/plotEnv.ple") + "post1*Version : new\npost3*Data : MT4300\n");
    KplmManager manager(Services({Printer("Laser", false, 9, 5, 7, 3, 4)}));
    manager.SelectPlotter("Plotter A");
    EXPECT_EQ(manager.GetSelectedDataFormat(), 1);
    EXPECT_EQ(manager.IsSelectedPlotterOldStyle(), 0);
    EXPECT_EQ(manager.GetSelectedPaperSize(), 4);
    // Paper codes run from 1 to 15, so 16 is the first one refused at the upper end.
    EXPECT_EQ(manager.SetSelectedPaperSize(16), 0);
    EXPECT_EQ(manager.SetSelectedPaperSize(2), 1);
    manager.SelectPlotter("Plotter C");
    EXPECT_EQ(manager.GetSelectedDataFormat(), 2);
    EXPECT_EQ(manager.IsSelectedPlotterOldStyle(), 1);
    manager.SelectPlotter("Laser");
    EXPECT_EQ(manager.GetSelectedDataFormat(), 1);
    EXPECT_EQ(manager.IsSelectedPlotterOldStyle(), 0);
    EXPECT_EQ(manager.GetSelectedPaperSize(), 9);   // the printer's own paper
    // The setter reports success for a printer, but the answer below stays 1; its result does not
    // prove that the value changed.
    EXPECT_EQ(manager.SetSelectedDataFormat(2), 1);
    EXPECT_EQ(manager.GetSelectedDataFormat(), 1);
    // Sample mode goes before the selected printer for this question: the paper changes from the
    // printer's 9 to 2.
    manager.SetSampleMode(1);
    EXPECT_EQ(manager.GetSelectedPaperSize(), 2);   // the sample model's
}

TEST(KplmManager, GlobalSettings)
{
    PlmSetup setup;
    WriteThreePosts(setup);
    KplmManager manager(Services());
    // The variable goes before the file, which says 1. A value out of range gives 0 and does not
    // fall back to the file's entry.
    setup.Set("KPLOT_DIM_SCALE", "3");
    EXPECT_EQ(manager.GetDimScale(), 0);
    setup.Set("KPLOT_DIM_SCALE", "2");
    EXPECT_EQ(manager.GetDimScale(), 2);
    // A negative width is accepted and stored as 0, unlike the arc and the switch below, which
    // refuse a bad value with 0.
    EXPECT_EQ(manager.SetGdiMinPen(-2.5f), 1);
    EXPECT_FLOAT_EQ(manager.GetGdiMinPen(), 0.0f);
    EXPECT_EQ(manager.SetGdiArc(7), 0);
    EXPECT_EQ(manager.SetGdiArc(6), 1);
    EXPECT_EQ(manager.SetGdiAutoDiv(2), 0);
}

TEST(KplmManager, SettingsOfThePrinterAndTheSampleTables)
{
    PlmSetup setup;
    WriteThreePosts(setup);
    KplmManager manager(Services({Printer("Laser", false, 5, 5, 7, 3, 4)}));
    manager.SelectPlotter("Laser");
    // For a printer these are fixed answers, not values from a model file. The plotter type 3
    // marks a printer without colour.
    EXPECT_EQ(manager.GetModelPenMax(), 256);
    EXPECT_EQ(manager.GetModelPaletteMax(), 1024);
    EXPECT_EQ(manager.GetModelOrigin(), -1);
    EXPECT_EQ(manager.GetModelFormatCode(), 30);
    EXPECT_EQ(manager.GetModelPlotterType(), 3);
    // The arc setter returns 1 and changes nothing, while the origin setter below returns 0;
    // callers must not expect the same result from all setters when a printer is selected.
    EXPECT_EQ(manager.SetModelArc(4), 1);
    EXPECT_EQ(manager.GetModelArc(), 1);
    EXPECT_EQ(manager.SetModelOrigin(1), 0);
    KplmIntArray margins;
    manager.GetModelMargins(margins, 1);
    // The printer's last four numbers are added in pairs: 5 + 7 gives 12 in the first slot and 3 +
    // 4 gives 7 in the last.
    EXPECT_EQ(margins[0], 12);
    EXPECT_EQ(margins[1], 0);
    EXPECT_EQ(margins[2], 0);
    EXPECT_EQ(margins[3], 7);
    EXPECT_STREQ(manager.GetSelectedPost().Text(), "");
    // The setter changes the GDI minimum pen itself: the file's 0.2 becomes 0 because a negative
    // width is stored as 0.
    EXPECT_EQ(manager.SetSelectedMinPen(-1.0f), 1);   // the printer's answer is the GDI minimum pen
    EXPECT_FLOAT_EQ(manager.GetSelectedMinPen(), 0.0f);
    EXPECT_EQ(manager.GetColorFormatName() == "GDI", true);

    // The settings do not agree on which comes first, the printer or the sample tables, so each
    // one is checked by itself.
    manager.SetSampleMode(1);
    EXPECT_EQ(manager.GetModelPenMax(), 256);         // the printer answers even in sample mode
    EXPECT_EQ(manager.GetModelFormatCode(), 1);       // ... but this comes from the sample model
    EXPECT_EQ(manager.SetColorFormatName("DSCAN"), 1);
    EXPECT_STREQ(manager.GetColorFormatName().Text(), "DSCAN");
    EXPECT_EQ(manager.SetColorPenByName("red", 3), 0);
    EXPECT_EQ(manager.SetPaletteRed(1, 10), 0);
    EXPECT_EQ(manager.SetPenFormatCode(6), 1);
    EXPECT_EQ(manager.AddModel(), 0);
    EXPECT_EQ(manager.LoadSampleTable("anything", 7), 1);
}

TEST(KplmManager, SettingsOfTheSelectedPlotter)
{
    PlmSetup setup;
    WriteThreePosts(setup);
    // The model file goes missing and the colour table names a file that does not exist, while the
    // pen table stays available. The test can then compare unusable tables with a usable one on
    // the same plotter.
    std::remove(setup.Path("ksys/etc/hp.plm").c_str());
    setup.Write("ksys/etc/plotEnv.ple", setup.Read("ksys/etc/plotEnv.ple") + "post1*ColTable : none.plc\n");
    KplmManager manager(Services());
    EXPECT_EQ(manager.SelectPlotter("Plotter A"), 0);   // load errors: the first plotter is left selected
    ASSERT_EQ(manager.SelectedIndex(), 0);
    EXPECT_EQ(manager.SetSelectedLabel("X-Window"), 0);   // refused: the list keeps the plotter's label
    EXPECT_STREQ(manager.Labels()[0].Text(), "Plotter A");
    EXPECT_EQ(manager.SetSelectedBaudrate(19200), 1);
    EXPECT_EQ(manager.GetSelectedBaudrate(), 19200);
    // The new model name must also show in the manager's list of model names, which is read here
    // by the plotter's index.
    EXPECT_EQ(manager.SetSelectedModel("other.plm"), 1);
    EXPECT_STREQ(manager.ModelNames()[0].Text(), "other.plm");

    // Its colour table was not found and its model not read: the "not usable" answers, while the
    // setters still change the objects.
    EXPECT_EQ(manager.GetColorPenNumbers().Count(), 1);
    EXPECT_EQ(manager.GetColorPenNumbers()[0], 0);
    EXPECT_EQ(manager.GetModelConnections()[0], 0);
    KplmIntArray connections;
    connections.Add(3);
    EXPECT_EQ(manager.SetModelConnections(connections), 1);
    // Read through the model object, because the manager's own getter gives the answer for an
    // unusable model.
    EXPECT_EQ(manager.Model(0)->GetConnections()[0], 3);
    EXPECT_EQ(manager.GetSelectedPaperSize(), -1);
    EXPECT_EQ(manager.GetModelFontMode(), 0);
    EXPECT_STREQ(manager.GetModelSingleByteFont().Text(), "Courier");
    int pen = 0, palette = 0;
    // The setter succeeds on the table in memory, but the getter returns -1 because the table's
    // file was not found.
    EXPECT_EQ(manager.SetColorNumbersByName("red", 4, 2), 1);
    EXPECT_EQ(manager.GetColorNumbersByName("red", &pen, &palette), -1);

    // Its pen table was found (Kdefault.plp), so the pen answers come from it.
    float width = 0;
    EXPECT_EQ(manager.SetPen(3, 2, 0.5f), 1);
    EXPECT_EQ(manager.GetPen(3, &palette, &width), 1);
    EXPECT_EQ(palette, 2);
    EXPECT_FLOAT_EQ(width, 0.5f);

    // Nothing selected: the defaults.
    manager.SetPrinterSelected(0);
    KplmManager none(Services());
    none.SelectPlotter("x");
    none.SetPrinterSelected(1);   // a printer flag without a listed printer
    EXPECT_EQ(none.GetModelPlotterType(), 3);
    EXPECT_EQ(none.GetSelectedPaperSize(), 1);
}

TEST(KplmManager, EnvironmentFileIsWrittenAndReadBackExactly)
{
    PlmSetup setup;
    WriteThreePosts(setup);
    std::string first;
    {
        KplmManager manager(Services());
        // Default stream output would turn this width into 5e-05; the file must hold it as the
        // plain decimal 0.00005.
        manager.SetGdiMinPen(0.00005f);
        manager.SetGdiR180(1);
        manager.SelectPlotter("Plotter B");
        // The label is \\srv\plotter. The file doubles each backslash inside the quotes, and
        // reading it back must undo that.
        manager.SetSelectedLabel("\\\\srv\\plotter");
        std::ostringstream global;
        manager.WritePlotEnv(global);
        const std::string rule(65, '#');
        // This writer covers the heading, the list and the global settings; entries of single
        // posts, such as the spool of post1, do not appear in it. Numbers are written bare and
        // words in quotes.
        EXPECT_EQ(global.str(),
                  rule + "\n#\n#   FILE PRODUCT   -   MT6400\n#\n#   PLOT ENVIRONMENT FILE\n#\n"
                         "#               HB-Viewer plotter set-up\n#               written by the plotter manager\n#\n" +
                      rule + "\n"
                             "PloterPost   3   {\n"
                             "\t\"post1\"\t\"hp.plm\"\t\"Plotter A\"\n"
                             "\t\"post2\"\t\"ps.plm\"\t\"\\\\\\\\srv\\\\plotter\"\n"
                             "\t\"post3\"\t\"ds.plm\"\t\"Plotter C\"\n"
                             "}\n\n"
                             "DimScale\t:\t1\n\n\n"
                             "GDIMinPen\t:\t0.00005\n\n\n"
                             "GDIAutoDiv\t:\t\"on\"\n\n\n"
                             "GDIDataReduce\t:\t\"off\"\n\n\n"
                             "GDIR180\t:\t\"on\"\n\n\n"
                             "GDIArc\t\t:\t\"x10\"\n\n");
        ASSERT_EQ(manager.SavePlotEnv(), 1);
        first = setup.Read("ksys/etc/plotEnv.ple");
    }
    // A second manager reads the saved file and saves it again. Equal bytes show that a round trip
    // neither loses digits of the width nor doubles the backslashes once more.
    KplmManager again(Services());
    EXPECT_STREQ(again.Labels()[1].Text(), "\\\\srv\\plotter");
    EXPECT_FLOAT_EQ(again.GetGdiMinPen(), 0.00005f);
    ASSERT_EQ(again.SavePlotEnv(), 1);
    EXPECT_EQ(setup.Read("ksys/etc/plotEnv.ple"), first);
}

TEST(KplmManager, FailedSaveKeepsThePreviousFile)
{
    PlmSetup setup;
    WriteThreePosts(setup);
    const std::string before = setup.Read("ksys/etc/plotEnv.ple");
    KplmManager manager(Services());
    manager.SelectPlotter("Plotter B");
    // A directory where the file of the selected post should go: the rename over it fails.
    std::filesystem::create_directories(setup.Path("ksys/etc/post2.plm"));
    // The model is saved under the name of the post, post2.plm, and not under ps.plm, from which
    // it was read.
    EXPECT_EQ(manager.SaveModel(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(setup.Path("ksys/etc/post2.plm")));
    // With the folder moved away neither save has a place to write, and both must return 0. It is
    // moved back before the comparison with the earlier content.
    std::filesystem::rename(setup.Path("ksys/etc"), setup.Path("ksys/etc.moved"));
    EXPECT_EQ(manager.SavePlotEnv(), 0);
    EXPECT_EQ(manager.SaveGdiPalette(), 0);
    std::filesystem::rename(setup.Path("ksys/etc.moved"), setup.Path("ksys/etc"));
    EXPECT_EQ(setup.Read("ksys/etc/plotEnv.ple"), before);
    // The same manager can still save after the failures, again to a file named after the post.
    EXPECT_EQ(manager.SaveColorTable(), 1);
    EXPECT_TRUE(setup.Exists("ksys/etc/post2.plc"));
    manager.SelectPlotter("Plotter A");   // HP-GL keeps no pen file: nothing written, 1
    EXPECT_EQ(manager.SavePenTable(), 1);
    EXPECT_FALSE(setup.Exists("ksys/etc/post1.plp"));
}

TEST(KplmManager, SubmittedJobsCarryThePostOrThePrinter)
{
    PlmSetup setup;
    WriteThreePosts(setup);
    FakeLauncher launcher;
    KplmManager manager(Services({Printer("Laser", false, 5, 5, 7, 3, 4)}, &launcher));
    // The printer job below carries this width as its -p:minpen argument; the batch job of the
    // post has no such argument.
    manager.SetGdiMinPen(0.5f);
    const std::string data = setup.Path("tmp/data"), error = setup.Path("tmp/err");

    manager.SelectPlotter("Plotter B");
    ASSERT_EQ(manager.SubmitPlotJob("Plotter B", data.c_str(), error.c_str(), 7, "stdout"), 1);
    // Stops the test here if arguments are missing, since reading past the end of the vector would
    // be undefined.
    ASSERT_GE(launcher.argv.size(), 6u);
    EXPECT_EQ(launcher.argv[0], "/bin/sh");
    EXPECT_EQ(launcher.argv[1], setup.Root() + "/ksys/bin/post2.bat");
    EXPECT_EQ(launcher.argv[2], data);
    EXPECT_EQ(launcher.argv[4], setup.Root());
    EXPECT_EQ(launcher.argv.size(), 6u);   // the temporary file, and no output for "stdout"

    manager.SelectPlotter("Laser");
    // A real file name is passed on with -o, whereas "stdout" adds no output argument. The label
    // stands alone as one argument.
    ASSERT_EQ(manager.SubmitPlotJob("Laser", data.c_str(), error.c_str(), 7, "out.prn"), 1);
    const std::vector<std::string> expected = {setup.Root() + "/ksys/bin/kplotgdi", "-p:label", "Laser", "-r", data,
                                               "-e", error, "-p:minpen", "0.5", "-m", "createprocess", "-o", "out.prn"};
    EXPECT_EQ(launcher.argv, expected);

    // The default spool reaches later jobs through their environment, never the system's settings.
    manager.SelectPlotter("Plotter A");
    // The name kplot1 is the spool of post1 in the environment file, so Plotter A has to be
    // selected first. It is set under two names because lp looks at LPDEST and lpr at PRINTER.
    EXPECT_EQ(manager.SetDefaultSpool(), 1);
    manager.SubmitPlotJob("Plotter A", data.c_str(), error.c_str(), 7, "stdout");
    EXPECT_EQ(launcher.env, (std::vector<std::string>{"LPDEST=kplot1", "PRINTER=kplot1"}));
}
